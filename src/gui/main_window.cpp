#include "gui/main_window.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>

#include "app/request_progress.h"
#include "app/waiting_moves.h"
#include "gui/desktop.h"
#include "gui/interface_colors.h"
#include "gui/status_line.h"
#include "gui/threaded_request_runner.h"
#include "gui/window_place.h"
#include "platform/clock.h"
#include "platform/http.h"
#include "settings/form_properties.h"
#include "settings/interface_properties.h"
#include "store/db_monitor.h"

namespace tarn {
namespace {

DateTime Later(DateTime from, int milliseconds) {
  return DateTime(from.Days() + milliseconds / DateTime::kMsPerDay);
}

}  // namespace

namespace {

MonitorServices WithRunner(MonitorServices services, RequestRunner* runner) {
  if (runner) services.runner = runner;
  return services;
}

}  // namespace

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
      launcher_({db_.UserSettings, http, shell, monitor_.Messages(), environment_,
                 monitor_.Server().host}),
      tray_(desktop),
      colors_(*this,
              [this] {
                std::vector<ColoredPart> parts;
                for (QTableView* grid : findChildren<QTableView*>()) {
                  // The cells take both colours; the titles are written in the background's.
                  parts.push_back({grid, {QPalette::Base}, {QPalette::Text}});
                  parts.push_back({grid->horizontalHeader(), {QPalette::ButtonText}, {}});
                }
                return parts;
              }),
      runner_(runner),
      progress_(progress),
      progressTimer_(new QTimer(this)) {
  setupUi(this);
  setWindowIcon(desktop_.AppIcon());
  PageControl1->setTabVisible(PageControl1->indexOf(TabMap), false);
  PageControl1->setTabVisible(PageControl1->indexOf(TabTournaments), false);
  // Menus, tool bar and tabs keep the desktop's look; the window's colours are for its pages.
  for (QWidget* bar :
       std::initializer_list<QWidget*>{MainMenu1, ToolBar1, PageControl1->tabBar()}) {
    bar->setPalette(DesktopPalette());
  }
  colors_.SetDesignedLook();

  const std::pair<QAction*, int> toolImages[] = {
      {Deletecurrentgames1, 2}, {Loadcurrentgames1, 3}, {Updateplayers1, 4}, {RunTARN1, 5},
      {Openreplay1, 6},         {DownloadReplay1, 7},   {RunReplay2, 8}};
  for (const auto& [action, image] : toolImages) action->setIcon(desktop_.SmallIcon(image));
  connect(RunTARN1, &QAction::triggered, this, &TForm1::RunTARN1Click);
  connect(Openreplay1, &QAction::triggered, this, &TForm1::Openreplay1Click);
  connect(DownloadReplay1, &QAction::triggered, this, &TForm1::DownloadReplay1Click);
  connect(RunReplay2, &QAction::triggered, this, &TForm1::RunReplay2Click);
  ChooseReplayFile = [this](const std::optional<std::string>& folder) {
    const QString file = QFileDialog::getOpenFileName(
        this, tr("Open Replay"), folder ? QString::fromStdString(*folder) : QString(),
        tr("Replays (*.rep);;All files (*)"));
    return file.isEmpty() ? std::nullopt : std::optional<std::string>(file.toStdString());
  };
  connect(Deletecurrentgames1, &QAction::triggered, this, &TForm1::Deletecurrentgames1Click);
  connect(Loadcurrentgames1, &QAction::triggered, this, &TForm1::Loadcurrentgames1Click);
  connect(Updateplayers1, &QAction::triggered, this, &TForm1::Updateplayers1Click);
  connect(Player, &QAction::triggered, this, &TForm1::PlayerClick);
  connect(Settings, &QAction::triggered, this, &TForm1::SettingsClick);
  connect(About1, &QAction::triggered, this, &TForm1::About1Click);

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

  AlertWindow1 = std::make_unique<TAlertWindow>(monitor_.Alerts(), desktop_);
  monitor_.Alerts().SetView(AlertWindow1.get());
  connect(AlertWindow1.get(), &TAlertWindow::CloseClicked, this,
          [this] { monitor_.Guarded([this] { monitor_.Alerts().Close(); }); });
  connect(AlertWindow1.get(), &TAlertWindow::DeleteClicked, this,
          [this] { monitor_.Guarded([this] { monitor_.Alerts().DeleteShown(); }); });

  StatusText = new QLabel(this);
  StatusText->setObjectName(QStringLiteral("StatusText"));
  StatusText->setTextFormat(Qt::PlainText);  // a server's message is never markup
  StatusBar1->addWidget(StatusText, 1);
  CancelRequest = new QPushButton(tr("Cancel"), this);
  CancelRequest->setObjectName(QStringLiteral("CancelRequest"));
  CancelRequest->setVisible(false);
  StatusBar1->addPermanentWidget(CancelRequest);
  if (runner_) {
    connect(CancelRequest, &QPushButton::clicked, runner_, &ThreadedRequestRunner::Cancel);
    connect(runner_, &ThreadedRequestRunner::Started, this, &TForm1::RequestStarted);
    connect(runner_, &ThreadedRequestRunner::Ended, this, &TForm1::RequestEnded);
  }
  // How far a transfer is, read a few times a second while one runs.
  progressTimer_->setInterval(250);
  connect(progressTimer_, &QTimer::timeout, this, &TForm1::UpdateStatusLine);

  // FormCreate: the tray first, its tip the caption of now.
  tray_.Create(windowTitle().toStdString(), PopupMenu);
  connect(&tray_, &Tray::DoubleClicked, this, &TForm1::ShowFromTray);
  notices_ = std::make_unique<Announcements>(monitor_, db_, desktop_.MakeNotifier(tray_));
  connect(notices_.get(), &Announcements::GameActivated, this, &TForm1::ShowGame);
  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
  Timer1->start(Monitor::kFirstTickInterval);
  nextCheck_ = Later(clock_.Now(), Monitor::kFirstTickInterval);
}

TForm1::~TForm1() {
  // No answer may be applied to a window that is gone, whatever the event loop does next.
  if (runner_) runner_->Abandon();
  monitor_.Alerts().SetView(nullptr);
}

void TForm1::SetDialogWindows(QWidget* player, QWidget* settings) {
  player_ = player;
  settings_ = settings;
}

void TForm1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // A window system's own showing (back from the task bar) is no showing of the program's.
  if (!event->spontaneous()) FormShow();
}

