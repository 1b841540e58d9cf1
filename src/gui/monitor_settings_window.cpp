/*
 * Wires the Designer-built settings window to MonitorSettingsForm, which holds all the settings
 * state. Each user action is forwarded to form_ and then ShowState copies the form's state back
 * into the Save button and the boxes. The form calls back through the private MonitorSettingsView
 * overrides to tick boxes, select colours and emit the signals that restyle the main window.
 * FormShow runs on each show the program asks for and loads the stored values. Member order
 * matters: autostart_ is declared and built before form_, which is given a reference to it.
 */
#include "gui/monitor_settings_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPixmap>
#include <QRegularExpressionValidator>
#include <QTabBar>

#include "app/monitor.h"
#include "gui/window_place.h"
#include "platform/autostart.h"
#include "settings/color_choices.h"
#include "ui_monitor_settings_window.h"

namespace tarn {
namespace {

// A plain 16 x 16 square of the colour, used as the list entry's icon.
QIcon Swatch(const QColor& color) {
  QPixmap swatch(16, 16);
  swatch.fill(color);
  return QIcon(swatch);
}

void FillColorList(QComboBox* list) {
  // Each choice is resolved against the application palette to get the swatch colour.
  const QPalette desktop = QGuiApplication::palette();
  for (const ColorChoice& choice : ColorChoices()) {
    // The item data is the colour's property text, which SelectColor finds with findData and
    // ChosenColor parses back.
    list->addItem(Swatch(ToQColor(choice.color, desktop)), QString::fromStdString(choice.name),
                  QString::fromStdString(ColorPropertyText(choice.color)));
  }
}

// Selects the colour in the list; a colour the list does not offer is added under its number.
void SelectColor(QComboBox* list, const InterfaceColor& color) {
  const QString number = QString::fromStdString(ColorPropertyText(color));
  int index = list->findData(number);
  if (index < 0) {
    const QColor shown = ToQColor(color, QGuiApplication::palette());
    // A colour missing from the list is added with QColor::name (a "#rrggbb" text) as its label
    // and its property text as data, so findData finds it next time.
    list->addItem(Swatch(shown), shown.name(), number);
    index = list->count() - 1;
  }
  list->setCurrentIndex(index);
}

InterfaceColor ChosenColor(const QComboBox* list, int index) {
  // Item data that ReadColorProperty cannot parse gives a default InterfaceColor.
  return ReadColorProperty(list->itemData(index).toString().toStdString())
      .value_or(InterfaceColor{});
}

}  // namespace

TFormMonitorSettings::TFormMonitorSettings(Monitor& monitor, TFormDBMonitor& db, Dialogs& dialogs,
                                           const Environment& environment,
                                           std::filesystem::path program, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowStaysOnTopHint),
      monitor_(monitor),
      ui_(std::make_unique<Ui::TFormMonitorSettings>()),
      colors_(*this),
      autostart_(MakeAutostart(environment)),
      form_(db, dialogs, *this, *autostart_, environment, std::move(program)) {
  // setupUi must run first, because every ui_ widget used below is created by it.
  ui_->setupUi(this);
  setObjectName(QStringLiteral("FormMonitorSettings"));
  FillColorList(ui_->ColorBoxBackground);
  FillColorList(ui_->ColorBoxFont);
  // The designed look until the stored colours are read.
  colors_.SetDesignedLook();
  // With autoFillBackground each page paints its palette's background instead of showing through.
  for (QWidget* page : {ui_->TabSynchronize, ui_->TabSystem, ui_->TabInterface})
    page->setAutoFillBackground(true);
  // Tabs and buttons keep the desktop's look; the window's colours are for its pages.
  for (QWidget* part : std::initializer_list<QWidget*>{
           ui_->PageControl1->tabBar(), ui_->ButtonSave, ui_->ButtonCancel, ui_->ButtonClose,
           ui_->SpeedButton1, ui_->SpeedButton2, ui_->ColorBoxBackground, ui_->ColorBoxFont}) {
    // A palette set explicitly on these widgets keeps them from inheriting the colours later
    // applied to the window.
    part->setPalette(DesktopPalette());
  }
  // The boxes one types into keep black text on their light ground whatever the window's colours.
  QPalette boxes = DesktopPalette();
  boxes.setColor(QPalette::Text, Qt::black);
  for (QLineEdit* box : {ui_->DBEdit1, ui_->DBEdit2, ui_->EditTarndir, ui_->EditReplaydir})
    box->setPalette(boxes);
  ConnectPeriodBox(ui_->DBEdit1, MonitorSettingsForm::kCurrentGamesPeriod);
  ConnectPeriodBox(ui_->DBEdit2, MonitorSettingsForm::kPlayersPeriod);

  // The handlers use clicked, not toggled: setChecked from the view overrides emits no clicked, so
  // the form's own updates do not loop back into it.
  connect(ui_->CBStoreLastPosition, &QCheckBox::clicked, this, [this](bool ticked) {
    form_.CBStoreLastPositionClick(ticked);
    ShowState();
  });
  connect(ui_->CBShowToolbar, &QCheckBox::clicked, this, [this](bool ticked) {
    form_.CBShowToolbarClick(ticked);
    ShowState();
  });
  connect(ui_->CBStartAtLogin, &QCheckBox::clicked, this, [this](bool ticked) {
    form_.StartAtLoginClick(ticked);
    ShowState();
  });
  connect(ui_->SpinRemindHours, &QSpinBox::valueChanged, this, [this](int hours) {
    // ShowState's setValue emits valueChanged too. For example, if the form holds 24, ShowState
    // sets 24, the signal carries 24 and the handler returns here.
    if (hours == form_.RemindHours()) return;  // shown, not chosen
    form_.RemindHoursChanged(hours);
    ShowState();
  });
  connect(ui_->CBDesktopNotifications, &QCheckBox::clicked, this, [this](bool ticked) {
    form_.DesktopNotificationsClick(ticked);
    ShowState();
  });
  // Only the user's choice queues a colour; the stored one is selected without a change.
  connect(ui_->ColorBoxBackground, &QComboBox::activated, this, [this](int index) {
    form_.ColorBoxBackgroundChange(ChosenColor(ui_->ColorBoxBackground, index));
    ShowState();
  });
  connect(ui_->ColorBoxFont, &QComboBox::activated, this, [this](int index) {
    form_.ColorBoxFontChange(ChosenColor(ui_->ColorBoxFont, index));
    ShowState();
  });
  // textEdited fires only for typing, so the setText calls in FormShow and the SpeedButton
  // handlers are not reported back to the form.
  connect(ui_->EditTarndir, &QLineEdit::textEdited, this, [this](const QString& text) {
    form_.EditTarndirChange(text.toStdString());
    ShowState();
  });
  connect(ui_->EditReplaydir, &QLineEdit::textEdited, this, [this](const QString& text) {
    form_.EditReplaydirChange(text.toStdString());
    ShowState();
  });
  connect(ui_->SpeedButton1, &QToolButton::clicked, this, &TFormMonitorSettings::SpeedButton1Click);
  connect(ui_->SpeedButton2, &QToolButton::clicked, this, &TFormMonitorSettings::SpeedButton2Click);
  connect(ui_->ButtonSave, &QPushButton::clicked, this, &TFormMonitorSettings::ButtonSaveClick);
  // Nothing is written before Save: both buttons just close the window.
  connect(ui_->ButtonCancel, &QPushButton::clicked, this, &QWidget::close);
  connect(ui_->ButtonClose, &QPushButton::clicked, this, &QWidget::close);

  // A fixed dialog at its designed size, or larger where the font asks for more room.
  setFixedSize(sizeHint().expandedTo(minimumSize()));
}

TFormMonitorSettings::~TFormMonitorSettings() = default;

void TFormMonitorSettings::ConnectPeriodBox(QLineEdit* box, const char* column) {
  // The characters a whole number is made of, anywhere; what they make is judged on Save.
  box->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9+-]*")), box));
  // The box beeps whenever the validator refuses a character.
  connect(box, &QLineEdit::inputRejected, this, [] { QApplication::beep(); });
  // The filter sees each key press before the box and its validator do, which is what lets a
  // refused key still count.
  box->installEventFilter(this);
  // Every accepted edit is passed to the form with the box's column name.
  connect(box, &QLineEdit::textEdited, this,
          [this, column](const QString& text) { form_.PeriodEdited(column, text.toStdString()); });
}

