#pragma once

#include <cstdint>
#include <string>

namespace tarn {

// "Fetching all games of Vesper: 3.1 of 10.7 MB", or the bytes alone while the size is unknown;
// the description alone before any byte arrived.
std::string RequestProgressText(const std::string& description, int64_t received, int64_t total);

}  // namespace tarn
