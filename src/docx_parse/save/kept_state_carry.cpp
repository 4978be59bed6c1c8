/*
 * Carries two things from a stored story to one read back from JSON: the markup source of drawing
 * items and the block range of body sections. RunItemWalk visits every run item in document order,
 * and carry_sources walks both stories with it. If the item counts differ, nothing is carried.
 * Otherwise, adjacent items whose drawing sources share storage form a group. A group takes its
 * stored sources only when every item in it equals its read-back counterpart apart from the
 * source. A final mutable walk writes the carried sources onto the read-back story by position.
 * The body overload also copies section start and end when both stories have the same number of
 * sections.
 */
#include "docx_parse/save/kept_state_carry.hpp"

#include <cstddef>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

#include "docx_parse/model/block_walk.hpp"
#include "docx_parse/model/inline.hpp"
#include "docx_parse/model/paragraph.hpp"
#include "docx_parse/model/run.hpp"
#include "docx_parse/serializer/run.hpp"

namespace docx_parse::save {

namespace {

// Every run item of a story in document order, wherever a writer writes
// one from: runs, hyperlinks, fields (their runs and structured content),
// inline controls, tracked changes, and the blocks of tables, controls and
// fields; then the items of a field's tree, which shares them with its
// structured content, so both come back with their markup. Walks the const
// story for reading and the read-back one for writing; a structured field's
// shared list is copied before it changes.
template <class Visit>
struct RunItemWalk {
    // This refers to walk_run_items' own copy of the visitor, so state the visitor captures by
    // reference is what changes.
    Visit& visit;

    template <class R>
    void run(R& r) {
        for (auto& item : r.content) visit(item);
    }
    template <class List>
    void runs(List& list) {
        for (auto& r : list) run(r);
    }
    template <class List>
    void nodes(List& list) {
        for (auto& node : list)
            platform::visit_unboxed([&](auto& value) { inline_item(value); }, node.value);
    }
    template <class List>
    void shared_nodes(List& list) {
        // An absent list is skipped.
        if (!list) return;
        if constexpr (std::is_const_v<List>) {
            nodes(*list);
        } else {
            std::vector<InlineNode> copy = *list;
            nodes(copy);
            // The visited copy is assigned back through the list's own type, built from the
            // vector.
            list = std::remove_const_t<List>(std::move(copy));
        }
    }
    template <class Box>
    void structured(Box& box) {
        if (!box) return;
        auto& content = *box.operator->();
        shared_nodes(content.inline_);
        if (content.blocks) blocks(*content.blocks);
    }
    template <class Tree>
    void field_tree(Tree& tree) {
        structured(tree.code);
        structured(tree.result);
        // Children are walked depth first, code before result at each level.
        if (tree.children)
            for (auto& child : *tree.children) field_tree(child);
    }
    template <class Box>
    void field_tree_of(Box& box) {
        if (box) field_tree(*box);
    }
    template <class T>
    void inline_item(T& value) {
        using U = std::remove_const_t<T>;
        // Item kinds not named below hold no run items for this walk and are passed over.
        if constexpr (std::is_same_v<U, Run>) {
            run(value);
        } else if constexpr (std::is_same_v<U, Hyperlink>) {
            nodes(value.children);
            if (value.structuredChildren) nodes(*value.structuredChildren);
        } else if constexpr (std::is_same_v<U, SimpleField>) {
            runs(value.content);
            structured(value.structuredResult);
            field_tree_of(value.fieldTree);
        } else if constexpr (std::is_same_v<U, ComplexField>) {
            runs(value.fieldCode);
            runs(value.fieldResult);
            structured(value.structuredCode);
            structured(value.structuredResult);
            field_tree_of(value.fieldTree);
            // The begin, separate and end character runs are visited in that order, each only when
            // present.
            if (value.characterRuns) {
                auto& characters = *value.characterRuns.operator->();
                for (auto* character : {&characters.begin, &characters.separate, &characters.end})
                    if (*character) run(**character);
            }
        } else if constexpr (std::is_same_v<U, InlineSdt> || std::is_same_v<U, TrackedInline>) {
            nodes(value.content);
        }
    }
    template <class P>
    void paragraph(P& p) {
        for (auto& item : p.content)
            platform::visit_unboxed([&](auto& value) { inline_item(value); }, item.value);
    }
    template <class List>
    void blocks(List& list) {
        // Only paragraphs reach the visitor; walk_blocks and walk_blocks_mut decide which nested
        // blocks are entered.
        auto on_block = [&](auto& block) {
            if (auto* p = std::get_if<Shared<Paragraph>>(&block.value)) {
                if constexpr (std::is_const_v<std::remove_reference_t<decltype(block)>>)
                    paragraph(p->get());
                else
                    paragraph(p->make_mut());
            }
        };
        if constexpr (std::is_const_v<List>)
            walk_blocks(list, on_block);
        else
            walk_blocks_mut(list, on_block);
    }

