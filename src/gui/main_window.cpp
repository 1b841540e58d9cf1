/*
 * Builds the main window and connects its menus, tool bar, tray, alert window and status line to
 * the monitor and its MainForm logic. Handlers wrap their call into that logic in
 * monitor_.Guarded. The tick and the request start and end bookkeeping call the logic directly.
 * The pages over tables are made at the first non-spontaneous showing, and later showings skip the
 * start-up. With a threaded runner, its Started and Ended signals drive the Cancel button and a
 * 250 ms progress timer. Without one, MainForm's RequestEnded call ends the request.
 */
#include "gui/main_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>

#include "gui/desktop.h"
#include "gui/interface_colors.h"
#include "gui/threaded_request_runner.h"
#include "gui/window_place.h"
#include "platform/clock.h"
#include "platform/http.h"
#include "store/db_monitor.h"
#include "ui_main_window.h"

namespace tarn {
namespace {

// A null runner leaves the services' own runner in place, so requests run as the services already
// set up.
MonitorServices WithRunner(MonitorServices services, RequestRunner* runner) {
  if (runner) services.runner = runner;
  return services;
}

}  // namespace

// The members are initialised in their header order. db_, clock_, dialogs_, timeFormat_ and
// environment_ read from services before monitor_ moves it, so that order must be kept.
TForm1::TForm1(MonitorServices services, const Desktop& desktop, std::filesystem::path dataDir,
               Http& http, Shell& shell, ThreadedRequestRunner* runner,
               const TransferProgress* progress, QWidget* parent)
    : QMainWindow(parent),
      desktop_(desktop),
      shell_(shell),
      db_(services.db),
      clock_(services.clock),
      dialogs_(services.dialogs),
      dataDir_(std::move(dataDir)),
      timeFormat_(services.timeFormat),
      environment_(services.environment),
      monitor_(WithRunner(std::move(services), runner), this),
      form_({db_, monitor_, clock_, http, shell, environment_}, *this),
      ui_(std::make_unique<Ui::TForm1>()),
      tray_(desktop),
      colors_(*this,
              [this] {
                // Runs at every colour change. findChildren then also finds the grids that
                // CreatePages adds after the constructor.
                std::vector<ColoredPart> parts;
                for (QTableView* grid : findChildren<QTableView*>()) {
                  // The cells take both colours; the titles are written in the background's.
                  parts.push_back({grid, {QPalette::Base}, {QPalette::Text}});
                  // The header's font list is empty, so SetFont leaves the title text alone and
                  // the titles keep the background colour.
                  parts.push_back({grid->horizontalHeader(), {QPalette::ButtonText}, {}});
                }
                return parts;
              }),
      runner_(runner),
      progress_(progress),
      progressTimer_(new QTimer(this)) {
  // Must come first: every ui_ widget used below is made here.
  ui_->setupUi(this);
  setWindowIcon(desktop_.AppIcon());
  // The map and tournament pages are still created in CreatePages; only their tabs are hidden.
  ui_->PageControl1->setTabVisible(ui_->PageControl1->indexOf(ui_->TabMap), false);
  ui_->PageControl1->setTabVisible(ui_->PageControl1->indexOf(ui_->TabTournaments), false);
  // The tab widget's own Ctrl+Tab steps onto hidden pages too.
  ui_->PageControl1->installEventFilter(this);
  // Menus, tool bar and tabs keep the desktop's look; the window's colours are for its pages.
  for (QWidget* bar : std::initializer_list<QWidget*>{ui_->MainMenu1, ui_->ToolBar1,
                                                      ui_->PageControl1->tabBar()}) {
    bar->setPalette(DesktopPalette());
  }
  // Stored colours from the properties, applied later through SetBackgroundColor and SetFontColor,
  // replace this look.
  colors_.SetDesignedLook();

  // Each tool action with the index of its picture in the desktop's small icon set.
  const std::pair<QAction*, int> toolImages[] = {
      {ui_->Deletecurrentgames1, 2}, {ui_->Loadcurrentgames1, 3},
      {ui_->Updateplayers1, 4},      {ui_->RunTARN1, 5},
      {ui_->Openreplay1, 6},         {ui_->DownloadReplay1, 7},
      {ui_->RunReplay2, 8}};
  for (const auto& [action, image] : toolImages) action->setIcon(desktop_.SmallIcon(image));
  connect(ui_->RunTARN1, &QAction::triggered, this, &TForm1::RunTARN1Click);
  connect(ui_->Openreplay1, &QAction::triggered, this, &TForm1::Openreplay1Click);
  connect(ui_->DownloadReplay1, &QAction::triggered, this, &TForm1::DownloadReplay1Click);
  connect(ui_->RunReplay2, &QAction::triggered, this, &TForm1::RunReplay2Click);
  connect(ui_->Deletecurrentgames1, &QAction::triggered, this, &TForm1::Deletecurrentgames1Click);
  connect(ui_->Loadcurrentgames1, &QAction::triggered, this, &TForm1::Loadcurrentgames1Click);
  connect(ui_->Updateplayers1, &QAction::triggered, this, &TForm1::Updateplayers1Click);
  connect(ui_->Player, &QAction::triggered, this, &TForm1::PlayerClick);
  connect(ui_->Settings, &QAction::triggered, this, &TForm1::SettingsClick);
  connect(ui_->About1, &QAction::triggered, this, &TForm1::About1Click);

  // Both menus are children of the window, so Qt deletes them with it.
  TablePopup = new QMenu(this);
  TablePopup->setObjectName(QStringLiteral("TablePopup"));
  TablePopup->addAction(tr("Download Replay"), this, &TForm1::DownloadReplay1Click);
  TablePopup->addAction(tr("Run Replay"), this, &TForm1::RunReplay2Click);
  PopupMenu = new QMenu(this);
  PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
  M1 = PopupMenu->addAction(tr("Show Messages"), this, &TForm1::M1Click);
  M1->setObjectName(QStringLiteral("M1"));
  Exit1 = PopupMenu->addAction(tr("Exit"), this, &TForm1::Exit1Click);
  Exit1->setObjectName(QStringLiteral("Exit1"));

  // The alert window has no Qt parent and is owned here. It is registered as the alerts' view
  // until the destructor clears it.
  AlertWindow1 = std::make_unique<TAlertWindow>(monitor_.Alerts(), desktop_);
  monitor_.Alerts().SetView(AlertWindow1.get());
  connect(AlertWindow1.get(), &TAlertWindow::CloseClicked, this,
          [this] { monitor_.Guarded([this] { monitor_.Alerts().Close(); }); });
  connect(AlertWindow1.get(), &TAlertWindow::DeleteClicked, this,
          [this] { monitor_.Guarded([this] { monitor_.Alerts().DeleteShown(); }); });

  StatusText = new QLabel(this);
  StatusText->setObjectName(QStringLiteral("StatusText"));
  StatusText->setTextFormat(Qt::PlainText);  // a server's message is never markup
  ui_->StatusBar1->addWidget(StatusText, 1);
  CancelRequest = new QPushButton(tr("Cancel"), this);
  CancelRequest->setObjectName(QStringLiteral("CancelRequest"));
  CancelRequest->setVisible(false);
  ui_->StatusBar1->addPermanentWidget(CancelRequest);
  // Without a runner, neither Cancel nor the runner signals are connected, and the Cancel button
  // stays hidden.
  if (runner_) {
    connect(CancelRequest, &QPushButton::clicked, runner_, &ThreadedRequestRunner::Cancel);
    connect(runner_, &ThreadedRequestRunner::Started, this, &TForm1::RequestStarted);
    connect(runner_, &ThreadedRequestRunner::Ended, this, &TForm1::RequestDone);
  }
  // How far a transfer is, read a few times a second while one runs.
  progressTimer_->setInterval(250);
  connect(progressTimer_, &QTimer::timeout, this, &TForm1::UpdateStatusLine);

  // FormCreate: the tray first, its tip the caption of now.
  tray_.Create(windowTitle().toStdString(), PopupMenu);
  connect(&tray_, &Tray::DoubleClicked, this, &TForm1::ShowFromTray);
  // Made after the tray, because the notifier is built from it.
  notices_ = std::make_unique<Announcements>(monitor_, db_, desktop_.MakeNotifier(tray_));
  connect(notices_.get(), &Announcements::GameActivated, this, &TForm1::ShowGame);
  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
  // Runs once Timer1, the tray and the notices exist, so the view calls it makes can reach them.
  form_.FormCreate();
}

TForm1::~TForm1() {
  // No answer may be applied to a window that is gone, whatever the event loop does next.
  if (runner_) runner_->Abandon();
  // Members are destroyed in reverse order after this body, monitor_ before AlertWindow1. The
  // alerts let go of the alert window first.
  monitor_.Alerts().SetView(nullptr);
}

// Neither window is owned here. A null one makes its menu command do nothing.
void TForm1::SetDialogWindows(QWidget* player, QWidget* settings) {
  player_ = player;
  settings_ = settings;
}

void TForm1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // A window system's own showing (back from the task bar) is no showing of the program's.
  if (!event->spontaneous()) FormShow();
}

