// Which paragraphs go with their arena unvisited. Every member of each
// record is named below, so a member added to one of these records does not
// compile here until it has its answer: an answer missed would leave memory
// or a count behind with every such paragraph dropped.

#include <type_traits>
#include <variant>

#include "docx_parse/model/paragraph.hpp"
#include "platform/core/arena_drop.hpp"

namespace docx_parse {
namespace {

using platform::ends_with_arena;
using platform::RecordArena;

// Folds `ends_with_arena` over every member passed and is true only when each one ends; the `&&`
// fold stops at the first member that does not, and an empty pack gives true.
template <class... Members>
bool all_end(const Members&... members) {
    return (ends_with_arena(members) && ...);
}

// The items that hold nothing but their kind and the attributes kept with it.
template <class Kind>
constexpr bool IS_MARK_ITEM =
    std::is_same_v<Kind, RunTab> || std::is_same_v<Kind, SoftHyphen> ||
    std::is_same_v<Kind, NoBreakHyphen> || std::is_same_v<Kind, FootnoteRefMark> ||
    std::is_same_v<Kind, EndnoteRefMark> || std::is_same_v<Kind, RunSeparator> ||
    std::is_same_v<Kind, ContinuationSeparator>;

// Whether one run item holds nothing its ending must give back. Each kind is unpacked by a
// structured binding of all its members, so a member added to a record changes the binding's count
// and stops the build here.
bool item_ends(const RunContent& item) {
    return std::visit(
        [](const auto& kind) {
            using Kind = std::remove_cvref_t<decltype(kind)>;
            if constexpr (std::is_same_v<Kind, RunText>) {
                const auto& [text, preserveSpace, keptMarkup, plainInDeletion, rubyText] = kind;
                return all_end(text, preserveSpace, keptMarkup, plainInDeletion, rubyText);
            } else if constexpr (std::is_same_v<Kind, InstrText>) {
                const auto& [text, preserveSpace, plainInDeletion, keptAttributes] = kind;
                return all_end(text, preserveSpace, plainInDeletion, keptAttributes);
            } else if constexpr (IS_MARK_ITEM<Kind>) {
                // Tabs, hyphens, note-reference marks and separators carry only their kept
                // attributes, so that one member decides.
                const auto& [keptAttributes] = kind;
                return all_end(keptAttributes);
            } else if constexpr (std::is_same_v<Kind, RunBreak>) {
                const auto& [breakType, clear, carriageReturn, keptAttributes] = kind;
                return all_end(breakType, clear, carriageReturn, keptAttributes);
            } else if constexpr (std::is_same_v<Kind, FootnoteReference> ||
                                 std::is_same_v<Kind, EndnoteReference>) {
                // Footnote and endnote references share one answer because the binding gives both
                // the same three members.
                const auto& [id, customMarkFollows, keptAttributes] = kind;
                return all_end(id, customMarkFollows, keptAttributes);
            } else if constexpr (std::is_same_v<Kind, CommentReference>) {
                const auto& [id, keptAttributes] = kind;
                return all_end(id, keptAttributes);
            } else if constexpr (std::is_same_v<Kind, RunSymbol>) {
                const auto& [font, char_, keptAttributes] = kind;
                return all_end(font, char_, keptAttributes);
            } else {
                // Fields' characters and drawings: rare, left to be ended.
                return std::is_trivially_destructible_v<Kind>;
            }
        },
        item);
}

// A run ends when its formatting and property changes end and every item of its content passes
// `item_ends`, with the content list checked against `arena`.
bool run_ends(const Run& run, const RecordArena& arena) {
    const auto& [formatting, propertyChanges, content] = run;
    return all_end(formatting, propertyChanges) &&
           ends_with_arena(content, arena, [](const RunContent& item) { return item_ends(item); });
}

// The paragraph-level overload: runs, bookmark starts and ends and comment ranges are answered
// member by member, and every other kind falls to the trait test below.
bool item_ends(const ParagraphContent& item, const RecordArena& arena) {
    if (const auto* run = std::get_if<Run>(&item.value)) return run_ends(*run, arena);
    if (const auto* box = std::get_if<platform::ArenaBox<BookmarkStart>>(&item.value)) {
        // The bookmark start sits in an `ArenaBox`, so the lambda checks the members of the record
        // it points to.
        return ends_with_arena(*box, [](const BookmarkStart& bookmark) {
            const auto& [id, name, colFirst, colLast, position, keptAttributes] = bookmark;
            return all_end(id, name, colFirst, colLast, position, keptAttributes);
        });
    }
    if (const auto* end = std::get_if<BookmarkEnd>(&item.value)) {
        const auto& [id, position, keptAttributes] = *end;
        return all_end(id, position, keptAttributes);
    }
    if (const auto* range = std::get_if<CommentRange>(&item.value)) {
        const auto& [type, id, offset, keptAttributes] = *range;
        return all_end(type, id, offset, keptAttributes);
    }
    // Markers; links, fields, controls and changes are left to be ended.
    return std::visit(
        [](const auto& kind) {
            // Any remaining alternative passes only if its type is trivially destructible, so a
            // kind that owns memory keeps the whole paragraph from dropping.
            return std::is_trivially_destructible_v<std::remove_cvref_t<decltype(kind)>>;
        },
        item.value);
}

}  // namespace

bool drops_with_arena(const Paragraph& paragraph, const RecordArena& arena) {
    // All sixteen members are bound; fifteen go to `all_end` and `content` is walked item by item
    // against the arena.
    const auto& [paraId, repeatedParaId, paraIdAttribute, sourceOrdinal, textId, extraAttributes,
                 formatting, propertyChanges, pPrIns, pPrDel, content, wrappers, listRendering,
                 renderedPageBreakBefore, sectionProperties, rawSectionPropertiesXml] = paragraph;
    // The `&&` runs the content walk only when the paragraph's own members have all passed.
    return all_end(paraId, repeatedParaId, paraIdAttribute, sourceOrdinal, textId, extraAttributes,
                   formatting, propertyChanges, pPrIns, pPrDel, wrappers, listRendering,
                   renderedPageBreakBefore, sectionProperties, rawSectionPropertiesXml) &&
           ends_with_arena(content, arena, [&arena](const ParagraphContent& item) {
               // `arena` is captured by reference so that the runs inside each item are checked
               // against the same arena as the paragraph's list.
               return item_ends(item, arena);
           });
}

}  // namespace docx_parse
