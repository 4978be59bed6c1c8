/*
 * Builds the list of every content control in a document, in a fixed story order. One Listing
 * object holds a ListingContext that it shares with the story walks and builders. run first
 * indexes the package's source control records by story and raw ordinal. It then walks the body,
 * then headers, footers, footnotes and endnotes, then any text story still unvisited, and each
 * walk appends records in turn. Stories that read an already-read package part are walked, but
 * their records are suppressed and compared with the first reader's. Notes on package controls not
 * held, shared control ids and legacy authored values come last.
 */
#include "docx_edit/control_listing/control_listing.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "docx_edit/control_listing/control_builders.hpp"
#include "docx_edit/control_listing/control_details.hpp"
#include "docx_edit/control_listing/story_controls.hpp"
#include "docx_edit/export_walk/story_selection.hpp"
#include "docx_edit/export_walk/value_text.hpp"
#include "docx_edit/source/source_snapshot.hpp"
#include "docx_edit/source/story_names.hpp"
#include "platform/core/string_hash.hpp"

namespace docx_edit::content_controls {
namespace {

// At most this many package controls that are not held get a note each; the rest are counted in
// one note.
constexpr std::size_t MAX_NOT_HELD_ANCHORS = 100;

struct WorkItem {
    std::string story;
    StoryCategory category = StoryCategory::Headers;
    std::optional<std::string> shares_part_with;
    // Set in run: the walk of this item appended records from first up to, but not including,
    // last.
    std::size_t first = 0;  // the range of records its walk appended
    std::size_t last = 0;
};

Diagnostic note(DiagnosticCode code, DiagnosticSeverity severity, std::string message,
                std::optional<Anchor> anchor = std::nullopt) {
    return Diagnostic{code, severity, std::move(anchor), std::move(message)};
}

// Equal but for their ids and anchors, and the parent's id text.
bool same_control(const ListedControl& a, const ListedControl& b) {
    // Ids, anchors and the parent's id text are excluded from the comparison. Only the presence of
    // a parent is compared, and origins are compared only by which alternative they hold.
    const ContentControlInfo& x = a.info;
    const ContentControlInfo& y = b.info;
    return x.control_type == y.control_type && x.ooxml_id == y.ooxml_id && x.tag == y.tag &&
           x.alias == y.alias && x.lock == y.lock &&
           x.showing_placeholder == y.showing_placeholder && x.data_bound == y.data_bound &&
           x.value == y.value && x.placement == y.placement &&
           x.effective_lock == y.effective_lock && x.multi_line == y.multi_line &&
           x.parent_control_id.has_value() == y.parent_control_id.has_value() &&
           a.origin.index() == b.origin.index() && a.holds_control == b.holds_control &&
           a.tracked == b.tracked;
}

// Only a document opened from DOCX bytes has a package to tell its stories
// apart and to hold controls no story holds.
std::shared_ptr<const SourceSnapshot> package_snapshot(const EditingDoc& document) {
    // A snapshot whose stories did not come from a package is dropped, so the listing runs as if
    // there were no snapshot.
    auto snapshot = document.source_snapshot();
    if (snapshot && snapshot->stories_from_package) return snapshot;
    return nullptr;
}

class Listing {
  public:
    Listing(EditingDoc& document, ListingUse use)
        : context_{document, use, package_snapshot(document), {}, {}, {}, {}, {}, 0} {}

