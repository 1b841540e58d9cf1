#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace tarn {

// Every line the command line prints goes through here. Its texts come from the server, the
// table files and the user as much as from the program: an escape sequence in an alias would act
// on the user's terminal, and a line break in one would print a line that looks like the
// program's own. Each text is printed with its control characters replaced.
class ConsoleOutput {
 public:
  explicit ConsoleOutput(std::ostream& stream) : stream_(stream) {}

  // One line.
  void Line(std::string_view text);
  // One line of fields between tabs.
  void Fields(const std::vector<std::string>& fields);
  // A message the program wrote in several lines, such as an error and its cause: a line each.
  void Lines(std::string_view text);
  void Flush() { stream_.flush(); }

 private:
  std::ostream& stream_;
};

}  // namespace tarn
