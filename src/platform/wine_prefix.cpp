#include "platform/wine_prefix.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace tarn {
namespace {

char LowerAscii(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// The names of a path's folders and file, without the root and without empty names.
std::vector<std::string> PathNames(const std::filesystem::path& path) {
  std::vector<std::string> names;
  for (const std::filesystem::path& part : path.lexically_normal().relative_path()) {
    if (!part.empty()) names.push_back(part.string());
  }
  return names;
}

// The folders of the drive letters: the links of "dosdevices" (Wine's own list), both where they
// are and where they lead, with the defaults Wine makes when the prefix has none.
std::vector<std::pair<char, std::filesystem::path>> DriveFolders(
    const std::optional<std::filesystem::path>& prefix) {
  std::vector<std::pair<char, std::filesystem::path>> drives{{'z', "/"}};
  if (!prefix) return drives;
  drives.emplace_back('c', *prefix / "drive_c");
  const std::filesystem::path devices = *prefix / "dosdevices";
  std::error_code error;
  for (std::filesystem::directory_iterator entry(devices, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    if (name.size() != 2 || name[1] != ':' || !std::isalpha(static_cast<unsigned char>(name[0]))) {
      continue;
    }
    std::error_code linkError;
    const std::filesystem::path target = std::filesystem::read_symlink(entry->path(), linkError);
    if (linkError) continue;
    const char drive = LowerAscii(name[0]);
    drives.emplace_back(drive, entry->path());
    drives.emplace_back(drive, target.is_absolute() ? target : devices / target);
  }
  return drives;
}

// The path after a drive letter's colon with "/" between names, "." and ".." resolved the way
// Windows resolves them: ".." at the drive's root stays there, so no path leads out of the drive.
std::string WithinDrive(std::string_view rest) {
  std::vector<std::string_view> names;
  for (size_t start = 0; start <= rest.size();) {
    const size_t end = std::min(rest.find_first_of("\\/", start), rest.size());
    const std::string_view name = rest.substr(start, end - start);
    if (name == "..") {
      if (!names.empty()) names.pop_back();
    } else if (!name.empty() && name != ".") {
      names.push_back(name);
    }
    start = end + 1;
  }
  std::string path;
  for (const std::string_view name : names) path += "/" + std::string(name);
  // A trailing separator says a folder; it stays.
  if (!names.empty() && (rest.ends_with('\\') || rest.ends_with('/'))) path += '/';
  if (names.empty() && !rest.empty()) path = "/";
  return path;
}

}  // namespace

std::optional<std::filesystem::path> WinePrefix(const Environment& env) {
  if (const auto prefix = env.Get("WINEPREFIX"); prefix && !prefix->empty()) return *prefix;
  const auto home = env.Get("HOME");
  if (!home || home->empty()) return std::nullopt;
  std::error_code error;
  std::filesystem::path standard = std::filesystem::path(*home) / ".wine";
  if (std::filesystem::is_directory(standard, error)) return standard;
  return std::nullopt;
}

bool IsWindowsDrivePath(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0])) &&
         (path.size() == 2 || path[2] == '\\' || path[2] == '/');
}

std::string NativePathInWine(const std::string& windowsPath, const std::filesystem::path& prefix) {
  if (!IsWindowsDrivePath(windowsPath)) return windowsPath;
  const char drive = LowerAscii(windowsPath[0]);
  const std::filesystem::path driveFolder =
      drive == 'c' ? prefix / "drive_c" : prefix / "dosdevices" / std::string{drive, ':'};
  return driveFolder.string() + WithinDrive(windowsPath.substr(2));
}

std::string WindowsPathInWine(const std::filesystem::path& nativePath,
                              const std::optional<std::filesystem::path>& prefix) {
  const std::vector<std::string> names = PathNames(nativePath);
  char bestDrive = 'z';
  std::optional<size_t> bestDepth;
  for (const auto& [drive, folder] : DriveFolders(prefix)) {
    const std::vector<std::string> folderNames = PathNames(folder);
    const bool holds = folderNames.size() <= names.size() &&
                       std::equal(folderNames.begin(), folderNames.end(), names.begin());
    if (holds && (!bestDepth || folderNames.size() > *bestDepth)) {
      bestDrive = drive;
      bestDepth = folderNames.size();
    }
  }
  const size_t depth = bestDepth.value_or(0);
  std::string windowsPath{static_cast<char>(std::toupper(static_cast<unsigned char>(bestDrive))),
                          ':'};
  for (size_t i = depth; i < names.size(); ++i) windowsPath += "\\" + names[i];
  if (depth == names.size()) windowsPath += "\\";
  return windowsPath;
}

}  // namespace tarn