    std::expected<ControlListing, ReadRefusal> run() {
        // The visited table is sized from the story count before any walk, since visit_story
        // probes it.
        story_count_ = context_.document.stories().size();
        size_visited(context_, story_count_);
        if (context_.snapshot) {
            const auto& records = context_.snapshot->source_controls;
            // Source records are indexed by place before any walk, because walks call
            // list_source_controls_at to list package controls at raw items.
            for (std::size_t i = 0; i < records.size(); ++i) {
                context_
                    .source_controls[SourceControlPlace{records[i].story, records[i].raw_ordinal}]
                    .push_back(i);
                // Every record named as a parent is remembered, so list_source_records builds a
                // chain below it.
                if (records[i].parent)
                    context_.enclosing_source_controls.insert(*records[i].parent);
            }
            context_.bindings = context_.snapshot->control_provenance.get();
            for (const auto& [story, blocks] : context_.snapshot->source_block_order)
                if (std::ranges::any_of(blocks, &SourceBlock::raw))
                    context_.stories_with_raw_blocks.insert(story);
            // Room for the package's controls at once: growing a list of
            // thousands of records step by step moved them all and touched
            // twice their memory.
            const std::size_t package_controls =
                records.size() + context_.snapshot->control_occurrences;
            context_.controls.reserve(package_controls);
            context_.control_id_hashes.reserve(package_controls);
        }
        // The body is walked first and always reported.
        if (has_story("body"))
            if (auto refusal = walk("body", StoryCategory::Body, true))
                return std::unexpected(std::move(*refusal));
        std::vector<WorkItem> work = work_list();
        for (WorkItem& item : work) {
            item.first = context_.controls.size();
            // An item that shares its part with an earlier story is walked unreported; first and
            // last bracket its records for compare_shared_parts.
            if (auto refusal = walk(item.story, item.category, !item.shares_part_with))
                return std::unexpected(std::move(*refusal));
            item.last = context_.controls.size();
        }
        // The comparison needs the record ranges of every item, so it waits for all walks.
        compare_shared_parts(work);
        // Unvisited stories are walked only after the classified ones, so any story those walks
        // reached is skipped.
        if (auto refusal = walk_unclassified()) return std::unexpected(std::move(*refusal));
        add_source_notes();
        // Shared-id warnings sort all diagnostics gathered so far by message, including the
        // shared-part notes from work_list; legacy warnings are appended after that sort, in
        // listing order.
        add_shared_id_warnings();
        add_legacy_value_warnings();
        return ControlListing{std::move(context_.controls), std::move(notes_),
                              std::move(diagnostics_)};
    }

  private:
    bool has_story(std::string_view name) const {
        return context_.document.stories().contains(name);
    }

    std::optional<ReadRefusal> walk(const std::string& story, std::optional<StoryCategory> category,
                                    bool reported) {
        // Each top-level walk starts with no ancestors at depth zero; a refusal from it aborts the
        // whole listing.
        auto summary =
            walk_story_controls(context_, StoryWalkRequest{story, category, reported, nullptr, 0});
        if (!summary) return std::move(summary).error();
        return std::nullopt;
    }

    std::vector<WorkItem> work_list() {
        std::vector<WorkItem> work;
        // Names already taken as headers or footers, so the note scan below does not add them
        // again.
        std::set<std::string, std::less<>> in_work;
        if (context_.snapshot) {
            std::unordered_map<std::string, std::string> first_reader;
            // Headers and footers come from the package's story parts, in part order, and only
            // those the document still holds.
            for (const StoryPart& part : context_.snapshot->story_parts) {
                if (part.kind != seed::StoryKind::Header && part.kind != seed::StoryKind::Footer)
                    continue;
                if (!has_story(part.name)) continue;
                WorkItem item{part.name, part.kind == seed::StoryKind::Header
                                             ? StoryCategory::Headers
                                             : StoryCategory::Footers};
                if (part.part) {
                    // The first story to read a part becomes its reader. A later story reading the
                    // same part records that story in shares_part_with and gets an info note.
                    const auto [at, added] = first_reader.emplace(*part.part, part.name);
                    if (!added) {
                        item.shares_part_with = at->second;
                        diagnostics_.push_back(
                            note(DiagnosticCode::AmbiguousIdentity, DiagnosticSeverity::Info,
                                 fmt::format("Story {} reads part {} as story {} does, so only the "
                                             "controls of {} are listed and fills write both.",
                                             part.name, *part.part, at->second, at->second)));
                    }
                }
                in_work.insert(part.name);
                work.push_back(std::move(item));
            }
        }
        std::vector<WorkItem> notes;
        context_.document.stories().visit_entries([&](const platform::crdt::MapRef::EntryView&
                                                          entry) {
            const std::string_view name = entry.key;
            // Only base story names with a footnote or endnote prefix become note items.
            if (source::base_story_name(name) != name || in_work.contains(name)) return;
            if (auto category = note_story_kind(name))
                notes.push_back(WorkItem{std::string(name), *category});
        });
        // Notes are put in note-id order before joining the list.
        std::stable_sort(notes.begin(), notes.end(), [](const WorkItem& a, const WorkItem& b) {
            return note_story_before({a.category, a.story}, {b.category, b.story});
        });
        work.insert(work.end(), std::make_move_iterator(notes.begin()),
                    std::make_move_iterator(notes.end()));
        // The stable sort groups items by category while keeping part order and note-id order
        // within each category.
        std::stable_sort(work.begin(), work.end(), [](const WorkItem& a, const WorkItem& b) {
            return a.category < b.category;
        });
        return work;
    }

