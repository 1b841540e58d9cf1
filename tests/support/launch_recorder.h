#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"

namespace tarn::testing {

// A program that writes down how it was started: its working folder and its arguments, one a
// line, into a file that appears whole. Stands in for the game's launcher and for other programs
// a test starts for real.
class LaunchRecorder {
 public:
  struct Launch {
    std::filesystem::path workingDir;
    std::vector<std::string> arguments;
  };

  explicit LaunchRecorder(const std::filesystem::path& folder)
      : program_(folder / "record-launch"), record_(folder / "launch.txt") {
    const std::string partial = record_.string() + ".partial";
    WriteText(program_,
              "#!/bin/sh\n{ pwd -P; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '" +
                  partial + "' && mv '" + partial + "' '" + record_.string() + "'\n");
    std::filesystem::permissions(program_, std::filesystem::perms::owner_all);
  }

  const std::filesystem::path& Program() const { return program_; }

  // How the program was started, once it has written it down; nothing when it did not run
  // within a generous while (the start happens apart from the test).
  std::optional<Launch> WaitForLaunch() const {
    for (int i = 0; i < 2000 && !std::filesystem::exists(record_); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!std::filesystem::exists(record_)) return std::nullopt;
    std::istringstream lines(ReadText(record_));
    Launch launch;
    std::string line;
    std::getline(lines, line);
    launch.workingDir = line;
    while (std::getline(lines, line)) launch.arguments.push_back(line);
    return launch;
  }

 private:
  std::filesystem::path program_;
  std::filesystem::path record_;
};

}  // namespace tarn::testing
