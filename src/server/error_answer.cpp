/*
 * Recognises a server error answer by its root's name or by the root's own text, and extracts that
 * text or the message attribute.
 */
#include "server/error_answer.h"

#include "base/text.h"

namespace tarn {

std::optional<std::string> ErrorAnswerText(const XmlElement& root) {
  std::string text = root.OwnText();
  if (!EqualsIgnoringCase(root.Name(), "error")) {
    if (text.empty()) return std::nullopt;
    return text;
  }
  if (text.empty()) text = TrimBlanks(root.Attribute("message").value_or(""));
  return text;
}

}  // namespace tarn
