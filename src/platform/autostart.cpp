/*
 * Builds and manages the freedesktop login entry. AutostartFolder picks the autostart folder from
 * the environment, DesktopEntryExec turns the program's path into an Exec value that survives both
 * the argument quoting and the key's string escapes, and DesktopEntryText wraps it in a whole
 * entry. DesktopEntryAutostart keeps that folder, tells whether the entry exists, writes it
 * atomically after making the folder, or removes it.
 */
#include "platform/autostart.h"

#include <stdexcept>
#include <string_view>
#include <system_error>

#include "platform/atomic_file.h"
#include "platform/environment.h"

namespace tarn {
namespace {

constexpr const char* kEntryName = "tarn-monitor.desktop";

// Characters that split or expand an argument of Exec unless it is quoted.
constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";
// Characters that keep a backslash before them inside the quotes.
constexpr std::string_view kEscapedInQuotes = "\"`$\\";

}  // namespace

std::optional<std::filesystem::path> AutostartFolder(const Environment& environment) {
  const std::optional<std::string> config = environment.Get("XDG_CONFIG_HOME");
  // Only an absolute XDG_CONFIG_HOME counts; a relative or empty one falls through to HOME.
  if (config && std::filesystem::path(*config).is_absolute()) {
    return std::filesystem::path(*config) / "autostart";
  }
  const std::optional<std::string> home = environment.Get("HOME");
  // An unset or empty HOME leaves no folder, and so no entry file.
  if (!home || home->empty()) return std::nullopt;
  return std::filesystem::path(*home) / ".config" / "autostart";
}

std::string DesktopEntryExec(const std::filesystem::path& program) {
  const std::string path = program.string();
  for (const char c : path) {
    // Bytes 0x00 to 0x1F and DEL are refused outright rather than written into the entry's single
    // line.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      throw std::invalid_argument("The program's path \"" + path +
                                  "\" holds a control character; a login entry cannot name it");
    }
  }
  std::string argument;
  // Quoting happens only when a reserved character appears: /usr/bin/tarn stays bare, while /x/a
  // b$c is quoted.
  const bool quoted = path.find_first_of(kReserved) != std::string::npos;
  if (quoted) argument += '"';
  for (const char c : path) {
    // Inside the quotes a double quote, backtick, dollar or backslash takes a backslash, so /x/a
    // b$c becomes "/x/a b\$c".
    if (quoted && kEscapedInQuotes.find(c) != std::string_view::npos) argument += '\\';
    argument += c;
    // A percent is doubled whether quoted or not, as Exec reads % as a field code: 50% becomes
    // 50%%.
    if (c == '%') argument += '%';
  }
  if (quoted) argument += '"';
  // The key's value is a string too, whose own escape doubles each backslash once more.
  std::string value;
  // Continuing the example, "/x/a b\$c" is written as "/x/a b\\$c".
  for (const char c : argument) {
    if (c == '\\') value += '\\';
    value += c;
  }
  return value;
}

std::string DesktopEntryText(const std::filesystem::path& program) {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Tarn Monitor\n"
         "Comment=Watches your running TARN games\n"
         "Exec=" +
         DesktopEntryExec(program) +
         "\n"
         "Icon=tarn-monitor\n"
         "Terminal=false\n"
         "X-GNOME-Autostart-enabled=true\n";
}

std::optional<std::filesystem::path> DesktopEntryAutostart::EntryFile() const {
  // Without a folder there is no entry path, so Enabled is false and Disable does nothing.
  if (!folder_) return std::nullopt;
  return *folder_ / kEntryName;
}

bool DesktopEntryAutostart::Enabled() const {
  const auto file = EntryFile();
  std::error_code ignored;
  // Any error while checking counts as not enabled.
  return file && std::filesystem::exists(*file, ignored);
}

void DesktopEntryAutostart::Enable(const std::filesystem::path& program) {
  const auto file = EntryFile();
  if (!file) throw FileWriteError("There is no home folder to keep a login entry in");
  // The text is built before the folder is made, so a path that DesktopEntryExec refuses leaves
  // the disk untouched.
  const std::string text = DesktopEntryText(program);
  std::error_code error;
  std::filesystem::create_directories(*folder_, error);
  if (error) {
    throw FileWriteError("Cannot make folder \"" + folder_->string() + "\". " + error.message());
  }
  WriteFileAtomically(*file, text);
}

void DesktopEntryAutostart::Disable() {
  const auto file = EntryFile();
  if (!file) return;
  std::error_code error;
  // remove sets no error when the entry is already gone, so disabling twice does not throw.
  std::filesystem::remove(*file, error);
  if (error) {
    throw FileWriteError("Cannot remove file \"" + file->string() + "\". " + error.message());
  }
}

}  // namespace tarn