    void compare_shared_parts(const std::vector<WorkItem>& work) {
        std::unordered_map<std::string, const WorkItem*> by_story;
        for (const WorkItem& item : work) by_story.emplace(item.story, &item);
        for (const WorkItem& item : work) {
            if (!item.shares_part_with) continue;
            // Every record of a sharing story is suppressed whether or not the two lists match; a
            // warning is added only when they differ.
            for (std::size_t i = item.first; i < item.last; ++i)
                context_.controls[i].suppressed = true;
            // at() finds the first reader, because a story becomes one only after the has_story
            // check that also puts it in the work list.
            const WorkItem& first = *by_story.at(*item.shares_part_with);
            // A match needs equal counts and then equal records position by position, so the same
            // controls in another order count as different.
            bool same = item.last - item.first == first.last - first.first;
            for (std::size_t i = 0; same && i < item.last - item.first; ++i)
                same = same_control(context_.controls[item.first + i],
                                    context_.controls[first.first + i]);
            if (same) continue;
            notes_.push_back(StoryNote{
                note(DiagnosticCode::AmbiguousIdentity, DiagnosticSeverity::Warning,
                     fmt::format("Stories {} and {} read the same part but now hold different "
                                 "content controls; the controls of {} are not listed and those "
                                 "of {} cannot be filled.",
                                 item.story, first.story, item.story, first.story)),
                item.category});
        }
    }

    // The cell stories of tables and the content stories of block controls,
    // found anywhere in any story.
    std::set<std::string, std::less<>> nested_stories() {
        // Only text stories are scanned. Each embedded record whose _kind is the string table or
        // blockSdt names nested stories.
        std::set<std::string, std::less<>> nested;
        for (auto& [name, value] : context_.document.stories().entries()) {
            const auto* text = std::get_if<platform::crdt::TextRef>(&value);
            if (text == nullptr) continue;
            for (const platform::crdt::MapRef& record : text->embeds()) {
                const Value* kind = record.get_value("_kind");
                if (kind == nullptr || !kind->as_string()) continue;
                if (*kind->as_string() == "table") {
                    for (std::string& cell : table_cell_stories(record))
                        nested.insert(std::move(cell));
                } else if (*kind->as_string() == "blockSdt") {
                    const Value* story = record.get_value("story");
                    if (story && story->as_string())
                        nested.insert(std::string(*story->as_string()));
                }
            }
        }
        return nested;
    }

