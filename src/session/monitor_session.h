#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/monitor.h"
#include "platform/clock.h"
#include "platform/data_dir.h"
#include "platform/environment.h"
#include "platform/http.h"
#include "platform/system_time_zone.h"
#include "platform/xml.h"
#include "session/demo.h"
#include "store/db_monitor.h"

namespace tarn {

class Registry;

// What to run against, as the command line names it.
struct SessionOptions {
  std::optional<std::string> dataDir;
  std::optional<std::string> server;
  bool demo = false;
  // Only looks at the tables: the data folder is neither locked nor changed, so this works beside
  // a running monitor and on a folder it may not write.
  bool readOnly = false;
};

// Said after a table file that could not be opened, when the program refuses to run without it.
inline constexpr const char* kRepairTableAdvice =
    "Nothing was changed. Repair the file, or move it away to start its table afresh.";

// Everything one run of the program works with, the command line's and the window's alike: the
// demo's own server and user profile when asked for, the data folder (locked while the session
// lives, unless it only looks), the game server, the store holder and the platform pieces the
// monitor reaches.
class MonitorSession {
 public:
  // Throws with a clear message when the data folder cannot be found or is in use. While *cancel
  // is true a request under way is broken off.
  MonitorSession(const SessionOptions& options, const Environment& environment,
                 const std::filesystem::path& executableDir, Dialogs& dialogs,
                 const std::atomic<bool>* cancel = nullptr);
  ~MonitorSession();
  MonitorSession(const MonitorSession&) = delete;
  MonitorSession& operator=(const MonitorSession&) = delete;

  // Loads the eight tables (the last search's games only when asked). False when one could not
  // be opened (reported through the dialogs):
  // running on without it would only add errors that follow from it.
  bool LoadTables(LastSearch lastSearch = LastSearch::Skip);

  // What a monitor of this session needs; `timeFormat` formats the times of its messages.
  MonitorServices Services(std::string timeFormat);

  TFormDBMonitor& Db() { return db_; }
  // The session's HTTP client, for the requests that are not XML documents (replays).
  Http& SessionHttp() { return *http_; }
  // How far the session's request under way is.
  const TransferProgress& Progress() const { return progress_; }
  const Clock& SessionClock() const { return clock_; }
  const std::filesystem::path& DataDir() const { return dataDir_; }
  bool Demo() const { return demo_ != nullptr; }

 private:
  std::unique_ptr<DemoServer> demo_;
  OverlayEnvironment environment_;
  std::filesystem::path dataDir_;
  bool demoFolder_;                    // the data folder is the demo's own fresh one
  std::unique_ptr<DataDirLock> lock_;  // none while the session only looks
  std::string host_;
  Dialogs& dialogs_;
  SystemClock clock_;
  TFormDBMonitor db_;
  TransferProgress progress_;
  std::unique_ptr<Http> http_;
  HttpXmlLoader loader_;
  std::unique_ptr<Registry> registry_;
  OsTimeZone timeZone_;
};

}  // namespace tarn