void TForm1::FormShow() {
  // Restored from the tray, the window shows what it showed: the start-up is not run again.
  if (startedUp_) return;
  startedUp_ = true;
  CreatePages();
  monitor_.PrepareStartup();
  Tournaments->FillTournamentList();
  monitor_.Guarded([this] {
    ApplyInterfaceProperties(ReadInterfaceProperties(db_.InterfaceSettings, kFormName));
  });
  monitor_.Guarded([this] { FillMapFilter(); });
  // A start-up lookup that failed is retried a minute later, not at the first tick.
  if (!monitor_.RequestBusy()) ScheduleTick(monitor_.TimerInterval());
  UpdateStatusLine();
}

void TForm1::CreatePages() {
  const auto guard = [this](const std::function<void()>& command) {
    return monitor_.Guarded(command);
  };
  General = new CurrentGamesPage({db_, clock_, guard, dataDir_, desktop_}, TabGeneral);
  TabGeneral->layout()->addWidget(General);
  AddTablePopup(General->Grid());
  PlayerGames = new PlayerGamesPage({monitor_, db_, clock_, desktop_}, TabPlayerGames);
  TabPlayerGames->layout()->addWidget(PlayerGames);
  AddTablePopup(PlayerGames->Grid());
  Maps = new MapsPage({db_, clock_, guard, desktop_}, TabMap);
  TabMap->layout()->addWidget(Maps);
  Tournaments = new TournamentsPage(monitor_, TabTournaments);
  TabTournaments->layout()->addWidget(Tournaments);
  // The grids take the window's colours like the pages made with the window.
  colors_.Reapply();
}