// The pages must exist before the tournament list is filled and before the logic's FormShow runs.
// The status line is updated last, so it shows the state after start-up.
void TForm1::FormShow() {
  // Restored from the tray, the window shows what it showed: the start-up is not run again.
  if (startedUp_) return;
  startedUp_ = true;
  CreatePages();
  monitor_.PrepareStartup();
  Tournaments->FillTournamentList();
  monitor_.Guarded([this] { form_.FormShow(); });
  UpdateStatusLine();
}

void TForm1::CreatePages() {
  // Hands the monitor's guard to the pages, so their own commands report errors the same way as
  // the window's.
  const auto guard = [this](const std::function<void()>& command) {
    return monitor_.Guarded(command);
  };
  General = new CurrentGamesPage({db_, clock_, guard, dataDir_, desktop_}, ui_->TabGeneral);
  ui_->TabGeneral->layout()->addWidget(General);
  AddTablePopup(General->Grid());
  PlayerGames = new PlayerGamesPage({monitor_, db_, clock_, desktop_}, ui_->TabPlayerGames);
  ui_->TabPlayerGames->layout()->addWidget(PlayerGames);
  AddTablePopup(PlayerGames->Grid());
  Maps = new MapsPage({db_, clock_, guard, desktop_}, ui_->TabMap);
  ui_->TabMap->layout()->addWidget(Maps);
  Tournaments = new TournamentsPage(monitor_, ui_->TabTournaments);
  ui_->TabTournaments->layout()->addWidget(Tournaments);
  // The grids take the window's colours like the pages made with the window.
  colors_.Reapply();
}

