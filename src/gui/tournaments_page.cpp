/*
 * Lays out a tournament picker and a "Refresh" button in one row, both parented to the page, and
 * keeps the monitor for filling the picker. FillTournamentList reads the stored names through the
 * monitor's Guarded call, while the button's click clears the picker and asks the monitor for a
 * fresh list. Both paths add names with AddNames.
 */
#include "gui/tournaments_page.h"

#include <QHBoxLayout>
#include <string>
#include <vector>

#include "app/monitor.h"

namespace tarn {
namespace {

// Only appends, so callers that want a fresh list clear the box first.
void AddNames(QComboBox* box, const std::vector<std::string>& names) {
  for (const std::string& name : names) box->addItem(QString::fromStdString(name));
}

}  // namespace

TournamentsPage::TournamentsPage(Monitor& monitor, QWidget* parent)
    : QWidget(parent),
      CBTournaments(new QComboBox(this)),
      Button1(new QPushButton(tr("Refresh"), this)),
      monitor_(monitor) {
  CBTournaments->setObjectName(QStringLiteral("CBTournaments"));
  Button1->setObjectName(QStringLiteral("Button1"));
  CBTournaments->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(CBTournaments);
  layout->addWidget(Button1);
  layout->addStretch();
  // Keeps the row at the page's top instead of centring it vertically.
  layout->setAlignment(Qt::AlignTop);
  connect(Button1, &QPushButton::clicked, this, &TournamentsPage::Button1Click);
}

void TournamentsPage::FillTournamentList() {
  std::vector<std::string> names;
  // The read runs inside Guarded, and the box gets whatever `names` holds once that call returns.
  monitor_.Guarded([&] { names = monitor_.StoredTournamentNames(); });
  AddNames(CBTournaments, names);
}

void TournamentsPage::Button1Click() {
  // Cleared before the request so the names handed to the callback replace the old ones.
  CBTournaments->clear();
  // A failure leaves the box empty; the stored names stay for the next start.
  monitor_.Tournaments(
      true, [this](const std::vector<std::string>& names) { AddNames(CBTournaments, names); });
}

}  // namespace tarn
