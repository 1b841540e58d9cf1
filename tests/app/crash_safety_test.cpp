// The real tarn-monitor executable under `watch`, killed at random moments and starved of disk
// writes, against the simulated server in this process whose games move on their own; and looked
// at by the commands that only read while it runs.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "server/server_date.h"
#include "sim/answers.h"
#include "sim/server_time.h"
#include "sim/sim_server.h"
#include "sim/timeline.h"
#include "store/db_monitor.h"
#include "support/fakes.h"
#include "support/sim_worlds.h"
#include "support/temp_dir.h"

extern char** environ;

namespace tarn {
namespace {

using namespace std::chrono_literals;

constexpr const char* kTableFiles[] = {
    "globalsettings.cds",    "currgames.cds",    "maps.cds",        "players.cds",
    "interfacesettings.cds", "usersettings.cds", "playergames.cds", "tournaments.cds"};

// tarn-monitor as a child process, its standard output and error collected from a pipe (a pipe,
// since a limit on file sizes would also refuse writes to an output file).
class MonitorProcess {
 public:
  MonitorProcess(const std::vector<std::string>& args,
                 const std::map<std::string, std::string>& env) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    std::vector<std::string> argStrings{TARN_MONITOR_EXE};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) {
      const std::string entry = *e;
      if (!env.contains(entry.substr(0, entry.find('=')))) envStrings.push_back(entry);
    }
    // An empty value removes the variable.
    for (const auto& [name, value] : env) {
      if (!value.empty()) envStrings.push_back(name + "=" + value);
    }
    std::vector<char*> argv, envp;
    for (std::string& a : argStrings) argv.push_back(a.data());
    for (std::string& e : envStrings) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (spawned != 0) {
      ::close(pipeFds[0]);
      throw std::runtime_error("cannot start " + argStrings[0]);
    }
    reader_ = std::thread([this, fd = pipeFds[0]] {
      char buffer[4096];
      for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) break;
        std::lock_guard lock(mutex_);
        output_.append(buffer, static_cast<size_t>(got));
        grew_.notify_all();
      }
      ::close(fd);
    });
  }
  ~MonitorProcess() {
    if (!exited_) Stop(SIGKILL);
    if (reader_.joinable()) reader_.join();
  }

  pid_t Pid() const { return pid_; }
  std::string Output() const {
    std::lock_guard lock(mutex_);
    return output_;
  }
  // Waits until the output satisfies `ready`; false when it did not within the time.
  bool WaitForOutput(const std::function<bool(const std::string&)>& ready,
                     std::chrono::seconds within = 30s) {
    std::unique_lock lock(mutex_);
    return grew_.wait_for(lock, within, [&] { return ready(output_); });
  }
  bool Running() const { return !exited_ && ::waitpid(pid_, nullptr, WNOHANG) == 0; }
  // Sends the signal and waits for the end; answers the wait status.
  int Stop(int signal) {
    ::kill(pid_, signal);
    return Wait();
  }
  int Wait() {
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    exited_ = true;
    // Its output is whole only once the pipe is drained: a busy machine can end the process
    // before the reader has taken the last lines.
    if (reader_.joinable()) reader_.join();
    return status;
  }

 private:
  pid_t pid_ = 0;
  bool exited_ = false;
  std::thread reader_;
  mutable std::mutex mutex_;
  std::condition_variable grew_;
  std::string output_;
};

// How many checks announced games after `from` in the output: their lines start with the time.
size_t ChecksAnnouncingAfter(const std::string& output, size_t from) {
  std::set<std::string> times;
  for (size_t at = output.find(" game: with ", from); at != std::string::npos;
       at = output.find(" game: with ", at + 1)) {
    const size_t line = output.rfind('\n', at) + 1;
    times.insert(output.substr(line, output.find(' ', line) - line));
  }
  return times.size();
}

// What the server lists for the monitored player at one moment: turn dates by game id.
struct ListedTurns {
  struct Turns {
    sim::SimTime own, competitor;
  };
  std::map<int, Turns> games;
};