void TForm1::AddTablePopup(QTableView* grid) {
  grid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(grid, &QWidget::customContextMenuRequested, this,
          [this, grid](const QPoint& at) { TablePopup->popup(grid->viewport()->mapToGlobal(at)); });
}

void TForm1::ApplyInterfaceProperties(const TA_INTERFACE_PRTY& properties) {
  const FormProperties read = ReadFormProperties(properties, kForm1Numbers);
  if (read.toolBarVisible) ToolBar1->setVisible(*read.toolBarVisible);
  colors_.SetStored(read.backgroundColor, read.fontColor);
  ApplyStoredPlace(*this, read);
  ReportLeftOutProperties(read.problems);
}

void TForm1::ShowToolBar(bool visible) { ToolBar1->setVisible(visible); }

void TForm1::ApplyBackgroundColor(const QColor& color) { colors_.SetBackground(color); }

void TForm1::ApplyFontColor(const QColor& color) { colors_.SetFont(color); }

void TForm1::FillMapFilter() {
  // The filter holds each map once, also when the window is shown again before the first tick.
  std::vector<std::string> names;
  const std::unique_ptr<Cursor> maps = db_.Maps.CreateCursor();
  for (maps->First(); !maps->Eof(); maps->Next()) names.push_back(maps->Field("map_name").AsText());
  PlayerGames->SetMapNames(names);
}

void TForm1::Timer1Timer() {
  const bool skipped = monitor_.RequestBusy();
  const int next = monitor_.Timer1Timer();
  if (!skipped && monitor_.RequestBusy()) {
    // The tick goes on when its answer is in; the next one is timed from then.
    Timer1->stop();
    nextCheck_.reset();
  } else {
    ScheduleTick(next);
  }
  UpdateStatusLine();
}

void TForm1::ScheduleTick(int milliseconds) {
  if (milliseconds > 0) {
    Timer1->start(milliseconds);
    nextCheck_ = Later(clock_.Now(), milliseconds);
  } else {
    Timer1->stop();
    nextCheck_.reset();
  }
}

void TForm1::RequestStarted() {
  userRequestInFlight_ = runner_->UserStarted();
  // A background check disables nothing, so the window does not flicker each minute.
  if (userRequestInFlight_) EnableServerCommands(false);
  CancelRequest->setVisible(userRequestInFlight_);
  progressTimer_->start();
  UpdateStatusLine();
}

void TForm1::RequestEnded() {
  progressTimer_->stop();
  CancelRequest->setVisible(false);
  if (userRequestInFlight_) EnableServerCommands(true);
  // A tick or the start-up's lookup decides when the next tick comes.
  if (!userRequestInFlight_) ScheduleTick(monitor_.TimerInterval());
  userRequestInFlight_ = false;
  UpdateStatusLine();
}

void TForm1::EnableServerCommands(bool enabled) {
  for (QAction* command : {Loadcurrentgames1, Updateplayers1, DownloadReplay1, RunReplay2}) {
    command->setEnabled(enabled);
  }
  if (PlayerGames) PlayerGames->EnableSearch(enabled);
  if (Tournaments) Tournaments->setEnabled(enabled);
}

void TForm1::UpdateStatusLine() {
  const CheckOutcome& last = monitor_.LastCheck();
  // What is being fetched stands first while it lasts; then the last check and the waiting moves.
  std::string text = StatusLineText(last, nextCheck_, timeFormat_) + ShowWaitingMoves(last);
  if (runner_ && runner_->InFlight()) {
    text = RequestProgressText(runner_->Description(), progress_ ? progress_->received.load() : 0,
                               progress_ ? progress_->total.load() : -1);
  }
  StatusText->setText(QString::fromStdString(text));
  StatusText->setToolTip(QString::fromStdString(last.text));
}

