#pragma once
// The sections of a document body: one per paragraph whose mark carries
// section properties, plus the final section when blocks follow the last
// break or nothing broke at all.

#include <optional>
#include <span>
#include <vector>

#include "docx_parse/model/block.hpp"
#include "docx_parse/model/section.hpp"
#include "platform/xml/element.hpp"

namespace docx_parse {

// The body's own w:sectPr, wherever it stands among the body's children.
std::optional<SectionProperties> read_final_section_properties(
    const platform::xml::XmlElement& body);

// Section properties in document order, header and footer references
// already carried forward. Only top-level paragraphs close sections; the
// final section falls back to the default section when the body has none.
std::vector<SectionProperties> build_body_sections(
    std::span<const BlockContent> blocks,
    const std::optional<SectionProperties>& final_section_properties);

}  // namespace docx_parse
