/*
 * Reads string values from the Windows machine registry, converting names from UTF-8 to UTF-16 and
 * results back. ReadLocalMachineString opens the key, asks for the value's type and size, then
 * reads it into a buffer one character larger and cuts it at its first NUL.
 */
#include <windows.h>

#include <cwchar>

#include "platform/registry.h"
#include "platform/registry_os.h"

namespace tarn {
namespace {

std::wstring Widen(std::string_view text) {
  if (text.empty()) return {};
  // The first call passes no buffer and only measures, answering the UTF-16 units that size the
  // string for the second call.
  const int length =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

std::string Narrow(std::wstring_view text) {
  if (text.empty()) return {};
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(), length,
                      nullptr, nullptr);
  return narrow;
}

// String values of this system's own registry.
class WindowsRegistry : public Registry {
 public:
  std::optional<std::string> ReadLocalMachineString(std::string_view keyPath,
                                                    std::string_view valueName) const override;
};

std::optional<std::string> WindowsRegistry::ReadLocalMachineString(
    std::string_view keyPath, std::string_view valueName) const {
  HKEY key = nullptr;
  // A key that fails to open, for any reason, answers nothing rather than an empty string.
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, Widen(WithoutLeadingBackslashes(keyPath)).c_str(), 0,
                    KEY_READ, &key) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  const std::wstring name = Widen(valueName);
  std::string result;
  DWORD type = 0;
  DWORD bytes = 0;
  // A value of another type, or no value of that name, leaves the result empty.
  if (RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &bytes) == ERROR_SUCCESS &&
      (type == REG_SZ || type == REG_EXPAND_SZ)) {
    // The spare character and the cut at the first NUL cover a string stored without a terminator
    // or with text after one; 10 bytes give a buffer of 6 characters.
    std::wstring buffer(bytes / sizeof(wchar_t) + 1, L'\0');
    bytes = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    if (RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()),
                         &bytes) == ERROR_SUCCESS) {
      buffer.resize(wcsnlen(buffer.c_str(), bytes / sizeof(wchar_t)));
      result = Narrow(buffer);
    }
  }
  RegCloseKey(key);
  return result;
}

}  // namespace

std::unique_ptr<Registry> MakeSystemRegistry(const Environment&) {
  return std::make_unique<WindowsRegistry>();
}

}  // namespace tarn
