#pragma once

// Small stand-ins for the platform seams, shared by the tests.

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/date_time.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/environment.h"
#include "platform/shell.h"
#include "platform/system_time_zone.h"

namespace tarn::testing {

// Records every message box and folder picker instead of showing it; the picker answers the
// next of the folders the test lined up, or cancels when none is left.
class RecordingDialogs : public Dialogs {
 public:
  void ShowMessage(const std::string& text) override {
    messages.push_back(text);
    if (whileShown) whileShown();
  }
  void ShowError(const std::string& text) override {
    errors.push_back(text);
    if (whileShown) whileShown();
  }
  std::optional<std::string> BrowseForFolder(const std::string& title) override {
    folderTitles.push_back(title);
    if (pickedFolders.empty()) return std::nullopt;
    std::string folder = pickedFolders.front();
    pickedFolders.erase(pickedFolders.begin());
    return folder;
  }
  std::optional<std::string> ChooseFileToOpen(const std::optional<std::string>& folder) override {
    fileFolders.push_back(folder);
    return chosenFile;
  }

  std::vector<std::string> messages;
  std::vector<std::string> errors;
  std::vector<std::string> folderTitles;
  std::vector<std::string> pickedFolders;
  // The folders the file picker was opened in, and the file it answers (nothing: cancelled).
  std::vector<std::optional<std::string>> fileFolders;
  std::optional<std::string> chosenFile;
  // Runs while a box would stand open, to see what the window shows behind it.
  std::function<void()> whileShown;
};

// Swallows every message box, for benchmarks and tests that look at tables only.
class SilentDialogs : public Dialogs {
 public:
  void ShowMessage(const std::string&) override {}
  void ShowError(const std::string&) override {}
  std::optional<std::string> BrowseForFolder(const std::string&) override { return std::nullopt; }
  std::optional<std::string> ChooseFileToOpen(const std::optional<std::string>&) override {
    return std::nullopt;
  }
};

// A system time zone with a fixed standard bias, in minutes as the system gives it.
class FixedTimeZone : public SystemTimeZone {
 public:
  explicit FixedTimeZone(int biasMinutes = -60) : bias_(biasMinutes) {}
  int StandardBiasMinutes() const override { return bias_; }

 private:
  int bias_;
};

// A clock that stands still until the test moves it.
class FixedClock : public Clock {
 public:
  explicit FixedClock(DateTime start = *DateTime::FromFields(2010, 4, 25, 12, 12, 9))
      : now(start) {}
  DateTime Now() const override { return now; }

  DateTime now;
};

// A clock that moves on by a fixed step each time it is read, to tell readings apart.
class SteppingClock : public Clock {
 public:
  SteppingClock(DateTime start, double stepDays) : next_(start), step_(stepDays) {}
  DateTime Now() const override {
    const DateTime now = next_;
    next_ = DateTime(next_.Days() + step_);
    return now;
  }

 private:
  mutable DateTime next_;
  double step_;
};

// An environment holding only the variables the test sets.
class FakeEnvironment : public Environment {
 public:
  FakeEnvironment() = default;
  FakeEnvironment(std::initializer_list<std::pair<const std::string, std::string>> initial)
      : variables(initial) {}
  std::optional<std::string> Get(const std::string& name) const override {
    const auto found = variables.find(name);
    if (found == variables.end()) return std::nullopt;
    return found->second;
  }

  std::map<std::string, std::string> variables;
};

// Records the programs it is asked to start and the links to open; fails when told to.
class RecordingShell : public Shell {
 public:
  struct Start {
    std::filesystem::path program;
    std::vector<std::string> arguments;
    std::filesystem::path workingDir;
  };
  void StartDetached(const std::filesystem::path& program,
                     const std::vector<std::string>& arguments,
                     const std::filesystem::path& workingDir) override {
    if (failure) throw *failure;
    starts.push_back({program, arguments, workingDir});
  }
  void OpenUrl(const std::string& url) override {
    if (failure) throw *failure;
    urls.push_back(url);
  }

  std::vector<Start> starts;
  std::vector<std::string> urls;
  std::optional<ShellError> failure;
};

}  // namespace tarn::testing
