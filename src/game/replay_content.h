#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarn {

// How much of a downloaded file's beginning ReplayRefusal needs to see.
inline constexpr size_t kReplayStartLooked = 4096;

// Why a download is no replay file, judged by what it holds, since servers answer a missing or
// unprepared replay with status 200 and a page or message of their own: nothing when it may be a
// replay. `start` is the file's beginning, kReplayStartLooked bytes or the whole file when it is
// shorter; `mediaType` the type the server named ("" when none). A replay is opaque bytes, so only
// what no replay can be is refused: an empty file; a page, beginning (after blanks or a byte
// order mark) with <!DOCTYPE, <html or <?xml in any letter case, or named a page type; and a
// short printable text named text/plain. Older web servers name unknown files such as replays
// text/plain, so that type alone refuses nothing.
std::optional<std::string> ReplayRefusal(std::string_view start, std::string_view mediaType);

}  // namespace tarn
