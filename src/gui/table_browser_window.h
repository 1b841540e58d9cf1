#pragma once

#include <QWidget>
#include <memory>

#include "app/action_guard.h"
#include "gui/date_formats.h"
#include "store/table_browser.h"

class QRadioButton;

namespace Ui {
class FormDBMonitor;
}

namespace tarn {

class TableGrid;
class TableModel;
class TFormDBMonitor;

// The store holder's window, a maintenance browser: the table chosen in `GroupBox1` is shown in
// the grid `DBGrid1` by "Load" and edited there cell by cell, with "Save", "New" and "Delete" for
// whole rows. A typed value is stored at once or refused whole. Every command and every edit runs
// inside `guard`, the program's own, so what it changed reaches disk like any other command.
class TableBrowserWindow : public QWidget {
  Q_OBJECT

 public:
  // Nothing here touches a table until "Load". The store holder must outlive the window.
  TableBrowserWindow(TFormDBMonitor& db, ActionGuard guard,
                     DateFormats formats = DateFormats::System(), QWidget* parent = nullptr);
  ~TableBrowserWindow() override;

  TableGrid* Grid() const;

 signals:
  // The window was closed; the program started for maintenance ends with it.
  void Closed();

 public slots:
  void Button1Click();  // "Load"
  void Button2Click();  // "Save"
  void Button3Click();  // "New"
  void Button4Click();  // "Delete"

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QRadioButton* RadioOf(TableBrowser::Choice choice) const;

  TableBrowser browser_;
  ActionGuard guard_;
  DateFormats formats_;
  std::unique_ptr<Ui::FormDBMonitor> ui_;
  std::unique_ptr<TableModel> model_;  // over the table shown, if any
};

}  // namespace tarn
