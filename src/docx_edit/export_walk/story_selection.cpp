/*
 * Decides which stories an export walks and in what order, as a list of story plans, and reports
 * what it leaves out as diagnostics. Selection::run builds the plans in order: the body, then
 * header and footer stories named by the source snapshot's story parts, then notes sorted by kind
 * and id, then one plan per comment built by CommentPlans. Header and footer uses per section are
 * gathered before the parts are classified, because a part's plan carries them. Counts per
 * category are kept along the way so that each unselected category gets one info diagnostic naming
 * how many stories it leaves out.
 */
#include "docx_edit/export_walk/story_selection.hpp"

#include <algorithm>
#include <charconv>

#include <fmt/format.h>

#include "docx_edit/editing_doc/paragraph_index.hpp"
#include "docx_edit/export_walk/inline_readers.hpp"
#include "docx_edit/export_walk/story_snapshot.hpp"
#include "docx_edit/export_walk/value_text.hpp"
#include "docx_edit/source/source_snapshot.hpp"
#include "docx_edit/source/story_names.hpp"
#include "docx_parse/xml/part_names.hpp"

namespace docx_edit::walk {

namespace {

using platform::crdt::Array;

// Every category in the order its omitted-stories diagnostics are issued, after all plans are
// built.
constexpr StoryCategory CATEGORIES[] = {StoryCategory::Body,     StoryCategory::Headers,
                                        StoryCategory::Footers,  StoryCategory::Footnotes,
                                        StoryCategory::Endnotes, StoryCategory::Comments};

// Converts by underlying value, so each StoryKind maps to the StoryCategory that has the same
// number; the two enums must keep matching values for this to hold.
StoryCategory category_of(StoryKind kind) {
    return static_cast<StoryCategory>(static_cast<std::uint8_t>(kind));
}

// Converts the seed's story role by underlying value, in the same way as category_of.
StoryKind kind_of_role(seed::StoryKind role) {
    return static_cast<StoryKind>(static_cast<std::uint8_t>(role));
}

// Linear search of the chosen categories; an empty choice selects nothing.
bool selected(const WalkState& state, StoryCategory category) {
    return std::ranges::find(state.options.stories, category) != state.options.stories.end();
}

void info(WalkState& state, DiagnosticCode code, std::string message) {
    push_diagnostic(state, code, DiagnosticSeverity::Info, std::nullopt, std::move(message));
}

// Only "first" and "even" are recognised; any other type, including an unknown one, becomes
// Default.
HeaderFooterVariant variant_of(std::string_view type) {
    if (type == "first") return HeaderFooterVariant::First;
    if (type == "even") return HeaderFooterVariant::Even;
    return HeaderFooterVariant::Default;
}

// Orders uses by section index, then by variant, so a merged list sorts and deduplicates per
// section.
bool use_less(const StoryUse& a, const StoryUse& b) {
    return std::pair(a.section_index, a.variant) < std::pair(b.section_index, b.variant);
}

// Gives an empty view for a plan without a note id, which note_id_number then reads as not a
// number.
std::string_view note_id_of(const StoryPlan& plan) {
    return plan.story.note_id ? std::string_view(*plan.story.note_id) : std::string_view();
}

// Notes in order of kind, then id: ids that do not read as numbers first,
// by their text, then by number, equal numbers by text. Each id is read
// once and only small keys move while sorting: a long document's notes
// are many, and a plan is large.
std::vector<StoryPlan> sorted_notes(std::vector<StoryPlan> notes) {
    // The small record that is sorted in place of the plans: numbered is false for ids that are
    // not numbers, and index points back into notes.
    struct Key {
        StoryKind kind;
        bool numbered;
        std::int64_t number;
        std::size_t index;
    };
    std::vector<Key> keys;
    keys.reserve(notes.size());
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const auto number = note_id_number(note_id_of(notes[i]));
        keys.push_back({notes[i].story.kind, number.has_value(), number.value_or(0), i});
    }
    // Example: ids "a", "2", "10" and "02" of one kind sort as "a" (not a number), "02" and "2"
    // (both the number 2, so ordered by text), then "10".
    std::ranges::sort(keys, [&notes](const Key& a, const Key& b) {
        if (a.kind != b.kind) return a.kind < b.kind;
        if (a.numbered != b.numbered) return !a.numbered;
        if (a.numbered && a.number != b.number) return a.number < b.number;
        return note_id_of(notes[a.index]) < note_id_of(notes[b.index]);
    });
    std::vector<StoryPlan> out;
    out.reserve(notes.size());
    // Each plan is moved out exactly once, because every index appears in keys once.
    for (const Key& key : keys) out.push_back(std::move(notes[key.index]));
    return out;
}

// Builds a plan with an empty StoryBody; comment plans replace the body afterwards.
StoryPlan plan_of(std::string story, StoryKind kind, std::optional<std::string> part,
                  std::optional<std::string> note_id, std::vector<StoryUse> uses = {}) {
    ExportStory out;
    out.story = std::move(story);
    out.kind = kind;
    out.part = std::move(part);
    out.note_id = std::move(note_id);
    out.uses = std::move(uses);
    return {std::move(out), StoryBody{}};
}

// Gathers header and footer uses, classified parts and per-category counts across one run; it is
// built for a single export_stories call and is not reused.
class Selection {
  public:
    Selection(WalkState& state, DocumentContext& document) : state_(state), document_(document) {}