bool TFormMonitorSettings::eventFilter(QObject* watched, QEvent* event) {
  // A typed character enables Save also when the box refuses it.
  if ((watched == ui_->DBEdit1 || watched == ui_->DBEdit2) && event->type() == QEvent::KeyPress &&
      !static_cast<QKeyEvent*>(event)->text().isEmpty()) {
    form_.PeriodKeyPress();
    ShowState();
  }
  // The event is passed on, so the box still receives and handles the key.
  return QWidget::eventFilter(watched, event);
}

bool TFormMonitorSettings::Guarded(const std::function<void()>& step) {
  return monitor_.Guarded(step);
}

void TFormMonitorSettings::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Spontaneous shows come from the window system, for example restoring from minimised; only
  // program-initiated shows reload the stored values.
  if (!event->spontaneous()) FormShow();
}

void TFormMonitorSettings::FormShow() {
  // If the form's FormShow throws, the guard reports it and the boxes below are still filled from
  // whatever the form holds.
  Guarded([this] { form_.FormShow(); });
  if (const std::optional<WindowGeometry> place = form_.StoredPlace()) {
    // Only the top and left are applied; the window keeps the fixed size set in the constructor.
    ApplyStoredPlace(*this, {.top = place->top, .left = place->left});
  }
  ui_->DBEdit1->setText(
      QString::fromStdString(form_.PeriodText(MonitorSettingsForm::kCurrentGamesPeriod)));
  ui_->DBEdit2->setText(
      QString::fromStdString(form_.PeriodText(MonitorSettingsForm::kPlayersPeriod)));
  ui_->EditTarndir->setText(QString::fromStdString(form_.EditTarndir));
  ui_->EditReplaydir->setText(QString::fromStdString(form_.EditReplaydir));
  ShowState();
}

