/*
 * Turns each measured anchor and break position into a sticky index of the written story text,
 * resolving each (story, offset) pair only once. It then rebuilds the per-story index of anchors
 * and breaks and the set of break positions the anchors refer to.
 */
#include "docx_edit/seed/story_positions.hpp"

#include <map>
#include <utility>

#include "platform/crdt/sticky.hpp"

namespace docx_edit::seed {

namespace crdt = platform::crdt;

void resolve_story_positions(SeedContext& context, const crdt::MapRef& stories) {
    std::map<std::pair<std::string_view, std::uint32_t>, std::optional<crdt::StickyIndex>> memo;
    auto resolve = [&](StoryPosition& position) {
        auto [found, fresh] = memo.try_emplace({position.story, position.offset});
        if (fresh) {
            const auto out = stories.get(position.story);
            const auto* text = out ? std::get_if<crdt::TextRef>(&*out) : nullptr;
            // An offset equal to the text's length is left without a sticky index, as is a story
            // that is not text; inside the text the index sticks to the character that follows.
            if (text && position.offset < text->len())
                found->second = crdt::sticky_index(*text, position.offset, crdt::Assoc::After);
        }
        position.sticky = found->second;
    };
    for (PositionedAnchor& anchor : context.anchors) resolve(anchor.position);
    for (BreakPosition& position : context.break_positions) resolve(position.position);

    // Both indexes are emptied first, so a repeated call rebuilds them instead of adding duplicate
    // entries.
    context.position_index.clear();
    context.referenced_break_positions.clear();
    for (std::size_t i = 0; i < context.anchors.size(); ++i) {
        const PositionedAnchor& anchor = context.anchors[i];
        context.position_index[anchor.position.story].anchors.push_back(i);
        if (anchor.kind == 2 && anchor.break_index)
            context.referenced_break_positions.insert(*anchor.break_index);
    }
    for (std::size_t j = 0; j < context.break_positions.size(); ++j)
        context.position_index[context.break_positions[j].position.story].breaks.push_back(j);
}

}  // namespace docx_edit::seed
