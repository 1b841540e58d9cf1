/*
 * Assembles everything one run works with from the command-line options: an optional in-process
 * demo server, an environment overlaid with the demo's profile, the resolved data folder with its
 * lock, the server host, the store holder and the HTTP and registry clients. The members are
 * initialised in declaration order, and that order is needed: demo_ comes first so the
 * environment, data folder and host can draw on it. The lock is taken in the constructor, before
 * LoadTables opens any table. Services then hands the shared pieces to a monitor.
 */
#include "session/monitor_session.h"

#include <map>

#include "platform/http.h"
#include "platform/registry.h"
#include "server/server_address.h"

namespace tarn {
namespace {

// The demo checks every minute, the shortest period there is, so a new user sees the first
// announcements soon after the first load.
constexpr int kDemoCheckMinutes = 1;

// Without the demo option there is no server, so Demo() reports false.
std::unique_ptr<DemoServer> StartDemo(const SessionOptions& options) {
  return options.demo ? std::make_unique<DemoServer>() : nullptr;
}

// In a demo, USERPROFILE points at the demo's own profile so the game client settings written
// there are found; otherwise nothing is overlaid.
std::map<std::string, std::string> DemoVariables(const std::unique_ptr<DemoServer>& demo) {
  if (!demo) return {};
  return {{"USERPROFILE", demo->ProfileDir().string()}};
}

// An explicit data folder wins over the demo's; with neither, ResolveDataDir chooses from the
// environment and the executable's folder.
std::optional<std::filesystem::path> DataDirOption(const SessionOptions& options,
                                                   const std::unique_ptr<DemoServer>& demo) {
  if (options.dataDir) return std::filesystem::path(*options.dataDir);
  if (demo) return demo->DataDir();
  return std::nullopt;
}

// The first closed table makes the answer false.
bool EveryTableOpen(const TFormDBMonitor& db) {
  for (const Table* table :
       {&db.Players, &db.Maps, &db.CurrentGames, &db.GlobalSettings, &db.InterfaceSettings,
        &db.UserSettings, &db.PlayerGames, &db.Tournaments}) {
    if (!table->Active()) return false;
  }
  return true;
}

}  // namespace

// A demo overrides options.server with its local host. A read-only session gets no lock, and
// LoadTables reads that as read-only access.
MonitorSession::MonitorSession(const SessionOptions& options, const Environment& environment,
                               const std::filesystem::path& executableDir, Dialogs& dialogs,
                               const std::atomic<bool>* cancel)
    : demo_(StartDemo(options)),
      environment_(environment, DemoVariables(demo_)),
      dataDir_(ResolveDataDir(DataDirOption(options, demo_), environment_, executableDir)),
      demoFolder_(demo_ && !options.dataDir),
      lock_(options.readOnly ? nullptr : std::make_unique<DataDirLock>(dataDir_)),
      host_(ResolveServerHost(demo_ ? std::optional(demo_->Host()) : options.server, environment_)),
      dialogs_(dialogs),
      db_(dialogs, clock_),
      http_(MakeCurlHttp({.cancel = cancel, .progress = &progress_})),
      loader_(*http_),
      registry_(MakeSystemRegistry(environment_)) {}

MonitorSession::~MonitorSession() = default;

bool MonitorSession::LoadTables(LastSearch lastSearch) {
  db_.FormCreate(dataDir_, lastSearch, lock_ ? TableAccess::ReadWrite : TableAccess::ReadOnly);
  if (!EveryTableOpen(db_)) return false;
  // Only the demo's own fresh folder is changed, never a data folder the user named.
  if (demoFolder_) {
    db_.GlobalSettings.Edit();
    db_.GlobalSettings.SetField("sync_period_currgames", kDemoCheckMinutes);
    db_.GlobalSettings.Post();
  }
  return true;
}

MonitorServices MonitorSession::Services(std::string timeFormat) {
  return {db_,       loader_,      dialogs_,
          clock_,    environment_, *registry_,
          timeZone_, host_,        std::move(timeFormat)};
}

}  // namespace tarn
