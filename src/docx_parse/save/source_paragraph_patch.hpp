#pragma once
// The save that keeps the source main part byte for byte and replaces only
// addressed paragraphs. Each address is checked against the parsed part
// (the element there must be the paragraph the address means) and located
// in the raw text by its path; the paragraph is written from the model, and
// only its content replaces the source paragraph's content, so the source
// start tag and paragraph properties stay as they were.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "docx_parse/model/block.hpp"
#include "docx_parse/save/save_input.hpp"
#include "docx_parse/serializer/context.hpp"
#include "platform/xml/element.hpp"

namespace docx_parse::save {

// The patched main part, or the save failure naming what did not match.
serializer::WriteResult patch_source_paragraphs(std::string_view main_part,
                                                const std::vector<BlockContent>& body,
                                                const SourceParagraphRecord& record,
                                                serializer::SerializerContext& context);

// Where a `w:p` element's content lies in its text: after the start tag
// and a leading `w:pPr`, up to the end tag.
struct ParagraphContentRange {
    std::size_t start = 0;
    std::size_t end = 0;
    bool empty = false;  // written as one empty-element tag
};
std::optional<ParagraphContentRange> paragraph_content_range(std::string_view paragraph);

// The source paragraph's start tag and properties around the new
// paragraph's content; nothing when either is not a paragraph.
std::optional<std::string> splice_paragraph_content(std::string_view source,
                                                    std::string_view written);

// The root's first element child named `body` under any prefix, with its
// index among the root's element children.
std::optional<std::pair<const platform::xml::XmlElement*, std::uint32_t>> find_body_element(
    const platform::xml::XmlElement& root);

}  // namespace docx_parse::save
