// The player games search on a 20,000-game "All games" document: from the fetched text to the
// statistics, and the narrowing searches that follow without the server.
#include <benchmark/benchmark.h>

#include "app/player_games_search.h"
#include "platform/clock.h"
#include "platform/xml.h"
#include "sim/documents.h"
#include "sim/generator.h"
#include "sim/scenario.h"
#include "store/db_monitor.h"
#include "support/fakes.h"
#include "support/temp_dir.h"

namespace {

using namespace tarn;

constexpr int kGames = 20000;
constexpr int kPlayer = 1001;

const sim::World& SharedWorld() {
  static const sim::World world = [] {
    sim::World w = sim::DemoWorld();
    w.games.clear();
    sim::GameGenerator(11).AddHistory(w, kPlayer, kGames, 100000, sim::SimNow());
    return w;
  }();
  return world;
}

const std::string& GamesText() {
  static const std::string text = [] {
    std::vector<const sim::SimGame*> games;
    for (const sim::SimGame& game : SharedWorld().games) games.push_back(&game);
    return sim::GamesDocument(SharedWorld(), games);
  }();
  return text;
}

// The server's answers as the HTTP client hands them over: a fresh text each time, parsed here.
class FetchedLoader : public XmlLoader {
 public:
  std::string nextList;
  std::shared_ptr<const XmlDocument> Load(const std::string& url) override {
    if (url.find("mode=player_info") != std::string::npos) {
      return XmlDocument::Parse(sim::PlayerInfoDocument({SharedWorld().FindPlayer(kPlayer)}));
    }
    return XmlDocument::Parse(std::move(nextList));
  }
};

struct SearchBench {
  testing::TempDir dir;
  testing::SilentDialogs dialogs;
  SystemClock clock;
  TFormDBMonitor db{dialogs, clock};
  FetchedLoader loader;
  PlayerGamesQuery query;

  SearchBench() {
    db.FormCreate(dir.Path());
    query.alias = SharedWorld().FindPlayer(kPlayer)->alias;
    query.allGames = true;
  }
  std::unique_ptr<PlayerGamesSearch> NewSearch() {
    return std::make_unique<PlayerGamesSearch>(ServerContext{loader, dialogs, db, "127.0.0.1"});
  }
};

// Parse, read every game, merge into an empty PlayerGames, competitor list, filter and counts:
// the first search of a run.
void BM_SearchAllGamesFromFetchedDocument(benchmark::State& state) {
  SearchBench bench;
  for (auto _ : state) {
    state.PauseTiming();
    bench.db.PlayerGames.SetFiltered(false);
    bench.db.PlayerGames.DeleteAll();
    bench.loader.nextList = GamesText();
    auto search = bench.NewSearch();
    state.ResumeTiming();
    search->ButtonSearchPlayerClick(bench.query);
    benchmark::DoNotOptimize(search->Labels());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kGames);
}

// The same search again with a competitor, a map or one side: no request, a new filter and
// new counts.
void BM_NarrowingSearch(benchmark::State& state) {
  SearchBench bench;
  bench.loader.nextList = GamesText();
  auto search = bench.NewSearch();
  search->ButtonSearchPlayerClick(bench.query);
  const std::vector<std::string> competitors = search->Competitors();
  std::vector<PlayerGamesQuery> narrowed;
  for (size_t i = 0; i < 3; ++i) {
    PlayerGamesQuery q = bench.query;
    q.competitor = competitors[i % competitors.size()];
    narrowed.push_back(q);
  }
  PlayerGamesQuery byMap = bench.query;
  byMap.map = "Eden*";
  narrowed.push_back(byMap);
  PlayerGamesQuery bySide = bench.query;
  bySide.fnu = false;
  narrowed.push_back(bySide);
  size_t next = 0;
  for (auto _ : state) {
    search->ButtonSearchPlayerClick(narrowed[next++ % narrowed.size()]);
    benchmark::DoNotOptimize(search->Labels());
  }
}

BENCHMARK(BM_SearchAllGamesFromFetchedDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NarrowingSearch)->Unit(benchmark::kMillisecond);

}  // namespace
