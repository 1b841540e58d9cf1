// Initialisation files as the game client's settings file is read.

#include <filesystem>
#include <string>

#include "fuzz_support.h"
#include "platform/ini_file.h"
#include "support/temp_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tarn;
  // One temporary folder serves every run, and each run overwrites the same settings file with its
  // input before reading it.
  static const testing::TempDir dir;
  const std::filesystem::path file = dir / "settings.ini";
  testing::WriteText(file, fuzzing::InputText(data, size));
  const std::string alias = ReadIniString(file, "misc", "last_network_alias", "(none)");
  fuzzing::Require(alias == "(none)" || alias.size() <= size, "a value comes from the file");
  fuzzing::Require(alias.find('\n') == std::string::npos, "a value is one line");
  // Empty section and key names with an empty default must still be read without a crash.
  ReadIniString(file, "", "", "");
  return 0;
}