    // The order of steps here fixes the order of plans: body, headers and footers, notes,
    // comments. A category is counted even when it is not selected, so it can be named in an
    // omitted-stories diagnostic.
    std::vector<StoryPlan> run() {
        opening_diagnostics();
        std::vector<StoryPlan> out;
        const SourceSnapshot* snapshot = state_.snapshot();
        // The body is counted as one story whenever the document holds it, even if it is not
        // selected, so that it can be reported as omitted.
        if (state_.story_names->contains("body")) {
            counts_[StoryCategory::Body] = 1;
            if (selected(state_, StoryCategory::Body))
                out.push_back(plan_of("body", StoryKind::Body,
                                      snapshot ? std::optional(snapshot->main_part) : std::nullopt,
                                      std::nullopt));
        }
        // Must run before classified_stories, which copies each part's uses out of uses_.
        collect_uses();
        std::vector<StoryPlan> parts = classified_stories();
        // Classified stories are headers and footers, whose kinds come
        // before the notes' kinds.
        std::ranges::stable_sort(parts, {}, [](const StoryPlan& p) { return p.story.kind; });
        // remaining_stories runs after classified_stories, whose classified_ set keeps headers and
        // footers from being listed a second time.
        for (StoryPlan& plan : sorted_notes(remaining_stories())) parts.push_back(std::move(plan));
        // Notes of an unselected kind never reach this loop, because remaining_story only counts
        // them; headers and footers are counted here whether or not they are selected.
        for (StoryPlan& plan : parts) {
            const StoryCategory category = category_of(plan.story.kind);
            ++counts_[category];
            if (selected(state_, category)) out.push_back(std::move(plan));
        }
        // Header or footer stories with no matching source part are counted in remaining_story;
        // without a snapshot, every "hf:" story ends up here.
        if (unclassified_ > 0 &&
            (selected(state_, StoryCategory::Headers) || selected(state_, StoryCategory::Footers)))
            push_diagnostic(state_, DiagnosticCode::ProvenanceUnavailable,
                            DiagnosticSeverity::Warning, std::nullopt,
                            fmt::format("{} header or footer stories cannot be classified without "
                                        "the source package and are not exported.",
                                        unclassified_));
        // A comment category with no comments gets no count, so it produces no omitted-stories
        // diagnostic.
        std::vector<StoryPlan> comments = comment_plans();
        if (!comments.empty()) counts_[StoryCategory::Comments] = comments.size();
        if (selected(state_, StoryCategory::Comments))
            for (StoryPlan& plan : comments) out.push_back(std::move(plan));
        // Only categories that were counted and are not selected produce a diagnostic; for
        // example, 3 footnotes with Footnotes unselected give "3 footnotes stories are not
        // included".
        for (StoryCategory category : CATEGORIES) {
            const auto count = counts_.find(category);
            if (count == counts_.end() || selected(state_, category)) continue;
            info(state_, DiagnosticCode::StoriesOmitted,
                 fmt::format("{} {} stories are not included; select \"{}\" to include them.",
                             count->second, name_of(category), name_of(category)));
        }
        // Separator notes are known only from the snapshot, and they are reported only when their
        // note kind is being exported.
        if (snapshot != nullptr) {
            if (snapshot->footnote_separators > 0 && selected(state_, StoryCategory::Footnotes))
                info(state_, DiagnosticCode::StoriesOmitted,
                     fmt::format("{} footnote separator notes are not exported.",
                                 snapshot->footnote_separators));
            if (snapshot->endnote_separators > 0 && selected(state_, StoryCategory::Endnotes))
                info(state_, DiagnosticCode::StoriesOmitted,
                     fmt::format("{} endnote separator notes are not exported.",
                                 snapshot->endnote_separators));
        }
        return out;
    }