// The world moves on a step at a time, and every step is kept with the number of current-games
// requests counted right after it: a request counted later was answered with that step or a
// later one.
class MovingWorld {
 public:
  MovingWorld(sim::SimServer& server, uint32_t seed) : server_(server), timeline_(seed) {
    Record();
  }
  ~MovingWorld() { Pause(); }

  void Run(std::chrono::milliseconds period) {
    running_ = true;
    thread_ = std::thread([this, period] {
      while (running_) {
        std::this_thread::sleep_for(period);
        Record();
      }
    });
  }
  void Pause() {
    running_ = false;
    if (thread_.joinable()) thread_.join();
  }

  // The newest step that request number `request` (counted from 1) got at least.
  size_t OldestAnswerTo(int request) const {
    std::lock_guard lock(mutex_);
    size_t oldest = 0;
    for (size_t step = 0; step < steps_.size(); ++step) {
      if (countsAfter_[step] < request) oldest = step;
    }
    return oldest;
  }
  std::vector<ListedTurns> Steps() const {
    std::lock_guard lock(mutex_);
    return steps_;
  }

 private:
  void Record() {
    ListedTurns listed;
    server_.Edit([&](sim::World& world) {
      if (!first_) timeline_.Step(world, sim::SimNow());
      first_ = false;
      for (const sim::SimGame& game : world.games) {
        const sim::SimGamePlayer* own = game.Find(world.monitoredPlayerId);
        if (game.Finished() || !own) continue;
        const sim::SimGamePlayer& other = game.players[own == &game.players[0] ? 1 : 0];
        listed.games[game.id] = {own->turnDate, other.turnDate};
      }
    });
    const int count = server_.RequestCount(sim::XmlModeKey("games_current"));
    std::lock_guard lock(mutex_);
    steps_.push_back(std::move(listed));
    countsAfter_.push_back(count);
  }

  sim::SimServer& server_;
  sim::Timeline timeline_;
  bool first_ = true;
  std::atomic<bool> running_{false};
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<ListedTurns> steps_;
  std::vector<int> countsAfter_;
};

// The eight tables as a fresh start of the program finds them: each file present and readable.
class LoadedTables {
 public:
  explicit LoadedTables(const std::filesystem::path& dataDir) {
    for (const char* file : kTableFiles) {
      missing += std::filesystem::is_regular_file(dataDir / "db" / file) ? "" : file;
    }
    db.FormCreate(dataDir);
  }
  // The turn dates of the stored current games, to compare with a server list.
  std::map<int, std::pair<DateTime, DateTime>> CurrentTurns() {
    std::map<int, std::pair<DateTime, DateTime>> turns;
    const auto rows = db.CurrentGames.CreateCursor();
    for (rows->First(); !rows->Eof(); rows->Next()) {
      turns[static_cast<int>(rows->Field("game_id").AsInt())] = {
          rows->Field("own_turn_date").AsDateTime(),
          rows->Field("competitor_turn_date").AsDateTime()};
    }
    return turns;
  }
  bool Holds(const ListedTurns& listed) {
    const ServerTimeZone zone{db.GlobalSettings.Field("time_zone_h").AsText(),
                              db.GlobalSettings.Field("time_zone_m").AsText()};
    const auto local = [&](sim::SimTime time) {
      return ParseServerDate(sim::FormatServerTime(time), true, zone);
    };
    const auto stored = CurrentTurns();
    if (stored.size() != listed.games.size()) return false;
    for (const auto& [id, turns] : listed.games) {
      const auto row = stored.find(id);
      if (row == stored.end() || !row->second.first.SameSecond(local(turns.own)) ||
          !row->second.second.SameSecond(local(turns.competitor))) {
        return false;
      }
    }
    return true;
  }

  // The newest of the steps from `oldest` on whose list the current games are; steps.size() when
  // none.
  size_t NewestStepHeld(const std::vector<ListedTurns>& steps, size_t oldest) {
    for (size_t step = steps.size(); step-- > oldest;) {
      if (Holds(steps[step])) return step;
    }
    return steps.size();
  }

