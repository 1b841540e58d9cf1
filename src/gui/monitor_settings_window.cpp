#include "gui/monitor_settings_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPixmap>
#include <QRegularExpressionValidator>
#include <QTabBar>

#include "gui/interface_colors.h"
#include "gui/main_window.h"
#include "gui/window_place.h"
#include "platform/autostart.h"
#include "settings/color_choices.h"

namespace tarn {
namespace {

QIcon Swatch(const QColor& color) {
  QPixmap swatch(16, 16);
  swatch.fill(color);
  return QIcon(swatch);
}

void FillColorList(QComboBox* list) {
  const QPalette desktop = QGuiApplication::palette();
  for (const ColorChoice& choice : ColorChoices()) {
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
    list->addItem(Swatch(shown), shown.name(), number);
    index = list->count() - 1;
  }
  list->setCurrentIndex(index);
}

InterfaceColor ChosenColor(const QComboBox* list, int index) {
  return ReadColorProperty(list->itemData(index).toString().toStdString())
      .value_or(InterfaceColor{});
}

}  // namespace

TFormMonitorSettings::TFormMonitorSettings(TForm1& mainWindow, TFormDBMonitor& db, Dialogs& dialogs,
                                           const Environment& environment,
                                           std::filesystem::path program, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowStaysOnTopHint),
      main_(mainWindow),
      autostart_(MakeAutostart(environment)),
      form_(db, dialogs, *this, *autostart_, environment, std::move(program)) {
  setupUi(this);
  setObjectName(QStringLiteral("FormMonitorSettings"));
  FillColorList(ColorBoxBackground);
  FillColorList(ColorBoxFont);
  // The designed look until the stored colours are read: yellow on black.
  SetOwnColor(QPalette::Window, QColor(Qt::black));
  SetOwnColor(QPalette::WindowText, QColor(Qt::yellow));
  for (QWidget* page : {TabSynchronize, TabSystem, TabInterface}) page->setAutoFillBackground(true);
  // Tabs and buttons keep the desktop's look; the window's colours are for its pages.
  for (QWidget* part : std::initializer_list<QWidget*>{
           PageControl1->tabBar(), ButtonSave, ButtonCancel, ButtonClose, SpeedButton1,
           SpeedButton2, ColorBoxBackground, ColorBoxFont}) {
    part->setPalette(DesktopPalette());
  }
  // The boxes one types into keep black text on their light ground whatever the window's colours.
  QPalette boxes = DesktopPalette();
  boxes.setColor(QPalette::Text, Qt::black);
  for (QLineEdit* box : {DBEdit1, DBEdit2, EditTarndir, EditReplaydir}) box->setPalette(boxes);
  ConnectPeriodBox(DBEdit1, MonitorSettingsForm::kCurrentGamesPeriod);
  ConnectPeriodBox(DBEdit2, MonitorSettingsForm::kPlayersPeriod);

  connect(CBStoreLastPosition, &QCheckBox::clicked, this, [this](bool ticked) {
    form_.CBStoreLastPositionClick(ticked);
    ShowState();
  });
  connect(CBShowToolbar, &QCheckBox::clicked, this, [this](bool ticked) {
    form_.CBShowToolbarClick(ticked);
    ShowState();
  });
  connect(CBStartAtLogin, &QCheckBox::clicked, this, [this](bool ticked) {
    form_.StartAtLoginClick(ticked);
    ShowState();
  });
  connect(SpinRemindHours, &QSpinBox::valueChanged, this, [this](int hours) {
    if (hours == form_.RemindHours()) return;  // shown, not chosen
    form_.RemindHoursChanged(hours);
    ShowState();
  });
  connect(CBDesktopNotifications, &QCheckBox::clicked, this, [this](bool ticked) {
    form_.DesktopNotificationsClick(ticked);
    ShowState();
  });
  // Only the user's choice queues a colour; the stored one is selected without a change.
  connect(ColorBoxBackground, &QComboBox::activated, this, [this](int index) {
    form_.ColorBoxBackgroundChange(ChosenColor(ColorBoxBackground, index));
    ShowState();
  });
  connect(ColorBoxFont, &QComboBox::activated, this, [this](int index) {
    form_.ColorBoxFontChange(ChosenColor(ColorBoxFont, index));
    ShowState();
  });
  connect(EditTarndir, &QLineEdit::textEdited, this, [this](const QString& text) {
    form_.EditTarndirChange(text.toStdString());
    ShowState();
  });
  connect(EditReplaydir, &QLineEdit::textEdited, this, [this](const QString& text) {
    form_.EditReplaydirChange(text.toStdString());
    ShowState();
  });
  connect(SpeedButton1, &QToolButton::clicked, this, &TFormMonitorSettings::SpeedButton1Click);
  connect(SpeedButton2, &QToolButton::clicked, this, &TFormMonitorSettings::SpeedButton2Click);
  connect(ButtonSave, &QPushButton::clicked, this, &TFormMonitorSettings::ButtonSaveClick);
  // Nothing is written before Save: both buttons just close the window.
  connect(ButtonCancel, &QPushButton::clicked, this, &QWidget::close);
  connect(ButtonClose, &QPushButton::clicked, this, &QWidget::close);

  // A fixed dialog at its designed size, or larger where the font asks for more room.
  setFixedSize(sizeHint().expandedTo(minimumSize()));
}

TFormMonitorSettings::~TFormMonitorSettings() = default;

void TFormMonitorSettings::SetOwnColor(QPalette::ColorRole role, const QColor& color) {
  QPalette own = palette();
  own.setColor(role, color);
  setPalette(own);
}

void TFormMonitorSettings::ConnectPeriodBox(QLineEdit* box, const char* column) {
  // The characters a whole number is made of, anywhere; what they make is judged on Save.
  box->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9+-]*")), box));
  connect(box, &QLineEdit::inputRejected, this, [] { QApplication::beep(); });
  box->installEventFilter(this);
  connect(box, &QLineEdit::textEdited, this,
          [this, column](const QString& text) { form_.PeriodEdited(column, text.toStdString()); });
}