  private:
    // Without a snapshot it returns after the first provenance note, because there are no parse
    // warnings to forward.
    void opening_diagnostics() {
        if (!state_.include_formatting())
            info(state_, DiagnosticCode::FormattingOmitted,
                 "Formatting marks are omitted from this export.");
        const SourceSnapshot* snapshot = state_.snapshot();
        if (snapshot == nullptr) {
            info(state_, DiagnosticCode::ProvenanceUnavailable,
                 "The document was not opened from DOCX bytes, so styles, numbering definitions, "
                 "header and footer roles, comment metadata, source grids and omitted source "
                 "content are unavailable.");
            return;
        }
        for (const std::string& warning : snapshot->warnings)
            push_diagnostic(state_, DiagnosticCode::ParseWarning, DiagnosticSeverity::Warning,
                            std::nullopt, warning);
        // Source item positions can only be found when the stories were seeded from this package,
        // so this is reported only when such items exist.
        if (!snapshot->stories_from_package && !snapshot->located_source_items.empty())
            info(state_, DiagnosticCode::ProvenanceUnavailable,
                 "The stories were not seeded from the opened package here, so omitted inline "
                 "source content and source break positions cannot be located.");
    }

    // Records each section's header and footer references under the story name "hf:" plus the
    // relationship id, one use per section and variant.
    void collect_uses() {
        std::set<std::tuple<std::string, std::uint32_t, HeaderFooterVariant>> seen;
        for (std::size_t s = 0; s < state_.sections.size(); ++s) {
            const auto& properties = state_.sections[s].properties;
            if (!properties) continue;
            for (const auto* references :
                 {&properties->headerReferences, &properties->footerReferences}) {
                if (!*references) continue;
                for (const auto& reference : **references) {
                    std::string story = fmt::format("hf:{}", reference.rId);
                    const auto index = static_cast<std::uint32_t>(s);
                    const HeaderFooterVariant variant = variant_of(reference.type);
                    // Drops repeats: a section that lists the default header rId7 twice records
                    // one use {section, Default} for "hf:rId7".
                    if (!seen.emplace(story, index, variant).second) continue;
                    uses_[story].push_back({index, variant});
                }
            }
        }
    }