  testing::RecordingDialogs dialogs;
  testing::FixedClock clock;
  TFormDBMonitor db{dialogs, clock};
  std::string missing;
};

class CrashSafetyTest : public ::testing::Test {
 protected:
  CrashSafetyTest() : server_(testing::AlphaWorld()), world_(server_, kSeed) {
    server_.Start();
    std::filesystem::create_directories(dir_ / "profile" / "Tarn Frontlines");
    env_ = {{"HOME", dir_.Path().string()},
            {"USERPROFILE", (dir_ / "profile").string()},
            {"WINEPREFIX", (dir_ / "wine").string()},
            {"TARN_MONITOR_DATA", ""},
            {"TARN_SERVER", ""}};
    // The player is named first, so that every list a later run fetches is merged and saved.
    MonitorProcess player(Args({"player", "alpha"}), env_);
    EXPECT_EQ(player.Wait(), 0) << player.Output();
  }
  ~CrashSafetyTest() override {
    // The world's thread reads the server: it stops first.
    world_.Pause();
  }

  std::vector<std::string> Args(std::vector<std::string> command) {
    command.insert(command.begin(), {"--data-dir", (dir_ / "data").string(), "--server",
                                     "127.0.0.1:" + std::to_string(server_.Port())});
    return command;
  }
  int ListRequests() const { return server_.RequestCount(sim::XmlModeKey("games_current")); }

  static constexpr uint32_t kSeed = 20240611;
  testing::TempDir dir_;
  sim::SimServer server_;
  MovingWorld world_;
  std::map<std::string, std::string> env_;
};

// While `watch` holds the data folder, the commands that only look still show what it stored; a
// command that writes is still kept out.
TEST_F(CrashSafetyTest, StatusAndPlayerLookWhileWatchHoldsTheDataFolder) {
  MonitorProcess load(Args({"load"}), env_);
  ASSERT_EQ(load.Wait(), 0) << load.Output();
  MonitorProcess watch(Args({"watch", "--interval", "1"}), env_);
  // Its first tick prints the summary: by then the folder is long locked.
  ASSERT_TRUE(watch.WaitForOutput([](const std::string& out) {
    return out.find("Finished games: ") != std::string::npos;
  })) << watch.Output();

  MonitorProcess status(Args({"status"}), env_);
  EXPECT_EQ(status.Wait(), 0) << status.Output();
  EXPECT_NE(status.Output().find("Time left"), std::string::npos) << status.Output();
  EXPECT_NE(status.Output().find(" Your move\n"), std::string::npos) << status.Output();
  MonitorProcess player(Args({"player"}), env_);
  EXPECT_EQ(player.Wait(), 0) << player.Output();
  EXPECT_NE(player.Output().find("Alias: alpha\n"), std::string::npos) << player.Output();

  MonitorProcess check(Args({"check"}), env_);
  EXPECT_EQ(WEXITSTATUS(check.Wait()), 1);
  EXPECT_NE(check.Output().find("Another Tarn Monitor is already using the data folder"),
            std::string::npos)
      << check.Output();
  EXPECT_TRUE(watch.Running());
}

// Killed at any moment, the program leaves every table file whole, and the current games as the
// server listed them at a check that was saved: at least the one before the check in progress.
TEST_F(CrashSafetyTest, AKillAtAnyMomentLosesNothingOfTheChecksBeforeIt) {
  constexpr int kKills = 18;
  std::mt19937 random(kSeed);
  std::uniform_int_distribution<int> lifetimeMs(300, 3300);
  world_.Run(150ms);
  size_t saved = 0;  // the newest step known to be on disk
  int killsAfterASavedCheck = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    const int requestsBefore = ListRequests();
    const int lifetime = lifetimeMs(random);
    SCOPED_TRACE("kill " + std::to_string(kill) + " after " + std::to_string(lifetime) + " ms");
    MonitorProcess watch(Args({"watch", "--interval", "1"}), env_);
    std::this_thread::sleep_for(std::chrono::milliseconds(lifetime));
    const int status = watch.Stop(SIGKILL);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the monitor ended by itself:\n" << watch.Output();

    LoadedTables tables(dir_ / "data");
    EXPECT_EQ(tables.missing, "");
    EXPECT_EQ(tables.dialogs.errors, std::vector<std::string>{});
    // Each check asks once and saves before the next one asks, so all but the last list this
    // run asked for are saved.
    const int requests = ListRequests();
    if (requests - requestsBefore >= 2) {
      saved = std::max(saved, world_.OldestAnswerTo(requests - 1));
      ++killsAfterASavedCheck;
    }
    const std::vector<ListedTurns> steps = world_.Steps();
    const size_t stored = tables.NewestStepHeld(steps, saved);
    ASSERT_LT(stored, steps.size()) << "the current games are none of the server's lists since "
                                       "the last saved check\n"
                                    << watch.Output();
    saved = stored;
  }
  // The test proved something only if checks completed before kills.
  EXPECT_GE(killsAfterASavedCheck, 3);
  EXPECT_GT(saved, 0u);
}

