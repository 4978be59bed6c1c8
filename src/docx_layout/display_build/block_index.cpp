/*
 * Builds a lookup from block id text to measured block, plus facts precomputed for each paragraph.
 * The constructor walks the measured blocks once. It turns each supported block's JSON id into
 * text with block_id_text and records the first entry for each text. For paragraphs, it also
 * caches the right-to-left flag and the picture runs, keyed by the paragraph's address. find
 * converts a fragment's id the same way, so the number 7 and the string "7" land on one key. The
 * index holds pointers into the measured vector, so that vector must outlive the index and must
 * not reallocate.
 */
#include "docx_layout/display_build/block_index.hpp"

#include <variant>

#include "docx_layout/display_build/paragraph_lines.hpp"
#include "platform/json/number_format.hpp"

namespace docx_layout {

namespace json = platform::json;

namespace {

// The id a block of any supported kind carries.
const json::Value* block_index_id_of(const BlockIn& block) {
    return std::visit(
        [](const auto& kind) -> const json::Value* {
            if constexpr (std::is_same_v<std::decay_t<decltype(kind)>, Unsupported>)
                return nullptr;
            else
                return &kind.id;
        },
        block.kind);
}

}  // namespace

std::optional<std::string> block_id_text(const json::Value& id) {
    // Each formatter writes into `digits` and returns how many characters it wrote, which sets the
    // length of the string built from it.
    char digits[32];
    switch (id.kind()) {
        case json::Kind::String:
            return std::string(id.as_string());
        case json::Kind::Unsigned:
            return std::string(digits, json::format_unsigned(id.as_unsigned(), digits));
        case json::Kind::Negative:
            return std::string(digits, json::format_signed(id.as_negative(), digits));
        case json::Kind::Float:
            return std::string(digits, json::format_json_float(id.as_float(), digits));
        default:
            return std::nullopt;
    }
}

// A string id becomes the block key and a number id the block id. Any other kind gives an identity
// with neither set.
BlockIdentity block_identity(const json::Value& id) {
    switch (id.kind()) {
        case json::Kind::String:
            return {.block_key = std::string(id.as_string())};
        case json::Kind::Unsigned:
            return {.block_id = DisplayNumber(id.as_unsigned())};
        case json::Kind::Negative:
            return {.block_id = DisplayNumber(id.as_negative())};
        case json::Kind::Float:
            return {.block_id = DisplayNumber(id.as_float())};
        default:
            return {};
    }
}

BlockIndex::BlockIndex(const std::vector<MeasuredBlockIn>& measured) {
    entries_.reserve(measured.size());
    for (const MeasuredBlockIn& entry : measured) {
        const json::Value* id = block_index_id_of(entry.block);
        if (!id) continue;
        std::optional<std::string> text = block_id_text(*id);
        if (!text) continue;
        // try_emplace leaves an existing key alone, which is how the first of two blocks with one
        // id text wins.
        entries_.try_emplace(std::move(*text), &entry);
        // Paragraph facts are keyed by the address of the paragraph inside `measured`. Lookups
        // must therefore pass that same object, not a copy of it.
        if (const auto* paragraph = std::get_if<ParagraphBlockIn>(&entry.block.kind)) {
            // Only what differs from a left-to-right paragraph without
            // pictures is kept.
            ParagraphFacts facts{.rtl = paragraph_is_rtl(*paragraph)};
            for (const RunIn& run : paragraph->runs)
                if (const auto* picture = std::get_if<ImageRunIn>(&run.kind))
                    facts.pictures.push_back(picture);
            // A paragraph with no entry reads as left-to-right with no pictures in the two lookups
            // below.
            if (facts.rtl || !facts.pictures.empty())
                paragraphs_.try_emplace(paragraph, std::move(facts));
        }
    }
}

bool BlockIndex::paragraph_rtl(const ParagraphBlockIn& paragraph) const {
    const auto found = paragraphs_.find(&paragraph);
    return found != paragraphs_.end() && found->second.rtl;
}

std::span<const ImageRunIn* const> BlockIndex::picture_runs(
    const ParagraphBlockIn& paragraph) const {
    const auto found = paragraphs_.find(&paragraph);
    // A paragraph missing from the map has no picture runs, so the result is an empty span.
    if (found == paragraphs_.end()) return {};
    return found->second.pictures;
}

const MeasuredBlockIn* BlockIndex::find(const json::Value& block_id) const {
    const std::optional<std::string> text = block_id_text(block_id);
    if (!text) return nullptr;
    // Ids with no text, such as null or objects, never reach the map and return null above.
    const auto found = entries_.find(*text);
    return found == entries_.end() ? nullptr : found->second;
}

}  // namespace docx_layout
