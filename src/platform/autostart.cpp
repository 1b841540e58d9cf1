#include "platform/autostart.h"

#ifdef _WIN32
#include <windows.h>
#endif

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
  if (config && std::filesystem::path(*config).is_absolute()) {
    return std::filesystem::path(*config) / "autostart";
  }
  const std::optional<std::string> home = environment.Get("HOME");
  if (!home || home->empty()) return std::nullopt;
  return std::filesystem::path(*home) / ".config" / "autostart";
}

std::string DesktopEntryExec(const std::filesystem::path& program) {
  const std::string path = program.string();
  for (const char c : path) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      throw std::invalid_argument("The program's path \"" + path +
                                  "\" holds a control character; a login entry cannot name it");
    }
  }
  std::string argument;
  const bool quoted = path.find_first_of(kReserved) != std::string::npos;
  if (quoted) argument += '"';
  for (const char c : path) {
    if (quoted && kEscapedInQuotes.find(c) != std::string_view::npos) argument += '\\';
    argument += c;
    if (c == '%') argument += '%';
  }
  if (quoted) argument += '"';
  // The key's value is a string too, whose own escape doubles each backslash once more.
  std::string value;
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
  if (!folder_) return std::nullopt;
  return *folder_ / kEntryName;
}

bool DesktopEntryAutostart::Enabled() const {
  const auto file = EntryFile();
  std::error_code ignored;
  return file && std::filesystem::exists(*file, ignored);
}

void DesktopEntryAutostart::Enable(const std::filesystem::path& program) {
  const auto file = EntryFile();
  if (!file) throw FileWriteError("There is no home folder to keep a login entry in");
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
  std::filesystem::remove(*file, error);
  if (error) {
    throw FileWriteError("Cannot remove file \"" + file->string() + "\". " + error.message());
  }
}

#ifdef _WIN32
namespace {

constexpr const wchar_t* kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const wchar_t* kRunValue = L"Tarn Monitor";

std::string SystemMessage(LSTATUS status) {
  return std::system_category().message(static_cast<int>(status));
}

// The value "Tarn Monitor" of the user's Run key: Windows starts its command at login.
class RunKeyAutostart : public Autostart {
 public:
  bool Available() const override { return true; }
  bool Enabled() const override {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
      return false;
    }
    const LSTATUS status = RegQueryValueExW(key, kRunValue, nullptr, nullptr, nullptr, nullptr);
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
  }
  void Enable(const std::filesystem::path& program) override {
    const std::wstring command = L"\"" + program.wstring() + L"\"";
    HKEY key = nullptr;
    LSTATUS status = RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, 0, KEY_SET_VALUE,
                                     nullptr, &key, nullptr);
    if (status == ERROR_SUCCESS) {
      status =
          RegSetValueExW(key, kRunValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                         static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
      RegCloseKey(key);
    }
    if (status != ERROR_SUCCESS) {
      throw std::runtime_error("Cannot write the login start into the registry. " +
                               SystemMessage(status));
    }
  }
  void Disable() override {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) {
      return;
    }
    const LSTATUS status = RegDeleteValueW(key, kRunValue);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) {
      throw std::runtime_error("Cannot remove the login start from the registry. " +
                               SystemMessage(status));
    }
  }
};

}  // namespace
#endif

std::unique_ptr<Autostart> MakeAutostart(const Environment& environment) {
#ifdef _WIN32
  (void)environment;
  return std::make_unique<RunKeyAutostart>();
#else
  return std::make_unique<DesktopEntryAutostart>(AutostartFolder(environment));
#endif
}

}  // namespace tarn
