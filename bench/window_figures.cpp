// Figures a benchmark library cannot take, printed as "name<TAB>value<TAB>unit" lines:
//   window_figures prepare DIR   a data folder with 200 players and a 20,000-game PlayerGames
//   window_figures window --server HOST:PORT --data-dir DIR
//       the desktop program as it runs: from the process's start to the main window's first
//       paint, its resident memory idle after the first load of the current games, and again
//       after a search of Vesper's whole history on the "Player Games" page.
#include <unistd.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "gui/desktop_program.h"
#include "gui/player_games_page.h"
#include "platform/clock.h"
#include "platform/executable_path.h"
#include "platform/system_environment.h"
#include "store/db_monitor.h"
#include "support/fakes.h"

namespace {

using namespace tarn;

constexpr int kPlayers = 200;
constexpr int kGames = 20000;

// Milliseconds since this process started, to the kernel's tick (10 ms).
double MsSinceProcessStart() {
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), {});
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  for (int i = 3; i <= 22; ++i) fields >> field;  // field 22: the start, in ticks since boot
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  const double startMs = std::stod(field) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
  return now.tv_sec * 1000.0 + now.tv_nsec / 1e6 - startMs;
}

double ResidentMb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

void Figure(const char* name, double value, const char* unit) {
  std::cout << name << '\t' << value << '\t' << unit << std::endl;
}

int Prepare(const std::string& dir) {
  testing::SilentDialogs dialogs;
  SystemClock clock;
  TFormDBMonitor db(dialogs, clock);
  db.FormCreate(dir);
  for (int i = 0; i < kPlayers; ++i) {
    TS_PLAYER player;
    player.player_id = 5000 + i;
    player.alies = "Player " + std::to_string(i);
    player.name = "Name of player " + std::to_string(i);
    player.score_glicko = "1500.0";
    player.current = i == 0;
    db.AppendPlayer(player);
  }
  static const char* kMaps[] = {"eden", "lions eye", "midgard", "aurora"};
  for (int i = 0; i < kGames; ++i) {
    TS_CURRGAME game;
    game.game_id = 100000 + i;
    game.player_id = 5000;
    game.player_name = "Player 0";
    game.map_id = kMaps[i % 4];
    game.competitor_id = 5001 + i % (kPlayers - 1);
    game.competitor_name = "Player " + std::to_string(1 + i % (kPlayers - 1));
    game.own_side = i % 2 ? "pl" : "fnu";
    game.game_status = static_cast<int16_t>(1 + i % 6);
    game.own_turn_date = clock.Now();
    game.competitor_turn_date = clock.Now();
    game.start_time = clock.Now();
    db.InsertPlayerGame(game);
  }
  db.Close();
  return 0;
}

// Watches the program from inside its own event loop: the first paint of the main window, the
// first load, then a search on the "Player Games" page.
class Observer : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!painted_ && event->type() == QEvent::Paint &&
        watched->objectName() == QStringLiteral("Form1")) {
      painted_ = true;
      Figure("window: process start to first paint", MsSinceProcessStart(), "ms");
      // The first tick loads the current games a second after the start.
      QTimer::singleShot(3000, this, &Observer::AfterLoad);
    }
    return false;
  }

 private:
  void AfterLoad() {
    Figure("window: resident memory idle after the first load", ResidentMb(), "MB");
    PlayerGamesPage* page = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (!page) page = widget->findChild<PlayerGamesPage*>();
    }
    if (!page) {
      std::cerr << "window_figures: no Player Games page\n";
      QApplication::exit(1);
      return;
    }
    page->findChild<QLineEdit*>(QStringLiteral("EditAliesFilter"))
        ->setText(QStringLiteral("Vesper"));
    page->findChild<QRadioButton*>(QStringLiteral("RBModeAll"))->setChecked(true);
    page->findChild<QPushButton*>(QStringLiteral("ButtonSearchPlayer"))->click();
    QTimer::singleShot(1000, this, [] {
      Figure("window: resident memory idle after a 20,000-game search", ResidentMb(), "MB");
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QStringLiteral("Form1")) widget->close();
      }
    });
  }

  bool painted_ = false;
};

void InstallObserver() {
  auto* observer = new Observer();
  observer->setParent(qApp);
  qApp->installEventFilter(observer);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallObserver)

int main(int argc, char** argv) {
  const std::string usage =
      "usage: window_figures prepare DIR | window --server HOST:PORT --data-dir DIR\n";
  if (argc == 3 && std::string(argv[1]) == "prepare") return Prepare(argv[2]);
  if (argc != 6 || std::string(argv[1]) != "window") {
    std::cerr << usage;
    return 2;
  }
  SessionOptions options;
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--server") {
      options.server = argv[i + 1];
    } else if (option == "--data-dir") {
      options.dataDir = argv[i + 1];
    } else {
      std::cerr << usage;
      return 2;
    }
  }
  const SystemEnvironment environment;
  int qtArgc = 1;
  return RunDesktop(qtArgc, argv, options, false, environment, ExecutablePath(argv[0]));
}
