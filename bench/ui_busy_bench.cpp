// How long the window's user-interface thread stays away from its event loop while a request to
// the server runs: the longest such stretch is how long a click, a resize or a repaint waits at
// worst. Measured in the real main window with the real request runner, offscreen, against the
// simulated server in this process:
//   - a search of all 20,000 games of a history on the "Player Games" page, over a line that
//     sends the answer at a steady 2 MB a second, from the click until the grid is filled;
//   - a tick of 50 current games in each of which the competitor has moved, from the tick until
//     its answer is applied.
// Each figure is the median of five runs, each in a fresh data folder. Printed as
// "name<TAB>value<TAB>unit" lines; every run's figure goes to the error output.
//   ui_busy_bench [search | tick]    both, or one of them alone
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "gui/desktop.h"
#include "gui/main_window.h"
#include "gui/player_games_page.h"
#include "gui/threaded_request_runner.h"
#include "platform/executable_path.h"
#include "platform/shell.h"
#include "session/monitor_session.h"
#include "sim/generator.h"
#include "sim/scenario.h"
#include "sim/sim_server.h"
#include "support/fakes.h"
#include "support/temp_dir.h"

namespace {

using namespace tarn;

constexpr int kRuns = 5;
constexpr int kHistoryGames = 20000;
constexpr int kCurrentGames = 50;
constexpr int kLineBytesPerSecond = 2000000;
// What follows the applied answer (the grid and status line painted anew) is part of the work.
constexpr int kSettleMs = 300;
constexpr int kGiveUpMs = 120000;

// A zero-interval timer fires each time the thread comes back to its event loop, so the longest
// gap between two firings is the longest the thread was busy with anything else.
class EventLoopProbe : public QObject {
 public:
  EventLoopProbe() {
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, &EventLoopProbe::Returned);
  }
  void Start() {
    longestNs_ = 0;
    clock_.start();
    lastNs_ = 0;
    timer_.start();
  }
  // The longest stretch away from the event loop since Start, in milliseconds.
  double Stop() {
    Returned();
    timer_.stop();
    return static_cast<double>(longestNs_) / 1e6;
  }

 private:
  void Returned() {
    const qint64 now = clock_.nsecsElapsed();
    longestNs_ = std::max(longestNs_, now - lastNs_);
    lastNs_ = now;
  }

  QTimer timer_;
  QElapsedTimer clock_;
  qint64 lastNs_ = 0;
  qint64 longestNs_ = 0;
};

// Runs the event loop until `done` holds, looking every few milliseconds; false on giving up.
bool RunUntil(const std::function<bool()>& done) {
  QElapsedTimer waited;
  waited.start();
  QEventLoop loop;
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, &loop, [&] {
    if (done() || waited.elapsed() > kGiveUpMs) loop.quit();
  });
  look.start(5);
  if (!done()) loop.exec();
  return done();
}

