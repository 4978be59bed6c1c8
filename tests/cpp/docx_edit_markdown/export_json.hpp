/*
 * Builds the JSON text of a structured export out of small pieces, so tests can nest calls such as
 * body(paragraph(text("x"))) and get a whole document. quoted makes a JSON string literal through
 * the platform text writer, and joined comma-separates fragments that are already built. The
 * inline, block, story and document builders each wrap the text of the one below them. Every
 * inline gets id "i" and a paragraph anchor on "P", every block gets id "b", and document fixes
 * the top-level fields the reader checks, with schemaVersion 1.
 */
#pragma once
// Small builders of structured-export JSON text, so a test states its input
// as the JSON a caller would hand in.

#include <string>
#include <string_view>

#include "platform/json/text_writer.hpp"

namespace markdown_test {

// The writer applies the JSON escaping, and take on the moved writer hands back its text.
inline std::string quoted(std::string_view text) {
    platform::json::TextWriter writer;
    writer.string(text);
    return std::move(writer).take();
}

inline std::string joined(std::initializer_list<std::string> parts) {
    std::string out;
    // A comma goes only between parts, so joined({"a","b"}) gives "a,b" and an empty list gives
    // "".
    for (const auto& part : parts) out += (out.empty() ? "" : ",") + part;
    return out;
}

// An inline of the given kind and fields: `fields` is the text after the kind.
inline std::string inline_of(std::string_view kind, std::string_view fields = "",
                             std::string_view own = "") {
    std::string out = R"({"id":"i","anchor":["paragraph","body","P"])";
    // An empty revisions list is added unless `own` already names a "revisions" key, so the key
    // never appears twice.
    if (own.find("\"revisions\"") == std::string_view::npos) out += R"(,"revisions":[])";
    // The caller's own fields go before "kind" and `fields` after it; `own` is inserted raw and
    // must be valid JSON members.
    if (!own.empty()) out += std::string(",") + std::string(own);
    out += R"(,"kind":")" + std::string(kind) + "\"";
    if (!fields.empty()) out += "," + std::string(fields);
    return out + "}";
}

inline std::string text(std::string_view value, std::string_view own = "") {
    return inline_of("text", "\"text\":" + quoted(value), own);
}

inline std::string block_of(std::string_view kind, std::string_view fields,
                            std::string_view para_id = "P") {
    return R"({"id":"b","anchor":["paragraph","body",)" + quoted(para_id) + R"(],"kind":")" +
           std::string(kind) + "\"," + std::string(fields) + "}";
}

inline std::string paragraph(std::string_view inlines, std::string_view para_id = "P") {
    // A paragraph block's "paragraph" value is a two-element array: null, then the array of
    // inlines.
    return block_of("paragraph", R"("paragraph":[null,[)" + std::string(inlines) + "]]", para_id);
}

inline std::string paragraph_text(std::string_view value, std::string_view para_id = "P") {
    return paragraph(text(value), para_id);
}

inline std::string list_item(std::string_view inlines, std::string_view list) {
    // `list` is inserted raw, so callers pass a whole JSON object for the list data.
    return block_of("listItem", R"("paragraph":[null,[)" + std::string(inlines) + R"(]],"list":)" +
                                    std::string(list));
}

inline std::string story(std::string_view name, std::string_view kind, std::string_view blocks,
                         std::string_view note_id = "") {
    // "noteId" is written only for a non-empty note_id; "uses" is always empty.
    return R"({"story":)" + quoted(name) + R"(,"kind":")" + std::string(kind) + "\"" +
           (note_id.empty() ? std::string() : R"(,"noteId":)" + quoted(note_id)) +
           R"(,"uses":[],"blocks":[)" + std::string(blocks) + "]}";
}

inline std::string document(std::string_view stories, bool truncated = false,
                            std::string_view diagnostics = "") {
    // `diagnostics` is the raw text of the array's items, and `truncated` is written as a JSON
    // boolean.
    return R"({"schemaVersion":1,"revisionView":"accepted","anchorScope":"snapshot",)"
           R"("includedStories":["body"],"includeFormatting":true,"stories":[)" +
           std::string(stories) + R"(],"diagnostics":[)" + std::string(diagnostics) +
           R"(],"truncated":)" + (truncated ? "true" : "false") + "}";
}

// Wraps the blocks in one story named "body" of kind "body".
inline std::string body(std::string_view blocks) {
    return document(story("body", "body", blocks));
}

}  // namespace markdown_test
