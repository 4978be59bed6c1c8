/*
 * Decides which of a paragraph's elements are seeded from their records, gathers the facts
 * (KeptField) of the fields they hold, and places their items, breaks and element marks into an
 * InlineSeedResult. The fact gatherers (record_field_facts, element_record_fields and the two
 * helpers) return none as soon as any part fails to read back or a run keeps a drawing, which
 * sends the element to its JSON form instead. The placers (place_record_field,
 * place_structured_link, record_link_items) walk the same children in the same order and take
 * facts through a running next_field index. Gathering and placing must therefore visit fields
 * identically, or facts pair with the wrong fields.
 */
#include "docx_edit/seed/record_elements.hpp"

#include <algorithm>
#include <variant>

#include "docx_edit/seed/field_projection.hpp"
#include "docx_edit/seed/field_records.hpp"
#include "docx_edit/seed/record_fields.hpp"
#include "docx_edit/seed/run_seeding.hpp"

namespace docx_edit::seed {

namespace model = docx_parse;

namespace {

// Runs alone.
bool are_runs(std::span<const model::InlineNode> children) {
    // all_of is true on an empty list, so a link with no children counts as runs alone.
    return std::ranges::all_of(children, [](const model::InlineNode& child) {
        return std::holds_alternative<model::Run>(child.value);
    });
}

// Whether a field's structured part holds links or fields a complex field
// may show apart.
bool holds_projected_items(const model::StructuredFieldContent* content) {
    // A missing part or a part without an inline list holds nothing to show apart.
    if (!content || !content->inline_) return false;
    return std::ranges::any_of(*content->inline_, [](const model::InlineNode& node) {
        return platform::holds_unboxed<model::SimpleField>(node.value) ||
               platform::holds_unboxed<model::Hyperlink>(node.value);
    });
}

// A complex field showing the links and fields of its structured parts
// apart from its own record.
bool shows_items_apart(const model::ComplexField& field) {
    // Both tests must hold: a field whose instruction allows projection but whose parts hold only
    // runs is placed as a plain field.
    return instruction_allows_projection(field.instruction.view()) &&
           (holds_projected_items(field.structuredCode ? &*field.structuredCode : nullptr) ||
            holds_projected_items(field.structuredResult ? &*field.structuredResult : nullptr));
}

// The links and fields shown apart, each with its number: its code's
// elements counted down from -1, its result's up from 0.
template <class Visit>
void visit_projected(const model::ComplexField& field, Visit visit) {
    // The number advances for every node, visited or not, so it tracks the node's place in its
    // list. For example, a code list [run, link, field] numbers the link -2 and the field -3, and
    // a result list [field, run, link] numbers them 0 and 2.
    auto visit_part = [&](const model::StructuredFieldContent* part, std::int64_t number,
                          std::int64_t step) {
        if (!part || !part->inline_) return;
        for (const model::InlineNode& node : *part->inline_) {
            if (platform::holds_unboxed<model::SimpleField>(node.value) ||
                platform::holds_unboxed<model::Hyperlink>(node.value))
                visit(number, node);
            number += step;
        }
    };
    // Code is visited before result. record_field_facts collects inner facts in this order and
    // place_record_field consumes them in the same order.
    visit_part(field.structuredCode ? &*field.structuredCode : nullptr, -1, -1);
    visit_part(field.structuredResult ? &*field.structuredResult : nullptr, 0, 1);
}

// The list a link's items come from: its structured list when it has one.
const std::vector<model::InlineNode>& link_item_nodes(const model::Hyperlink& link) {
    // A link with a structured list is read from that list alone, never from its plain children.
    return link.structuredChildren ? *link.structuredChildren : link.children;
}

// A link of structured children is seeded from its record when its plain
// children are runs (and bookmarks) and its structured list holds runs,
// fields whose text reads back, equations, bookmarks and kept markup, no
// run holding a shape or chart with its record: its items come from the
// structured list, its breaks and flags from its plain children.
std::optional<std::vector<KeptField>> structured_link_fields(const model::Hyperlink& link,
                                                             std::size_t index) {
    // A run counts as plain when none of its content is a kept drawing.
    auto plain_run = [](const model::Run& run) {
        return std::ranges::none_of(run.content, is_kept_drawing);
    };
    // Any plain child other than a plain run or a bookmark start or end rejects the link. Both
    // callers check structuredChildren before calling, since it is dereferenced below without a
    // test.
    for (const model::InlineNode& child : link.children) {
        const auto* run = std::get_if<model::Run>(&child.value);
        if (run ? !plain_run(*run)
                : !platform::holds_unboxed<model::BookmarkStart>(child.value) &&
                      !std::holds_alternative<model::BookmarkEnd>(child.value))
            return std::nullopt;
    }
    std::vector<KeptField> fields;
    // Plain runs give no fact. Equations, bookmarks and other nodes fall to the final else and
    // give none either, while a nested control or link rejects the whole link.
    for (const model::InlineNode& child : *link.structuredChildren) {
        std::optional<KeptField> kept;
        if (const auto* run = std::get_if<model::Run>(&child.value)) {
            if (!plain_run(*run)) return std::nullopt;
            continue;
        }
        if (const auto* simple = platform::get_if_unboxed<model::SimpleField>(&child.value))
            kept = kept_field(*simple, index);
        else if (const auto* complex = platform::get_if_unboxed<model::ComplexField>(&child.value))
            kept = kept_field(*complex, index);
        else if (platform::holds_unboxed<model::InlineSdt>(child.value) ||
                 platform::holds_unboxed<model::Hyperlink>(child.value))
            return std::nullopt;
        else
            continue;
        // A field whose text does not read back rejects the whole link, not just itself.
        if (!kept) return std::nullopt;
        fields.push_back(std::move(*kept));
    }
    return fields;
}

// A tracked change holding more than runs and links of runs is seeded from
// its record when it holds runs, links (of runs, or of structured children
// seeded from their records), fields whose text reads back, equations,
// bookmarks and kept markup, no run holding a shape or chart with its
// record, and inline controls seeded so: the texts and facts of its fields
// and its links' and controls' fields, in content order. Its fields make
// one item each; its controls and other elements make none, as the JSON
// walk takes each for a link without children.
std::optional<std::vector<KeptField>> tracked_change_fields(const model::TrackedInline& change,
                                                            std::size_t index) {
    std::vector<KeptField> fields;
    for (const model::InlineNode& child : change.content) {
        std::optional<KeptField> kept;
        if (const auto* run = std::get_if<model::Run>(&child.value)) {
            // A drawing kept with its record in any direct run sends the whole change to its JSON
            // form.
            if (std::ranges::any_of(run->content, is_kept_drawing)) return std::nullopt;
            continue;
        }
        if (const auto* link = platform::get_if_unboxed<model::Hyperlink>(&child.value)) {
            std::optional<std::vector<KeptField>> inner;
            // A link with a structured list goes through structured_link_fields. A link of runs
            // alone gives an empty fact list once its runs are checked for drawings. Any other
            // link leaves inner empty and rejects the change.
            if (link->structuredChildren) {
                inner = structured_link_fields(*link, index);
            } else if (is_record_hyperlink(*link)) {
                inner.emplace();
                // std::get cannot throw here because is_record_hyperlink has checked that every
                // child is a Run.
                for (const model::InlineNode& link_child : link->children)
                    if (std::ranges::any_of(std::get<model::Run>(link_child.value).content,
                                            is_kept_drawing))
                        return std::nullopt;
            }
            if (!inner) return std::nullopt;
            std::ranges::move(*inner, std::back_inserter(fields));
            continue;
        }
        if (const auto* simple = platform::get_if_unboxed<model::SimpleField>(&child.value))
            kept = kept_field(*simple, index);
        else if (const auto* complex = platform::get_if_unboxed<model::ComplexField>(&child.value))
            kept = kept_field(*complex, index);
        else if (const auto* control = platform::get_if_unboxed<model::InlineSdt>(&child.value)) {
            // A control's facts come from record_control_fields, and its rejection rejects the
            // change.
            auto inner = record_control_fields(*control, index);
            if (!inner) return std::nullopt;
            std::ranges::move(*inner, std::back_inserter(fields));
            continue;
        } else {
            // Equations, bookmarks and other markup give no fact and never reject.
            continue;
        }
        if (!kept) return std::nullopt;
        fields.push_back(std::move(*kept));
    }
    return fields;
}

}  // namespace

// The outer field's fact comes first with in_element false, then those shown apart with in_element
// true, in visit_projected order. Any element that is not a field gives none.
std::optional<std::vector<KeptField>> record_field_facts(const model::ParagraphContent& element,
                                                         std::size_t index) {
    std::vector<KeptField> fields;
    // keep reports a failed read as false and tags each fact with whether it lies inside the outer
    // field.
    auto keep = [&](std::optional<KeptField> kept, bool inner) {
        if (!kept) return false;
        kept->in_element = inner;
        fields.push_back(std::move(*kept));
        return true;
    };
    if (const auto* field = platform::get_if_unboxed<model::SimpleField>(&element.value)) {
        if (!keep(kept_field(*field, index), false)) return std::nullopt;
        return fields;
    }
    const auto* field = platform::get_if_unboxed<model::ComplexField>(&element.value);
    if (!field || !keep(kept_field(*field, index), false)) return std::nullopt;
    // Without projection only the outer fact is returned, even if its structured parts hold
    // fields.
    if (!shows_items_apart(*field)) return fields;
    // visit_projected cannot stop early, so failure is carried in read. Short-circuiting && stops
    // calling kept_field once read is false.
    bool read = true;
    visit_projected(*field, [&](std::int64_t, const model::InlineNode& node) {
        if (const auto* simple = platform::get_if_unboxed<model::SimpleField>(&node.value)) {
            read = read && keep(kept_field(*simple, index), true);
            return;
        }
        // visit_projected only passes simple fields and links, so a node that is not a simple
        // field is a link.
        for (const model::InlineNode& child :
             link_item_nodes(platform::get_unboxed<model::Hyperlink>(node.value))) {
            if (const auto* run = std::get_if<model::Run>(&child.value))
                read = read && std::ranges::none_of(run->content, is_kept_drawing);
            else if (const auto* inner = platform::get_if_unboxed<model::SimpleField>(&child.value))
                read = read && keep(kept_field(*inner, index), true);
            else if (const auto* inner =
                         platform::get_if_unboxed<model::ComplexField>(&child.value))
                read = read && keep(kept_field(*inner, index), true);
            // A nested link or control is seeded from the JSON form.
            else if (platform::holds_unboxed<model::Hyperlink>(child.value) ||
                     platform::holds_unboxed<model::InlineSdt>(child.value))
                read = false;
        }
    });
    // One failed inner field or drawing run rejects the outer field too, though its own fact read
    // back.
    if (!read) return std::nullopt;
    return fields;
}

bool is_record_hyperlink(const model::Hyperlink& link) {
    // A link with a structured list never counts here, even when its plain children are all runs.
    return !link.structuredChildren && are_runs(link.children);
}

const model::TrackedInline* record_tracked_change(const model::ParagraphContent& element) {
    const auto* change = platform::get_if_unboxed<model::TrackedInline>(&element.value);
    if (!change) return nullptr;
    // An empty tracked change counts as one of records, since all_of is true on no children.
    const bool of_records =
        std::ranges::all_of(change->content, [](const model::InlineNode& child) {
            if (std::holds_alternative<model::Run>(child.value)) return true;
            const auto* link = platform::get_if_unboxed<model::Hyperlink>(&child.value);
            return link && is_record_hyperlink(*link);
        });
    return of_records ? change : nullptr;
}

RunMark link_mark(const model::Hyperlink& link) {
    // Absent optional attributes become nullopt or an empty JsonValue.
    return hyperlink_mark(
        link.href ? std::optional<std::string_view>(*link.href) : std::nullopt,
        link.anchor ? std::optional<std::string_view>(*link.anchor) : std::nullopt,
        link.tooltip ? JsonValue(*link.tooltip) : JsonValue(),
        link.rId ? JsonValue(*link.rId) : JsonValue());
}

bool is_self_contained(const model::ParagraphContent& element) {
    // Every simple field, complex field and inline control counts, whatever its facts. A tracked
    // change counts only when it holds more than runs and links of runs.
    return platform::holds_unboxed<model::SimpleField>(element.value) ||
           platform::holds_unboxed<model::ComplexField>(element.value) ||
           platform::holds_unboxed<model::InlineSdt>(element.value) ||
           (platform::holds_unboxed<model::TrackedInline>(element.value) &&
            !record_tracked_change(element));
}

bool is_json_link(const model::ParagraphContent& element) {
    const auto* link = platform::get_if_unboxed<model::Hyperlink>(&element.value);
    return link && !is_record_hyperlink(*link);
}

std::optional<std::vector<KeptField>> element_record_fields(const model::ParagraphContent& element,
                                                            std::size_t index) {
    // A link without a structured list gives none here, as does a tracked change of records below.
    if (const auto* control = platform::get_if_unboxed<model::InlineSdt>(&element.value))
        return record_control_fields(*control, index);
    if (const auto* link = platform::get_if_unboxed<model::Hyperlink>(&element.value))
        return link->structuredChildren ? structured_link_fields(*link, index) : std::nullopt;
    const auto* change = platform::get_if_unboxed<model::TrackedInline>(&element.value);
    if (change && !record_tracked_change(element)) return tracked_change_fields(*change, index);
    return std::nullopt;
}

SeedItems record_link_items(const model::Hyperlink& link, std::span<const KeptField> fields,
                            std::size_t& next_field, const JsonValue* base,
                            const RecordRunSeeder& seed_run, const RunMarks& inherited) {
    SeedItems items;
    // The link's mark follows the inherited marks. Fields get these after their own marks, and
    // runs receive them through seed_run.
    RunMarks around = inherited;
    around.push_back(link_mark(link));
    auto place_field = [&](FieldRecord seeded) {
        seeded.marks.insert(seeded.marks.end(), around.begin(), around.end());
        items.push_back(
            embed_item("field", std::move(seeded.record), std::move(seeded.marks), std::nullopt));
    };
    // The caller must supply a fact in fields for each simple or complex field in this list, from
    // next_field on. Bookmarks and other nodes make no item.
    for (const model::InlineNode& child : link_item_nodes(link)) {
        if (const auto* run = std::get_if<model::Run>(&child.value)) {
            for (SeedItem& item : seed_run(*run, around).items) items.push_back(std::move(item));
        } else if (const auto* simple =
                       platform::get_if_unboxed<model::SimpleField>(&child.value)) {
            place_field(record_field(*simple, fields[next_field++], base));
        } else if (const auto* complex =
                       platform::get_if_unboxed<model::ComplexField>(&child.value)) {
            place_field(record_field(*complex, fields[next_field++], base));
        } else if (const auto* math = platform::get_if_unboxed<model::MathEquation>(&child.value)) {
            items.push_back(embed_item("math", math_payload(*math), around, std::nullopt));
        }
    }
    return items;
}

void place_record_field(const model::ParagraphContent& element, std::size_t index,
                        const KeptField& kept, std::span<const KeptField> inner,
                        const JsonValue* base, const RecordRunSeeder& seed_run,
                        InlineSeedResult& result) {
    // start is where this element's first item lands, and every break position below is counted
    // from it.
    const std::size_t start = result.items.size();
    const auto* simple = platform::get_if_unboxed<model::SimpleField>(&element.value);
    const auto* complex = platform::get_if_unboxed<model::ComplexField>(&element.value);
    if (complex && shows_items_apart(*complex)) {
        platform::json::Array children;
        // inner holds only the facts shown apart, without the outer one, and is consumed in the
        // same visit_projected order record_field_facts produced it.
        std::size_t next_field = 0;
        visit_projected(*complex, [&](std::int64_t number, const model::InlineNode& node) {
            SeedItems made;
            if (const auto* field = platform::get_if_unboxed<model::SimpleField>(&node.value)) {
                FieldRecord seeded = record_field(*field, inner[next_field++], base);
                made.push_back(embed_item("field", std::move(seeded.record),
                                          std::move(seeded.marks), std::nullopt));
            } else {
                // Links shown apart start with no inherited marks, so their items carry only their
                // own marks and the link's.
                made = record_link_items(platform::get_unboxed<model::Hyperlink>(node.value), inner,
                                         next_field, base, seed_run, {});
            }
            // The made items are passed with their number (negative for code, zero up for result)
            // and the element's index.
            add_projected_items(number, std::move(made), index, children, result.items);
        });
        // Its record shows the runs of its structured result.
        std::vector<const model::Run*> shown;
        if (complex->structuredResult && complex->structuredResult->inline_)
            for (const model::InlineNode& node : *complex->structuredResult->inline_)
                if (const auto* run = std::get_if<model::Run>(&node.value)) shown.push_back(run);
        // The field's own item is pushed after all items shown apart, with the runs of its
        // structured result and its kept text.
        result.items.push_back(projected_field_item(record_field(*complex, kept, shown, base),
                                                    kept.text, std::move(children), index));
    } else {
        FieldRecord seeded =
            simple ? record_field(*simple, kept, base) : record_field(*complex, kept, base);
        result.items.push_back(
            embed_item("field", std::move(seeded.record), std::move(seeded.marks), std::nullopt));
    }
    // When simple is null, complex is the field, because every caller passes a field element.
    // Drawing marks take the item count after all this field's items.
    for (const model::Run& run : simple ? simple->content : complex->fieldResult)
        for (const model::RunContent& content : run.content)
            if (const auto* opaque = std::get_if<model::OpaqueDrawing>(&content))
                result.element_marks.push_back(
                    ElementMark{drawing_mark_name(*opaque), result.items.size(), false});
    visit_field_runs(element, [&](const model::Run& run) {
        if (std::ranges::none_of(run.content, [](const model::RunContent& content) {
                return record_break_kind(content).has_value();
            }))
            return;
        // Counted as the run's items before it, as if the run stood alone.
        const RunMarks no_marks;
        // The run is seeded with no marks only to learn its item ends.
        const SharedAttributes no_attributes(run_mark_attributes(no_marks));
        const RecordRun seeded_run = seed_record_run(run, RunMarking(no_attributes, no_marks));
        // A break at content 0 sits at start, later ones at start plus the run's end before it.
        // For example, ends {1, 3} with a break at k = 2 gives start + 3. Each run counts from
        // start, not after earlier runs.
        for (std::size_t k = 0; k < run.content.size(); ++k)
            if (const auto kind = record_break_kind(run.content[k]))
                result.break_records.push_back(BreakRecord{std::nullopt, std::nullopt,
                                                           start + (k ? seeded_run.ends[k - 1] : 0),
                                                           *kind, BreakPlace::Field});
    });
}

void place_structured_link(const model::Hyperlink& link, std::span<const KeptField> fields,
                           const std::optional<std::string>& comment_id, const JsonValue* base,
                           const RecordRunSeeder& seed_run, InlineSeedResult& result) {
    const std::size_t start = result.items.size();
    std::size_t next_field = 0;
    // Only items of the structured list are placed, each tagged with the comment given.
    for (SeedItem& item : record_link_items(link, fields, next_field, base, seed_run, {})) {
        item.comment_id = comment_id;
        result.items.push_back(std::move(item));
    }
    // The plain children's runs are seeded for their fonts, and give the
    // breaks, each counted after the items of the runs before it.
    std::uint64_t offset = 0;
    for (const model::InlineNode& child : link.children) {
        const auto* run = std::get_if<model::Run>(&child.value);
        if (!run) continue;
        // Plain runs are seeded with no marks, and their items are used only to count offsets, not
        // placed.
        const SeededRun seeded = seed_run(*run, {});
        for (std::size_t k = 0; k < run->content.size(); ++k)
            if (const auto kind = record_break_kind(run->content[k]))
                result.break_records.push_back(BreakRecord{
                    std::nullopt, std::nullopt, start + offset + (k ? seeded.ends[k - 1] : 0),
                    *kind, BreakPlace::ParagraphContent});
        // offset adds each run's item count, so if the first run seeds 2 items, a break at k = 0
        // in the second lands at start + 2.
        offset += seeded.items.size();
    }
    // Names of the markup the structured list keeps become element marks placed after all the
    // link's items.
    std::vector<std::string> names;
    append_node_names(*link.structuredChildren, names);
    for (std::string& name : names)
        result.element_marks.push_back(ElementMark{std::move(name), result.items.size(), false});
}

}  // namespace docx_edit::seed