// A disk that refuses writes (here the limit on file sizes, which binds root too, unlike file
// permissions) is reported at each check, the checks go on, the files on disk stay whole; once
// writing works again the changes held meanwhile reach the disk.
TEST_F(CrashSafetyTest, WritesRefusedMidRunAreReportedAndTheFilesStayWhole) {
  world_.Run(150ms);
  MonitorProcess watch(Args({"watch", "--interval", "1"}), env_);
  const std::string checked = "Checking result";
  ASSERT_TRUE(watch.WaitForOutput([&](const std::string& out) {
    const size_t first = out.find(checked);
    return first != std::string::npos && out.find(" game: with ", first) != std::string::npos;
  })) << watch.Output();

  const rlimit noWrites{0, RLIM_INFINITY};
  ASSERT_EQ(::prlimit(watch.Pid(), RLIMIT_FSIZE, &noWrites, nullptr), 0);
  const std::string refused = "Cannot write file";
  ASSERT_TRUE(watch.WaitForOutput([&](const std::string& out) {
    return out.find(refused) != std::string::npos;
  })) << watch.Output();
  // From the first refusal on, nothing reaches the disk.
  std::map<std::string, std::string> onDisk;
  for (const char* file : kTableFiles)
    onDisk[file] = testing::ReadText(dir_ / "data" / "db" / file);
  // The refusal is told once (the command line does not repeat an error), the checks go on.
  const size_t firstRefusal = watch.Output().find(refused);
  ASSERT_TRUE(watch.WaitForOutput([&](const std::string& out) {
    return ChecksAnnouncingAfter(out, out.find('\n', firstRefusal)) >= 3;
  })) << watch.Output();
  EXPECT_TRUE(watch.Running()) << watch.Output();
  const std::string output = watch.Output();
  EXPECT_NE(output.find("currgames.cds\". File too large", firstRefusal), std::string::npos)
      << output;
  for (const char* file : kTableFiles) {
    EXPECT_EQ(testing::ReadText(dir_ / "data" / "db" / file), onDisk[file]) << file;
  }
  {
    LoadedTables tables(dir_ / "data");
    EXPECT_EQ(tables.missing, "");
    EXPECT_EQ(tables.dialogs.errors, std::vector<std::string>{});
    EXPECT_FALSE(tables.CurrentTurns().empty());
  }
  for (const auto& entry : std::filesystem::directory_iterator(dir_ / "data" / "db")) {
    EXPECT_EQ(entry.path().extension(), ".cds") << entry.path() << " was left behind";
  }

  // Writable again: the next check saves what the refused ones held, and the run ends cleanly.
  const rlimit writes{RLIM_INFINITY, RLIM_INFINITY};
  ASSERT_EQ(::prlimit(watch.Pid(), RLIMIT_FSIZE, &writes, nullptr), 0);
  const std::string currGames = (dir_ / "data" / "db" / "currgames.cds").string();
  bool written = false;
  for (int wait = 0; wait < 300 && !written; ++wait) {
    std::this_thread::sleep_for(100ms);
    written = testing::ReadText(currGames) != onDisk["currgames.cds"];
  }
  EXPECT_TRUE(written) << watch.Output();
  world_.Pause();
  const int status = watch.Stop(SIGINT);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 130) << status << watch.Output();
  LoadedTables tables(dir_ / "data");
  EXPECT_EQ(tables.dialogs.errors, std::vector<std::string>{});
  const std::vector<ListedTurns> steps = world_.Steps();
  EXPECT_LT(tables.NewestStepHeld(steps, world_.OldestAnswerTo(ListRequests() - 1)), steps.size())
      << watch.Output();
}

