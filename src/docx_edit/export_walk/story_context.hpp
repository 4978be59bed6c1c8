#pragma once
// One story prepared for the walk: its paragraphs as the chosen revision
// view shows them, its chunks, and the side tables looked up by paragraph
// id or position while it is projected: paragraphs whose field results
// continue in later paragraphs, repeated paragraph ids, source content the
// model does not represent and the block it stood before, run-level items
// with their positions, and the anchors that replace the usual ones.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "docx_edit/editing_doc/paragraph_index.hpp"
#include "docx_edit/export_walk/paragraph_views.hpp"
#include "docx_edit/source/source_snapshot.hpp"
#include "docx_edit/structured/export_content.hpp"

namespace docx_edit::walk {

struct WalkState;
struct DocumentContext;
struct EmissionTarget;

// What the seeding of a temporary document learned of its stories, in
// place of the source snapshot's provenance.
struct TemporarySource {
    std::map<std::string, std::vector<std::optional<Anchor>>, std::less<>> item_anchors;
    std::map<std::string, std::vector<SourceBlock>, std::less<>> block_order;
    std::map<std::string, std::vector<RunItemSource>, std::less<>> run_items;
    std::map<std::string, seed::TableLayout, std::less<>> table_grids;
};

// A run-level item placed in its paragraph: a break, or preserved raw run
// content the export does not represent. The path's first offset is a
// story offset; each further one an offset inside the content of the embed
// found at the previous one.
struct PositionedRunItem {
    bool is_break = false;
    std::string element;  // raw content's element name
    BreakKind break_kind = BreakKind::Line;
    std::optional<Revision> revision;
    std::vector<std::uint32_t> path;
};

// Where a block of a multi-paragraph field result belongs: the holder
// paragraph's index and the field's ordinal in it.
struct Membership {
    std::size_t holder = 0;
    std::size_t ordinal = 0;
    bool operator==(const Membership&) const = default;
};

// What the walk needs to know of every paragraph of a story before it
// projects the first, read from the story's chunks without building views:
// the paragraph ids, those repeated, and the paragraphs holding field
// results that continue in later blocks.
struct StoryOutline {
    // One per paragraph, "" without one: read in place from the marks, as
    // the story's chunks are, so good while the story is unchanged. A copy
    // of every id of a long story was written, read and freed once more.
    std::vector<std::string_view> ids;
    std::set<std::string, std::less<>> repeated_ids;
    std::map<std::string, Membership, std::less<>> result_map;
    std::set<std::size_t> holders;
};

struct OmittedBlock {
    std::string element;
    std::optional<Anchor> anchor;
};

struct StoryWalkContext {
    std::string story;
    std::optional<std::string> source_part;
    std::optional<std::string> current_style;
    std::optional<Anchor> story_anchor_override;
    std::optional<Anchor> paragraph_anchor_override;
    std::shared_ptr<const ParagraphViewList> accepted;
    std::shared_ptr<const ParagraphViewList> original;
    std::shared_ptr<const ParagraphIndex> chunks;
    std::shared_ptr<const StoryOutline> outline;
    std::map<std::string, Membership, std::less<>> result_map;
    std::set<std::size_t> holders;
    std::map<std::pair<std::size_t, std::size_t>, Anchor> field_anchors;
    std::map<std::string, std::vector<OmittedBlock>, std::less<>> omitted_source;
    std::map<std::string, std::vector<PositionedRunItem>, std::less<>> positioned_run_items;
    std::set<std::uint32_t> claimed_break_offsets;
    std::set<std::string, std::less<>> duplicate_para_ids;
    std::shared_ptr<const TemporarySource> temporary_source;
    // Shared with the document's cache; none when the list is whole.
    std::shared_ptr<const std::set<std::string, std::less<>>> cut_ids;
    // The formatting marks of each attribute set the story's chunks carry,
    // read once: a long story's chunks repeat a few sets. Keyed by the set's
    // address, which stays while `chunks` is held and the story unchanged.
    std::unordered_map<const platform::crdt::Attrs*, FormattingMarks> chunk_marks;
    std::uint32_t end_offset = WHOLE_STORY;
    DocumentContext* document = nullptr;

    bool in_temporary_document() const { return temporary_source != nullptr; }
};

// None when the editing document holds no such story (or no view of it).
std::optional<StoryWalkContext> build_story_context(
    WalkState& state, DocumentContext& document, const std::string& story,
    std::shared_ptr<const TemporarySource> temporary, std::optional<Anchor> story_anchor_override,
    std::optional<std::string> source_part, std::uint32_t cap);

// The override of the paragraph or block being walked, else the story's;
// none without either.
const Anchor* anchor_override(const StoryWalkContext& context);
// The override, else the fallback.
Anchor context_anchor(const StoryWalkContext& context, Anchor fallback);
Anchor paragraph_anchor(const StoryWalkContext& context, std::string_view para_id);
// The anchor recorded for a holder's field when asked for one, else the
// paragraph's.
Anchor paragraph_anchor_at(const StoryWalkContext& context, std::size_t index,
                           std::optional<std::size_t> field_ordinal = std::nullopt);

// Emits the source content the model does not represent that waits for
// `key`, each as an unsupported block.
void emit_omitted_source(WalkState& state, StoryWalkContext& context, std::string_view key,
                         EmissionTarget& target);

// An unsupported block with its unsupported-revision warning.
Block unsupported_revision_block(WalkState& state, const Anchor& anchor, std::string element,
                                 std::string message);

// Whether the key's value differs between the maps (null and undefined as
// absent); without the other map, whether the first has it.
bool attribute_changed(const platform::crdt::ValueMap& map, const platform::crdt::ValueMap* other,
                       std::string_view key);

// The story offset a sticky position stands for now, memoised per document.
std::optional<std::uint32_t> resolve_position_cached(DocumentContext& document,
                                                     const seed::StoryPosition& position);

// A digits-only instruction (white space trimmed) names a field whose
// result continues in later paragraphs.
bool is_result_reference(std::string_view instruction);

// Table key of a table record: the first cell story of the form
// "{}:t{}:r{}c{}", cut before its ":r".
std::optional<std::string> table_source_key(const platform::crdt::ValueMap& record);

}  // namespace docx_edit::walk
