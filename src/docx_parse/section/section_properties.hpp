#pragma once
// The page setup of one section, the default section of a body that states
// none, and the carrying forward of header and footer references.

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "docx_parse/model/section.hpp"
#include "platform/xml/element.hpp"

namespace docx_parse {

// Reads the children of one w:sectPr. Never fails: what cannot be read is
// absent.
SectionProperties read_section_properties(const platform::xml::XmlElement& sect_pr);

// US Letter with one-inch margins, one column, starting on a new page.
SectionProperties default_section_properties();

// Every w:headerReference (or w:footerReference, by `local_name`) child in
// document order; absent when there is none.
std::optional<std::vector<StoryReference>> read_story_references(
    const platform::xml::XmlElement& sect_pr, std::string_view local_name);

// Sections in document order, final section last. Each section after the
// first gains the previous section's references (after that one's own
// inheritance) of every type it lacks, headers and footers independently.
void inherit_story_references(std::span<SectionProperties> sections);

}  // namespace docx_parse
