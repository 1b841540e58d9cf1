#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <system_error>

#include "platform/system_shell_os.h"

extern char** environ;

namespace tarn {
namespace {

#ifdef __APPLE__
constexpr const char* kUrlOpener = "open";
#else
constexpr const char* kUrlOpener = "xdg-open";
#endif

// A program named without a folder, as execvp would find it; nothing when no folder has it.
std::optional<std::filesystem::path> FindInPath(const std::string& name, const Environment& env) {
  const std::string folders = env.Get("PATH").value_or("/usr/local/bin:/usr/bin:/bin");
  size_t start = 0;
  for (;;) {
    const size_t colon = folders.find(':', start);
    std::string folder = folders.substr(start, colon == std::string::npos ? colon : colon - start);
    if (folder.empty()) folder = ".";
    const std::filesystem::path candidate = std::filesystem::path(folder) / name;
    std::error_code error;
    if (::access(candidate.c_str(), X_OK) == 0 &&
        !std::filesystem::is_directory(candidate, error)) {
      return std::filesystem::absolute(candidate, error);
    }
    if (colon == std::string::npos) return std::nullopt;
    start = colon + 1;
  }
}

// What the started side reports through the pipe when it could not become the program.
struct StartFailure {
  enum Step : int { Fork, ChangeDir, Exec } step;
  int error;
};

// Only calls that are safe between fork and exec of a program with threads.
void Report(int pipe, StartFailure::Step step) {
  const StartFailure failure{step, errno};
  [[maybe_unused]] const ssize_t written = ::write(pipe, &failure, sizeof failure);
}

class PosixShell : public Shell {
 public:
  explicit PosixShell(const Environment& env) : env_(env) {}

  void StartDetached(const std::filesystem::path& program,
                     const std::vector<std::string>& arguments,
                     const std::filesystem::path& workingDir) override {
    const std::string name = QuotedName(program.string());
    // The child changes its folder before it runs the program: a relative name must be
    // resolved here.
    std::filesystem::path executable = program;
    if (!program.has_parent_path()) {
      const auto found = FindInPath(program.string(), env_);
      if (!found) {
        throw ShellError(ShellError::Kind::ProgramNotFound,
                         "Cannot start " + name + ": there is no such program in the PATH");
      }
      executable = *found;
    } else {
      executable = std::filesystem::absolute(program);
    }
    Spawn(executable, program.string(), arguments, workingDir, name);
  }

  void OpenUrl(const std::string& url) override {
    try {
      StartDetached(kUrlOpener, {url}, {});
    } catch (const ShellError& error) {
      throw ShellError(error.kind(), "Cannot open " + url + " in a browser. " + error.what());
    }
  }

 private:
  // Forks twice, so the program is nobody's child here: it needs no waiting for, leaves no
  // zombie, and its own session keeps it running when this process or its terminal ends. A pipe
  // closed by the exec tells whether the program started.
  static void Spawn(const std::filesystem::path& executable, const std::string& programName,
                    const std::vector<std::string>& arguments,
                    const std::filesystem::path& workingDir, const std::string& name) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(programName.c_str()));
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const std::string path = executable.string();
    const std::string folder = workingDir.string();

    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) Fail(name, workingDir, {StartFailure::Fork, errno});
    const pid_t child = ::fork();
    if (child < 0) {
      const int error = errno;
      ::close(report[0]);
      ::close(report[1]);
      Fail(name, workingDir, {StartFailure::Fork, error});
    }
    if (child == 0) {
      ::close(report[0]);
      ::setsid();
      const pid_t grandchild = ::fork();
      if (grandchild != 0) {
        if (grandchild < 0) Report(report[1], StartFailure::Fork);
        ::_exit(0);
      }
      sigset_t none;
      ::sigemptyset(&none);
      ::sigprocmask(SIG_SETMASK, &none, nullptr);
      ::signal(SIGPIPE, SIG_DFL);
      if (!folder.empty() && ::chdir(folder.c_str()) != 0) {
        Report(report[1], StartFailure::ChangeDir);
        ::_exit(127);
      }
      ::execve(path.c_str(), argv.data(), environ);
      Report(report[1], StartFailure::Exec);
      ::_exit(127);
    }
    ::close(report[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    StartFailure failure{};
    ssize_t got = 0;
    do {
      got = ::read(report[0], &failure, sizeof failure);
    } while (got < 0 && errno == EINTR);
    ::close(report[0]);
    if (got == static_cast<ssize_t>(sizeof failure)) Fail(name, workingDir, failure);
  }

  [[noreturn]] static void Fail(const std::string& name, const std::filesystem::path& workingDir,
                                StartFailure failure) {
    const std::string reason = std::strerror(failure.error);
    switch (failure.step) {
      case StartFailure::ChangeDir:
        throw ShellError(
            ShellError::Kind::StartFailed,
            "Cannot start " + name + " in " + QuotedName(workingDir.string()) + ": " + reason);
      case StartFailure::Exec:
        throw ShellError(failure.error == ENOENT ? ShellError::Kind::ProgramNotFound
                                                 : ShellError::Kind::StartFailed,
                         "Cannot start " + name + ": " + reason);
      case StartFailure::Fork:
        break;
    }
    throw ShellError(ShellError::Kind::StartFailed, "Cannot start " + name + ": " + reason);
  }

  const Environment& env_;
};

}  // namespace

std::unique_ptr<Shell> MakeSystemShell(const Environment& env) {
  return std::make_unique<PosixShell>(env);
}

}  // namespace tarn
