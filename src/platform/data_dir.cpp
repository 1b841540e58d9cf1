/*
 * Finds the data folder and prepares its lock. ResolveDataDir tries the option, then
 * TARN_MONITOR_DATA, then a portable folder beside the executable, then the user's data folder.
 * PrepareLockFile and the two throwing helpers are shared with each system's DataDirLock, so both
 * halves report failures with the same DataDirError texts.
 */
#include "platform/data_dir.h"

#include <string>
#include <system_error>

#include "platform/data_dir_os.h"
#include "platform/environment.h"

namespace tarn {
namespace {

constexpr const char* kFolderName = "tarn-monitor";
constexpr const char* kLockFileName = "tarn-monitor.lock";

std::filesystem::path UserDataDir(const Environment& environment) {
  if (const auto home = UserDataHome(environment)) return *home / kFolderName;
  throw DataDirError(
      "Cannot find a folder for the data: use --data-dir DIR or set TARN_MONITOR_DATA.");
}

}  // namespace

std::optional<std::string> NonEmptyVariable(const Environment& environment, const char* name) {
  auto value = environment.Get(name);
  // An empty value counts as unset, so an empty TARN_MONITOR_DATA does not pick the current
  // folder.
  if (value && value->empty()) return std::nullopt;
  return value;
}

std::filesystem::path PrepareLockFile(const std::filesystem::path& dataDir) {
  std::error_code error;
  // create_directories sets no error when the folder already exists, so this runs on every start.
  std::filesystem::create_directories(dataDir, error);
  if (error) DataDirLockFailed(dataDir, error.message());
  return dataDir / kLockFileName;
}

void DataDirLockFailed(const std::filesystem::path& dataDir, const std::string& reason) {
  throw DataDirError("Cannot lock the data folder " + dataDir.string() + ": " + reason);
}

void DataDirInUse(const std::filesystem::path& dataDir) {
  throw DataDirError("Another Tarn Monitor is already using the data folder " + dataDir.string());
}

std::filesystem::path ResolveDataDir(const std::optional<std::filesystem::path>& dataDirOption,
                                     const Environment& environment,
                                     const std::filesystem::path& executableDir) {
  // An empty --data-dir is ignored rather than taken as the current folder.
  if (dataDirOption && !dataDirOption->empty()) return *dataDirOption;
  if (const auto fromEnvironment = NonEmptyVariable(environment, "TARN_MONITOR_DATA")) {
    return *fromEnvironment;
  }
  std::error_code error;
  // An error while testing counts as no db folder and falls through to the user's folder.
  if (std::filesystem::is_directory(executableDir / "db", error)) return executableDir;
  return UserDataDir(environment);
}

}  // namespace tarn
