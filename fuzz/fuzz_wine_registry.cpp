// A Wine prefix's "system.reg", read for the game's install folder. A UTF-8 file gives a UTF-8
// value, whatever escapes it holds.

#include <filesystem>
#include <string>

#include "fuzz_support.h"
#include "game/game_directories.h"
#include "platform/registry.h"
#include "support/temp_dir.h"

namespace {

// Strict UTF-8: no stray bytes, no overlong forms, no surrogates, nothing beyond U+10FFFF.
bool IsUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    size_t length = lead < 0x80                    ? 1
                    : lead >= 0xC2 && lead <= 0xDF ? 2
                    : lead >= 0xE0 && lead <= 0xEF ? 3
                    : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                   : 0;
    if (length == 0 || i + length > text.size()) return false;
    const unsigned char second = length > 1 ? static_cast<unsigned char>(text[i + 1]) : 0x80;
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
        (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F)) {
      return false;
    }
    for (size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tarn;
  static const testing::TempDir prefix;
  const std::string_view text = fuzzing::InputText(data, size);
  testing::WriteText(prefix / "system.reg", text);
  const WineRegistry registry(prefix.Path());
  const std::optional<std::string> value =
      registry.ReadLocalMachineString(kGameRegistryKey, kGameRegistryValue);
  if (value && IsUtf8(text)) fuzzing::Require(IsUtf8(*value), "a UTF-8 file gives a UTF-8 value");
  registry.ReadLocalMachineString("\\", "");
  return 0;
}
