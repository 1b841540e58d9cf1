/*
 * Turns one window's stored interface property rows into typed FormProperties. Each row's property
 * number is matched against the window's FormPropertyNumbers, and its text is parsed as the kind
 * that part needs. Text that does not parse is collected as a problem rather than thrown. The
 * caller applies what was read, then calls ReportLeftOutProperties, which throws one error naming
 * every problem.
 */
#include "settings/form_properties.h"

#include <stdexcept>

namespace tarn {
namespace {

// A parsed value replaces the target; a failed parse records a line such as "top: 'abc' is not a
// whole number" and keeps the value an earlier row set.
template <typename T>
void Take(const TS_INTERFACE_PRTY& property, const std::optional<T>& value, const char* kind,
          std::optional<T>& target, std::vector<std::string>& problems) {
  if (value) {
    target = value;
  } else {
    problems.push_back(property.property_name + ": '" + property.property_value + "' is not " +
                       kind);
  }
}

}  // namespace

FormProperties ReadFormProperties(const TA_INTERFACE_PRTY& properties,
                                  const FormPropertyNumbers& numbers) {
  FormProperties read;
  auto& problems = read.problems;
  for (const TS_INTERFACE_PRTY& p : properties) {
    const std::string& text = p.property_value;
    const std::optional<int32_t> number = p.property_no;
    // The first matching branch takes the row; rows whose number matches no part are ignored.
    if (number == numbers.storeLastPosition) {
      Take(p, ReadBoolProperty(text), "a boolean", read.storeLastPosition, problems);
    } else if (number == numbers.toolBarVisible) {
      Take(p, ReadBoolProperty(text), "a boolean", read.toolBarVisible, problems);
    } else if (number == numbers.backgroundColor) {
      Take(p, ReadColorProperty(text), "a colour", read.backgroundColor, problems);
    } else if (number == numbers.fontColor) {
      Take(p, ReadColorProperty(text), "a colour", read.fontColor, problems);
    } else if (number == numbers.top) {
      Take(p, ReadIntProperty(text), "a whole number", read.top, problems);
    } else if (number == numbers.left) {
      Take(p, ReadIntProperty(text), "a whole number", read.left, problems);
    } else if (number == numbers.height) {
      Take(p, ReadIntProperty(text), "a whole number", read.height, problems);
    } else if (number == numbers.width) {
      Take(p, ReadIntProperty(text), "a whole number", read.width, problems);
    }
  }
  return read;
}

// Nothing happens when there are no problems; otherwise a runtime_error is thrown with one problem
// per line after the heading.
void ReportLeftOutProperties(const std::vector<std::string>& problems) {
  if (problems.empty()) return;
  std::string text = "Stored window properties that could not be read were left out:";
  for (const std::string& problem : problems) text += "\n" + problem;
  throw std::runtime_error(text);
}

}  // namespace tarn
