#include "docx_edit/seed/control_records.hpp"

#include <algorithm>
#include <cstdint>

#include "docx_edit/seed/break_positions.hpp"
#include "docx_edit/seed/content_tests.hpp"
#include "docx_edit/seed/declaration_order.hpp"
#include "docx_edit/seed/field_records.hpp"
#include "docx_edit/seed/run_seeding.hpp"
#include "docx_edit/seed/seed_numbers.hpp"
#include "docx_edit/seed/tracked_changes.hpp"
#include "platform/core/saturating.hpp"

namespace docx_edit::seed {

namespace {

constexpr std::string_view COPIED_KEYS[] = {"sdtType",
                                            "id",
                                            "alias",
                                            "tag",
                                            "lock",
                                            "placeholder",
                                            "dateFormat",
                                            "checked",
                                            "multiLine",
                                            "rawPropertiesXml",
                                            "rawEndPropertiesXml"};

}  // namespace

AttributeMap control_properties_record(const JsonValue* properties) {
    const JsonValue* source = is_filled_object(properties) ? properties : nullptr;
    JsonObject record;
    for (std::string_view key : COPIED_KEYS)
        record.insert_or_assign(std::string(key), copy_or_null(member(source, key)));
    const JsonValue* showing = member(source, "showingPlaceholder");
    record.insert_or_assign("showingPlaceholder",
                            JsonValue(showing && showing->is_bool() && showing->as_bool()));
    for (const auto& [key, kind] : {std::pair{"listItems", KeptRecord::ListItems},
                                    std::pair{"dataBinding", KeptRecord::DataBinding}}) {
        const JsonValue* value = member(source, key);
        record.insert_or_assign(
            std::string(key),
            value ? JsonValue(declaration_order_text(*value, kind)) : JsonValue());
    }
    return attribute_value_of(JsonValue(std::move(record)));
}

void push_content_entry(platform::json::Array& entries, SeedItem item) {
    JsonValue attrs(std::move(item.attributes));
    JsonObject entry;
    if (EmbeddedRecord* embed = item.embed()) {
        entry.append_sorted("attrs", std::move(attrs));
        entry.append_sorted("kind", JsonValue(embed->kind));
        entry.append_sorted("payload", JsonValue(std::move(embed->record)));
        entries.push_back(JsonValue(std::move(entry)));
        return;
    }
    std::string& text = std::get<std::string>(item.content);
    if (text == "\t") {
        entry.append_sorted("attrs", std::move(attrs));
        entry.append_sorted("kind", JsonValue("tab"));
        entries.push_back(JsonValue(std::move(entry)));
        return;
    }
    if (!entries.empty()) {
        JsonValue& last = entries[entries.size() - 1];
        const JsonValue* last_attrs = member(last, "attrs");
        if (text_member(&last, "kind") == "text" && last_attrs && *last_attrs == attrs) {
            std::string joined(text_member(&last, "text").value_or(""));
            joined += text;
            last.as_object().insert_or_assign("text", JsonValue(std::move(joined)));
            return;
        }
    }
    entry.append_sorted("attrs", std::move(attrs));
    entry.append_sorted("kind", JsonValue("text"));
    entry.append_sorted("text", JsonValue(std::move(text)));
    entries.push_back(JsonValue(std::move(entry)));
}

namespace {

std::size_t break_flags(const JsonValue& element) {
    ContentFlags flags;
    platform::json::Array one;
    one.push_back(element);
    content_flags(JsonValue(std::move(one)), flags);
    return static_cast<std::size_t>(
        std::ranges::count_if(flags, [](ContentFlag f) { return f != ContentFlag::Visible; }));
}

std::uint32_t items_length(const SeedItems& items, std::size_t from, std::size_t to) {
    std::uint64_t length = 0;
    for (std::size_t i = from; i < to; ++i) length += items[i].length;
    return platform::saturate_cast<std::uint32_t>(length);
}

// The break paths of a run whose items start at `offset`.
void run_break_paths(const JsonValue& run, const SeedItems& items, std::size_t first_item,
                     const std::vector<std::size_t>& ends, std::uint32_t offset,
                     ControlBreakPaths& out) {
    const auto content = array_items(member(run, "content"));
    std::size_t previous = 0;
    for (std::size_t k = 0; k < content.size() && k < ends.size(); ++k) {
        if (break_kind(content[k]))
            out.paths.push_back({offset + items_length(items, first_item, first_item + previous)});
        previous = ends[k];
    }
}

}  // namespace

InlineControl inline_control(const JsonValue& control, const JsonValue* base,
                             const StyleContext& styles) {
    InlineControl out;
    platform::json::Array entries;
    std::uint32_t offset = 0;  // UTF-16 units of the entries so far
    auto push_all = [&](SeedItems items) {
        for (SeedItem& item : items) {
            offset = platform::saturating_add<std::uint32_t>(offset, item.length);
            push_content_entry(entries, std::move(item));
        }
    };
    auto repeat_path = [&](std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) out.breaks.paths.push_back({offset});
    };
    for (const JsonValue& element : array_items(member(control, "content"))) {
        const auto type = text_member(&element, "type");
        if (!type) continue;
        const std::size_t n = *type == "inlineSdt" ? 0 : break_flags(element);
        out.breaks.count += n;
        if (*type == "run") {
            SeededRun run = seed_run_elements(element, base, styles.styles_by_id, std::nullopt, {});
            run_break_paths(element, run.items, 0, run.ends, offset, out.breaks);
            push_all(std::move(run.items));
        } else if (*type == "hyperlink") {
            SeededHyperlink link = seed_hyperlink(element, base, styles.styles_by_id, {});
            if (link.from_children) {
                for (const auto& child : link.runs)
                    run_break_paths(array_items(member(element, "children"))[child.child],
                                    link.items, child.first_item, child.ends,
                                    offset + items_length(link.items, 0, child.first_item),
                                    out.breaks);
            } else {
                repeat_path(n);
            }
            push_all(std::move(link.items));
        } else if (*type == "inlineSdt") {
            InlineControl inner = inline_control(element, base, styles);
            if (inner.breaks.paths.size() == inner.breaks.count) {
                for (auto& path : inner.breaks.paths) {
                    path.insert(path.begin(), offset);
                    out.breaks.paths.push_back(std::move(path));
                }
            } else {
                repeat_path(inner.breaks.count);
            }
            out.breaks.count += inner.breaks.count;
            push_all({});
            push_content_entry(entries,
                               embed_item("sdt", std::move(inner.record), {}, std::nullopt));
            offset = platform::saturating_add<std::uint32_t>(offset, 1);
        } else if (*type == "simpleField" || *type == "complexField") {
            repeat_path(n);
            push_all({});
            push_content_entry(entries, field_item(element, base));
            offset = platform::saturating_add<std::uint32_t>(offset, 1);
        } else if (*type == "mathEquation") {
            repeat_path(n);
            push_content_entry(entries,
                               embed_item("math", math_payload(element), {}, std::nullopt));
            offset = platform::saturating_add<std::uint32_t>(offset, 1);
        } else if (tracked_inline_kind(element)) {
            repeat_path(n);
        }
    }
    static const JsonValue null_value;
    const JsonValue* properties = member(control, "properties");
    out.record = control_properties_record(properties);
    out.record.insert_or_assign(
        "propertiesJson", JsonValue(declaration_order_text(properties ? *properties : null_value,
                                                           KeptRecord::ControlProperties)));
    out.record.insert_or_assign("content", JsonValue(std::move(entries)));
    return out;
}

}  // namespace docx_edit::seed
