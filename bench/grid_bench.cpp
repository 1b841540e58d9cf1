// The "Player Games" grid over a 20,000-game history, painted offscreen as a player scrolls it:
// one page down, one row down, and a jump to the end. A step that paints in well under the
// 16 ms of a screen refresh scrolls without a visible stall.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>
#include <QTableView>

#include "app/monitor.h"
#include "gui/desktop.h"
#include "gui/player_games_page.h"
#include "platform/registry.h"
#include "sim/generator.h"
#include "sim/scenario.h"
#include "store/db_monitor.h"
#include "support/fake_xml_loader.h"
#include "support/fakes.h"
#include "support/temp_dir.h"

namespace {

using namespace tarn;

constexpr int kGames = 20000;

// PlayerGames holding a long history, the page over it at the main window's designed size.
struct GridBench {
  testing::TempDir dir;
  testing::SilentDialogs dialogs;
  testing::FixedClock clock;
  testing::FakeXmlLoader loader;
  testing::FakeEnvironment env;
  WineRegistry registry{""};
  testing::FixedTimeZone bias;
  TFormDBMonitor db{dialogs, clock};
  std::unique_ptr<Monitor> monitor;
  SystemDesktop desktop{{}};
  std::unique_ptr<PlayerGamesPage> page;

  GridBench() {
    db.FormCreate(dir.Path());
    sim::World world = sim::DemoWorld();
    world.games.clear();
    sim::GameGenerator(11).AddHistory(world, 1001, kGames, 100000, sim::SimNow());
    int id = 0;
    for (const sim::SimGame& game : world.games) {
      TS_CURRGAME row;
      row.game_id = ++id;
      row.player_id = 1001;
      row.player_name = "Vesper";
      row.map_id = game.planet;
      row.competitor_name = "Rival " + std::to_string(id % 300);
      row.own_side = id % 2 ? "pl" : "fnu";
      row.game_status = static_cast<int16_t>(1 + id % 6);
      row.ingame_time = 60 * (id % 200);
      row.alies_density = id % 5;
      row.tourney = id % 3 == 0;
      db.InsertPlayerGame(row);
    }
    monitor = std::make_unique<Monitor>(
        MonitorServices{db, loader, dialogs, clock, env, registry, bias, "127.0.0.1:1"});
    page =
        std::make_unique<PlayerGamesPage>(PlayerGamesPage::Services{*monitor, db, clock, desktop});
    page->resize(1005, 480);
    page->show();
    QApplication::processEvents();
  }

  QAbstractScrollArea* Grid() const { return page->Grid(); }
  // Moves the grid's scroll bar and paints the rows it then shows, as the screen would.
  void ScrollTo(int value) {
    QScrollBar* bar = Grid()->verticalScrollBar();
    bar->setValue(value > bar->maximum() ? 0 : value);
    Grid()->viewport()->repaint();
  }
};

// Made at its first use, and gone before the application object.
std::unique_ptr<GridBench> shared;

GridBench& Shared() {
  if (!shared) shared = std::make_unique<GridBench>();
  return *shared;
}

void BM_GridPageDown(benchmark::State& state) {
  GridBench& bench = Shared();
  QScrollBar* bar = bench.Grid()->verticalScrollBar();
  for (auto _ : state) bench.ScrollTo(bar->value() + bar->pageStep());
}

void BM_GridRowDown(benchmark::State& state) {
  GridBench& bench = Shared();
  QScrollBar* bar = bench.Grid()->verticalScrollBar();
  for (auto _ : state) bench.ScrollTo(bar->value() + bar->singleStep());
}

void BM_GridJumpToEndAndBack(benchmark::State& state) {
  GridBench& bench = Shared();
  QScrollBar* bar = bench.Grid()->verticalScrollBar();
  for (auto _ : state) {
    bench.ScrollTo(bar->maximum());
    bench.ScrollTo(0);
  }
}

BENCHMARK(BM_GridPageDown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridRowDown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridJumpToEndAndBack)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  shared.reset();
  return 0;
}