void TFormMonitorSettings::ShowState() {
  ui_->ButtonSave->setEnabled(form_.SaveEnabled());
  ui_->CBStartAtLogin->setEnabled(form_.StartAtLoginAvailable());
  ui_->CBStartAtLogin->setChecked(form_.StartsAtLogin());
  // This setValue triggers the valueChanged handler, which returns early because the value equals
  // the form's.
  ui_->SpinRemindHours->setValue(form_.RemindHours());
  ui_->CBDesktopNotifications->setChecked(form_.DesktopNotifications());
}

void TFormMonitorSettings::closeEvent(QCloseEvent* event) {
  // The form receives the window's position to store it. The close is accepted even if this step
  // fails, so the window can always close.
  Guarded([this] { form_.FormClose(FormPosition(*this)); });
  event->accept();
}

void TFormMonitorSettings::SpeedButton1Click() {
  Guarded([this] { form_.SpeedButton1Click(); });
  // The folder picked in the form's dialog is copied into the box; setText emits no textEdited, so
  // the form is not told again.
  ui_->EditTarndir->setText(QString::fromStdString(form_.EditTarndir));
  ShowState();
}

void TFormMonitorSettings::SpeedButton2Click() {
  Guarded([this] { form_.SpeedButton2Click(); });
  ui_->EditReplaydir->setText(QString::fromStdString(form_.EditReplaydir));
  ShowState();
}

void TFormMonitorSettings::ButtonSaveClick() {
  Guarded([this] { form_.ButtonSaveClick(); });
  ShowState();
}

void TFormMonitorSettings::ShowStoreLastPosition(bool ticked) {
  ui_->CBStoreLastPosition->setChecked(ticked);
}

void TFormMonitorSettings::ShowToolbarChoice(bool ticked) {
  ui_->CBShowToolbar->setChecked(ticked);
}

void TFormMonitorSettings::SetBackgroundColor(const InterfaceColor& color) {
  // The list entry is selected (and added if missing), the settings window takes the colour
  // itself, and the main window gets it through the signal.
  SelectColor(ui_->ColorBoxBackground, color);
  const QColor shown = ToQColor(color, QGuiApplication::palette());
  colors_.SetBackground(shown);
  emit BackgroundColorChanged(shown);
}

void TFormMonitorSettings::SetFontColor(const InterfaceColor& color) {
  SelectColor(ui_->ColorBoxFont, color);
  const QColor shown = ToQColor(color, QGuiApplication::palette());
  colors_.SetFont(shown);
  emit FontColorChanged(shown);
}

void TFormMonitorSettings::ShowMainToolBar(bool visible) { emit MainToolBarChanged(visible); }

}  // namespace tarn
