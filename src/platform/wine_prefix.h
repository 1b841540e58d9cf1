#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/environment.h"

namespace tarn {

// The Wine prefix the Windows game runs in: $WINEPREFIX when set, else ~/.wine when that folder
// exists. Nothing when neither applies.
std::optional<std::filesystem::path> WinePrefix(const Environment& env);

// True for a path that starts with a drive: "C:", "C:\..." or "C:/...".
bool IsWindowsDrivePath(std::string_view path);

// The folder of the prefix a drive path names: drive C is the prefix's "drive_c", another drive
// the link of that name in "dosdevices". As on Windows, ".." never climbs above the drive's root.
// Other text comes back as it is.
std::string NativePathInWine(const std::string& windowsPath, const std::filesystem::path& prefix);

// The Windows path under which programs run by Wine reach an absolute native path: the drive
// whose folder holds it (the prefix's "dosdevices" links, "drive_c" for C:), the most specific
// one when several do, else Z:, Wine's drive for the root folder.
std::string WindowsPathInWine(const std::filesystem::path& nativePath,
                              const std::optional<std::filesystem::path>& prefix);

}  // namespace tarn
