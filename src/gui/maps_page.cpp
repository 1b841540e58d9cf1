/*
 * Builds the editor page for the Maps table: a grid bound to the table through a TableModel, a
 * label with the current map's picture, and New, Save and Delete buttons. Grid edits and button
 * clicks change the same table, and the buttons run their steps inside the services' guard. Every
 * row move, model reset or data change reaches DataSource1DataChange, which redraws the picture
 * from the current row's img_no.
 */
#include "gui/maps_page.h"

#include <QGridLayout>

#include "base/numbers.h"
#include "gui/desktop.h"
#include "gui/pictures.h"
#include "gui/table_model.h"
#include "platform/clock.h"
#include "store/db_monitor.h"

namespace tarn {

MapsPage::MapsPage(Services services, QWidget* parent)
    : QWidget(parent),
      DBGridMaps(new TableGrid(this)),
      ImageSelectMap(new QLabel(this)),
      Button7(new QPushButton(tr("New"), this)),
      Button5(new QPushButton(tr("Save"), this)),
      Button6(new QPushButton(tr("Delete"), this)),
      s_(std::move(services)) {
  DBGridMaps->setObjectName(QStringLiteral("DBGridMaps"));
  ImageSelectMap->setObjectName(QStringLiteral("ImageSelectMap"));
  Button7->setObjectName(QStringLiteral("Button7"));
  Button5->setObjectName(QStringLiteral("Button5"));
  Button6->setObjectName(QStringLiteral("Button6"));
  // The label keeps the map pictures' size whether or not a picture is shown, so the layout does
  // not jump.
  ImageSelectMap->setFixedSize(kMapPictureSize, kMapPictureSize);

  // The picture with the buttons under it beside the grid, low enough for a small window.
  auto* layout = new QGridLayout(this);
  // The grid spans rows 0 to 2 of column 0. The picture spans columns 1 to 3 of row 0, the buttons
  // sit in row 1, and the stretch on row 2 takes the extra height below them.
  layout->addWidget(DBGridMaps, 0, 0, 3, 1);
  layout->addWidget(ImageSelectMap, 0, 1, 1, 3, Qt::AlignCenter);
  layout->addWidget(Button7, 1, 1);
  layout->addWidget(Button5, 1, 2);
  layout->addWidget(Button6, 1, 3);
  layout->setRowStretch(2, 1);
  layout->setColumnStretch(0, 1);

  model_ = new TableModel(s_.db.Maps, s_.guard, s_.formats, this);
  model_->SetEditing(TableModel::Editing::NewRowOnly);
  DBGridMaps->setEditTriggers(QAbstractItemView::AllEditTriggers);
  DBGridMaps->setModel(model_);
  // All three signals lead to the same slot, so the picture follows a row change, a reload and an
  // edit of img_no.
  connect(model_, &TableModel::CurrentRowMoved, this, &MapsPage::DataSource1DataChange);
  connect(model_, &QAbstractItemModel::modelReset, this, &MapsPage::DataSource1DataChange);
  connect(model_, &QAbstractItemModel::dataChanged, this, &MapsPage::DataSource1DataChange);
  connect(Button7, &QPushButton::clicked, this, &MapsPage::Button7Click);
  connect(Button5, &QPushButton::clicked, this, &MapsPage::Button5Click);
  connect(Button6, &QPushButton::clicked, this, &MapsPage::Button6Click);
  // No signal has fired yet, so the picture of the row that is current at construction is shown
  // here.
  DataSource1DataChange();
}

void MapsPage::Button7Click() {
  s_.guard([this] {
    Table& maps = s_.db.Maps;
    maps.Append();
    // The appended row stays unposted until Save; only its creation time is filled here.
    maps.SetField("date_create", s_.clock.Now());
  });
}

void MapsPage::Button5Click() {
  s_.guard([this] {
    Table& maps = s_.db.Maps;
    maps.Edit();  // a new row stays new
    // Stamped on every save, including the first save of a row added with New.
    maps.SetField("date_update", s_.clock.Now());
    maps.Post();
  });
}

void MapsPage::Button6Click() {
  s_.guard([this] { s_.db.Maps.Delete(); });
}

void MapsPage::DataSource1DataChange() {
  const Table& maps = s_.db.Maps;
  // An inactive table or an empty img_no returns without touching the label, so the last picture
  // stays.
  if (!maps.Active()) return;
  const std::string imgNo = maps.Field("img_no").AsText();
  if (imgNo.empty()) return;
  // A text that is not a whole number gives no value and clears the label with a null pixmap: "7"
  // asks for picture 7, while "x7" clears it.
  const auto number = ParseWholeNumberIn<int>(imgNo);
  ImageSelectMap->setPixmap(
      number ? s_.desktop.MapPicture(*number, ImageSelectMap->devicePixelRatioF()) : QPixmap());
}

}  // namespace tarn
