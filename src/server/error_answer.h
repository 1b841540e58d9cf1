#pragma once

#include <optional>
#include <string>

#include "platform/xml.h"

namespace tarn {

// What the server said when a document is its error answer rather than the document asked for:
// a root element named "error" in any letter case, whatever it holds, or a root with text of its
// own (no list has any). The text is the root's own text, else its "message" attribute, else "".
// Nothing when the document is no error answer.
std::optional<std::string> ErrorAnswerText(const XmlElement& root);

}  // namespace tarn
