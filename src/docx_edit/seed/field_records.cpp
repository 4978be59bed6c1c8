#include "docx_edit/seed/field_records.hpp"

#include "docx_edit/seed/declaration_order.hpp"
#include "docx_edit/seed/formatting_merge.hpp"
#include "docx_edit/seed/run_seeding.hpp"

namespace docx_edit::seed {

namespace {

std::span<const JsonValue> result_list(const JsonValue& field) {
    return array_items(member(field, has_type(&field, "simpleField") ? "content" : "fieldResult"));
}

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

const JsonValue* field_formatting(const JsonValue& field, std::span<const JsonValue> results) {
    for (const JsonValue& run : results)
        if (has_type(&run, "run"))
            if (const JsonValue* formatting = member(run, "formatting")) return formatting;
    if (text_member(&field, "type") == "complexField") return member(field, "formatting");
    return nullptr;
}

bool bool_member(const JsonValue& value, std::string_view key) {
    const JsonValue* flag = member(value, key);
    return flag && flag->is_bool() && flag->as_bool();
}

}  // namespace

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

    const auto merged = merge_run_formatting(base, parts.formatting);
    return FieldRecord{attribute_value_of(JsonValue(std::move(record))),
                       run_formatting_attributes(ptr(merged))};
}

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

SeededHyperlink seed_hyperlink(const JsonValue& hyperlink, const JsonValue* base,
                               const StylesById& styles, const RunMarks& inherited) {
    SeededHyperlink out;
    const JsonValue* structured = member(hyperlink, "structuredChildren");
    out.from_children = !structured;
    const auto children = array_items(structured ? structured : member(hyperlink, "children"));
    if (children.empty()) return out;
    const RunMark link = hyperlink_mark(hyperlink);
    auto with_link = [&](RunMarks marks) {
        marks.insert(marks.end(), inherited.begin(), inherited.end());
        marks.push_back(link);
        return marks;
    };
    for (std::size_t index = 0; index < children.size(); ++index) {
        const JsonValue& child = children[index];
        const auto type = text_member(&child, "type");
        if (type == "run") {
            const RunMarks marks = with_link(run_marks(child, base, styles));
            SeededHyperlink::RunChild run{index, out.items.size(), {}};
            for (const JsonValue& content : array_items(member(child, "content"))) {
                for (SeedItem& item : seed_run_content(content, marks, std::nullopt))
                    out.items.push_back(std::move(item));
                run.ends.push_back(out.items.size() - run.first_item);
            }
            out.runs.push_back(std::move(run));
        } else if (type == "simpleField" || type == "complexField") {
            FieldRecord seeded = field_record(child, base);
            out.items.push_back(embed_item("field", std::move(seeded.record),
                                           with_link(std::move(seeded.marks)), std::nullopt));
        } else if (type == "mathEquation") {
            out.items.push_back(
                embed_item("math", math_payload(child), with_link({}), std::nullopt));
        }
    }
    return out;
}

SeedItems hyperlink_items(const JsonValue& hyperlink, const JsonValue* base,
                          const StylesById& styles, const RunMarks& inherited) {
    return seed_hyperlink(hyperlink, base, styles, inherited).items;
}

namespace {

AttributeMap math_record(JsonValue display, JsonValue omml, std::string_view plain_text) {
    JsonObject record;
    record.append_sorted("display", std::move(display));
    record.append_sorted("ommlXml", std::move(omml));
    record.append_sorted("plainText", JsonValue(plain_text));
    return attribute_value_of(JsonValue(std::move(record)));
}

}  // namespace

AttributeMap math_payload(const JsonValue& math) {
    return math_record(copy_or_null(member(math, "display")), copy_or_null(member(math, "ommlXml")),
                       text_member(&math, "plainText").value_or(""));
}

AttributeMap math_payload(const docx_parse::MathEquation& math) {
    return math_record(JsonValue(math.display.view()), JsonValue(math.ommlXml.view()),
                       math.plainText ? std::string_view(*math.plainText) : std::string_view());
}

}  // namespace docx_edit::seed
