#pragma once

#include <QComboBox>
#include <QPushButton>
#include <QWidget>

namespace tarn {

class Monitor;

// The "Tournaments" page (`TabTournaments`): the names of the tournaments the server lists, as
// stored in the Tournaments table, and "Refresh" to fetch them again.
class TournamentsPage : public QWidget {
  Q_OBJECT

 public:
  explicit TournamentsPage(Monitor& monitor, QWidget* parent = nullptr);

  QComboBox* CBTournaments;
  QPushButton* Button1;  // "Refresh"

  // Adds the stored names to the box; start-up has fetched them when none were stored.
  void FillTournamentList();

 public slots:
  void Button1Click();

 private:
  Monitor& monitor_;
};

}  // namespace tarn
