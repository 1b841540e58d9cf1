#include "game/replay_download.h"

#include <fstream>
#include <stdexcept>

#include "base/text.h"
#include "game/replay_content.h"
#include "game/replay_url.h"
#include "platform/atomic_file.h"
#include "platform/new_file.h"

namespace tarn {
namespace {

std::string GameText(int64_t gameId) { return "game " + std::to_string(gameId); }

// The beginning of a downloaded file, as much as ReplayRefusal looks at.
std::string StartOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string start(kReplayStartLooked, '\0');
  in.read(start.data(), std::streamsize(start.size()));
  if (in.bad()) throw std::runtime_error("the downloaded file cannot be read back");
  start.resize(static_cast<size_t>(in.gcount()));
  return start;
}

}  // namespace

ReplayDownloader::ReplayDownloader(Http& http, std::string serverHost)
    : http_(http), serverHost_(std::move(serverHost)) {}

ReplayFetch ReplayDownloader::FetchReplay(const std::string& replayUrl,
                                          const std::filesystem::path& file, int64_t gameId) {
  std::string answer;
  try {
    answer = http_.GetText(ReplayPreparationUrl(serverHost_, gameId));
  } catch (const HttpError& error) {
    return {false, "The replay of " + GameText(gameId) + " could not be prepared: " + error.what()};
  }
  // A line end after the word is still the server's "no replay".
  if (TrimBlanks(answer) == "Error") {
    return {false, "The server has no replay of " + GameText(gameId)};
  }
  try {
    DownloadToFile(replayUrl, file);
  } catch (const std::exception& error) {
    return {false,
            "The replay of " + GameText(gameId) + " could not be downloaded: " + error.what()};
  }
  return {true, {}};
}

void ReplayDownloader::DownloadToFile(const std::string& url, const std::filesystem::path& file) {
  const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) {
    throw std::runtime_error("the folder \"" + folder.string() + "\" does not exist");
  }
  std::filesystem::path partial = file;
  partial += ".download";
  // One left by an earlier run is not trusted: it may be a link to some other file.
  RemoveLeftoverFile(partial);
  // A failed transfer removes its own file; a failed move or an answer that is no replay leaves
  // it here.
  const std::string type = http_.GetToFile(url, partial);
  try {
    // A server that cannot give the replay may still answer 200 with a page or a message saying
    // so; stored, it would replace a good replay and start the game with it.
    if (const auto refusal = ReplayRefusal(StartOf(partial), type)) {
      throw std::runtime_error("the server answered " + url + " with " + *refusal +
                               " instead of the replay");
    }
    MoveIntoPlace(partial, file);
  } catch (...) {
    std::filesystem::remove(partial, error);
    throw;
  }
}

}  // namespace tarn