    std::optional<ReadRefusal> walk_unclassified() {
        std::vector<std::string> left;
        // When every story the document holds was visited, none is left.
        if (context_.stories_found < story_count_)
            context_.document.stories().visit_entries(
                [&](const platform::crdt::MapRef::EntryView& entry) {
                    // body is skipped because run walks it first whenever it exists.
                    if (entry.text && entry.key != "body" && !was_visited(context_, *entry.text))
                        left.emplace_back(entry.key);
                });
        // Finding the nested stories reads every story; most listings have
        // walked them all already.
        if (!left.empty()) {
            // Stories that are table cells or block control contents are left out.
            const auto nested = nested_stories();
            std::erase_if(left, [&](const std::string& name) { return nested.contains(name); });
        }
        // Sorting by name makes the walk order independent of the stories map's entry order.
        std::stable_sort(left.begin(), left.end());
        const std::size_t before = context_.controls.size();
        // These walks have no category and are unreported; the count of records they add goes into
        // one note filed under headers.
        for (const std::string& name : left)
            if (auto refusal = walk(name, std::nullopt, false)) return refusal;
        const std::size_t count = context_.controls.size() - before;
        if (count > 0)
            notes_.push_back(StoryNote{
                note(DiagnosticCode::ProvenanceUnavailable, DiagnosticSeverity::Warning,
                     fmt::format("{} content controls sit in header or footer stories that cannot "
                                 "be classified without the source package and are not listed.",
                                 count)),
                StoryCategory::Headers});
        return std::nullopt;
    }

    void add_source_notes() {
        const auto& snapshot = context_.snapshot;
        // Without a package, source-only controls cannot be listed, so one info note takes the
        // place of the steps below.
        if (!snapshot) {
            notes_.push_back(StoryNote{
                note(DiagnosticCode::ProvenanceUnavailable, DiagnosticSeverity::Info,
                     "The document was not opened from DOCX bytes, so controls kept only as "
                     "source XML (raw blocks, comment bodies) cannot be listed and no control "
                     "can be filled."),
                std::nullopt});
            return;
        }
        // Each comment body is listed as story comment:<id> with no ordinal, reported under
        // comments, at top level.
        for (const seed::SeedComment& comment : snapshot->comments)
            list_source_controls_at(context_, "comment:" + comment.id, std::nullopt,
                                    StoryCategory::Comments, true, {});
        const std::uint64_t not_held = snapshot->surplus_source_controls;
        if (not_held > 0) {
            // For example, 250 controls not held with 180 known anchors gives 100 single notes and
            // one note for the 150 more.
            const std::size_t singles =
                std::min({snapshot->unmatched_control_anchors.size(), MAX_NOT_HELD_ANCHORS,
                          static_cast<std::size_t>(not_held)});
            for (std::size_t i = 0; i < singles; ++i)
                notes_.push_back(StoryNote{
                    note(DiagnosticCode::ProvenanceUnavailable, DiagnosticSeverity::Warning,
                         "This content control of the package is not held as a control in this "
                         "session, as inside a text box or a tracked change; it is not listed.",
                         snapshot->unmatched_control_anchors[i]),
                    std::nullopt});
            if (not_held > singles)
                notes_.push_back(StoryNote{
                    note(DiagnosticCode::ProvenanceUnavailable, DiagnosticSeverity::Warning,
                         fmt::format("{} more content controls of the package are not held as "
                                     "controls in this session, as inside text boxes or tracked "
                                     "changes; they are not listed.",
                                     not_held - singles)),
                    std::nullopt});
        }
        if (snapshot->unlocated_control_sources > 0)
            notes_.push_back(StoryNote{
                note(DiagnosticCode::ProvenanceUnavailable, DiagnosticSeverity::Warning,
                     fmt::format("{} raw XML blocks or comment bodies may hold content controls "
                                 "that could not be located in the package; they are not listed.",
                                 snapshot->unlocated_control_sources)),
                std::nullopt});
    }

