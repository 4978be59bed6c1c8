#pragma once
// The save that keeps the main part as close to its source bytes as it
// can: only the `w:p` elements of the paragraphs named by ID are replaced.
// Paragraphs are found in the raw text by their `w14:paraId`. Before
// anything is replaced, the source and the model must agree on the number
// of paragraphs and on each named paragraph being there exactly once;
// otherwise the patch declines. A decline carries no text: the caller tries
// the second method or fails the save.

#include <cstddef>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "docx_parse/model/paragraph.hpp"
#include "docx_parse/save/markup_tokens.hpp"
#include "docx_parse/serializer/context.hpp"

namespace docx_parse::save {

struct ParagraphSpanScan {
    // By raw `w14:paraId` text, in the order the paragraphs end.
    std::unordered_map<std::string, std::vector<ByteSpan>> spans_by_id;
    std::size_t paragraph_count = 0;  // every `w:p` start tag, with or without an ID
};

// Nothing when a comment, CDATA section or tag is not closed, or the
// paragraphs do not nest; only the exact "</w:p>" ends a paragraph.
std::optional<ParagraphSpanScan> scan_paragraph_spans(std::string_view text);

// The `w:p` start tags of stored markup; nothing when it cannot be walked.
std::optional<std::size_t> count_fragment_paragraphs(std::string_view fragment);

// What writing the model would produce, gathered without writing it.
struct PatchIndex {
    std::unordered_set<std::string> changed_ids;
    std::unordered_map<std::string, std::vector<const Paragraph*>> model_paragraphs;
    std::size_t paragraph_count = 0;
    // Set when writing would draw a new drawing ID.
    bool fresh_drawing_id = false;
};

// False when stored markup does not validate or cannot be counted, or a
// chart has no markup to replay.
bool index_model_blocks(PatchIndex& index, const std::vector<BlockContent>& blocks);

// The patched text, nothing for a decline, or a failure of the paragraph
// writer.
using PatchResult = std::expected<std::optional<std::string>, DocxReadError>;

PatchResult patch_document_from_model(const std::vector<BlockContent>& body,
                                      std::string_view source,
                                      std::span<const std::string> changed_ids,
                                      serializer::SerializerContext& context);

// The changed paragraphs copied from a full rewrite of the main part.
std::optional<std::string> patch_document_from_regenerated(
    std::string_view source, std::string_view regenerated,
    std::span<const std::string> changed_ids);

}  // namespace docx_parse::save