    // Builds plans for header and footer parts the snapshot names and the document still holds.
    // When two stories read the same source part with equal content, they collapse into one plan.
    std::vector<StoryPlan> classified_stories() {
        std::vector<StoryPlan> plans;
        const SourceSnapshot* snapshot = state_.snapshot();
        if (snapshot == nullptr) return plans;
        // Maps a source part to the index of the first plan that read it; later stories reading
        // that part are compared against that plan.
        std::map<std::string, std::size_t, std::less<>> by_part;  // part to plan index
        for (const StoryPart& part : snapshot->story_parts) {
            const StoryKind kind = kind_of_role(part.kind);
            // Notes are placed by their ids with the other notes below, so
            // their order does not depend on the order the model lists them.
            if (kind != StoryKind::Header && kind != StoryKind::Footer) continue;
            if (!state_.story_names->contains(part.name)) continue;
            // Recorded before any merge, so remaining_story skips a merged story as well and does
            // not count it as unclassified.
            classified_.insert(part.name);
            std::vector<StoryUse> uses;
            // Copied, not moved, because uses_ stays keyed by story name for the whole run.
            if (auto found = uses_.find(part.name); found != uses_.end()) uses = found->second;
            const bool header_footer = kind == StoryKind::Header || kind == StoryKind::Footer;
            if (header_footer && part.part) {
                if (auto first = by_part.find(*part.part); first != by_part.end()) {
                    StoryPlan& earlier = plans[first->second];
                    if (same_content(earlier.story.story, part.name)) {
                        info(state_, DiagnosticCode::AmbiguousIdentity,
                             fmt::format("Story {} reads part {} as story {} does and holds the "
                                         "same content, so it is exported once as {}.",
                                         part.name, *part.part, earlier.story.story,
                                         earlier.story.story));
                        // The merged story's uses join the earlier plan's uses; sorting and
                        // std::unique keep each section and variant once.
                        auto& merged = earlier.story.uses;
                        merged.insert(merged.end(), uses.begin(), uses.end());
                        std::ranges::sort(merged, use_less);
                        merged.erase(std::unique(merged.begin(), merged.end()), merged.end());
                        continue;
                    }
                    // Content that differs keeps both plans, and the second is still pushed below.
                    push_diagnostic(state_, DiagnosticCode::AmbiguousIdentity,
                                    DiagnosticSeverity::Warning, std::nullopt,
                                    fmt::format("Stories {} and {} both read part {} but now hold "
                                                "different content, so both are exported.",
                                                earlier.story.story, part.name, *part.part));
                } else {
                    // Only the first story to read a part is recorded, so every later one is
                    // compared with that story.
                    by_part.emplace(*part.part, plans.size());
                }
            }
            plans.push_back(plan_of(part.name, kind, part.part, part.note_id, std::move(uses)));
        }
        return plans;
    }

    // Reads both stories within the story size bound; if either cannot be read, the stories count
    // as different, so both are exported with a warning.
    bool same_content(const std::string& first, const std::string& second) {
        const std::uint64_t budget = state_.story_size_bound();
        auto a = story_snapshot(document_.doc, *state_.story_names, budget, first);
        if (!a) return false;
        auto b = story_snapshot(document_.doc, *state_.story_names, budget, second);
        return b && *a == *b;
    }

    // Goes over the "en:", "fn:" and "hf:" name ranges only, in that order; sorted_notes fixes the
    // final order.
    std::vector<StoryPlan> remaining_stories() {
        std::vector<StoryPlan> plans;
        const bool with_snapshot = state_.snapshot() != nullptr;
        // Only note and header or footer stories remain; the names are
        // sorted, so each kind is one range of them, and the many cell and
        // control stories of a long document are never read.
        for (const std::string_view kind : {"en:", "fn:", "hf:"})
            for (const std::string_view name : state_.story_names->starting_with(kind))
                remaining_story(std::string(name), with_snapshot, plans);
        return plans;
    }

    void remaining_story(const std::string& name, bool with_snapshot,
                         std::vector<StoryPlan>& plans) {
        // Skips names already classified, and sub-stories whose base story name is not the name
        // itself.
        if (classified_.contains(name) || source::base_story_name(name) != name) return;
        // All three prefixes handled are three characters long, so the note id is the name after
        // its third character.
        const std::string_view prefix = std::string_view(name).substr(0, 3);
        // A kind the export leaves out is only counted, for its diagnostic.
        if (prefix == "fn:" && !selected(state_, StoryCategory::Footnotes))
            ++counts_[StoryCategory::Footnotes];
        else if (prefix == "en:" && !selected(state_, StoryCategory::Endnotes))
            ++counts_[StoryCategory::Endnotes];
        else if (prefix == "fn:")
            plans.push_back(plan_of(name, StoryKind::Footnote,
                                    with_snapshot
                                        ? std::optional<std::string>(docx_parse::FOOTNOTES_PART)
                                        : std::nullopt,
                                    name.substr(3)));
        else if (prefix == "en:")
            plans.push_back(plan_of(name, StoryKind::Endnote,
                                    with_snapshot
                                        ? std::optional<std::string>(docx_parse::ENDNOTES_PART)
                                        : std::nullopt,
                                    name.substr(3)));
        else
            ++unclassified_;
    }

