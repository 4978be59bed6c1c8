#pragma once
// The whole elements of a paragraph seeded from their records with the
// fields they hold: fields (those showing links and fields apart too),
// links of structured children, tracked changes holding more than runs and
// the inline controls among them, and which of a paragraph's elements are
// seeded from their JSON form instead.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "docx_edit/seed/control_records.hpp"
#include "docx_edit/seed/record_runs.hpp"
#include "docx_parse/model/paragraph.hpp"

namespace docx_edit::seed {

// The facts of a field seeded from its record, then, for a complex field
// showing items apart, those of the fields among them and in their links;
// none when one does not read back or a link's run holds a shape or chart
// with its record.
std::optional<std::vector<KeptField>> record_field_facts(
    const docx_parse::ParagraphContent& element, std::size_t index);

// The runs a field's items and breaks come from: a simple field's result,
// a complex field's code and result.
template <class Visit>
void visit_field_runs(const docx_parse::ParagraphContent& element, Visit visit) {
    if (const auto* field = platform::get_if_unboxed<docx_parse::SimpleField>(&element.value)) {
        for (const docx_parse::Run& run : field->content) visit(run);
    } else if (const auto* complex =
                   platform::get_if_unboxed<docx_parse::ComplexField>(&element.value)) {
        for (const docx_parse::Run& run : complex->fieldCode) visit(run);
        for (const docx_parse::Run& run : complex->fieldResult) visit(run);
    }
}

// A hyperlink of runs alone, read from its plain children.
bool is_record_hyperlink(const docx_parse::Hyperlink& link);

// A tracked change of such runs and links, read from its record.
const docx_parse::TrackedInline* record_tracked_change(const docx_parse::ParagraphContent& element);

// The mark a link's items carry.
RunMark link_mark(const docx_parse::Hyperlink& link);

// The elements seeded from their own JSON form by the JSON walk's function
// for them (is_self_contained_element): inline controls, tracked changes
// holding more than runs, and fields seeded so when their facts are not
// kept (record_field_facts).
bool is_self_contained(const docx_parse::ParagraphContent& element);

// Links holding other children than runs: each is written as JSON on its
// own and seeded by the JSON walk's element function.
bool is_json_link(const docx_parse::ParagraphContent& element);

// The element seeded from its record with the fields it holds (an inline
// control, a link of structured children, a tracked change holding more
// than runs and links of runs): their texts and facts, or none when it is
// not seeded so.
std::optional<std::vector<KeptField>> element_record_fields(
    const docx_parse::ParagraphContent& element, std::size_t index);

// The runs of an inline control's record whose property changes mark the
// paragraph as its own runs' do: its runs, its links' and its inner
// controls'.
template <class Visit>
void visit_control_runs(const docx_parse::InlineSdt& control, Visit visit) {
    for (const docx_parse::InlineNode& node : control.content) {
        if (const auto* run = std::get_if<docx_parse::Run>(&node.value)) {
            visit(*run);
        } else if (const auto* link =
                       platform::get_if_unboxed<docx_parse::Hyperlink>(&node.value)) {
            for (const docx_parse::InlineNode& child : link->children)
                if (const auto* child_run = std::get_if<docx_parse::Run>(&child.value))
                    visit(*child_run);
        } else if (const auto* inner =
                       platform::get_if_unboxed<docx_parse::InlineSdt>(&node.value)) {
            visit_control_runs(*inner, visit);
        }
    }
}

// The runs of a link whose property changes mark the paragraph: those of
// both its lists.
template <class Visit>
void visit_link_runs(const docx_parse::Hyperlink& link, Visit visit) {
    for (const docx_parse::InlineNode& child : link.children)
        if (const auto* run = std::get_if<docx_parse::Run>(&child.value)) visit(*run);
    if (!link.structuredChildren) return;
    for (const docx_parse::InlineNode& child : *link.structuredChildren)
        if (const auto* run = std::get_if<docx_parse::Run>(&child.value)) visit(*run);
}

// The runs of such an element whose property changes mark the paragraph:
// a control's (visit_control_runs), a link's, a tracked change's and its
// links'.
template <class Visit>
void visit_record_element_runs(const docx_parse::ParagraphContent& element, Visit visit) {
    if (const auto* control = platform::get_if_unboxed<docx_parse::InlineSdt>(&element.value)) {
        visit_control_runs(*control, visit);
        return;
    }
    if (const auto* link = platform::get_if_unboxed<docx_parse::Hyperlink>(&element.value)) {
        visit_link_runs(*link, visit);
        return;
    }
    for (const docx_parse::InlineNode& child :
         platform::get_unboxed<docx_parse::TrackedInline>(element.value).content) {
        if (const auto* run = std::get_if<docx_parse::Run>(&child.value))
            visit(*run);
        else if (const auto* link = platform::get_if_unboxed<docx_parse::Hyperlink>(&child.value))
            visit_link_runs(*link, visit);
        else if (const auto* control =
                     platform::get_if_unboxed<docx_parse::InlineSdt>(&child.value))
            visit_control_runs(*control, visit);
    }
}

// The items of a link's record (structured_link_fields or record_field_facts
// gave the texts of its fields, taken from `next_field`): those of its runs,
// fields and equations, each carrying the marks given and the link's after
// its own.
SeedItems record_link_items(const docx_parse::Hyperlink& link, std::span<const KeptField> fields,
                            std::size_t& next_field, const JsonValue* base,
                            const RecordRunSeeder& seed_run, const RunMarks& inherited);

// A field's item (after the items of the links and fields it shows apart,
// whose texts `inner` holds), the breaks of its runs, each at its first
// item, and the marks of the drawing markup its result runs keep whole,
// after its items.
void place_record_field(const docx_parse::ParagraphContent& element, std::size_t index,
                        const KeptField& kept, std::span<const KeptField> inner,
                        const JsonValue* base, const RecordRunSeeder& seed_run,
                        InlineSeedResult& result);

// A link of structured children seeded from its record (structured_link_fields
// gave `fields`): the items of its structured list, each carrying the link's
// mark after its own and the comment given, the breaks of its plain
// children's runs, and the marks of the markup its structured list keeps,
// after its items.
void place_structured_link(const docx_parse::Hyperlink& link, std::span<const KeptField> fields,
                           const std::optional<std::string>& comment_id, const JsonValue* base,
                           const RecordRunSeeder& seed_run, InlineSeedResult& result);

}  // namespace docx_edit::seed
