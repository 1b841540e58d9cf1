#pragma once

#include <QMainWindow>
#include <QTimer>
#include <filesystem>
#include <memory>

#include "app/monitor.h"
#include "gui/about_window.h"
#include "gui/alert_window.h"
#include "gui/announcements.h"
#include "gui/current_games_page.h"
#include "gui/interface_colors.h"
#include "gui/maps_page.h"
#include "gui/player_games_page.h"
#include "gui/tournaments_page.h"
#include "gui/tray.h"
#include "settings/main_form.h"

class QLabel;
class QMenu;
class QPushButton;

namespace Ui {
class TForm1;
}

namespace tarn {

class Desktop;
class Shell;
class ThreadedRequestRunner;
struct TransferProgress;

// The main window: the pages, the menus and tool bar, the timer that drives the monitor, the tray
// icon and the notification window. A thin view over the monitor, which it owns, and over its
// logic (MainForm): each handler runs its one call into that logic inside the monitor's guard, so
// errors reach the error box and nothing escapes into the event loop. The monitor's own commands
// (the tick among them) and requests take the guard themselves, so the tick and the bookkeeping
// of a request's start and end, which cannot fail, run outside it.
class TForm1 : public QMainWindow, private MonitorView, private MainFormView {
  Q_OBJECT

 public:
  // Nothing here touches a table: the store holder is loaded after the windows are made. The data
  // folder holds the competitors' pictures; the shell starts the game and opens web links.
  // With a runner, the requests to the server run off the user-interface thread and the status
  // line tells how far the one in flight is (from `progress`), with a Cancel button for the
  // user's own; without, they run in a row as on the command line.
  TForm1(MonitorServices services, const Desktop& desktop, std::filesystem::path dataDir,
         Http& http, Shell& shell, ThreadedRequestRunner* runner = nullptr,
         const TransferProgress* progress = nullptr, QWidget* parent = nullptr);
  ~TForm1() override;

  // The player and settings windows, made after this one; both are shown modeless.
  void SetDialogWindows(QWidget* player, QWidget* settings);

  Monitor& RunState() { return monitor_; }
  Tray& SystemTray() { return tray_; }
  // The desktop's notifications and the reminders' own timer.
  Announcements& Notices() { return *notices_; }
  std::unique_ptr<TAlertWindow> AlertWindow1;  // a window of its own, shown while this one hides
  QTimer* Timer1;
  QMenu* PopupMenu;   // the tray's menu
  QMenu* TablePopup;  // the current games grid's menu
  QAction* M1;
  QAction* Exit1;
  // The pages over tables, made at the first showing, when the tables are loaded.
  CurrentGamesPage* General = nullptr;
  PlayerGamesPage* PlayerGames = nullptr;
  MapsPage* Maps = nullptr;
  TournamentsPage* Tournaments = nullptr;
  QLabel* StatusText;
  QPushButton* CancelRequest;  // breaks off the user's request in flight

  void ShowToolBar(bool visible) override;
  // The window's colour and the cell colour of its grids; their titles are written in it.
  void ApplyBackgroundColor(const QColor& color);
  // The text colour of the window and of its grids' cells.
  void ApplyFontColor(const QColor& color);

 signals:
  // The window was closed: the program ends.
  void Closed();

 public slots:
  void FormShow();
  void Timer1Timer();
  void Deletecurrentgames1Click();
  void Loadcurrentgames1Click();
  void Updateplayers1Click();
  void PlayerClick();
  void SettingsClick();
  void About1Click();
  void RunTARN1Click();
  void Openreplay1Click();
  void DownloadReplay1Click();
  void RunReplay2Click();
  void M1Click();
  void Exit1Click();
  // The player window changed the monitored player: the status line tells the new state.
  void UpdateStatusLine();
  // Minimised: hidden in the tray when there is one.
  void HideWindow();
  // The tray's double click: visible and in front.
  void ShowFromTray();
  // A notification was activated: the window in front with the game selected, when it runs.
  void ShowGame(int gameId);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void RequestStarted();
  void RequestEnded() override;
  // The request's end as the window shows it: the commands back, the next tick timed.
  void RequestDone();
  void EnableServerCommands(bool enabled) override;
  void ScheduleTick(int milliseconds) override;
  void SetBackgroundColor(const InterfaceColor& color) override;
  void SetFontColor(const InterfaceColor& color) override;
  void PlaceWindow(const FormProperties& stored) override;
  void ShowMapFilter(const std::vector<std::string>& maps) override;
  bool PlayerGamesShown() const override;
  void ChangeImageTray(const std::string& iconFile) override;
  void CaptionChanged(const std::string& caption) override;
  void FormClose();
  void CreatePages();
  // The grid menu on a grid of games.
  void AddTablePopup(QTableView* grid);
  void ShowModeless(QWidget* window);
  // Ctrl+Tab and Ctrl+Shift+Tab: the next page shown, forward or back (-1).
  void StepToShownPage(int direction);

  const Desktop& desktop_;
  Shell& shell_;
  TFormDBMonitor& db_;
  const Clock& clock_;
  Dialogs& dialogs_;
  std::filesystem::path dataDir_;
  std::string timeFormat_;
  const Environment& environment_;
  Monitor monitor_;
  MainForm form_;  // its launcher's boxes held, as the monitor's, while a step holds the guard
  std::unique_ptr<Ui::TForm1> ui_;
  Tray tray_;
  std::unique_ptr<Announcements> notices_;  // made after, and gone before, the monitor and tray
  QWidget* player_ = nullptr;
  QWidget* settings_ = nullptr;
  WindowColors colors_;
  ThreadedRequestRunner* runner_;
  const TransferProgress* progress_;
  QTimer* progressTimer_;
  bool startedUp_ = false;  // the start-up runs at the first showing only
};

}  // namespace tarn
