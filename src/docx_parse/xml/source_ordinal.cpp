/*
 * Finds the paragraph ordinal that a kept subtree starts with. It checks the element itself first,
 * then walks its descendants in document order until one carries an ordinal.
 */
#include "docx_parse/xml/source_ordinal.hpp"

#include <limits>

#include "platform/xml/descendant_walk.hpp"

namespace docx_parse {

namespace px = platform::xml;

std::optional<std::uint32_t> find_source_ordinal(const px::XmlElement& element) {
    if (auto ordinal = element.source_ordinal()) return ordinal;
    std::optional<std::uint32_t> found;
    // A tree is held under its depth ceiling when it is built.
    px::walk_descendants(element, std::numeric_limits<std::size_t>::max(),
                         [&](const px::XmlNode& node) {
                             // Non-element nodes are passed over, and the walk stops at the first
                             // ordinal it finds, so found holds that one.
                             if (!node.is_element()) return px::Descend::Over;
                             found = node.as_element().source_ordinal();
                             return found ? px::Descend::Stop : px::Descend::Into;
                         });
    return found;
}

}  // namespace docx_parse
