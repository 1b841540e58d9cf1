#include <iconv.h>

#include <cerrno>
#include <memory>

#include "platform/text_encoding_os.h"

namespace tarn {
namespace {

struct IconvCloser {
  void operator()(void* converter) const { iconv_close(static_cast<iconv_t>(converter)); }
};

}  // namespace

std::string ConvertPlainNamedToUtf8(std::string_view text, std::string_view encoding) {
  const iconv_t opened = iconv_open("UTF-8", std::string(encoding).c_str());
  if (opened == reinterpret_cast<iconv_t>(-1)) throw UnknownEncoding(encoding);
  const std::unique_ptr<void, IconvCloser> converter(opened);

  std::string utf8;
  utf8.reserve(text.size() * 2);
  char buffer[4096];
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  // The last round, without input, ends a shift sequence of a stateful encoding.
  for (bool flushed = false; !flushed;) {
    char* out = buffer;
    size_t outLeft = sizeof buffer;
    const bool flushing = inLeft == 0;
    const size_t result = flushing ? iconv(opened, nullptr, nullptr, &out, &outLeft)
                                   : iconv(opened, &in, &inLeft, &out, &outLeft);
    utf8.append(buffer, static_cast<size_t>(out - buffer));
    if (result != static_cast<size_t>(-1)) {
      flushed = flushing;
      continue;
    }
    if (errno == E2BIG) continue;
    if (flushing) break;
    // A byte that is invalid here, or a sequence cut off at the end.
    utf8 += "\xEF\xBF\xBD";
    ++in;
    --inLeft;
    iconv(opened, nullptr, nullptr, nullptr, nullptr);
  }
  return utf8;
}

}  // namespace tarn
