#pragma once
// One `w:p` into the model's paragraph: identity, properties, content, the
// rendered page break before it and the list marker it shows.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "docx_parse/content/block_context.hpp"
#include "docx_parse/content/inline_reader.hpp"
#include "docx_parse/model/paragraph.hpp"
#include "docx_parse/xml/para_id.hpp"
#include "docx_parse/xml/read_error.hpp"
#include "platform/xml/element.hpp"

namespace docx_parse {

// `run_items`, when given, receives the content item each run child of the
// paragraph became.
std::expected<Paragraph, DocxReadError> read_paragraph(const platform::xml::XmlElement& p,
                                                       const BlockReadContext& context,
                                                       std::uint64_t depth, RenderedBreaks breaks,
                                                       std::vector<RunItem>* run_items = nullptr);

enum class PageBreakScan : std::uint8_t { PageBreakFirst, ContentFirst, Undecided };

struct PageBreakScanResult {
    PageBreakScan answer = PageBreakScan::Undecided;
    bool last_rendered_break_seen = false;
};

PageBreakScanResult scan_rendered_page_break_before(const platform::xml::XmlElement& p);

std::optional<TrackedChangeInfo> read_paragraph_mark_change(
    const platform::xml::XmlElement& change);

std::string normalize_bullet_marker(std::string_view marker);

}  // namespace docx_parse
