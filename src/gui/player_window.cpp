/*
 * Builds the player window as a view over a PlayerForm. Each widget event hands its value to the
 * form, and ShowFormState then copies the form's alias, caption, scores, time zone index and
 * button states back into the widgets. Several steps run inside the monitor's guard through
 * Guarded, which ends such a step with the guard's answer instead of letting its error escape the
 * handler. Showing runs the form's own show, refreshes the widgets and then applies the stored
 * place and colours. Closing lets the form close and stores the window's place.
 */
#include "gui/player_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QShowEvent>

#include "app/monitor.h"
#include "gui/interface_colors.h"
#include "gui/window_place.h"
#include "server/time_zone.h"
#include "ui_player_window.h"

namespace tarn {

TFormPlayer::TFormPlayer(Monitor& monitor, TFormDBMonitor& db, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      monitor_(monitor),
      ui_(std::make_unique<Ui::FormPlayer>()),
      // The alias box and the zone list take the window's colours too.
      colors_(*this,
              [this] {
                // Both boxes get the same roles, Base and Button in the first group and Text and
                // ButtonText in the second, so the edit field and the combo box are coloured
                // alike.
                std::vector<ColoredPart> parts;
                for (QWidget* box :
                     std::initializer_list<QWidget*>{ui_->EditAlies, ui_->ComboBoxTimeZone}) {
                  parts.push_back({box,
                                   {QPalette::Base, QPalette::Button},
                                   {QPalette::Text, QPalette::ButtonText}});
                }
                return parts;
              }),
      form_(monitor, db) {
  ui_->setupUi(this);
  // The list holds one caption per entry of kTimeZoneChoices, in that order, so the form's time
  // zone index selects the matching entry.
  for (const TimeZoneChoice& choice : kTimeZoneChoices) {
    ui_->ComboBoxTimeZone->addItem(QString::fromStdString(TimeZoneCaption(choice)));
  }
  // Index -1 leaves no zone chosen until ShowFormState sets the form's index.
  ui_->ComboBoxTimeZone->setCurrentIndex(-1);
  colors_.SetDesignedLook();
  // A fixed border: the designed size, or more where the font needs it.
  setFixedSize(size().expandedTo(sizeHint()));

  // textEdited fires only for the user's typing and not for setText, so ShowFormState writing the
  // alias back does not call this slot again.
  connect(ui_->EditAlies, &QLineEdit::textEdited, this, &TFormPlayer::EditAliesKeyPress);
  // activated likewise fires only on a user's choice, so setCurrentIndex in ShowFormState does not
  // loop back here.
  connect(ui_->ComboBoxTimeZone, &QComboBox::activated, this, &TFormPlayer::ComboBoxTimeZoneChange);
  connect(ui_->ButtonSave, &QPushButton::clicked, this, &TFormPlayer::ButtonSaveClick);
  connect(ui_->ButtonDelete, &QPushButton::clicked, this, &TFormPlayer::ButtonDeleteClick);
  connect(ui_->BitBtnClose, &QPushButton::clicked, this, &TFormPlayer::BitBtnCloseClick);
  connect(ui_->ButtonLoad, &QPushButton::clicked, this, &TFormPlayer::ButtonLoadClick);
}

TFormPlayer::~TFormPlayer() = default;

void TFormPlayer::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A window system's own showing (back from being minimised) is no showing of the program's.
  if (!event->spontaneous()) FormShow();
}

// The event is accepted whatever the guarded store of the place answers, so a failed store never
// keeps the window open.
void TFormPlayer::closeEvent(QCloseEvent* event) {
  form_.FormClose();
  Guarded([this] { form_.StorePlace(FormPosition(*this)); });
  event->accept();
}

void TFormPlayer::FormShow() {
  // The form's show comes first so that ShowFormState reads its new state; the stored place and
  // colours are applied last, through the callback.
  Guarded([this] { form_.FormShow(); });
  ShowFormState();
  Guarded([this] {
    form_.ShowStoredLook(
        [this](const FormProperties& stored) { ApplyInterfaceProperties(stored); });
  });
}

void TFormPlayer::ApplyInterfaceProperties(const FormProperties& stored) {
  colors_.SetStored(stored.backgroundColor, stored.fontColor);
  ApplyStoredPlace(*this, stored);
}

void TFormPlayer::EditAliesKeyPress() {
  form_.EditAliesKeyPress(ui_->EditAlies->text().toStdString());
  ShowFormState();
}

void TFormPlayer::ComboBoxTimeZoneChange(int index) {
  form_.ComboBoxTimeZoneChange(index);
  ShowFormState();
}

void TFormPlayer::ButtonSaveClick() {
  Guarded([this] { form_.ButtonSaveClick(); });
  // SaveAlias reports through its callback whether the player changed; only a change shows the
  // saved player and emits the signal, after the widgets are refreshed.
  form_.SaveAlias([this](bool changed) {
    if (changed) Guarded([this] { form_.ShowSavedPlayer(); });
    ShowFormState();
    if (changed) emit MonitoredPlayerChanged();
  });
  ShowFormState();
}

void TFormPlayer::ButtonDeleteClick() {
  // The answer tells whether the monitored player changed; the signal goes out only after the
  // widgets show the new state.
  const bool changed = form_.ButtonDeleteClick();
  ShowFormState();
  if (changed) emit MonitoredPlayerChanged();
}

bool TFormPlayer::Guarded(const std::function<void()>& step) { return monitor_.Guarded(step); }

void TFormPlayer::BitBtnCloseClick() { close(); }

void TFormPlayer::ButtonLoadClick() {
  // QPointer turns null once the browser window is destroyed, so Load then does nothing.
  if (!tableBrowser_) return;
  tableBrowser_->show();
  tableBrowser_->raise();
  tableBrowser_->activateWindow();
}

void TFormPlayer::ShowFormState() {
  const QString alias = QString::fromStdString(form_.Alias());
  // Setting the same text again would move the cursor of a user typing.
  if (ui_->EditAlies->text() != alias) ui_->EditAlies->setText(alias);
  ui_->GroupBox1->setTitle(QString::fromStdString(form_.GroupCaption()));
  ui_->LabelGlickoValue->setText(QString::fromStdString(form_.Glicko()));
  ui_->LabelExpValue->setText(QString::fromStdString(form_.Experience()));
  ui_->ComboBoxTimeZone->setCurrentIndex(form_.TimeZoneIndex());
  ui_->ButtonSave->setEnabled(form_.SaveEnabled());
  ui_->ButtonDelete->setEnabled(form_.DeleteEnabled());
}

}  // namespace tarn