// The position arrives in viewport coordinates and is mapped to the screen for the popup.
void TForm1::AddTablePopup(QTableView* grid) {
  grid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(grid, &QWidget::customContextMenuRequested, this,
          [this, grid](const QPoint& at) { TablePopup->popup(grid->viewport()->mapToGlobal(at)); });
}

void TForm1::SetBackgroundColor(const InterfaceColor& color) {
  // The font colour is left out, so it stays as it is.
  colors_.SetStored(color, std::nullopt);
}

void TForm1::SetFontColor(const InterfaceColor& color) { colors_.SetStored(std::nullopt, color); }

void TForm1::PlaceWindow(const FormProperties& stored) { ApplyStoredPlace(*this, stored); }

void TForm1::ShowToolBar(bool visible) { ui_->ToolBar1->setVisible(visible); }

void TForm1::ApplyBackgroundColor(const QColor& color) { colors_.SetBackground(color); }

void TForm1::ApplyFontColor(const QColor& color) { colors_.SetFont(color); }

void TForm1::ShowMapFilter(const std::vector<std::string>& maps) {
  // The filter holds each map once, also when the window is shown again before the first tick.
  PlayerGames->SetMapNames(maps);
}

void TForm1::Timer1Timer() {
  // The tick is the monitor's command: the monitor guards it.
  form_.Timer1Timer();
  UpdateStatusLine();
}