std::string TForm1::ShowWaitingMoves(const CheckOutcome& last) {
  const std::string sentence = WaitingMoves(db_.CurrentGames).Sentence(clock_.Now());
  tray_.SetWaitingLine(sentence);
  const bool outage = last.result == CheckOutcome::Result::Unreachable ||
                      last.result == CheckOutcome::Result::Failed;
  return outage ? std::string() : " " + sentence + ".";
}

void TForm1::Deletecurrentgames1Click() {
  monitor_.DeleteCurrentGames();
  UpdateStatusLine();
}

void TForm1::Loadcurrentgames1Click() {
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
  ShowModeless(new TFormAbout(monitor_.Server().host, desktop_.AppIcon().pixmap(32, 32), shell_,
                              dialogs_, this));
}

ReplayGame TForm1::SelectedGame() const {
  if (PageControl1->currentWidget() == TabPlayerGames) {
    return PlayerGameForReplay(db_.PlayerGames);
  }
  return CurrentGameForReplay(db_.CurrentGames, monitor_.MonitoredAlias);
}

void TForm1::RunTARN1Click() {
  monitor_.Guarded([this] { launcher_.RunTARN1Click(); });
}

void TForm1::Openreplay1Click() {
  monitor_.Guarded([this] { launcher_.Openreplay1Click(ChooseReplayFile); });
}

void TForm1::DownloadReplay1Click() {
  monitor_.Guarded([this] { launcher_.DownloadReplay1Click(SelectedGame().gameId); });
}

void TForm1::RunReplay2Click() {
  std::optional<ReplayPlan> plan;
  monitor_.Guarded([&] { plan = launcher_.PlanReplay(SelectedGame(), true); });
  if (!plan) return;
  // The transfer runs off the user-interface thread; what came of it is told on it.
  const auto fetched = std::make_shared<ReplayFetch>();
  monitor_.RunRequest([this, plan = *plan, fetched] {
    Monitor::Request request;
    request.description = "Fetching the replay of game " + std::to_string(plan.game.gameId);
    request.download = [this, plan, fetched] { *fetched = launcher_.FetchReplay(plan); };
    request.step = [this, plan, fetched] { launcher_.FinishReplay(plan, *fetched); };
    return request;
  });
}

void TForm1::M1Click() {
  monitor_.Guarded([this] {
    if (AlertWindow1->isVisible()) monitor_.Alerts().SelectLast();
    monitor_.Alerts().Show();
  });
}

void TForm1::Exit1Click() { close(); }

void TForm1::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange || !isMinimized()) return;
  // Without a tray a hidden window could not be brought back: it stays minimised.
  if (desktop_.TrayAvailable())
    QMetaObject::invokeMethod(this, &TForm1::HideWindow, Qt::QueuedConnection);
}

void TForm1::HideWindow() { hide(); }

void TForm1::ShowFromTray() {
  setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  show();
  raise();
  activateWindow();
}

void TForm1::ShowGame(int gameId) {
  ShowFromTray();
  PageControl1->setCurrentWidget(TabGeneral);
  monitor_.Guarded([this, gameId] { db_.CurrentGames.Locate("game_id", gameId); });
}

void TForm1::closeEvent(QCloseEvent* event) {
  FormClose();
  event->accept();
  emit Closed();
}

void TForm1::FormClose() {
  // A request in flight is broken off: the program ends at once, with every table whole.
  if (runner_) runner_->Abandon();
  // The guard writes every changed table, the stored position among them.
  monitor_.Guarded([this] { StoreFormPosition(); });
  Timer1->stop();
  notices_->ReminderTimer->stop();
  AlertWindow1->CloseRequested();
  tray_.Remove();
}

void TForm1::StoreFormPosition() {
  tarn::StoreFormPosition(db_.InterfaceSettings, kFormName, FormPosition(*this));
}

void TForm1::ChangeImageTray(const std::string& iconFile) {
  tray_.ChangeImage(iconFile, monitor_.Caption());
}

void TForm1::CaptionChanged(const std::string& caption) {
  setWindowTitle(QString::fromStdString(caption));
}

}  // namespace tarn
