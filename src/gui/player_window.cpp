#include "gui/player_window.h"

#include <QCloseEvent>
#include <QShowEvent>

#include "server/time_zone.h"

namespace tarn {

TFormPlayer::TFormPlayer(Monitor& monitor, TFormDBMonitor& db, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      form_(monitor, db) {
  setupUi(this);
  for (const TimeZoneChoice& choice : kTimeZoneChoices) {
    ComboBoxTimeZone->addItem(QString::fromStdString(TimeZoneCaption(choice)));
  }
  ComboBoxTimeZone->setCurrentIndex(-1);
  QPalette colors = palette();
  colors.setColor(QPalette::Window, QColor::fromRgb(kDesignedBackground));
  colors.setColor(QPalette::WindowText, QColor::fromRgb(kDesignedFont));
  setPalette(colors);
  // The alias box and the zone list take the window's colours too.
  for (QWidget* box : std::initializer_list<QWidget*>{EditAlies, ComboBoxTimeZone}) {
    QPalette own = box->palette();
    for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Button}) {
      own.setColor(role, QColor::fromRgb(kDesignedBackground));
    }
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText}) {
      own.setColor(role, QColor::fromRgb(kDesignedFont));
    }
    box->setPalette(own);
  }
  // A fixed border: the designed size, or more where the font needs it.
  setFixedSize(size().expandedTo(sizeHint()));

  connect(EditAlies, &QLineEdit::textEdited, this, &TFormPlayer::EditAliesKeyPress);
  connect(ComboBoxTimeZone, &QComboBox::activated, this, &TFormPlayer::ComboBoxTimeZoneChange);
  connect(ButtonSave, &QPushButton::clicked, this, &TFormPlayer::ButtonSaveClick);
  connect(ButtonDelete, &QPushButton::clicked, this, &TFormPlayer::ButtonDeleteClick);
  connect(BitBtnClose, &QPushButton::clicked, this, &TFormPlayer::BitBtnCloseClick);
  connect(ButtonLoad, &QPushButton::clicked, this, &TFormPlayer::ButtonLoadClick);
}

void TFormPlayer::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A window system's own showing (back from being minimised) is no showing of the program's.
  if (!event->spontaneous()) FormShow();
}

void TFormPlayer::closeEvent(QCloseEvent* event) {
  form_.FormClose();
  event->accept();
}

void TFormPlayer::FormShow() {
  form_.FormShow();
  ShowFormState();
}

void TFormPlayer::EditAliesKeyPress() {
  form_.EditAliesKeyPress(EditAlies->text().toStdString());
  ShowFormState();
}

void TFormPlayer::ComboBoxTimeZoneChange(int index) {
  form_.ComboBoxTimeZoneChange(index);
  ShowFormState();
}

void TFormPlayer::ButtonSaveClick() {
  const bool changed = form_.ButtonSaveClick();
  ShowFormState();
  if (changed) emit MonitoredPlayerChanged();
}

void TFormPlayer::ButtonDeleteClick() {
  const bool changed = form_.ButtonDeleteClick();
  ShowFormState();
  if (changed) emit MonitoredPlayerChanged();
}

void TFormPlayer::BitBtnCloseClick() { close(); }

void TFormPlayer::ButtonLoadClick() {
  if (!tableBrowser_) return;
  tableBrowser_->show();
  tableBrowser_->raise();
  tableBrowser_->activateWindow();
}

void TFormPlayer::ShowFormState() {
  const QString alias = QString::fromStdString(form_.Alias());
  // Setting the same text again would move the cursor of a user typing.
  if (EditAlies->text() != alias) EditAlies->setText(alias);
  GroupBox1->setTitle(QString::fromStdString(form_.GroupCaption()));
  LabelGlickoValue->setText(QString::fromStdString(form_.Glicko()));
  LabelExpValue->setText(QString::fromStdString(form_.Experience()));
  ComboBoxTimeZone->setCurrentIndex(form_.TimeZoneIndex());
  ButtonSave->setEnabled(form_.SaveEnabled());
  ButtonDelete->setEnabled(form_.DeleteEnabled());
}

}  // namespace tarn
