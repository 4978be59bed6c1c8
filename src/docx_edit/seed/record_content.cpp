/*
 * Seeds a paragraph's inline content from its model record in two passes over the same paragraph,
 * the second taking what the first set aside. record_content_flags walks the elements once,
 * recording content flags and keeping, in content order, the JSON values of elements to be seeded
 * from their JSON form, the property-change values of runs, and the kept fields with their content
 * indexes. seed_record_inline_content walks the elements again, reading those lists through
 * cursors that only move forward, and turns each element into items, break records and element
 * marks while deciding whether the paragraph's run boundaries can be kept. Its per-element item
 * counts, the bookmarks and any kept boundaries then go to paragraph_keys for the paragraph mark's
 * attributes.
 */
#include "docx_edit/seed/record_content.hpp"

#include <algorithm>
#include <variant>

#include "docx_edit/seed/block_seeding.hpp"
#include "docx_edit/seed/control_records.hpp"
#include "docx_edit/seed/field_records.hpp"
#include "docx_edit/seed/paragraph_attributes.hpp"
#include "docx_edit/seed/record_access.hpp"
#include "docx_edit/seed/record_elements.hpp"
#include "docx_edit/seed/record_fields.hpp"
#include "docx_edit/seed/run_seeding.hpp"
#include "docx_edit/seed/tracked_changes.hpp"
#include "docx_edit/seed/value_texts.hpp"
#include "docx_parse/model_json/paragraph_json.hpp"

