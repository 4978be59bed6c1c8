/*
 * Turns a seeding's context into per-story lookups, keyed with std::less<> so string_view keys can
 * look them up. source_block_order names each block of a story in source order. run_items groups
 * the anchors by story and attaches break positions.
 */
#include "docx_edit/source/seeded_positions.hpp"

#include <fmt/format.h>

namespace docx_edit::source {

std::map<std::string, std::vector<SourceBlock>, std::less<>> source_block_order(
    const seed::SeedSession& session, const seed::SeedContext& context) {
    std::map<std::string, std::vector<SourceBlock>, std::less<>> out;
    for (const auto& [story, types] : context.block_types) {
        const auto ids = session.block_paragraph_ids.find(story);
        const auto names = context.raw_block_names.find(story);
        std::vector<SourceBlock> blocks;
        // Each kind keeps its own counter. For example, types [paragraph, table, none, paragraph]
        // of "body" with no ids give "body:p0", "body:t0", the raw name (or "rawXml") flagged
        // true, and "body:p1".
        std::size_t paragraphs = 0, tables = 0, others = 0, raws = 0;
        for (std::size_t i = 0; i < types.size(); ++i) {
            const auto& type = types[i];
            if (!type) {
                // Raw blocks take their names in turn from raw_block_names; once those run out, or
                // with none listed for the story, they are named "rawXml".
                const bool named =
                    names != context.raw_block_names.end() && raws < names->second.size();
                blocks.push_back({named ? names->second[raws] : "rawXml", true});
                ++raws;
                continue;
            }
            if (*type == "paragraph") {
                const std::string* id = nullptr;
                // The session's paraId is looked up at the block's index i among all blocks, not
                // the paragraph count. A non-string entry or a missing one falls back to the
                // counted key.
                if (ids != session.block_paragraph_ids.end() && i < ids->second.size())
                    id = std::get_if<std::string>(&ids->second[i]);
                blocks.push_back({id ? *id : fmt::format("{}:p{}", story, paragraphs), false});
                ++paragraphs;
            } else if (*type == "table") {
                blocks.push_back({fmt::format("{}:t{}", story, tables++), false});
            } else {
                blocks.push_back({fmt::format("{}:sdt{}", story, others++), false});
            }
        }
        out.insert_or_assign(story, std::move(blocks));
    }
    return out;
}

std::map<std::string, std::vector<RunItemSource>, std::less<>> run_items(
    const seed::SeedContext& context) {
    std::map<std::string, std::vector<RunItemSource>, std::less<>> out;
    for (const seed::PositionedAnchor& anchor : context.anchors) {
        RunItemSource item{anchor, std::nullopt};
        // Only kind-2 anchors whose break_index is within break_positions get the break's recorded
        // position; any other anchor keeps an empty record.
        if (anchor.kind == 2 && anchor.break_index &&
            *anchor.break_index < context.break_positions.size())
            item.record = context.break_positions[*anchor.break_index].position;
        out[anchor.position.story].push_back(std::move(item));
    }
    return out;
}

}  // namespace docx_edit::source