bool TFormMonitorSettings::eventFilter(QObject* watched, QEvent* event) {
  // A typed character enables Save also when the box refuses it.
  if ((watched == DBEdit1 || watched == DBEdit2) && event->type() == QEvent::KeyPress &&
      !static_cast<QKeyEvent*>(event)->text().isEmpty()) {
    form_.PeriodKeyPress();
    ShowState();
  }
  return QWidget::eventFilter(watched, event);
}

bool TFormMonitorSettings::Guarded(const std::function<void()>& step) {
  return main_.RunState().Guarded(step);
}

void TFormMonitorSettings::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

void TFormMonitorSettings::FormShow() {
  Guarded([this] { form_.FormShow(); });
  if (const std::optional<WindowGeometry> place = form_.StoredPlace()) {
    ApplyStoredPlace(*this, {.top = place->top, .left = place->left});
  }
  DBEdit1->setText(
      QString::fromStdString(form_.PeriodText(MonitorSettingsForm::kCurrentGamesPeriod)));
  DBEdit2->setText(QString::fromStdString(form_.PeriodText(MonitorSettingsForm::kPlayersPeriod)));
  EditTarndir->setText(QString::fromStdString(form_.EditTarndir));
  EditReplaydir->setText(QString::fromStdString(form_.EditReplaydir));
  ShowState();
}

void TFormMonitorSettings::ShowState() {
  ButtonSave->setEnabled(form_.SaveEnabled());
  CBStartAtLogin->setEnabled(form_.StartAtLoginAvailable());
  CBStartAtLogin->setChecked(form_.StartsAtLogin());
  SpinRemindHours->setValue(form_.RemindHours());
  CBDesktopNotifications->setChecked(form_.DesktopNotifications());
}

void TFormMonitorSettings::closeEvent(QCloseEvent* event) {
  Guarded([this] { form_.FormClose(FormPosition(*this)); });
  event->accept();
}

void TFormMonitorSettings::SpeedButton1Click() {
  Guarded([this] { form_.SpeedButton1Click(); });
  EditTarndir->setText(QString::fromStdString(form_.EditTarndir));
  ShowState();
}

void TFormMonitorSettings::SpeedButton2Click() {
  Guarded([this] { form_.SpeedButton2Click(); });
  EditReplaydir->setText(QString::fromStdString(form_.EditReplaydir));
  ShowState();
}

void TFormMonitorSettings::ButtonSaveClick() {
  Guarded([this] { form_.ButtonSaveClick(); });
  ShowState();
}

void TFormMonitorSettings::ShowStoreLastPosition(bool ticked) {
  CBStoreLastPosition->setChecked(ticked);
}

void TFormMonitorSettings::ShowToolbarChoice(bool ticked) { CBShowToolbar->setChecked(ticked); }

void TFormMonitorSettings::SetBackgroundColor(const InterfaceColor& color) {
  SelectColor(ColorBoxBackground, color);
  const QColor shown = ToQColor(color, QGuiApplication::palette());
  SetOwnColor(QPalette::Window, shown);
  main_.ApplyBackgroundColor(shown);
}

void TFormMonitorSettings::SetFontColor(const InterfaceColor& color) {
  SelectColor(ColorBoxFont, color);
  const QColor shown = ToQColor(color, QGuiApplication::palette());
  SetOwnColor(QPalette::WindowText, shown);
  main_.ApplyFontColor(shown);
}

void TFormMonitorSettings::ShowMainToolBar(bool visible) { main_.ShowToolBar(visible); }

}  // namespace tarn
