// shellapi.h needs the declarations of windows.h first.
#include <windows.h>
// clang-format off
#include <shellapi.h>
// clang-format on

#include <system_error>

#include "platform/system_shell_os.h"

namespace tarn {
namespace {

// The bytes are taken as char8_t so std::filesystem::path reads them as UTF-8 and not in the ANSI
// code page before widening.
std::wstring Wide(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end())).wstring();
}

// ShellExecuteEx with the default verb, or "open" for a link; throws what the shell says.
void Execute(const wchar_t* verb, const std::wstring& file, const std::wstring& parameters,
             const std::filesystem::path& workingDir, const std::string& what) {
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  // SEE_MASK_NOASYNC makes the call finish its work before it returns. SEE_MASK_FLAG_NO_UI stops
  // the shell from showing its own error box, so the failure only comes back through GetLastError.
  info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
  info.lpVerb = verb;
  info.lpFile = file.c_str();
  // An empty string becomes nullptr, which means no parameters; below, an empty folder likewise
  // means the current one.
  info.lpParameters = parameters.empty() ? nullptr : parameters.c_str();
  info.lpDirectory = workingDir.empty() ? nullptr : workingDir.c_str();
  info.nShow = SW_SHOWNORMAL;
  if (ShellExecuteExW(&info)) return;
  const DWORD error = GetLastError();
  // Only a missing file or folder counts as ProgramNotFound; every other error is StartFailed.
  const bool notFound = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
  throw ShellError(
      notFound ? ShellError::Kind::ProgramNotFound : ShellError::Kind::StartFailed,
      "Cannot start " + what + ": " + std::system_category().message(static_cast<int>(error)));
}

class WindowsShell : public Shell {
 public:
  void StartDetached(const std::filesystem::path& program,
                     const std::vector<std::string>& arguments,
                     const std::filesystem::path& workingDir) override {
    // The arguments are joined with one space between them, so {"-a", "b"} gives "-a b".
    std::string parameters;
    for (const std::string& argument : arguments) {
      if (!parameters.empty()) parameters += ' ';
      parameters += argument;
    }
    // A null verb lets the shell use the file's default verb.
    Execute(nullptr, program.wstring(), Wide(parameters), workingDir, QuotedName(program.string()));
  }

  void OpenUrl(const std::string& url) override {
    // The URL goes in as the file and "open" as the verb, so the shell chooses the program that
    // handles that URL.
    Execute(L"open", Wide(url), {}, {}, "a browser for " + url);
  }
};

}  // namespace

std::unique_ptr<Shell> MakeSystemShell(const Environment&) {
  return std::make_unique<WindowsShell>();
}

}  // namespace tarn
