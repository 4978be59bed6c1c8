/*
 * Serializes a MarkdownResult to JSON through one record codec, so write_json and to_json share
 * the field names and their order: markdown, anchors, diagnostics, truncated.
 */
#include "docx_edit/markdown/markdown_result.hpp"

#include "docx_edit/structured/record_codecs.hpp"

namespace docx_edit::markdown {
namespace {

namespace json = platform::json;
namespace records = docx_edit::records;

// The field order here fixes the key order in the output; anchors and diagnostics use the shared
// record codecs for their elements.
constexpr auto MARKDOWN_RESULT = json::record<MarkdownResult>(
    "MarkdownResult", json::field<&MarkdownResult::markdown>("markdown", json::STR),
    json::field<&MarkdownResult::anchors>("anchors", records::MARKDOWN_ANCHOR),
    json::field<&MarkdownResult::diagnostics>("diagnostics", records::DIAGNOSTIC),
    json::field<&MarkdownResult::truncated>("truncated", json::BOOL));

}  // namespace

void MarkdownResult::write_json(platform::json::TextWriter& writer) const {
    MARKDOWN_RESULT.write(writer, *this);
}

std::string MarkdownResult::to_json() const {
    return platform::json::to_text(*this, MARKDOWN_RESULT);
}

}  // namespace docx_edit::markdown
