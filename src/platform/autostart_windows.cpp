/*
 * Keeps the login start as a string value under the current user's Run key. Enabled only checks
 * that the value exists, Enable creates the key when needed and writes the quoted program path,
 * and Disable deletes the value. The registry is treated as always available, so MakeAutostart
 * ignores the environment.
 */
#include <windows.h>

#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/autostart.h"

namespace tarn {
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
    // Only the value's presence is asked; its command is not compared with the current program.
    const LSTATUS status = RegQueryValueExW(key, kRunValue, nullptr, nullptr, nullptr, nullptr);
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
  }
  void Enable(const std::filesystem::path& program) override {
    // The quotes keep a path with spaces from being split into a program and its arguments.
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
    // Any failure to open the key, a missing key included, is taken as nothing to remove.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) {
      return;
    }
    const LSTATUS status = RegDeleteValueW(key, kRunValue);
    RegCloseKey(key);
    // A value that is already gone is not an error.
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) {
      throw std::runtime_error("Cannot remove the login start from the registry. " +
                               SystemMessage(status));
    }
  }
};

}  // namespace

std::unique_ptr<Autostart> MakeAutostart(const Environment&) {
  return std::make_unique<RunKeyAutostart>();
}

}  // namespace tarn