    std::vector<StoryPlan> comment_plans();

    WalkState& state_;
    DocumentContext& document_;
    // Stories counted per category, including those of categories that are not selected.
    std::map<StoryCategory, std::uint64_t> counts_;
    // Header and footer uses keyed by story name, filled by collect_uses.
    std::map<std::string, std::vector<StoryUse>, std::less<>> uses_;
    // Names of header and footer stories that already have a plan or were merged into one.
    std::set<std::string, std::less<>> classified_;
    // Header and footer stories that no source part classifies.
    std::uint64_t unclassified_ = 0;
};

// ---- comments

std::optional<platform::crdt::Bytes> read_comment_position(const ValueMap& anchor,
                                                           std::string_view key) {
    // Yields nothing when the key is absent or does not hold bytes.
    const Value* value = find_entry(anchor, key);
    if (value == nullptr || value->as_bytes() == nullptr) return std::nullopt;
    return *value->as_bytes();
}

// A stored range needs a map holding a text "story" and byte "start" and "end" positions; if any
// one is missing, there is no range.
std::optional<StoredRange> read_comment_anchor_range(const Value& value) {
    const ValueMap* map = value.as_map();
    if (map == nullptr) return std::nullopt;
    auto story = text_entry(*map, "story");
    if (!story) return std::nullopt;
    auto start = read_comment_position(*map, "start");
    if (!start) return std::nullopt;
    auto end = read_comment_position(*map, "end");
    if (!end) return std::nullopt;
    return StoredRange{std::move(*story), std::move(*start), std::move(*end)};
}

// A comment range that falls in a paragraph whose id is repeated, kept so it can be warned about
// after every plan is built.
struct DuplicateRange {
    std::string comment_id;
    Anchor anchor;
};

// Builds one plan per comment, combining the document's comment records with the source snapshot's
// parsed comments. It caches duplicate paragraph ids per story while locating anchors.
class CommentPlans {
  public:
    CommentPlans(WalkState& state, DocumentContext& document)
        : state_(state), document_(document) {}

    // An id whose entry is neither a map reference nor a plain map is still recorded, without
    // values, so it still gets a plan.
    std::vector<StoryPlan> run() {
        std::map<std::string, std::optional<ValueMap>, std::less<>> records;
        if (auto root = document_.doc.doc().find_root(COMMENTS_ROOT)) {
            for (auto& [id, out] : root->entries()) {
                if (const auto* map = std::get_if<platform::crdt::MapRef>(&out))
                    records.insert_or_assign(id, record_values(*map));
                else if (const auto* plain = std::get_if<Value>(&out); plain && plain->as_map())
                    records.insert_or_assign(id, *plain->as_map());
                else
                    records.insert_or_assign(id, std::nullopt);
            }
        }
        const SourceSnapshot* snapshot = state_.snapshot();
        std::vector<std::string> order;
        std::set<std::string, std::less<>> ordered;
        // Source order comes first: each parsed comment once, skipping those deleted from the
        // document and listed as removed. Ids only the document holds follow, in key order.
        if (snapshot != nullptr)
            for (const seed::SeedComment& comment : snapshot->comments) {
                if (ordered.contains(comment.id)) continue;
                if (!records.contains(comment.id) &&
                    snapshot->removed_comment_ids.contains(comment.id))
                    continue;
                ordered.insert(comment.id);
                order.push_back(comment.id);
            }
        for (const auto& [id, record] : records)
            if (ordered.insert(id).second) order.push_back(id);

        // A comment parsed from the source but absent from the records gets a plan with no record;
        // its body and metadata then come from the parse.
        std::vector<StoryPlan> plans;
        for (const std::string& id : order) {
            const auto found = records.find(id);
            const ValueMap* record =
                found != records.end() && found->second ? &*found->second : nullptr;
            plans.push_back(plan(id, record));
        }
        // Warnings for duplicate-id ranges are issued together, after every plan has been built.
        for (DuplicateRange& duplicate : duplicates_)
            push_diagnostic(
                state_, DiagnosticCode::AmbiguousIdentity, DiagnosticSeverity::Warning,
                duplicate.anchor,
                fmt::format("A range of comment {} lies in a paragraph whose id another "
                            "paragraph shares, so it has no location of its own.",
                            duplicate.comment_id));
        return plans;
    }

