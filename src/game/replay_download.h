#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/http.h"

namespace tarn {

// What came of fetching one replay.
struct ReplayFetch {
  bool written = false;
  std::string failure;  // when nothing was written: why, naming the game
};

// Fetches replay files from the game server. A replay file is never half-written: a download
// goes into a temporary file beside it, made new, which takes the file's name only once complete
// and judged a replay by what it holds, so a failed download or an answer that is no replay
// leaves an earlier file of that name as it was.
class ReplayDownloader {
 public:
  ReplayDownloader(Http& http, std::string serverHost);

  // Asks the server to prepare the game's replay, then downloads it into `file`. Nothing is
  // downloaded when the preparation fails or the server answers "Error" (it has no replay).
  ReplayFetch FetchReplay(const std::string& replayUrl, const std::filesystem::path& file,
                          int64_t gameId);

  // One GET whose body becomes the file, replacing an earlier one only when complete. Throws
  // (HttpError, FileWriteError, std::runtime_error) with the reason; the old file stays then.
  void DownloadToFile(const std::string& url, const std::filesystem::path& file);

 private:
  Http& http_;
  std::string serverHost_;
};

}  // namespace tarn