// A value of zero or below stops the tick. A positive value restarts the countdown from now.
void TForm1::ScheduleTick(int milliseconds) {
  if (milliseconds > 0) {
    Timer1->start(milliseconds);
  } else {
    Timer1->stop();
  }
}

void TForm1::RequestStarted() {
  // Cancel is shown only for the user's own request; the progress timer polls the transfer until
  // RequestDone.
  form_.RequestStarted(runner_->UserStarted());
  CancelRequest->setVisible(form_.UserRequestInFlight());
  progressTimer_->start();
  UpdateStatusLine();
}

void TForm1::RequestEnded() {
  // A runner of its own tells the end of every request, also of one cancelled and never
  // applied, once: told twice, a user's request would time the next check afresh.
  if (!runner_) RequestDone();
}

// The progress timer stops first, so the status line is not polled again after MainForm is told
// the request ended.
void TForm1::RequestDone() {
  progressTimer_->stop();
  CancelRequest->setVisible(false);
  form_.RequestEnded();
  UpdateStatusLine();
}

void TForm1::EnableServerCommands(bool enabled) {
  for (QAction* command :
       {ui_->Loadcurrentgames1, ui_->Updateplayers1, ui_->DownloadReplay1, ui_->RunReplay2}) {
    command->setEnabled(enabled);
  }
  // Before the first showing, the pages do not exist yet and are skipped.
  if (PlayerGames) PlayerGames->EnableSearch(enabled);
  if (Tournaments) Tournaments->setEnabled(enabled);
}

void TForm1::UpdateStatusLine() {
  std::optional<RequestInFlight> inFlight;
  // Without a progress source, the request shows 0 received and a total of -1.
  if (runner_ && runner_->InFlight()) {
    inFlight = {runner_->Description(), progress_ ? progress_->received.load() : 0,
                progress_ ? progress_->total.load() : -1};
  }
  const GlanceTexts glance = form_.GlanceNow(inFlight, timeFormat_);
  tray_.SetWaitingLine(glance.trayWaiting);
  StatusText->setText(QString::fromStdString(glance.statusLine));
  StatusText->setToolTip(QString::fromStdString(glance.statusTip));
}

void TForm1::Deletecurrentgames1Click() {
  monitor_.DeleteCurrentGames();
  UpdateStatusLine();
}

void TForm1::Loadcurrentgames1Click() {
  // The callback refreshes the line when the load finishes. The call after it shows the state just
  // after starting.
  monitor_.LoadCurrentGames([this](bool) { UpdateStatusLine(); });
  UpdateStatusLine();
}

void TForm1::Updateplayers1Click() { monitor_.UpdatePlayers(); }

void TForm1::ShowModeless(QWidget* window) {
  if (!window) return;
  window->show();
  window->raise();
  window->activateWindow();
}

void TForm1::PlayerClick() { ShowModeless(player_); }

void TForm1::SettingsClick() { ShowModeless(settings_); }

void TForm1::About1Click() {
  // A new about window is made at each click, as a child of this window.
  ShowModeless(new TFormAbout(monitor_.Server().host, desktop_.AppIcon().pixmap(32, 32), shell_,
                              dialogs_, this));
}

bool TForm1::PlayerGamesShown() const {
  return ui_->PageControl1->currentWidget() == ui_->TabPlayerGames;
}

void TForm1::RunTARN1Click() {
  monitor_.Guarded([this] { form_.RunTARN1Click(); });
}

