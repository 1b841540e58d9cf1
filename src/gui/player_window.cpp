#include "gui/player_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QShowEvent>

#include "gui/interface_colors.h"
#include "gui/window_place.h"
#include "server/time_zone.h"

namespace tarn {
namespace {

void SetColor(QWidget* widget, QPalette::ColorRole role, const QColor& color) {
  QPalette own = widget->palette();
  own.setColor(role, color);
  widget->setPalette(own);
}

}  // namespace

TFormPlayer::TFormPlayer(Monitor& monitor, TFormDBMonitor& db, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      form_(monitor, db) {
  setupUi(this);
  for (const TimeZoneChoice& choice : kTimeZoneChoices) {
    ComboBoxTimeZone->addItem(QString::fromStdString(TimeZoneCaption(choice)));
  }
  ComboBoxTimeZone->setCurrentIndex(-1);
  ApplyBackgroundColor(QColor::fromRgb(kDesignedBackground));
  ApplyFontColor(QColor::fromRgb(kDesignedFont));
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
  form_.FormClose(FormPosition(*this));
  event->accept();
}

void TFormPlayer::FormShow() {
  form_.FormShow();
  ShowFormState();
  form_.ShowStoredLook([this](const FormProperties& stored) { ApplyInterfaceProperties(stored); });
}

void TFormPlayer::ApplyInterfaceProperties(const FormProperties& stored) {
  const QPalette desktopPalette = QGuiApplication::palette();
  if (stored.backgroundColor) {
    ApplyBackgroundColor(ToQColor(*stored.backgroundColor, desktopPalette));
  }
  if (stored.fontColor) ApplyFontColor(ToQColor(*stored.fontColor, desktopPalette));
  ApplyStoredPlace(*this, stored);
}

void TFormPlayer::ApplyBackgroundColor(const QColor& color) {
  SetColor(this, QPalette::Window, color);
  // The alias box and the zone list take the window's colours too.
  for (QWidget* box : Boxes()) {
    for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Button}) {
      SetColor(box, role, color);
    }
  }
}

void TFormPlayer::ApplyFontColor(const QColor& color) {
  SetColor(this, QPalette::WindowText, color);
  for (QWidget* box : Boxes()) {
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText}) {
      SetColor(box, role, color);
    }
  }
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
  form_.ButtonSaveClick([this](bool changed) {
    ShowFormState();
    if (changed) emit MonitoredPlayerChanged();
  });
  ShowFormState();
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
