/*
 * Writes texts to the held stream, each piece passed through PrintableText before it is printed.
 */
#include "cli/console_output.h"

#include "base/text.h"

namespace tarn {

void ConsoleOutput::Line(std::string_view text) { stream_ << PrintableText(text) << '\n'; }

void ConsoleOutput::Fields(const std::vector<std::string>& fields) {
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += '\t';
    line += PrintableText(fields[i]);
  }
  stream_ << line << '\n';
}

// Trailing line breaks are dropped first, so "a\nb\n" prints two lines, not a third empty one. An
// empty text still prints one empty line, and inner empty lines are kept.
void ConsoleOutput::Lines(std::string_view text) {
  while (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  for (;;) {
    const size_t end = text.find('\n');
    Line(text.substr(0, end));
    if (end == std::string_view::npos) return;
    text.remove_prefix(end + 1);
  }
}

}  // namespace tarn