void TForm1::Openreplay1Click() {
  monitor_.Guarded([this] { form_.Openreplay1Click(); });
}

void TForm1::DownloadReplay1Click() {
  monitor_.Guarded([this] { form_.DownloadReplay1Click(); });
}

void TForm1::RunReplay2Click() {
  std::optional<ReplayPlan> plan;
  // If planning fails inside the guard, plan stays empty and nothing is run.
  monitor_.Guarded([&] { plan = form_.PlanReplay(); });
  // The transfer is a request of the monitor: its runner guards each of its steps.
  if (plan) form_.RunReplay(*plan);
}

void TForm1::M1Click() {
  monitor_.Guarded([this] {
    // Already open: the last alert is selected before the window is shown again.
    if (AlertWindow1->isVisible()) monitor_.Alerts().SelectLast();
    monitor_.Alerts().Show();
  });
}

void TForm1::Exit1Click() { close(); }

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui_->PageControl1 && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Shift or Backtab means backwards. Ctrl must be held, or the key goes on to the tab widget as
    // usual.
    const bool back = key->key() == Qt::Key_Backtab || key->modifiers() & Qt::ShiftModifier;
    if (key->modifiers() & Qt::ControlModifier &&
        (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
      StepToShownPage(back ? -1 : 1);
      // Consumed, so the tab widget's own Ctrl+Tab, which also lands on hidden pages, never runs.
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void TForm1::StepToShownPage(int direction) {
  QTabWidget* pages = ui_->PageControl1;
  const int count = pages->count();
  // Tries at most count - 1 other pages. If none is visible and enabled, the current page stays.
  // For example, with count 5, current 0 and direction -1: ((0 - 1) % 5 + 5) % 5 = 4.
  for (int step = 1; step < count; ++step) {
    const int index = ((pages->currentIndex() + direction * step) % count + count) % count;
    if (pages->isTabVisible(index) && pages->isTabEnabled(index)) {
      pages->setCurrentIndex(index);
      return;
    }
  }
}

void TForm1::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Only the change into the minimised state matters here.
  if (event->type() != QEvent::WindowStateChange || !isMinimized()) return;
  // Without a tray a hidden window could not be brought back: it stays minimised.
  if (desktop_.TrayAvailable())
    QMetaObject::invokeMethod(this, &TForm1::HideWindow, Qt::QueuedConnection);
}

void TForm1::HideWindow() { hide(); }

void TForm1::ShowFromTray() {
  // Clears only the minimised flag and keeps other state flags, such as maximised.
  setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  show();
  raise();
  activateWindow();
}

void TForm1::ShowGame(int gameId) {
  ShowFromTray();
  // The current games page is shown before the logic selects the game.
  ui_->PageControl1->setCurrentWidget(ui_->TabGeneral);
  monitor_.Guarded([this, gameId] { form_.ShowGame(gameId); });
}

// The handlers run before the signal, so the tables are written before anything reacts to Closed.
void TForm1::closeEvent(QCloseEvent* event) {
  FormClose();
  event->accept();
  emit Closed();
}

void TForm1::FormClose() {
  // A request in flight is broken off: the program ends at once, with every table whole.
  if (runner_) runner_->Abandon();
  // The guard writes every changed table, the stored position among them.
  monitor_.Guarded([this] { form_.FormClose(FormPosition(*this)); });
  // The ticks and reminders stop after the position is saved, so no tick runs in a window that is
  // closing.
  Timer1->stop();
  notices_->ReminderTimer->stop();
  AlertWindow1->CloseRequested();
  tray_.Remove();
}

// The tray's tip follows the monitor's caption along with the new image.
void TForm1::ChangeImageTray(const std::string& iconFile) {
  tray_.ChangeImage(iconFile, monitor_.Caption());
}

void TForm1::CaptionChanged(const std::string& caption) {
  setWindowTitle(QString::fromStdString(caption));
}

}  // namespace tarn
