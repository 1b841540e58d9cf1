#pragma once

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>

#include "app/action_guard.h"
#include "gui/date_formats.h"
#include "gui/table_grid.h"

namespace tarn {

class Clock;
class Desktop;
class TableModel;
class TFormDBMonitor;

// The "Maps" page (`TabMap`): the editor of the Maps table that links the server's map ids to
// names and pictures. Its grid lets the user type only into a row added with "New" (stored rows
// change through "Save" and "Delete"), and the picture of the current map stands beside it.
class MapsPage : public QWidget {
  Q_OBJECT

 public:
  struct Services {
    TFormDBMonitor& db;
    const Clock& clock;
    // Runs one command and each edit in the grid: its error reported, the changed tables saved.
    ActionGuard guard;
    // The map pictures, by `img_no`.
    const Desktop& desktop;
    DateFormats formats = DateFormats::System();
  };

  explicit MapsPage(Services services, QWidget* parent = nullptr);

  TableGrid* DBGridMaps;
  QLabel* ImageSelectMap;
  QPushButton* Button7;  // "New"
  QPushButton* Button5;  // "Save"
  QPushButton* Button6;  // "Delete"

 public slots:
  void Button7Click();
  void Button5Click();
  void Button6Click();
  // Shows the picture of the current map; a map without a picture number keeps the one shown.
  void DataSource1DataChange();

 private:
  Services s_;
  TableModel* model_;
};

}  // namespace tarn
