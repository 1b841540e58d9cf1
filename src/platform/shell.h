#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/environment.h"

namespace tarn {

class ShellError : public std::runtime_error {
 public:
  enum class Kind { ProgramNotFound, StartFailed };
  ShellError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

// Starts other programs the way the desktop does. Failures throw ShellError naming the program.
class Shell {
 public:
  virtual ~Shell() = default;
  // Starts the program in `workingDir` and leaves it running on its own: it is not waited for
  // and outlives this process. No command interpreter comes between, so the arguments reach the
  // program as they are, spaces and quotes included. On Windows, where a program gets one
  // parameter text, they are joined by single spaces without quotes. A program named without a
  // folder is looked for in the PATH.
  virtual void StartDetached(const std::filesystem::path& program,
                             const std::vector<std::string>& arguments,
                             const std::filesystem::path& workingDir) = 0;
  // Hands the web link to the desktop's default browser (xdg-open, on Windows the shell).
  virtual void OpenUrl(const std::string& url) = 0;
};

// The shell of this system; PATH is read from `env`.
std::unique_ptr<Shell> MakeSystemShell(const Environment& env);

}  // namespace tarn