// The game client's files as a careless disk may leave them: the command reads none of them, says
// so, and runs through instead of waiting for ever or filling the memory.
TEST_F(CrashSafetyTest, GameClientFilesThatAreNoFilesAreSkippedAndTheCommandRunsThrough) {
  struct Case {
    std::filesystem::path file;
    std::function<void(const std::filesystem::path&)> make;
  };
  const auto fifo = [](const std::filesystem::path& file) {
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  };
  const auto endless = [](const std::filesystem::path& file) {
    std::filesystem::create_symlink("/dev/zero", file);
  };
  std::filesystem::create_directories(dir_ / "wine");
  const Case cases[] = {
      {dir_ / "profile" / "Tarn Frontlines" / "settings.ini", fifo},
      {dir_ / "profile" / "Tarn Frontlines" / "settings.ini", endless},
      {dir_ / "wine" / "system.reg", fifo},
      {dir_ / "wine" / "system.reg", endless},
  };
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string());
    c.make(c.file);
    // A new data folder each time: the settings file is read only while no player is stored.
    std::vector<std::string> args = Args({"load"});
    args[1] = (dir_ / ("fresh" + std::to_string(++run))).string();
    MonitorProcess load(args, env_);
    // Without the settings file no player is known; the command ends all the same.
    const int status = load.Wait();
    EXPECT_TRUE(WIFEXITED(status)) << status << load.Output();
    EXPECT_NE(load.Output().find("Error: Cannot open file \"" + c.file.string() +
                                 "\". The file is not a regular file. The file is skipped."),
              std::string::npos)
        << load.Output();
    std::filesystem::remove(c.file);
  }
}

TEST_F(CrashSafetyTest, EitherSignalEndsACommandWaitingOnTheServerAtOnceAndItsTablesStayWhole) {
  for (const int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    server_.SetFault(sim::XmlModeKey("games_current"), {.delay = 60s});
    const int before = ListRequests();
    MonitorProcess check(Args({"check"}), env_);
    // Asked: the command now waits on the answer.
    while (ListRequests() == before && check.Running()) std::this_thread::sleep_for(10ms);
    const int status = check.Stop(signal);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 130) << status << check.Output();
    server_.ClearFaults();
    LoadedTables tables(dir_ / "data");
    EXPECT_EQ(tables.missing, "");
    EXPECT_THAT(tables.dialogs.errors, ::testing::IsEmpty());
  }
}

TEST_F(CrashSafetyTest, ACommandStuckInAReadThatNothingBreaksOffStillEndsAfterASignal) {
  // The system's time zone file is a FIFO that is opened but never written: reading the time
  // zone waits for ever, and no request is there to cancel.
  const std::filesystem::path zoneFile = dir_ / "zone";
  ASSERT_EQ(::mkfifo(zoneFile.c_str(), 0600), 0);
  env_["TZ"] = ":" + zoneFile.string();
  for (const int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    MonitorProcess status(Args({"status"}), env_);
    // Opening the writing end succeeds once the command has the FIFO open to read it; kept open
    // and silent, it holds the command in its read.
    int writer = -1;
    while ((writer = ::open(zoneFile.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0 &&
           status.Running()) {
      std::this_thread::sleep_for(10ms);
    }
    const int ended = status.Stop(signal);
    if (writer >= 0) ::close(writer);
    EXPECT_TRUE(WIFEXITED(ended) && WEXITSTATUS(ended) == 130) << ended << status.Output();
  }
}

}  // namespace
}  // namespace tarn
