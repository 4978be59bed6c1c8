/*
 * Finds the page and column breaks in a paragraph's inline JSON nodes and records each as a
 * BreakRecord with its item offset, kind, place and any tracked revision. Breaks occupy no item of
 * their own, so offsets come from re-seeding run content and counting the items seeded before each
 * break. The walk descends into tracked inline changes, hyperlinks, content controls and fields.
 * Field breaks are tagged Field, and breaks found in a control are re-tagged ContentControl, with
 * paths attached when the control's measured paths match them.
 */
#include "docx_edit/seed/break_positions.hpp"

#include "docx_edit/seed/control_records.hpp"
#include "docx_edit/seed/field_records.hpp"
#include "docx_edit/seed/run_seeding.hpp"
#include "docx_edit/seed/tracked_changes.hpp"

namespace docx_edit::seed {

namespace {

// The run's break records; returns the number of items the run makes.
std::uint64_t run_breaks(const JsonValue& run, std::uint64_t base, BreakPlace place,
                         const std::optional<TrackedInlineInfo>& revision,
                         std::vector<BreakRecord>& out) {
    // Only non-break content advances `count`, by the size of its seed_run_content items. A page
    // or column break records base plus the items so far. Example: text seeding to 2 items, then a
    // page break, gives a break at base+2. Other break kinds are seeded and counted like ordinary
    // content.
    std::uint64_t count = 0;
    for (const JsonValue& content : array_items(member(run, "content"))) {
        if (const auto kind = break_kind(content)) {
            out.push_back(BreakRecord{std::nullopt, revision, base + count, *kind, place});
            continue;
        }
        count += seed_run_content(content, {}, std::nullopt).size();
    }
    return count;
}

// Every break of a field's runs stands at the field's own item.
void field_breaks(const JsonValue& field, std::string_view key, std::uint64_t base,
                  std::vector<BreakRecord>& out) {
    // Each run is walked from `base` afresh, so a break's offset is base plus the items of its own
    // run before it. The totals of earlier runs are not accumulated.
    for (const JsonValue& run : array_items(member(field, key)))
        if (has_type(&run, "run")) run_breaks(run, base, BreakPlace::Field, std::nullopt, out);
}

}  // namespace

// A non-break object, or a break with any other or missing breakType, gives nullopt.
std::optional<BreakKind> break_kind(const JsonValue& content) {
    if (!has_type(&content, "break")) return std::nullopt;
    const auto kind = text_member(&content, "breakType");
    if (kind == "page") return BreakKind::Page;
    if (kind == "column") return BreakKind::Column;
    return std::nullopt;
}

// Uses the item ends already measured by the run's seeding instead of re-seeding. A break at
// content k stands after ends[k-1] items. Example: ends {2,2,5} with a break at k=1 gives base+2.
// Only the first min(content, ends) elements are examined.
void run_break_records(const JsonValue& run, const std::vector<std::size_t>& ends,
                       std::uint64_t base, BreakPlace place,
                       const std::optional<TrackedInlineInfo>& revision,
                       std::vector<BreakRecord>& out) {
    const auto content = array_items(member(run, "content"));
    std::size_t before = 0;
    for (std::size_t k = 0; k < content.size() && k < ends.size(); ++k) {
        if (const auto kind = break_kind(content[k]))
            out.push_back(BreakRecord{std::nullopt, revision, base + before, *kind, place});
        before = ends[k];
    }
}

// Untyped nodes, and any type other than run, tracked inline, hyperlink, inlineSdt, simpleField
// and complexField, add no breaks.
void collect_breaks(const JsonValue& node, std::uint64_t base, const StyleContext& styles,
                    std::vector<BreakRecord>& out, const ControlBreakPaths* control) {
    const auto type = text_member(&node, "type");
    if (!type) return;
    if (*type == "run") {
        run_breaks(node, base, BreakPlace::ParagraphContent, std::nullopt, out);
    } else if (tracked_inline_kind(node)) {
        // Each child advances the offset by its item count, so later runs' breaks land after
        // earlier children. A field counts as one item, and anything else counts as its hyperlink
        // items.
        const TrackedInlineInfo revision = read_tracked_inline_info(node);
        std::uint64_t offset = 0;
        for (const JsonValue& element : array_items(member(node, "content"))) {
            if (has_type(&element, "run"))
                offset +=
                    run_breaks(element, base + offset, BreakPlace::ParagraphContent, revision, out);
            else if (is_field_item_element(element))
                offset += 1;  // its one item; its own breaks are not placed
            else
                offset += hyperlink_items(element, nullptr, styles.styles_by_id, {}).size();
        }
    } else if (*type == "hyperlink") {
        std::uint64_t offset = 0;
        for (const JsonValue& child : array_items(member(node, "children")))
            if (has_type(&child, "run"))
                offset += run_breaks(child, base + offset, BreakPlace::ParagraphContent,
                                     std::nullopt, out);
    } else if (*type == "inlineSdt") {
        // Inner breaks are gathered into a separate list so they can be matched one-to-one with
        // the control's paths. Paths are attached only when the counts agree. Breaks found in a
        // nested control get no paths, because no control is passed down.
        std::vector<BreakRecord> inner;
        for (const JsonValue& element : array_items(member(node, "content")))
            collect_breaks(element, base, styles, inner, nullptr);
        const bool with_paths = control && control->paths.size() == inner.size();
        for (std::size_t i = 0; i < inner.size(); ++i) {
            if (with_paths) inner[i].control_path = control->paths[i];
            if (inner[i].place != BreakPlace::Field) inner[i].place = BreakPlace::ContentControl;
            out.push_back(std::move(inner[i]));
        }
    } else if (*type == "simpleField") {
        field_breaks(node, "content", base, out);
    } else if (*type == "complexField") {
        field_breaks(node, "fieldCode", base, out);
        field_breaks(node, "fieldResult", base, out);
    }
}

}  // namespace docx_edit::seed
