#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace tarn {

class Environment;

// Whether the program starts when the user logs in, and the switch for it.
class Autostart {
 public:
  virtual ~Autostart() = default;
  // False when the desktop gives no place for the entry (no home folder): the switch is moot.
  virtual bool Available() const = 0;
  virtual bool Enabled() const = 0;
  // Starts the program at login from now on; FileWriteError (or the system's refusal) says why
  // not, and then nothing changed.
  virtual void Enable(const std::filesystem::path& program) = 0;
  virtual void Disable() = 0;
};

// The freedesktop way: an entry "tarn-monitor.desktop" in the user's autostart folder.
class DesktopEntryAutostart : public Autostart {
 public:
  // folder: where the entry lives; nothing when there is no such folder.
  explicit DesktopEntryAutostart(std::optional<std::filesystem::path> folder)
      : folder_(std::move(folder)) {}
  bool Available() const override { return folder_.has_value(); }
  bool Enabled() const override;
  void Enable(const std::filesystem::path& program) override;
  void Disable() override;
  std::optional<std::filesystem::path> EntryFile() const;

 private:
  std::optional<std::filesystem::path> folder_;
};

// $XDG_CONFIG_HOME/autostart, or ~/.config/autostart; a relative XDG_CONFIG_HOME does not count.
std::optional<std::filesystem::path> AutostartFolder(const Environment& environment);

// The program as the Exec key of a desktop entry names it: quoted where a character would
// otherwise split or expand it, "%" doubled, backslashes escaped for the key's value. A path with
// a control character cannot be written there (std::invalid_argument).
std::string DesktopEntryExec(const std::filesystem::path& program);

// The text of the entry that starts the program.
std::string DesktopEntryText(const std::filesystem::path& program);

// The autostart of this desktop: the Run key of the user's registry on Windows, the desktop entry
// elsewhere.
std::unique_ptr<Autostart> MakeAutostart(const Environment& environment);

}  // namespace tarn