    template <class Body>
    requires std::is_same_v<std::remove_const_t<Body>, DocumentBody>
    void story(Body& body) {
        // Body content comes before each section's content, in the same order on both walks.
        blocks(body.content);
        if (body.sections)
            for (auto& section : *body.sections) blocks(section.content);
    }
    template <class Story>
    requires std::is_same_v<std::remove_const_t<Story>, HeaderFooter>
    void story(Story& header_footer) { blocks(header_footer.content); }
    template <class List>
    void story(List& list) {
        for (auto& item : list) {
            // Items with a blockContent member have their paragraphs visited before their block
            // content; other items are walked as blocks.
            if constexpr (requires { item.blockContent; }) {
                for (auto& p : item.content) paragraph(p);
                blocks(item.blockContent);
            } else {
                blocks(item.content);
            }
        }
    }
};

template <class Story, class Visit>
void walk_run_items(Story& story, Visit visit) {
    RunItemWalk<Visit>{visit}.story(story);
}

// Whether the read-back item is the stored one but for its markup.
bool same_but_source(const RunContent& stored, const RunContent& back) {
    // Items of different alternatives can never be equal.
    if (stored.index() != back.index()) return false;
    RunContent sourced = back;
    std::visit(
        [&](auto& value) {
            if constexpr (requires { value.source; }) {
                using Item = std::remove_cvref_t<decltype(value)>;
                // The read-back copy takes the stored item's source, so the comparison ignores
                // only the markup.
                value.source = std::get<Item>(stored).source;
            }
        },
        sourced);
    return sourced == stored;
}

template <class Story>
void carry_sources(const Story& stored, Story& back) {
    std::vector<const RunContent*> stored_items;
    walk_run_items(stored, [&](const RunContent& item) { stored_items.push_back(&item); });
    std::vector<const RunContent*> back_items;
    walk_run_items(std::as_const(back),
                   [&](const RunContent& item) { back_items.push_back(&item); });
    // A count mismatch means the items cannot be paired by position, so nothing is carried.
    if (stored_items.size() != back_items.size()) return;

    // There is one slot per item; null leaves the read-back item's source as it is.
    std::vector<const SharedText*> carried(stored_items.size(), nullptr);
    for (std::size_t first = 0; first < stored_items.size();) {
        const SharedText* source = serializer::drawing_source(*stored_items[first]);
        std::size_t end = first + 1;
        if (source == nullptr) {
            first = end;
            continue;
        }
        // The items read from one markup sit side by side.
        while (end < stored_items.size()) {
            const SharedText* next = serializer::drawing_source(*stored_items[end]);
            // A group ends at an item with no source, or one whose source does not share storage
            // with the group's first. For example, sources A, A, B, none give the groups [0,2) and
            // [2,3).
            if (next == nullptr || !next->shares_storage_with(*source)) break;
            ++end;
        }
        bool unchanged = true;
        // One changed item keeps every item of its group from taking its stored source.
        for (std::size_t i = first; i < end && unchanged; ++i)
            unchanged = same_but_source(*stored_items[i], *back_items[i]);
        if (unchanged)
            for (std::size_t i = first; i < end; ++i)
                carried[i] = serializer::drawing_source(*stored_items[i]);
        first = end;
    }

    std::size_t position = 0;
    // position matches back_items because this walk visits the same story in the same order as the
    // const walk.
    walk_run_items(back, [&](RunContent& item) {
        const SharedText* source = carried[position++];
        if (source == nullptr) return;
        std::visit(
            [&](auto& value) {
                if constexpr (requires { value.source; }) value.source = *source;
            },
            item);
    });
}

}  // namespace

void carry_kept_state(const DocumentBody& stored, DocumentBody& back) {
    carry_sources(stored, back);
    // Section ranges are carried only when both stories have sections and the same number of them.
    if (!stored.sections || !back.sections || stored.sections->size() != back.sections->size())
        return;
    for (std::size_t i = 0; i < stored.sections->size(); ++i) {
        (*back.sections)[i].contentStart = (*stored.sections)[i].contentStart;
        (*back.sections)[i].contentEnd = (*stored.sections)[i].contentEnd;
    }
}

void carry_kept_state(const std::vector<Comment>& stored, std::vector<Comment>& back) {
    carry_sources(stored, back);
}

void carry_kept_state(const HeaderFooter& stored, HeaderFooter& back) {
    carry_sources(stored, back);
}

void carry_kept_state(const std::vector<Note>& stored, std::vector<Note>& back) {
    carry_sources(stored, back);
}

}  // namespace docx_parse::save