namespace docx_edit::seed {

namespace {

namespace model = docx_parse;

// Bookmark starts and ends make no items; the seeding pass only lists them for the paragraph mark.
bool is_bookmark(const model::ParagraphContent& element) {
    return platform::holds_unboxed<model::BookmarkStart>(element.value) ||
           std::holds_alternative<model::BookmarkEnd>(element.value);
}

// A move range's start or end; the seeding pass stops keeping run boundaries at either.
bool is_move_range_edge(const model::ParagraphContent& element) {
    return platform::holds_unboxed<model::RangeStart>(element.value) ||
           std::holds_alternative<model::RangeEnd>(element.value);
}

}  // namespace

// The first pass; each element takes exactly one of the branches below, and the order in which it
// appends to element_values, run_changes and fields is the order the seeding pass reads them back.
void record_content_flags(const model::Paragraph& paragraph, ContentFlags& flags,
                          std::vector<JsonValue>& element_values,
                          std::vector<JsonValue>& run_changes, std::vector<KeptField>& fields) {
    for (std::size_t index = 0; index < paragraph.content.size(); ++index) {
        const model::ParagraphContent& element = paragraph.content[index];
        // An equation counts as visible from its record alone and leaves no value, change or field
        // behind.
        if (platform::holds_unboxed<model::MathEquation>(element.value)) {
            flags.push_back(ContentFlag::Visible);
            continue;
        }
        // Fields read straight from the element's record: their runs give the flags, and no
        // property-change value is kept for them, which matches the seeding pass reading no change
        // for a field element.
        if (auto facts = record_field_facts(element, index)) {
            std::ranges::move(*facts, std::back_inserter(fields));
            visit_field_runs(element, [&](const model::Run& run) { record_run_flags(run, flags); });
            continue;
        }
        // An element holding fields inside it is entered as a marker KeptField carrying only its
        // index, followed by its inner fields, all flagged in_element. For a link at index 4
        // holding two fields the list gains marker(4), f(4), f(4); the seeding pass finds the
        // marker and takes the two after it as the inner span.
        if (auto inner = element_record_fields(element, index)) {
            KeptField marker;
            marker.index = index;
            marker.in_element = true;
            fields.push_back(std::move(marker));
            for (KeptField& field : *inner) {
                field.in_element = true;
                fields.push_back(std::move(field));
            }
            if (const auto* control = platform::get_if_unboxed<model::InlineSdt>(&element.value)) {
                record_control_flags(*control, flags);
            } else {
                // A link's flags are those of its plain children's runs, a
                // tracked change's those of its own runs.
                const auto* link = platform::get_if_unboxed<model::Hyperlink>(&element.value);
                // An element that is neither a control nor a link is read here as a tracked
                // change; only its direct runs give flags.
                for (const model::InlineNode& child :
                     link ? link->children
                          : platform::get_unboxed<model::TrackedInline>(element.value).content)
                    if (const auto* run = std::get_if<model::Run>(&child.value))
                        record_run_flags(*run, flags);
            }
            // The seeding pass counts these same runs with the same visit, so its cursor into
            // run_changes stays in step.
            visit_record_element_runs(element, [&](const model::Run& run) {
                if (run.propertyChanges) run_changes.push_back(property_changes_value(run));
            });
            continue;
        }
        // Drawing texts are asked only of elements that are neither self-contained nor JSON links;
        // with no answer the element's JSON value is kept and gives its flags instead.
        std::optional<std::vector<KeptField>> texts;
        if (!is_self_contained(element) && !is_json_link(element))
            texts = drawing_texts(element, index);
        if (!texts) {
            element_values.push_back(model::PARAGRAPH_CONTENT.to_value(element));
            // The flags come from the JSON value just stored, which the seeding pass later takes
            // by next_value.
            element_flags(element_values.back(), flags);
            continue;
        }
        // With drawing texts read back, the element's flags and property changes come from its
        // runs as records rather than from a JSON value.
        std::ranges::move(*texts, std::back_inserter(fields));
        if (const auto* run = std::get_if<model::Run>(&element.value)) {
            record_run_flags(*run, flags);
            if (run->propertyChanges) run_changes.push_back(property_changes_value(*run));
        } else if (const auto* link = platform::get_if_unboxed<model::Hyperlink>(&element.value)) {
            record_runs_flags(link->children, flags, run_changes);
        } else if (const model::TrackedInline* change = record_tracked_change(element)) {
            record_runs_flags(change->content, flags, run_changes);
        }
    }
}

// The second pass. Each content element adds one entry to item_counts, zero when it makes no
// items, and leaves its items, breaks and marks in result; next_value, next_changes and next_field
// must only advance as the first pass filled their lists.
InlineSeedResult seed_record_inline_content(const model::Paragraph& paragraph,
                                            const ContentFlags& flags,
                                            std::span<const JsonValue> element_values,
                                            std::span<const JsonValue> run_changes,
                                            std::span<const KeptField> fields,
                                            const StyleContext& styles, RunFormattingCache& cache) {
    InlineSeedResult result;
    const JsonValue* base = nullptr;
    // With styles, the base run formatting is the one resolved for the paragraph's style, or for
    // no style when the paragraph names none; without styles base stays null.
    if (styles.has_styles)
        base = ptr(styles
                       .resolved(paragraph.formatting ? optional_view(paragraph.formatting->styleId)
                                                      : std::nullopt)
                       .run);

    std::vector<std::uint32_t> item_counts;
    item_counts.reserve(paragraph.content.size());
    std::vector<RunBoundary>& boundaries = result.run_boundaries;
    // True while every element so far allowed the run boundaries to be kept; most element kinds
    // other than plain runs clear it, and the JSON branch resets it from whether the walk state
    // still holds a list.
    bool keeps_boundaries = true;
    boundaries.reserve(paragraph.content.size());
    // The comment ranges open and, once an element seeded from its JSON form
    // has kept them, the run boundaries in their JSON form.
    InlineWalkState state;
    // Boundaries start in their record form in result.run_boundaries and move into
    // state.boundaries only when an element is seeded from its JSON form.
    state.boundaries.reset();
    std::vector<std::string>& open_comments = state.open_comments;
    // A run boundary in the form the list is kept in.
    auto keep_boundary = [&](RunBoundary boundary) {
        // Once the JSON list exists, every later boundary must join it so the boundaries stay in
        // one list and in order.
        if (state.boundaries)
            state.boundaries->push_back(run_boundary_json(boundary));
        else
            boundaries.push_back(std::move(boundary));
    };
    // The run's items after those already made, with its page and column
    // breaks placed among them (in the tracked change given) unless it
    // stands in a link inside a tracked change, whose breaks are not placed.
    auto place_run = [&](const model::Run& run, RecordRun seeded,
                         const std::optional<TrackedInlineInfo>& revision = std::nullopt,
                         bool in_link = false, bool with_breaks = true) {
        // Breaks are recorded before the run's items are pushed, with positions relative to start.
        // Each break lands after the items of the run content before it: for content [text, break]
        // where the text makes 2 items, ends[0] is 2 and the break sits at start + 2.
        const std::size_t start = result.items.size();
        std::size_t before = 0;
        for (std::size_t k = 0; with_breaks && k < run.content.size(); ++k) {
            if (const auto kind = record_break_kind(run.content[k]))
                result.break_records.push_back(BreakRecord{std::nullopt, revision,
                                                           start + before, *kind,
                                                           BreakPlace::ParagraphContent});
            before = seeded.ends[k];
        }
        for (SeedItem& item : seeded.items) {
            // A run's items lie in the first comment range still open.
            if (!open_comments.empty() && (in_link || takes_comment(item)))
                item.comment_id = open_comments.front();
            result.items.push_back(std::move(item));
        }
    };
    // Cursor into run_changes. Marked runs and runs inside field-holding elements only step past
    // their values, since those changes belong to the paragraph; a plain run reads its value at
    // the cursor.
    std::size_t next_changes = 0;
    // A run of a link or a tracked change: it carries the marks of the
    // elements around it after its own, a tracked change's before a link's.
    auto place_marked_run = [&](const model::Run& run, const RunMarks& around,
                                const std::optional<TrackedInlineInfo>& revision, bool in_link,
                                bool with_breaks, DrawingTexts& drawings) {
        // Its property changes mark the paragraph; no run boundary holds
        // them.
        if (run.propertyChanges) ++next_changes;
        const std::shared_ptr<RunFormattingFacts>& facts =
            cache.facts(run.formatting ? &*run.formatting : nullptr, base, styles.styles_by_id);
        // The run's own formatting marks come first, then those of the elements around it in the
        // order given.
        RunMarks marks = formatting_marks(ptr(facts->formatting), base, styles.styles_by_id);
        marks.insert(marks.end(), around.begin(), around.end());
        const SharedAttributes attributes(run_mark_attributes(marks));
        place_run(run, seed_record_run(run, RunMarking(attributes, marks), drawings), revision,
                  in_link, with_breaks);
    };
    // Every child must be a run or a link of runs; std::get throws std::bad_variant_access on any
    // other alternative.
    auto place_marked_runs = [&](std::span<const model::InlineNode> children,
                                 const RunMarks& around,
                                 const std::optional<TrackedInlineInfo>& revision, bool in_link,
                                 DrawingTexts& drawings) {
        for (const model::InlineNode& child : children) {
            const auto* link = platform::get_if_unboxed<model::Hyperlink>(&child.value);
            if (!link) {
                place_marked_run(std::get<model::Run>(child.value), around, revision, in_link,
                                 true, drawings);
                continue;
            }
            // A nested link's runs carry the outer marks and then the link's own, count as in a
            // link for comments, and have no breaks placed.
            RunMarks inner = around;
            inner.push_back(link_mark(*link));
            for (const model::InlineNode& link_child : link->children)
                place_marked_run(std::get<model::Run>(link_child.value), inner, revision, true,
                                 false, drawings);
        }
    };
    // A run of an inline control seeded from its record, as the paragraph's
    // runs are.
    const RecordRunSeeder seed_control_run = [&](const model::Run& run, const RunMarks& around) {
        const std::shared_ptr<RunFormattingFacts>& facts =
            cache.facts(run.formatting ? &*run.formatting : nullptr, base, styles.styles_by_id);
        RecordRun seeded;
        if (around.empty()) {
            seeded = seed_record_run(run, RunMarking(*facts, base, styles.styles_by_id));
        } else {
            RunMarks marks = formatting_marks(ptr(facts->formatting), base, styles.styles_by_id);
            marks.insert(marks.end(), around.begin(), around.end());
            const SharedAttributes attributes(run_mark_attributes(marks));
            seeded = seed_record_run(run, RunMarking(attributes, marks));
        }
        return SeededRun{std::move(seeded.items), std::move(seeded.ends)};
    };
    // A field of a tracked change: one item carrying the change's mark
    // after its own.
    auto place_tracked_field = [&](FieldRecord seeded, const RunMarks& around) {
        seeded.marks.insert(seeded.marks.end(), around.begin(), around.end());
        result.items.push_back(
            embed_item("field", std::move(seeded.record), std::move(seeded.marks), std::nullopt));
    };
    // A tracked change holding more than runs and links of runs
    // (tracked_change_fields gave `inner`): its runs carry its mark after
    // their own, its fields and its links' items its mark and theirs; its
    // other elements make no items.
    auto place_tracked_change = [&](const model::TrackedInline& change,
                                    std::span<const KeptField> inner) {
        // next_inner walks the change's inner fields in child order: each simple or complex field
        // takes one entry, a structured link takes what record_link_items advances it by, and a
        // control takes the count collect_inline_control_fonts returns.
        const RunMarks around{tracked_change_mark(change)};
        const std::optional<TrackedInlineInfo> revision = tracked_inline_info(change);
        std::size_t next_inner = 0;
        for (const model::InlineNode& child : change.content) {
            if (const auto* run = std::get_if<model::Run>(&child.value)) {
                SeededRun seeded = seed_control_run(*run, around);
                place_run(*run, RecordRun{std::move(seeded.items), std::move(seeded.ends)},
                          revision);
            } else if (const auto* link =
                           platform::get_if_unboxed<model::Hyperlink>(&child.value)) {
                // A link of plain runs: its runs carry the change's mark, then the link's, and are
                // placed without breaks.
                if (!link->structuredChildren) {
                    RunMarks marks = around;
                    marks.push_back(link_mark(*link));
                    for (const model::InlineNode& link_child : link->children) {
                        const auto& link_run = std::get<model::Run>(link_child.value);
                        SeededRun seeded = seed_control_run(link_run, marks);
                        place_run(link_run,
                                  RecordRun{std::move(seeded.items), std::move(seeded.ends)},
                                  revision, true, false);
                    }
                    continue;
                }
                for (SeedItem& item : record_link_items(*link, inner, next_inner, base,
                                                        seed_control_run, around)) {
                    // Unlike place_run, every item of a structured link takes the first open
                    // comment range, whatever kind of item it is.
                    if (!open_comments.empty()) item.comment_id = open_comments.front();
                    result.items.push_back(std::move(item));
                }
                // Its plain runs give their fonts only.
                for (const model::InlineNode& link_child : link->children)
                    if (const auto* link_run = std::get_if<model::Run>(&link_child.value))
                        (void)seed_control_run(*link_run, {});
            } else if (const auto* simple =
                           platform::get_if_unboxed<model::SimpleField>(&child.value)) {
                place_tracked_field(record_field(*simple, inner[next_inner++], base), around);
            } else if (const auto* complex =
                           platform::get_if_unboxed<model::ComplexField>(&child.value)) {
                // The kept entry is consumed even when the field makes no item, so the following
                // fields still line up with their entries.
                const KeptField& kept = inner[next_inner++];
                if (makes_field_item(*complex))
                    place_tracked_field(record_field(*complex, kept, base), around);
            } else if (const auto* control =
                           platform::get_if_unboxed<model::InlineSdt>(&child.value)) {
                // It makes no item; only the fonts its runs and properties
                // name count.
                next_inner += collect_inline_control_fonts(
                    *control,
                    [&](const model::Run& run) {
                        (void)cache.facts(run.formatting ? &*run.formatting : nullptr, base,
                                          styles.styles_by_id);
                    },
                    cache.fonts());
            }
        }
        // The names of the change's children are all marked at the item count after its last item.
        std::vector<std::string> names;
        append_node_names(change.content, names);
        for (std::string& name : names)
            result.element_marks.push_back(
                ElementMark{std::move(name), result.items.size(), false});
    };
    std::size_t next_value = 0;
    std::size_t next_field = 0;
    // The bookmarks by content index, for the paragraph mark's list; they
    // make no items and leave the run boundaries in place.
    std::vector<PlacedBookmark> bookmarks;
    // Main walk; each branch below pushes exactly one item count for the element before
    // continuing.
    for (std::size_t index = 0; index < paragraph.content.size(); ++index) {
        const model::ParagraphContent& element = paragraph.content[index];
        const std::size_t start = result.items.size();
        if (is_bookmark(element)) {
            // The bookmark is kept by index and element pointer; it adds no items and does not
            // touch keeps_boundaries.
            bookmarks.push_back(PlacedBookmark{index, nullptr, &element});
            item_counts.push_back(0);
            continue;
        }
        if (const auto* raw = std::get_if<model::RawInlineXml>(&element.value)) {
            // Kept markup makes no items and leaves the run boundaries in
            // place; its element name marks where it stood.
            result.element_marks.push_back(ElementMark{raw_element_name(raw->xml), start, false});
            item_counts.push_back(0);
            continue;
        }
        if (is_move_range_edge(element)) {
            // A move range's start or end makes no items but ends the run
            // boundaries.
            keeps_boundaries = false;
            item_counts.push_back(0);
            continue;
        }
        if (const auto* edge = std::get_if<model::CommentRange>(&element.value)) {
            // Comment ranges make no items and leave the run boundaries in
            // place; the ID is the text its JSON form gives.
            std::string text =
                json_scalar_to_attribute_text(platform::json::F64.to_value(edge->id));
            // An end closes every open entry with that ID text, and a repeated start does not open
            // it twice. With ranges 1 and 2 opened in that order, runs take "1" until range 1
            // ends, then "2".
            if (edge->type == model::CommentRangeKind::End)
                std::erase(open_comments, text);
            else if (std::ranges::find(open_comments, text) == open_comments.end())
                open_comments.push_back(std::move(text));
            item_counts.push_back(0);
            continue;
        }
        // The texts of the shapes and charts in its runs; none when they
        // did not read back, and it is written as JSON.
        std::size_t texts_end = next_field;
        while (texts_end < fields.size() && fields[texts_end].index == index &&
               fields[texts_end].in_run)
            ++texts_end;
        DrawingTexts drawings{fields.subspan(next_field, texts_end - next_field)};
        next_field = texts_end;
        // An element whose kept drawings gave no texts back goes to its JSON form rather than
        // being seeded from its record.
        const bool as_json = !is_self_contained(element) && drawings.texts.empty() &&
                             holds_kept_drawings(element);
        // A marker entry heads the fields held inside this element (link, tracked change or
        // control); the in_element entries after it, up to the next index, are its inner fields.
        if (next_field < fields.size() && fields[next_field].index == index &&
            fields[next_field].in_element) {
            // No run boundaries are kept past it.
            keeps_boundaries = false;
            std::size_t fields_end = next_field + 1;
            while (fields_end < fields.size() && fields[fields_end].index == index &&
                   fields[fields_end].in_element)
                ++fields_end;
            const std::span<const KeptField> inner =
                fields.subspan(next_field + 1, fields_end - next_field - 1);
            next_field = fields_end;
            // Step past the property-change values the first pass kept for these runs so the
            // cursor stays in step for later runs.
            visit_record_element_runs(element, [&](const model::Run& run) {
                if (run.propertyChanges) ++next_changes;
            });
            if (const auto* link = platform::get_if_unboxed<model::Hyperlink>(&element.value)) {
                const std::optional<std::string> comment_id =
                    open_comments.empty() ? std::nullopt : std::optional(open_comments.front());
                place_structured_link(*link, inner, comment_id, base, seed_control_run, result);
                item_counts.push_back(static_cast<std::uint32_t>(result.items.size() - start));
                continue;
            }
            if (const auto* change =
                    platform::get_if_unboxed<model::TrackedInline>(&element.value)) {
                place_tracked_change(*change, inner);
                item_counts.push_back(static_cast<std::uint32_t>(result.items.size() - start));
                continue;
            }
            // One item, its breaks and the marks of the markup it keeps.
            RecordInlineControl seeded =
                record_inline_control(platform::get_unboxed<model::InlineSdt>(element.value), inner,
                                      base, seed_control_run, cache.fonts());
            // The control becomes a single "sdt" item; its breaks come with positions relative to
            // that item and are shifted by start.
            result.items.push_back(
                embed_item("sdt", std::move(seeded.control.record), {}, std::nullopt));
            for (BreakRecord& record : seeded.breaks) {
                record.position += start;
                result.break_records.push_back(std::move(record));
            }
            for (std::string& name : seeded.names)
                result.element_marks.push_back(ElementMark{std::move(name), start, true});
            item_counts.push_back(1);
            continue;
        }
        // The first element seeded from its JSON form moves the boundaries kept so far into JSON
        // form and empties the record list; if boundaries are no longer kept, the JSON list is
        // dropped instead so the walk keeps none.
        if (is_json_link(element) || as_json) {
            // The walk keeps what boundaries it may in their JSON form.
            if (!keeps_boundaries) {
                state.boundaries.reset();
            } else if (!state.boundaries) {
                state.boundaries.emplace();
                for (const RunBoundary& boundary : boundaries)
                    state.boundaries->push_back(run_boundary_json(boundary));
                boundaries.clear();
            }
            seed_inline_element(element_values[next_value++], index, base, styles, state, result);
            keeps_boundaries = state.boundaries.has_value();
            item_counts.push_back(static_cast<std::uint32_t>(result.items.size() - start));
            continue;
        }
        // A tracked change made only of runs and links of runs; its runs carry its mark and place
        // their breaks in its revision.
        if (const model::TrackedInline* change = record_tracked_change(element)) {
            // Its runs carry its mark after their own; no run boundaries
            // are kept past it.
            keeps_boundaries = false;
            const std::optional<TrackedInlineInfo> revision = tracked_inline_info(*change);
            place_marked_runs(change->content, RunMarks{tracked_change_mark(*change)}, revision,
                              false, drawings);
            place_drawing_marks_after(element, result);
            item_counts.push_back(static_cast<std::uint32_t>(result.items.size() - start));
            continue;
        }
        if (const auto* math = platform::get_if_unboxed<model::MathEquation>(&element.value)) {
            // One item; no run boundaries are kept past it.
            keeps_boundaries = false;
            result.items.push_back(embed_item("math", math_payload(*math), {}, std::nullopt));
            item_counts.push_back(1);
            continue;
        }
        // A field read from this element's record: the first entry at this index is the field
        // itself, and the in_element entries after it are fields nested in it.
        if (next_field < fields.size() && fields[next_field].index == index &&
            !fields[next_field].in_run) {
            // Its items; no run boundaries are kept past it.
            keeps_boundaries = false;
            const KeptField& kept = fields[next_field++];
            std::size_t inner_end = next_field;
            while (inner_end < fields.size() && fields[inner_end].index == index &&
                   fields[inner_end].in_element)
                ++inner_end;
            place_record_field(element, index, kept,
                               fields.subspan(next_field, inner_end - next_field), base,
                               seed_control_run, result);
            next_field = inner_end;
            item_counts.push_back(static_cast<std::uint32_t>(result.items.size() - start));
            continue;
        }
        // A self-contained element is seeded from its JSON value, taking the first open comment
        // range as its comment.
        if (is_self_contained(element)) {
            keeps_boundaries = false;
            const std::optional<std::string> comment_id =
                open_comments.empty() ? std::nullopt : std::optional(open_comments.front());
            seed_self_contained_element(element_values[next_value++], index, base, styles,
                                        comment_id, result);
            item_counts.push_back(static_cast<std::uint32_t>(result.items.size() - start));
            continue;
        }
        if (const auto* link = platform::get_if_unboxed<model::Hyperlink>(&element.value)) {
            // A link's runs carry its mark besides their own; no run
            // boundaries are kept past it.
            keeps_boundaries = false;
            place_marked_runs(link->children, RunMarks{link_mark(*link)}, std::nullopt, true,
                              drawings);
            place_drawing_marks_after(element, result);
            item_counts.push_back(static_cast<std::uint32_t>(result.items.size() - start));
            continue;
        }
        // Every other element must be a run; std::get throws std::bad_variant_access on any other
        // alternative.
        const model::Run& run = std::get<model::Run>(element.value);
        const std::shared_ptr<RunFormattingFacts>& facts =
            cache.facts(run.formatting ? &*run.formatting : nullptr, base, styles.styles_by_id);
        RecordRun seeded =
            seed_record_run(run, RunMarking(*facts, base, styles.styles_by_id), drawings);
        // Only a run with property changes takes a value from run_changes, matching the one the
        // first pass kept for it.
        const JsonValue* changes = run.propertyChanges ? &run_changes[next_changes++] : nullptr;
        // A run whose boundary cannot be made stops boundaries being kept for the rest of the
        // paragraph.
        if (keeps_boundaries) {
            if (auto boundary = record_run_boundary(run, seeded, facts, changes))
                keep_boundary(std::move(*boundary));
            else
                keeps_boundaries = false;
        }
        // The drawing marks are placed from start and the run's item ends before place_run pushes
        // the items themselves.
        place_drawing_marks(run, seeded.ends, start, result);
        place_run(run, std::move(seeded));
        item_counts.push_back(static_cast<std::uint32_t>(result.items.size() - start));
    }
    // With boundaries not kept, both lists are emptied and the record list's storage released, so
    // paragraph_keys receives no boundaries.
    if (!keeps_boundaries) {
        std::vector<RunBoundary>().swap(boundaries);
        state.boundaries.reset();
    }
    // The items, the per-element counts, any boundaries in JSON form, the flags and the bookmarks
    // together give the paragraph mark's record.
    result.paragraph_attributes =
        paragraph_keys(paragraph, styles, result.items, item_counts, std::move(state.boundaries),
                       flags, bookmarks)
            .take_mark_record();
    return result;
}

}  // namespace docx_edit::seed