    void add_shared_id_warnings() {
        // The warnings are put in message order below, whatever order they
        // are found in.
        // Repeats are found as neighbours among the ids' hashes, sorted:
        // only the ids of a repeated hash are read again.
        auto& hashes = context_.control_id_hashes;
        // Sorting the (hash, index) pairs puts equal hashes next to each other; a hash with only
        // one pair is skipped without reading any id.
        std::ranges::sort(hashes);
        std::vector<std::string_view> ids;
        for (std::size_t first = 0, next = 0; first < hashes.size(); first = next) {
            while (next < hashes.size() && hashes[next].first == hashes[first].first) ++next;
            if (next - first < 2) continue;
            ids.clear();
            for (std::size_t i = first; i < next; ++i)
                ids.emplace_back(context_.controls[hashes[i].second].info.control_id);
            // Within a run of equal hashes, the ids themselves are sorted and counted, so
            // different ids that only share a hash give no warning. Ids a, a, b give one warning
            // for 2 controls sharing a.
            std::ranges::sort(ids);
            for (std::size_t same = 0, after = 0; same < ids.size(); same = after) {
                while (after < ids.size() && ids[after] == ids[same]) ++after;
                if (after - same >= 2)
                    diagnostics_.push_back(
                        note(DiagnosticCode::AmbiguousIdentity, DiagnosticSeverity::Warning,
                             fmt::format("{} controls share control id {} because their "
                                         "paragraphs share an id; writes cannot address them "
                                         "by id.",
                                         after - same, ids[same])));
            }
        }
        // The stable sort keeps diagnostics with equal messages in the order they were found.
        std::stable_sort(
            diagnostics_.begin(), diagnostics_.end(),
            [](const Diagnostic& a, const Diagnostic& b) { return a.message < b.message; });
    }

    void add_legacy_value_warnings() {
        // One warning per legacy value, anchored at its control, in the order the controls were
        // appended.
        for (std::size_t index : context_.legacy_values)
            diagnostics_.push_back(
                note(DiagnosticCode::LegacyControlValue, DiagnosticSeverity::Warning,
                     "This text control carries an authored value from an older version, which "
                     "saving ignores; its value here is the control's content. Filling the control "
                     "drops it.",
                     context_.controls[index].info.anchor));
    }

    // Shared with every walk and builder; its controls are moved into the result at the end of
    // run.
    ListingContext context_;
    std::size_t story_count_ = 0;  // live entries of the stories map
    std::vector<StoryNote> notes_;
    std::vector<Diagnostic> diagnostics_;
};

}  // namespace

std::expected<ControlListing, ReadRefusal> list_controls(EditingDoc& document, ListingUse use) {
    // Each call builds a fresh Listing, so no state carries over between listings.
    return Listing(document, use).run();
}

std::optional<StoryCategory> note_story_kind(std::string_view story) {
    // Only the fn: and en: prefixes name note stories; any other name gives nothing.
    if (story.starts_with("fn:")) return StoryCategory::Footnotes;
    if (story.starts_with("en:")) return StoryCategory::Endnotes;
    return std::nullopt;
}

bool note_story_before(std::pair<StoryCategory, std::string_view> a,
                       std::pair<StoryCategory, std::string_view> b) {
    // Each name loses its three-character prefix; a name shorter than three characters compares
    // with an empty id.
    const std::string_view a_id = a.second.size() >= 3 ? a.second.substr(3) : std::string_view{};
    const std::string_view b_id = b.second.size() >= 3 ? b.second.substr(3) : std::string_view{};
    const auto a_number = walk::note_id_number(a_id);
    // When both ids read as numbers, fn:2 sorts before fn:10 by number rather than by text; the id
    // text only breaks ties.
    const auto b_number = walk::note_id_number(b_id);
    // An id that does not read as a number sorts first: false before true.
    return std::tuple(a.first, a_number.has_value(), a_number.value_or(0), a_id) <
           std::tuple(b.first, b_number.has_value(), b_number.value_or(0), b_id);
}

}  // namespace docx_edit::content_controls