  private:
    // Each field set in the record wins over the parsed comment; a field not set falls back to the
    // parsed value, or to none without one.
    StoryPlan plan(const std::string& id, const ValueMap* record) {
        // The id is recorded even when comment stories are not selected.
        state_.comment_ids.insert(id);
        const SourceSnapshot* snapshot = state_.snapshot();
        const seed::SeedComment* parsed = nullptr;
        // The first parsed comment with this id is used.
        if (snapshot != nullptr)
            for (const seed::SeedComment& comment : snapshot->comments)
                if (comment.id == id) {
                    parsed = &comment;
                    break;
                }
        const CommentFieldContext fields{record, parsed != nullptr, snapshot, id};

        CommentMetadata metadata;
        metadata.id = id;
        CommentBody body = BodyAbsent{};
        const CommentField body_field = read_comment_field(fields, "body");
        const Value* authored_body =
            body_field.authored && body_field.value ? &*body_field.value : nullptr;
        // An authored body that is neither a string nor an array falls back to the parsed blocks,
        // as an unauthored one does.
        if (authored_body && authored_body->as_string())
            body = BodyText{std::string(*authored_body->as_string())};
        else if (authored_body && authored_body->as_array())
            body = BodyValues{*authored_body->as_array()};
        else if (parsed != nullptr)
            body = BodyBlocks{parsed->blocks};

        // An authored done marks the comment resolved only when it is a boolean true; any other
        // value, or null, counts as unresolved.
        const CommentField done = read_comment_field(fields, "done");
        if (done.authored)
            metadata.resolved = done.value && done.value->as_bool() && *done.value->as_bool();
        else
            metadata.resolved = parsed != nullptr && parsed->done;

        // Authored text that reads as empty becomes no value, so an author set to "" is exported
        // without an author.
        auto text_field = [&](std::string_view key,
                              const std::optional<std::string>& parsed_value) {
            const CommentField field = read_comment_field(fields, key);
            if (!field.authored) return parsed ? parsed_value : std::nullopt;
            auto text = value_as_text(field.value ? &*field.value : nullptr);
            if (text && text->empty()) return std::optional<std::string>();
            return text;
        };
        metadata.author = text_field("author", parsed ? parsed->author : std::nullopt);
        metadata.date = text_field("date", parsed ? parsed->date : std::nullopt);
        metadata.parent_id = text_field("parentId", parsed ? parsed->parent_id : std::nullopt);

        // Anchors are located only when comment stories are selected; ranges that cannot be read
        // or resolved are dropped, while unlocated anchors are kept.
        if (selected(state_, StoryCategory::Comments) && record != nullptr)
            if (const Value* anchors = find_entry(*record, "anchors");
                anchors && anchors->as_array())
                for (const Value& element : *anchors->as_array())
                    if (auto anchor = locate(id, element))
                        metadata.anchors.push_back(std::move(*anchor));

        // The comments part is named only for comments the source package held.
        StoryPlan plan =
            plan_of(fmt::format("comment:{}", id), StoryKind::Comment,
                    parsed ? std::optional<std::string>(docx_parse::COMMENTS_PART) : std::nullopt,
                    std::nullopt);
        plan.story.comment = std::move(metadata);
        plan.body = std::move(body);
        return plan;
    }

