/*
 * Asks Windows for this program's file name, doubling the buffer until the name fits.
 */
#include <windows.h>

#include <string>

#include "platform/executable_path_os.h"

namespace tarn {

std::optional<std::filesystem::path> RunningProgramFile() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return std::nullopt;
    // A length equal to the buffer size means the name was cut short.
    if (length < buffer.size()) return std::filesystem::path(buffer.substr(0, length));
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace tarn
