#pragma once
// Paragraph source ordinals: the limited XML reader marks every "w:p" start
// tag of a part with its 0-based position among them (XmlElement's
// source_ordinal); the readers that keep a subtree as written find the
// ordinal of the first paragraph it holds here.

#include <cstdint>
#include <optional>

#include "platform/xml/element.hpp"

namespace docx_parse {

// The element's own source ordinal, else the first one in a depth-first walk
// of its descendants in document order. Iterative.
std::optional<std::uint32_t> find_source_ordinal(const platform::xml::XmlElement& element);

}  // namespace docx_parse
