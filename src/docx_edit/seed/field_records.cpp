/*
 * Builds the records that stand for fields, hyperlinks and equations in a paragraph's seed. A
 * field's JSON is read into FieldParts: its flags, display mode, the text of its result runs, its
 * declaration-order data, type, instruction and the formatting of its first formatted result run.
 * field_record turns those parts into a sorted record plus run marks merged over the paragraph's
 * base formatting. A hyperlink is flattened into the items of its children, each carrying
 * inherited marks and then the link's mark; nested links recurse with a mark chosen by
 * nested_link_mark, and only the top-level call records where its run children's items stand.
 * Equations become "math" records, from their JSON or from the parse model.
 */
#include "docx_edit/seed/field_records.hpp"

#include <algorithm>

#include "docx_edit/seed/control_records.hpp"
#include "docx_edit/seed/declaration_order.hpp"
#include "docx_edit/seed/formatting_merge.hpp"
#include "docx_edit/seed/run_seeding.hpp"

namespace docx_edit::seed {

namespace {

// A simple field's results are its "content"; any other field's results are its "fieldResult".
std::span<const JsonValue> result_list(const JsonValue& field) {
    return array_items(member(field, has_type(&field, "simpleField") ? "content" : "fieldResult"));
}

// Only "text" elements inside "run" results count, so nested fields or links in the result add
// nothing. For example, result runs holding "Page " and "3" give "Page 3".
std::string display_text(std::span<const JsonValue> results) {
    std::string text;
    for (const JsonValue& run : results) {
        if (!has_type(&run, "run")) continue;
        for (const JsonValue& content : array_items(member(run, "content")))
            if (has_type(&content, "text"))
                if (const auto piece = text_member(&content, "text")) text += *piece;
    }
    return text;
}

// The first result run that has formatting wins. A complex field without one falls back to its own
// formatting, and a simple field without one gets null, so its marks come from the base alone.
const JsonValue* field_formatting(const JsonValue& field, std::span<const JsonValue> results) {
    for (const JsonValue& run : results)
        if (has_type(&run, "run"))
            if (const JsonValue* formatting = member(run, "formatting")) return formatting;
    if (text_member(&field, "type") == "complexField") return member(field, "formatting");
    return nullptr;
}

// A missing or non-boolean member reads as false, so a string "true" is false.
bool bool_member(const JsonValue& value, std::string_view key) {
    const JsonValue* flag = member(value, key);
    return flag && flag->is_bool() && flag->as_bool();
}

}  // namespace

// Keys are appended in ascending order. hasCachedResult is true exactly when the result runs hold
// text, so a result made only of nested fields counts as uncached.
FieldRecord field_record(const FieldParts& parts, const JsonValue* base) {
    JsonObject record;
    record.append_sorted("dirty", JsonValue(parts.dirty));
    record.append_sorted("displayMode", JsonValue(parts.display_mode));
    record.append_sorted("displayText", JsonValue(parts.display_text));
    record.append_sorted("fieldData", JsonValue(parts.data));
    record.append_sorted("fieldKind", JsonValue(parts.simple ? "simple" : "complex"));
    record.append_sorted("fieldType", parts.field_type);
    record.append_sorted("fldLock", JsonValue(parts.locked));
    record.append_sorted("hasCachedResult", JsonValue(!parts.display_text.empty()));
    record.append_sorted("instruction", parts.instruction);
    record.append_sorted("modelKind", JsonValue("field"));

    // The field's formatting is merged over the paragraph base, and its marks come from the merged
    // value.
    const auto merged = merge_run_formatting(base, parts.formatting);
    return FieldRecord{attribute_value_of(JsonValue(std::move(record))),
                       run_formatting_attributes(ptr(merged))};
}

// The display mode keeps its default of "result" when the field has no fieldTree or the tree has
// no displayMode.
FieldRecord field_record(const JsonValue& field, const JsonValue* base) {
    const auto results = result_list(field);
    FieldParts parts;
    parts.simple = has_type(&field, "simpleField");
    parts.dirty = bool_member(field, "dirty");
    parts.locked = bool_member(field, "fldLock");
    parts.display_mode =
        text_member(member(field, "fieldTree"), "displayMode").value_or(parts.display_mode);
    parts.display_text = display_text(results);
    parts.data = declaration_order_text(field, KeptRecord::Field);
    parts.field_type = copy_or_null(member(field, "fieldType"));
    parts.instruction = copy_or_null(member(field, "instruction"));
    parts.formatting = field_formatting(field, results);
    return field_record(parts, base);
}

// Extra marks go after the field's own formatting marks. The item holds no text.
SeedItem field_item(const JsonValue& field, const JsonValue* base, const RunMarks& extra_marks) {
    FieldRecord seeded = field_record(field, base);
    seeded.marks.insert(seeded.marks.end(), extra_marks.begin(), extra_marks.end());
    return embed_item("field", std::move(seeded.record), std::move(seeded.marks), std::nullopt);
}

RunMark hyperlink_mark(const JsonValue& hyperlink) {
    return hyperlink_mark(text_member(&hyperlink, "href"), text_member(&hyperlink, "anchor"),
                          copy_or_null(member(hyperlink, "tooltip")),
                          copy_or_null(member(hyperlink, "rId")));
}

// A non-empty href wins. Otherwise a non-empty anchor becomes "#" plus the anchor, so "top" gives
// "#top". With neither, the target is an empty string, not null.
RunMark hyperlink_mark(std::optional<std::string_view> href, std::optional<std::string_view> anchor,
                       JsonValue tooltip, JsonValue relationship_id) {
    std::string target;
    if (href && !href->empty())
        target = std::string(*href);
    else if (anchor && !anchor->empty())
        target = std::string("#").append(*anchor);
    return RunMark{"hyperlink",
                   {{"href", JsonValue(target)},
                    {"tooltip", std::move(tooltip)},
                    {"rId", std::move(relationship_id)}}};
}

namespace {

// The list a hyperlink's items come from: its structured children when it
// has them.
std::span<const JsonValue> link_children(const JsonValue& hyperlink) {
    // Once "structuredChildren" exists, even when it is empty, "children" is never read.
    const JsonValue* structured = member(hyperlink, "structuredChildren");
    return array_items(structured ? structured : member(hyperlink, "children"));
}

// Gives the first "href" attribute that is a string, or an empty view.
std::string_view mark_target(const RunMark& link) {
    for (const auto& [key, value] : link.attributes)
        if (key == "href" && value.is_string()) return value.as_string();
    return {};
}

// The mark the items of a link nested in `outer` carry. An inline has one
// link, so while the enclosing link has a target the nested text carries
// that one (it stays part of the enclosing link's text), with the nested
// target listed beside it for the export to report; inside a link without a
// target a nested link carries its own.
RunMark nested_link_mark(const RunMark& outer, RunMark inner) {
    // Traces: outer href "a" with inner "b" gives a copy of outer with nestedTargets ["b"]. An
    // inner target of "a" or "" gives outer unchanged. An outer with an empty target gives inner
    // as it is.
    const std::string_view target = mark_target(outer);
    if (target.empty()) return inner;
    const std::string_view inner_target = mark_target(inner);
    if (inner_target.empty() || inner_target == target) return outer;
    RunMark carried = outer;
    // An existing list is reused, so a deeper nesting appends to it in order, which keeps the
    // outermost target first.
    auto listed = std::ranges::find(carried.attributes, NESTED_LINK_TARGETS,
                                    &std::pair<std::string, JsonValue>::first);
    if (listed == carried.attributes.end())
        listed = carried.attributes.insert(
            listed, {std::string(NESTED_LINK_TARGETS), JsonValue(platform::json::Array{})});
    listed->second.as_array().push_back(JsonValue(inner_target));
    return carried;
}

// The items of a link's children under `link`, its mark; the run children
// recorded in `runs` when given.
void seed_link_children(std::span<const JsonValue> children, const RunMark& link,
                        const JsonValue* base, const StylesById& styles, const RunMarks& inherited,
                        SeededHyperlink& out, std::vector<SeededHyperlink::RunChild>* runs) {
    // Mark order is the element's own marks, then the inherited ones, then the link mark last.
    auto with_link = [&](RunMarks marks) {
        marks.insert(marks.end(), inherited.begin(), inherited.end());
        marks.push_back(link);
        return marks;
    };
    // Children of any other type are dropped without an item.
    for (std::size_t index = 0; index < children.size(); ++index) {
        const JsonValue& child = children[index];
        const auto type = text_member(&child, "type");
        if (type == "run") {
            const RunMarks marks = with_link(run_marks(child, base, styles));
            // `ends` holds item counts relative to first_item, taken after each content element.
            // For example, two content elements making 2 and then 3 items give ends [2, 5].
            SeededHyperlink::RunChild run{index, out.items.size(), {}};
            for (const JsonValue& content : array_items(member(child, "content"))) {
                for (SeedItem& item : seed_run_content(content, marks, std::nullopt))
                    out.items.push_back(std::move(item));
                run.ends.push_back(out.items.size() - run.first_item);
            }
            // Only the top-level call passes `runs`. Nested links pass null, so the indexes
            // recorded always refer to the top-level child list.
            if (runs) runs->push_back(std::move(run));
        } else if (type == "simpleField" || type == "complexField") {
            FieldRecord seeded = field_record(child, base);
            out.items.push_back(embed_item("field", std::move(seeded.record),
                                           with_link(std::move(seeded.marks)), std::nullopt));
        } else if (type == "mathEquation") {
            out.items.push_back(
                embed_item("math", math_payload(child), with_link({}), std::nullopt));
        } else if (type == "inlineSdt") {
            // As a paragraph's control: one item holding its content.
            out.items.push_back(embed_item("sdt", inline_control_record(child, base, styles),
                                           with_link({}), std::nullopt));
        } else if (type == "hyperlink") {
            // Nested links add their items into the same `out`, in document order.
            seed_link_children(link_children(child), nested_link_mark(link, hyperlink_mark(child)),
                               base, styles, inherited, out, nullptr);
        }
    }
}

}  // namespace

SeededHyperlink seed_hyperlink(const JsonValue& hyperlink, const JsonValue* base,
                               const StylesById& styles, const RunMarks& inherited) {
    SeededHyperlink out;
    // This is set before the empty check, so even an empty link reports which list it was read
    // from.
    out.from_children = !member(hyperlink, "structuredChildren");
    const auto children = link_children(hyperlink);
    // A link without children yields no items and no run records.
    if (children.empty()) return out;
    seed_link_children(children, hyperlink_mark(hyperlink), base, styles, inherited, out,
                       &out.runs);
    return out;
}

SeedItems hyperlink_items(const JsonValue& hyperlink, const JsonValue* base,
                          const StylesById& styles, const RunMarks& inherited) {
    return seed_hyperlink(hyperlink, base, styles, inherited).items;
}

namespace {

// The display and OMML values are copied through, null included; plainText is a string.
AttributeMap math_record(JsonValue display, JsonValue omml, std::string_view plain_text) {
    JsonObject record;
    record.append_sorted("display", std::move(display));
    record.append_sorted("ommlXml", std::move(omml));
    record.append_sorted("plainText", JsonValue(plain_text));
    return attribute_value_of(JsonValue(std::move(record)));
}

}  // namespace

AttributeMap math_payload(const JsonValue& math) {
    // A missing plainText becomes an empty string.
    return math_record(copy_or_null(member(math, "display")), copy_or_null(member(math, "ommlXml")),
                       text_member(&math, "plainText").value_or(""));
}

AttributeMap math_payload(const docx_parse::MathEquation& math) {
    return math_record(JsonValue(math.display.view()), JsonValue(math.ommlXml.view()),
                       math.plainText ? std::string_view(*math.plainText) : std::string_view());
}

}  // namespace docx_edit::seed