void RunFor(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

// The desktop program as it is put together, over a fresh data folder, with the game client's
// settings naming the monitored player.
class Program {
 public:
  Program(const sim::SimServer& server, const std::string& alias,
          const std::filesystem::path& exeDir)
      : desktop_(exeDir) {
    const std::filesystem::path profile = dir_.Path() / "profile";
    std::filesystem::create_directories(profile / "Tarn Frontlines");
    testing::WriteText(profile / "Tarn Frontlines" / "settings.ini",
                       "[misc]\nlast_network_alias=" + alias + "\n");
    env_.variables["USERPROFILE"] = profile.string();
    SessionOptions options;
    options.dataDir = (dir_.Path() / "data").string();
    options.server = "127.0.0.1:" + std::to_string(server.Port());
    session_ = std::make_unique<MonitorSession>(options, env_, exeDir, dialogs_, &cancel_);
    shell_ = MakeSystemShell(env_);
    runner_ = std::make_unique<ThreadedRequestRunner>(cancel_);
    QObject::connect(runner_.get(), &ThreadedRequestRunner::Ended, [this] { ++ended_; });
    form_ = std::make_unique<TForm1>(session_->Services("HH:mm:ss"), desktop_, session_->DataDir(),
                                     session_->SessionHttp(), *shell_, runner_.get(),
                                     &session_->Progress());
    if (!session_->LoadTables()) throw std::runtime_error("the tables could not be loaded");
  }
  ~Program() {
    form_.reset();
    runner_.reset();
    session_->Db().Close();
  }

  // Shown, started up and through its first tick, which loads the current games.
  void StartUp() {
    form_->resize(1005, 600);
    form_->show();
    if (!RunUntil([this] {
          return form_->RunState().LastCheck().result != CheckOutcome::Result::None &&
                 !runner_->Busy();
        })) {
      throw std::runtime_error("the first check did not end");
    }
  }

  // The longest stretch away from the event loop from `start` (given from inside the loop) until
  // the request it started is applied and the window has settled.
  double LongestBusy(const std::function<void()>& start) {
    EventLoopProbe probe;
    const int endedBefore = ended_;
    probe.Start();
    QTimer::singleShot(0, form_.get(), start);
    if (!RunUntil([&] { return ended_ > endedBefore && !runner_->Busy(); })) {
      throw std::runtime_error("the request did not end");
    }
    RunFor(kSettleMs);
    return probe.Stop();
  }

  TForm1& Form() { return *form_; }
  const std::string& LastCheckText() { return form_->RunState().LastCheck().text; }

 private:
  testing::TempDir dir_;
  testing::FakeEnvironment env_;
  testing::SilentDialogs dialogs_;
  SystemDesktop desktop_;
  std::atomic<bool> cancel_{false};
  std::unique_ptr<MonitorSession> session_;
  std::unique_ptr<Shell> shell_;
  std::unique_ptr<ThreadedRequestRunner> runner_;
  std::unique_ptr<TForm1> form_;
  int ended_ = 0;
};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void Figure(const std::string& name, double value, const char* unit) {
  std::cout << name << '\t' << value << '\t' << unit << std::endl;
}

const char* kAlias = "Vesper";

double SearchRun(const sim::SimServer& server, const std::filesystem::path& exeDir) {
  Program program(server, kAlias, exeDir);
  program.StartUp();
  PlayerGamesPage& page = *program.Form().PlayerGames;
  auto* pages = program.Form().findChild<QTabWidget*>(QStringLiteral("PageControl1"));
  pages->setCurrentWidget(page.parentWidget());
  page.findChild<QLineEdit*>(QStringLiteral("EditAliesFilter"))->setText(QString::fromUtf8(kAlias));
  page.findChild<QRadioButton*>(QStringLiteral("RBModeAll"))->setChecked(true);
  auto* search = page.findChild<QPushButton*>(QStringLiteral("ButtonSearchPlayer"));
  const double busy = program.LongestBusy([search] { search->click(); });
  const int rows = page.Grid()->model()->rowCount();
  if (rows < kHistoryGames) {
    throw std::runtime_error("the search showed " + std::to_string(rows) + " games");
  }
  return busy;
}

double TickRun(sim::SimServer& server, const std::filesystem::path& exeDir) {
  Program program(server, kAlias, exeDir);
  program.StartUp();
  // Every competitor moves, so the tick changes every row and announces every game.
  server.Edit([](sim::World& world) {
    for (const sim::SimGame& game : world.games) world.MoveCompetitor(game.id);
  });
  const double busy = program.LongestBusy([&program] { program.Form().Timer1Timer(); });
  std::cerr << "  tick: " << program.LastCheckText() << '\n';
  return busy;
}

sim::World HistoryWorld() {
  sim::World world = sim::DemoWorld();
  sim::GameGenerator(11).AddHistory(world, world.monitoredPlayerId, kHistoryGames, 100000,
                                    sim::SimNow());
  return world;
}

sim::World CurrentGamesWorld() {
  sim::World world = sim::DemoWorld();
  world.games.clear();
  sim::GameGenerator generator(7);
  for (int i = 0; i < kCurrentGames; ++i) {
    world.StartGame(generator.NewGame(world, world.monitoredPlayerId, 60000 + i,
                                      sim::SimNow() - std::chrono::days(1 + i % 9)));
  }
  return world;
}

template <typename OneRun>
double MedianOfRuns(const char* name, OneRun run) {
  std::vector<double> runs;
  for (int i = 0; i < kRuns; ++i) {
    runs.push_back(run());
    std::cerr << name << ", run " << i + 1 << ": " << runs.back() << " ms\n";
  }
  return Median(runs);
}

}  // namespace

int main(int argc, char** argv) {
  // One of the two alone, for a profiler: "search" or "tick".
  const std::string only = argc > 1 ? argv[1] : "";
  if (argc > 2 || (only != "" && only != "search" && only != "tick")) {
    std::cerr << "usage: ui_busy_bench [search | tick]\n";
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  const std::filesystem::path exeDir = ExecutablePath(argv[0]).parent_path();
  try {
    if (only != "tick") {
      sim::SimServer history(HistoryWorld(), {{sim::XmlModeKey("games_all"),
                                               {.bytesPerSecond = kLineBytesPerSecond}}});
      history.Start();
      Figure("window: longest busy stretch, 20,000-game search at 2 MB/s",
             MedianOfRuns("search", [&] { return SearchRun(history, exeDir); }), "ms");
    }
    if (only != "search") {
      sim::SimServer current(CurrentGamesWorld());
      current.Start();
      Figure("window: longest busy stretch, tick of 50 current games",
             MedianOfRuns("tick", [&] { return TickRun(current, exeDir); }), "ms");
    }
  } catch (const std::exception& e) {
    std::cerr << "ui_busy_bench: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
