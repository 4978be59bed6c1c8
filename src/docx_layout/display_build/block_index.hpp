#pragma once
// The build's index of measured blocks by the text of their id, through
// which every fragment finds its block and its measure.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "docx_layout/display_build/build_context.hpp"
#include "docx_layout/wire/block_in.hpp"
#include "platform/json/value.hpp"

namespace docx_layout {

// A text id is its own text; a number id the number as JSON writes it (7
// gives "7"). Any other value has no text and names no block.
std::optional<std::string> block_id_text(const platform::json::Value& id);

BlockIdentity block_identity(const platform::json::Value& id);

class BlockIndex {
  public:
    // Blocks of an unsupported kind are left out; of two entries with one id
    // text the first is kept.
    explicit BlockIndex(const std::vector<MeasuredBlockIn>& measured);

    // The entry a fragment's block id names, or null.
    const MeasuredBlockIn* find(const platform::json::Value& block_id) const;

    // What every fragment of a paragraph needs from all its runs, found once
    // when the index is made: a paragraph cut into thousands of fragments is
    // not walked again for each. `paragraph` is a block of an entry.
    bool paragraph_rtl(const ParagraphBlockIn& paragraph) const;
    // Its picture runs, in run order.
    std::span<const ImageRunIn* const> picture_runs(const ParagraphBlockIn& paragraph) const;

  private:
    struct ParagraphFacts {
        bool rtl = false;
        std::vector<const ImageRunIn*> pictures;
    };
    std::unordered_map<std::string, const MeasuredBlockIn*> entries_;
    std::unordered_map<const ParagraphBlockIn*, ParagraphFacts> paragraphs_;
};

}  // namespace docx_layout