    // Resolves a stored range to a text range in the revision view being exported. A range in a
    // story that is too large, or that touches a repeated paragraph id, becomes an unlocated
    // anchor instead.
    std::optional<Anchor> locate(const std::string& comment_id, const Value& element) {
        auto stored = read_comment_anchor_range(element);
        if (!stored) return std::nullopt;
        auto resolved = resolve_comment_range(document_.doc, std::move(*stored));
        if (!resolved) return std::nullopt;
        const std::string& story = resolved->story;
        const auto text = document_.doc.story_text(story);
        // A story with no text has length 0, so it is never too large.
        const std::uint64_t length = text ? text->len() : 0;
        if (length > state_.story_size_bound()) {
            Anchor anchor{UnlocatedAnchor{story, UnlocatedReason::StoryTooLarge}};
            push_diagnostic(
                state_, DiagnosticCode::ProvenanceUnavailable, DiagnosticSeverity::Warning, anchor,
                fmt::format("A range of comment {} lies in story {}, which is too large "
                            "to read within maxBytes, so it has no location.",
                            comment_id, story));
            return anchor;
        }
        const bool original = state_.view() == RevisionView::Original;
        const auto views = document_.views.get(document_.doc, story,
                                               original ? ViewSide::Original : ViewSide::Accepted);
        if (!views) return std::nullopt;
        // Both ends are mapped to the span at or after their offset; if either end has no such
        // span, the range is dropped.
        const auto start = span_at_or_after_offset(views->all(), resolved->start);
        const auto end = span_at_or_after_offset(views->all(), resolved->end);
        if (!start || !end) return std::nullopt;
        // A range is only unambiguous when neither of its end paragraphs shares its id with
        // another paragraph.
        const auto& duplicates = duplicate_ids(story, *views);
        if (duplicates.contains(start->paragraph_id) || duplicates.contains(end->paragraph_id)) {
            Anchor anchor{UnlocatedAnchor{story, UnlocatedReason::DuplicateParagraphId}};
            duplicates_.push_back({comment_id, anchor});
            return anchor;
        }
        return Anchor{TextRange{story,
                                {start->paragraph_id, start->offset},
                                {end->paragraph_id, end->offset},
                                original ? RangeView::Original : RangeView::Accepted}};
    }

    // Built once per story and cached; for example, paragraph ids p1, p2, p1 give the set {p1}.
    const std::set<std::string, std::less<>>& duplicate_ids(const std::string& story,
                                                            const ParagraphViewList& views) {
        auto [found, fresh] = duplicate_sets_.try_emplace(story);
        if (fresh) {
            std::set<std::string_view> seen;
            for (const ParagraphView& view : views.all())
                if (!seen.insert(view.id).second) found->second.insert(view.id);
        }
        return found->second;
    }

    WalkState& state_;
    DocumentContext& document_;
    std::map<std::string, std::set<std::string, std::less<>>, std::less<>> duplicate_sets_;
    std::vector<DuplicateRange> duplicates_;
};

std::vector<StoryPlan> Selection::comment_plans() {
    return CommentPlans(state_, document_).run();
}

}  // namespace

// Accepts one optional leading '+', then an optional '-', then decimal digits only. For example,
// "+7" gives 7 and "-0" gives 0, while "", "-", "++1" and "1a" give none.
std::optional<std::int64_t> note_id_number(std::string_view id) {
    std::string_view digits = id;
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    if (digits.empty() || digits.front() == '+') return std::nullopt;
    const std::size_t first_digit = digits.front() == '-' ? 1 : 0;
    if (digits.size() == first_digit) return std::nullopt;
    for (std::size_t i = first_digit; i < digits.size(); ++i)
        if (digits[i] < '0' || digits[i] > '9') return std::nullopt;
    std::int64_t value = 0;
    // from_chars fails on values outside int64_t, so an overlong digit string also reads as not a
    // number.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

// Builds a fresh Selection on each call, so per-run state such as counts and classified names
// never carries over between exports.
std::vector<StoryPlan> export_stories(WalkState& state, DocumentContext& document) {
    return Selection(state, document).run();
}

}  // namespace docx_edit::walk
