#include "platform/xml.h"

#include <cstring>
#include <pugixml.hpp>
#include <unordered_map>
#include <vector>

#include "base/text.h"
#include "platform/http.h"
#include "platform/text_encoding.h"

namespace tarn {

namespace {

// The parser passes the bytes of a UTF-8 document through as they come. A stray byte would reach
// the tables and come back from their files as U+FFFD, so that a stored alias or name would no
// longer be what the server sent; it becomes U+FFFD here already. A document the parser reads in
// another encoding (by its byte order mark or declaration) is converted by the parser itself.
bool ReadAsUtf8(const std::string& text) {
  pugi::xml_document probe;
  return probe.load_buffer(text.data(), text.size(), pugi::parse_minimal, pugi::encoding_auto)
             .encoding == pugi::encoding_utf8;
}

// Whether the document's bytes begin as ASCII does, after white space that some servers put
// before it: only then can an encoding be read from the declaration, or taken from the HTTP
// answer. A document with a byte order mark, or in UTF-16 or UTF-32, is left to the parser, which
// tells those by their bytes.
bool BeginsAsAscii(std::string_view text) {
  const size_t start = text.find_first_not_of(" \t\r\n");
  return start != std::string_view::npos && start + 1 < text.size() && text[start] == '<' &&
         text[start + 1] != '\0';
}

// The encoding named by the XML declaration; "" when there is none.
std::string DeclaredEncoding(std::string_view text) {
  const size_t start = text.find_first_not_of(" \t\r\n");
  if (text.substr(start, 5) != "<?xml") return {};
  const size_t end = text.find("?>", start);
  if (end == std::string_view::npos) return {};
  const std::string_view declaration = text.substr(start + 5, end - start - 5);
  size_t at = declaration.find("encoding");
  if (at == std::string_view::npos) return {};
  at = declaration.find_first_not_of(" \t\r\n", at + 8);
  if (at == std::string_view::npos || declaration[at] != '=') return {};
  at = declaration.find_first_not_of(" \t\r\n", at + 1);
  if (at == std::string_view::npos || (declaration[at] != '"' && declaration[at] != '\'')) {
    return {};
  }
  const size_t close = declaration.find(declaration[at], at + 1);
  if (close == std::string_view::npos) return {};
  return std::string(declaration.substr(at + 1, close - at - 1));
}

// The encoding the text is in when the parser cannot read it by itself: the declared one, else
// the one the HTTP answer named; "" for UTF-8 and UTF-16, which the parser reads.
std::string ForeignEncoding(std::string_view text, std::string_view httpCharset) {
  if (!BeginsAsAscii(text)) return {};
  std::string encoding = DeclaredEncoding(text);
  if (encoding.empty()) encoding = httpCharset;
  if (IsUnicodeEncodingName(encoding)) return {};
  return encoding;
}

}  // namespace

struct XmlDocument::Impl {
  // The parser's names and values point into this text.
  std::string text;
  pugi::xml_document document;
  // Element children per element, built on first use: pugixml keeps siblings in a linked list,
  // and reading a long game list by index must not walk it again for every game.
  mutable std::unordered_map<pugi::xml_node_struct*, std::vector<pugi::xml_node_struct*>> children;

  const std::vector<pugi::xml_node_struct*>& ChildrenOf(pugi::xml_node_struct* node) const {
    auto [it, inserted] = children.try_emplace(node);
    if (inserted) {
      for (pugi::xml_node child : pugi::xml_node(node).children()) {
        if (child.type() == pugi::node_element) it->second.push_back(child.internal_object());
      }
    }
    return it->second;
  }
};

std::string_view XmlElement::Name() const { return pugi::xml_node(node_).name(); }

std::optional<std::string_view> XmlElement::Attribute(std::string_view name) const {
  // The parser's own look-up compares in place and is several times faster than walking the
  // attributes from here; it wants a terminated name.
  const pugi::xml_node node(node_);
  pugi::xml_attribute next(nextAttribute_);
  pugi::xml_attribute attribute;
  char terminated[64];
  if (name.size() < sizeof terminated) {
    std::memcpy(terminated, name.data(), name.size());
    terminated[name.size()] = '\0';
    attribute = node.attribute(terminated, next);
  } else {
    attribute = node.attribute(std::string(name).c_str(), next);
  }
  nextAttribute_ = next.internal_object();
  if (!attribute) return std::nullopt;
  return std::string_view(attribute.value());
}

std::string XmlElement::OwnText() const {
  std::string text;
  if (IsNull()) return text;
  for (pugi::xml_node child : pugi::xml_node(node_).children()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
      text += child.value();
    }
  }
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

int XmlElement::ChildCount() const {
  if (IsNull()) return 0;
  return int(doc_->impl_->ChildrenOf(node_).size());
}

XmlElement XmlElement::Child(int index) const {
  if (IsNull() || index < 0) return {};
  const auto& children = doc_->impl_->ChildrenOf(node_);
  if (size_t(index) >= children.size()) return {};
  return XmlElement(doc_, children[size_t(index)]);
}

XmlDocument::XmlDocument() : impl_(std::make_unique<Impl>()) {}
XmlDocument::~XmlDocument() = default;

std::shared_ptr<const XmlDocument> XmlDocument::Parse(std::string text,
                                                      std::string_view httpCharset) {
  std::shared_ptr<XmlDocument> doc(new XmlDocument());
  Impl& impl = *doc->impl_;
  pugi::xml_encoding encoding = pugi::encoding_auto;
  if (const std::string foreign = ForeignEncoding(text, httpCharset); !foreign.empty()) {
    try {
      text = ConvertToUtf8(text, foreign);
    } catch (const UnknownEncodingError& error) {
      throw XmlLoadError(std::string("The document cannot be read: ") + error.what());
    }
    // The declaration still names the old encoding; the parser must not convert a second time.
    encoding = pugi::encoding_utf8;
  } else if (!IsValidUtf8(text) && ReadAsUtf8(text)) {
    text = WithValidUtf8(text);
  }
  impl.text = std::move(text);
  pugi::xml_parse_result result = impl.document.load_buffer_inplace(
      impl.text.data(), impl.text.size(), pugi::parse_default, encoding);
  if (!result) {
    throw XmlLoadError("Malformed XML at offset " + std::to_string(result.offset) + ": " +
                       result.description());
  }
  return doc;
}

XmlElement XmlDocument::Root() const {
  return XmlElement(this, impl_->document.document_element().internal_object());
}

std::shared_ptr<const XmlDocument> HttpXmlLoader::Load(const std::string& url) {
  std::string text;
  std::string mediaType;
  try {
    text = http_.GetTypedText(url, mediaType);
  } catch (const HttpError& error) {
    throw XmlLoadError(std::string("Cannot load XML: ") + error.what());
  }
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) return nullptr;
  try {
    return XmlDocument::Parse(std::move(text), CharsetOfMediaType(mediaType));
  } catch (const XmlLoadError& error) {
    throw XmlLoadError("Cannot load XML from " + url + ": " + error.what());
  }
}

}  // namespace tarn
