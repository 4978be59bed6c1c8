/*
 * Turns the body's blocks into section properties by closing a section at each top-level paragraph
 * that carries them, then adding the body's final properties when needed and carrying story
 * references forward.
 */
#include "docx_parse/package_parts/body_sections.hpp"

#include "docx_parse/model/paragraph.hpp"
#include "docx_parse/section/section_properties.hpp"

namespace docx_parse {

std::optional<SectionProperties> read_final_section_properties(
    const platform::xml::XmlElement& body) {
    const platform::xml::XmlElement* sect_pr = body.child("w", "sectPr");
    if (sect_pr == nullptr) return std::nullopt;
    return read_section_properties(*sect_pr);
}

std::vector<SectionProperties> build_body_sections(
    std::span<const BlockContent> blocks,
    const std::optional<SectionProperties>& final_section_properties) {
    std::vector<SectionProperties> sections;
    // Example: blocks P1 with sectPr, a table, P2 with sectPr give two sections and no final one;
    // a trailing paragraph after P2 sets the flag and adds the final section.
    bool blocks_after_last_break = false;
    for (const BlockContent& block : blocks) {
        const Paragraph* paragraph = as_paragraph(block);
        if (paragraph != nullptr && paragraph->sectionProperties) {
            sections.push_back(*paragraph->sectionProperties);
            blocks_after_last_break = false;
        } else {
            blocks_after_last_break = true;
        }
    }
    // When the last block closes a section, the body's own w:sectPr repeats
    // it and makes no section of its own.
    if (blocks_after_last_break || sections.empty())
        sections.push_back(final_section_properties.value_or(default_section_properties()));
    inherit_story_references(sections);
    return sections;
}

}  // namespace docx_parse
