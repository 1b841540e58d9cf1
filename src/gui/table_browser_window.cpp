/*
 * Wires the maintenance browser's four buttons to a TableBrowser and runs each command inside the
 * guard. Load asks the browser for the table of the checked radio button and, if one comes back,
 * wraps it in a TableModel that allows editing of any row. The model is owned here, and the grid
 * is detached from it before either goes. Closing drops an unposted new row before Closed is
 * emitted.
 */
#include "gui/table_browser_window.h"

#include <QCloseEvent>
#include <QHeaderView>

#include "gui/table_grid.h"
#include "gui/table_model.h"
#include "ui_table_browser_window.h"

namespace tarn {

TableBrowserWindow::TableBrowserWindow(TFormDBMonitor& db, ActionGuard guard, DateFormats formats,
                                       QWidget* parent)
    : QWidget(parent, Qt::Window),
      browser_(db),
      guard_(std::move(guard)),
      formats_(std::move(formats)),
      ui_(std::make_unique<Ui::FormDBMonitor>()) {
  ui_->setupUi(this);
  // A title click would reorder the table itself, for every other window too.
  ui_->DBGrid1->horizontalHeader()->setSectionsClickable(false);
  connect(ui_->Button1, &QPushButton::clicked, this, &TableBrowserWindow::Button1Click);
  connect(ui_->Button2, &QPushButton::clicked, this, &TableBrowserWindow::Button2Click);
  connect(ui_->Button3, &QPushButton::clicked, this, &TableBrowserWindow::Button3Click);
  connect(ui_->Button4, &QPushButton::clicked, this, &TableBrowserWindow::Button4Click);
}

TableBrowserWindow::~TableBrowserWindow() {
  // The grid lets go of the model before the model goes.
  ui_->DBGrid1->setModel(nullptr);
}

TableGrid* TableBrowserWindow::Grid() const { return ui_->DBGrid1; }

void TableBrowserWindow::Button1Click() {
  guard_([this] {
    // The grid lets go of the old model before it is freed, and stays empty when Load finds no
    // table or throws.
    ui_->DBGrid1->setModel(nullptr);
    model_.reset();
    Table* table =
        browser_.Load([this](TableBrowser::Choice choice) { return RadioOf(choice)->isChecked(); });
    if (!table) return;
    // The model gets the same guard, so cell edits made in the grid are handled like the buttons'
    // commands.
    model_ = std::make_unique<TableModel>(*table, guard_, formats_);
    model_->SetEditing(TableModel::Editing::Any);
    ui_->DBGrid1->setModel(model_.get());
  });
}

void TableBrowserWindow::Button2Click() {
  guard_([this] { browser_.Save(); });
}

void TableBrowserWindow::Button3Click() {
  guard_([this] { browser_.New(); });
}

void TableBrowserWindow::Button4Click() {
  guard_([this] { browser_.Delete(); });
}

void TableBrowserWindow::closeEvent(QCloseEvent* event) {
  // The new row is dropped inside the guard; closing goes on even if that fails.
  guard_([this] { browser_.DropNewRow(); });
  QWidget::closeEvent(event);
  emit Closed();
}

QRadioButton* TableBrowserWindow::RadioOf(TableBrowser::Choice choice) const {
  using Choice = TableBrowser::Choice;
  switch (choice) {
    case Choice::GlobalSettings:
      return ui_->RBGlobalSettings;
    case Choice::Players:
      return ui_->RBPlayers;
    case Choice::CurrentGames:
      return ui_->RBCurrentGames;
    case Choice::InterfaceSettings:
      return ui_->RBInterfaceSettings;
    case Choice::UserSettings:
      return ui_->RBUserSettings;
    case Choice::PlayerGames:
      return ui_->RBPlayerGames;
    case Choice::Maps:
      return ui_->RBMaps;
    case Choice::Tournaments:
      // Tournaments breaks out to the last return, which also answers any value outside the listed
      // cases.
      break;
  }
  return ui_->RBTournaments;
}

}  // namespace tarn
