/*
 * Turns a paragraph's JSON content into seed items, break records, element marks and paragraph
 * attributes. seed_inline_content walks the content in order, handing each element to
 * seed_inline_element with a shared InlineWalkState that holds the open comment ids and the list
 * of run boundaries. It also counts how many items each element made, for paragraph_keys. Runs,
 * hyperlinks and self-contained elements (controls, equations, fields, tracked changes) each
 * produce items. The element names found in them become marks placed at item positions. The
 * boundary list survives only while runs and boundary-keeping markers appear. marks_key and
 * items_text give the formatting identity and the text of items.
 */
#include "docx_edit/seed/inline_content.hpp"

#include <algorithm>

#include "docx_edit/seed/block_seeding.hpp"
#include "docx_edit/seed/break_positions.hpp"
#include "docx_edit/seed/control_records.hpp"
#include "docx_edit/seed/field_projection.hpp"
#include "docx_edit/seed/field_records.hpp"
#include "docx_edit/seed/formatting_merge.hpp"
#include "docx_edit/seed/paragraph_attributes.hpp"
#include "docx_edit/seed/run_seeding.hpp"
#include "docx_edit/seed/tracked_changes.hpp"
#include "docx_edit/seed/value_texts.hpp"
#include "docx_parse/model_json/paragraph_json.hpp"
#include "platform/json/text_writer.hpp"

namespace docx_edit::seed {

namespace {

bool is_tracked_change(std::string_view type) {
    return docx_parse::TRACKED_INLINE_KIND.find(type).has_value();
}

// Elements that leave a paragraph's run boundaries in place.
bool keeps_run_boundaries(std::string_view type) {
    return type == "commentRangeStart" || type == "commentRangeEnd" || type == "bookmarkStart" ||
           type == "bookmarkEnd" || type == "rawXml";
}

void append_element_names(const JsonValue& element, std::vector<std::string>& names);

// A child without a type still adds an empty name. Containers recurse, tracked changes add their
// element name, equations, bookmarks and comment ranges add nothing, and other types add the type
// itself.
void append_child_names(std::span<const JsonValue> children, std::vector<std::string>& names) {
    for (const JsonValue& child : children) {
        const auto type = text_member(&child, "type");
        if (!type) {
            names.emplace_back();
        } else if (*type == "run" || *type == "hyperlink" || *type == "inlineSdt" ||
                   *type == "simpleField" || *type == "complexField" || *type == "rawXml") {
            append_element_names(child, names);
        } else if (auto kind = docx_parse::TRACKED_INLINE_KIND.find(*type)) {
            names.emplace_back(docx_parse::tracked_inline_element(*kind));
        } else if (*type != "mathEquation" && *type != "bookmarkStart" && *type != "bookmarkEnd" &&
                   *type != "commentRangeStart" && *type != "commentRangeEnd") {
            names.emplace_back(*type);
        }
    }
}

// A run adds names only for its opaque drawings: "mc:AlternateContent", or "w:" plus the kind,
// which is just "w:" when the kind is missing. rawXml adds its root name, and containers recurse
// into their children.
void append_element_names(const JsonValue& element, std::vector<std::string>& names) {
    const auto type = text_member(&element, "type");
    if (type == "run") {
        for (const JsonValue& content : array_items(member(element, "content"))) {
            if (!has_type(&content, "opaqueDrawing")) continue;
            const auto kind = text_member(&content, "kind");
            names.push_back(kind == "alternateContent" ? "mc:AlternateContent"
                                                       : "w:" + std::string(kind.value_or("")));
        }
    } else if (type == "rawXml") {
        names.push_back(raw_element_name(text_member(&element, "xml").value_or("")));
    } else if (type == "hyperlink") {
        const JsonValue* structured = member(element, "structuredChildren");
        append_child_names(array_items(structured ? structured : member(element, "children")),
                           names);
    } else if (type == "inlineSdt" || type == "simpleField" || (type && is_tracked_change(*type))) {
        append_child_names(array_items(member(element, "content")), names);
    } else if (type == "complexField") {
        append_child_names(array_items(member(element, "fieldResult")), names);
    }
}

// Items a run makes before its first opaque drawing.
std::size_t items_before_drawing(const JsonValue& run, const std::vector<std::size_t>& ends) {
    const auto content = array_items(member(run, "content"));
    std::size_t before = 0;
    for (std::size_t k = 0; k < content.size() && k < ends.size(); ++k) {
        if (has_type(&content[k], "opaqueDrawing")) break;
        before = ends[k];
    }
    return before;
}

// The text of the items one content element of the run made.
std::string element_text(const SeedItems& items, std::size_t from, std::size_t to) {
    std::string text;
    for (std::size_t i = from; i < to; ++i) text += items_text(std::span(&items[i], 1));
    return text;
}

// A boundary exists only when every item shares one marks key and the only embeds are note
// references. Otherwise the result is nullopt, which makes the caller drop all boundaries. A
// break's offset is the UTF-16 length of the text before it, and breaks add no length; "ab"
// followed by a page break gives offset 2.
std::optional<JsonValue> run_boundary(const JsonValue& run, const SeededRun& seeded) {
    const SeedItems& items = seeded.items;
    std::optional<std::string> key;
    for (const SeedItem& item : items) {
        const EmbeddedRecord* embed = item.embed();
        if (embed && embed->kind != "noteRef") return std::nullopt;
        std::string item_key = marks_key(item);
        if (key && *key != item_key) return std::nullopt;
        key = std::move(item_key);
    }
    JsonObject record;
    record.reserve(6);  // every key below, held for the whole seed
    platform::json::Array note_marks;
    platform::json::Array breaks;
    std::uint64_t offset = 0;
    const auto content = array_items(member(run, "content"));
    for (std::size_t k = 0; k < content.size(); ++k) {
        const auto type = text_member(&content[k], "type");
        if (type == "footnoteRefMark") note_marks.push_back(JsonValue("footnote"));
        if (type == "endnoteRefMark") note_marks.push_back(JsonValue("endnote"));
        if (const auto kind = break_kind(content[k])) {
            JsonObject entry;
            entry.append_sorted("offset", JsonValue(offset));
            entry.append_sorted("type", JsonValue(*kind == BreakKind::Page ? "page" : "column"));
            breaks.push_back(JsonValue(std::move(entry)));
            continue;
        }
        const std::size_t from = k ? seeded.ends[k - 1] : 0;
        offset += utf16_units(element_text(items, from, seeded.ends[k]));
    }
    if (!breaks.empty()) record.insert_or_assign("breaks", JsonValue(std::move(breaks)));
    if (const JsonValue* formatting = member(run, "formatting"))
        record.insert_or_assign("formatting", *formatting);
    // The key is missing only when the run made no items.
    if (key) record.insert_or_assign("marksKey", JsonValue(*key));
    if (!note_marks.empty()) record.insert_or_assign("noteMarks", JsonValue(std::move(note_marks)));
    if (const JsonValue* changes = member(run, "propertyChanges"))
        record.insert_or_assign("propertyChanges", *changes);
    record.insert_or_assign("text", JsonValue(items_text(items)));
    return JsonValue(std::move(record));
}

}  // namespace

std::string marks_key(const SeedItem& item) {
    return marks_key(item.marks);
}

// Comment and hyperlink marks are left out. Each remaining mark becomes name:{"key":value,...} in
// attribute order. The parts are sorted so mark order does not matter, then joined with '|'; for
// example, italic and bold with no attributes give "bold:{}|italic:{}".
std::string marks_key(const RunMarks& marks) {
    std::vector<std::string> parts;
    for (const RunMark& mark : marks) {
        if (mark.name == "comment" || mark.name == "hyperlink") continue;
        std::string part = mark.name + ":{";
        for (std::size_t i = 0; i < mark.attributes.size(); ++i) {
            if (i) part += ',';
            platform::json::append_escaped_string(part, mark.attributes[i].first);
            part += ':';
            part += json_value_text(mark.attributes[i].second);
        }
        part += '}';
        parts.push_back(std::move(part));
    }
    std::ranges::sort(parts);
    std::string key;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) key += '|';
        key += parts[i];
    }
    return key;
}

// Text items add their text. An embed adds its footnote or endnote reference id as text, and any
// other embed adds nothing. Every item that is not text is read as an embed.
std::string items_text(std::span<const SeedItem> items) {
    std::string text;
    for (const SeedItem& item : items) {
        if (const std::string* piece = item.text()) {
            text += *piece;
            continue;
        }
        const AttributeMap& record = item.embed()->record;
        if (const JsonValue* id = record.find("footnoteRefId"))
            text += json_scalar_to_attribute_text(*id);
        else if (const JsonValue* end_id = record.find("endnoteRefId"))
            text += json_scalar_to_attribute_text(*end_id);
    }
    return text;
}

// The base run formatting comes from the paragraph's style only when the context has styles;
// otherwise the base is null. item_counts holds one entry per content element, in order.
InlineSeedResult seed_inline_content(const JsonValue& paragraph, const StyleContext& styles) {
    InlineSeedResult result;
    std::optional<JsonValue> base;
    if (styles.has_styles)
        base = styles.resolved(text_member(member(&paragraph, "formatting"), "styleId")).run;

    InlineWalkState state;
    std::vector<std::uint32_t> item_counts;
    const auto content = array_items(member(paragraph, "content"));
    for (std::size_t index = 0; index < content.size(); ++index) {
        const std::size_t start = result.items.size();
        seed_inline_element(content[index], index, ptr(base), styles, state, result);
        item_counts.push_back(static_cast<std::uint32_t>(result.items.size() - start));
    }
    result.paragraph_attributes =
        paragraph_keys(paragraph, styles, result.items, item_counts, std::move(state.boundaries))
            .take_mark_record();
    return result;
}

void seed_inline_element(const JsonValue& element, std::size_t index, const JsonValue* base,
                         const StyleContext& styles, InlineWalkState& state,
                         InlineSeedResult& result) {
    const StylesById& by_id = styles.styles_by_id;
    std::vector<std::string>& open_comments = state.open_comments;
    std::optional<std::vector<JsonValue>>& boundaries = state.boundaries;
    const std::size_t start = result.items.size();
    std::optional<std::string> comment_id;
    // A comment range is credited to the earliest comment still open.
    if (!open_comments.empty()) comment_id = open_comments.front();
    const std::string_view type = text_member(&element, "type").value_or("");
    auto append = [&](SeedItems items) {
        for (SeedItem& item : items) result.items.push_back(std::move(item));
    };

    // Self-contained elements clear the boundary list and return early, so they skip the comment,
    // name and break handling below and record their own names.
    if (is_self_contained_element(type)) {
        seed_self_contained_element(element, index, base, styles, comment_id, result);
        boundaries.reset();
        return;
    }
    std::optional<SeededRun> run;
    if (type == "run") {
        run = seed_run_elements(element, base, by_id, comment_id, {});
        // Once the list is reset to nullopt, nothing in this function restores it, so the rest of
        // the paragraph records no boundaries.
        if (boundaries) {
            if (auto record = run_boundary(element, *run))
                boundaries->push_back(std::move(*record));
            else
                boundaries.reset();
        }
        run_break_records(element, run->ends, start, BreakPlace::ParagraphContent, std::nullopt,
                          result.break_records);
        append(std::move(run->items));
    } else if (type == "hyperlink") {
        // Link items carry the open comment but no marks inherited from outside the link.
        SeedItems items = hyperlink_items(element, base, by_id, {});
        for (SeedItem& item : items) item.comment_id = comment_id;
        append(std::move(items));
    } else if (auto edge = docx_parse::COMMENT_RANGE_KIND.find(type)) {
        if (const JsonValue* id = member(element, "id")) {
            std::string text = json_scalar_to_attribute_text(*id);
            if (*edge == docx_parse::CommentRangeKind::End)
                std::erase(open_comments, text);
            else if (std::ranges::find(open_comments, text) == open_comments.end())
                open_comments.push_back(std::move(text));
        }
    }
    if (type != "run" && !keeps_run_boundaries(type)) boundaries.reset();

    if (type != "run") collect_breaks(element, start, styles, result.break_records, nullptr);
    std::vector<std::string> names;
    append_element_names(element, names);
    // rawXml names are marked before its items, a run's names at its first drawing, and all others
    // after the element's items. on_item is always false here.
    if (!names.empty()) {
        std::size_t mark_index = result.items.size();
        bool on_item = false;
        if (type == "rawXml") {
            mark_index = start;
        } else if (run) {
            mark_index = start + items_before_drawing(element, run->ends);
        }
        for (std::string& name : names)
            result.element_marks.push_back(ElementMark{std::move(name), mark_index, on_item});
    }
}

bool is_self_contained_element(std::string_view type) {
    return type == "inlineSdt" || type == "mathEquation" || type == "simpleField" ||
           type == "complexField" || is_tracked_change(type);
}

// An element's field items, tracked-change items or single control or math item are appended, then
// its breaks and names are collected. Only a control passes its own break paths to collect_breaks.
void seed_self_contained_element(const JsonValue& element, std::size_t index, const JsonValue* base,
                                 const StyleContext& styles,
                                 const std::optional<std::string>& comment_id,
                                 InlineSeedResult& result) {
    const std::size_t start = result.items.size();
    const std::string_view type = text_member(&element, "type").value_or("");
    std::optional<ControlBreakPaths> control_breaks;
    if (type == "inlineSdt") {
        InlineControl control = inline_control(element, base, styles.styles_by_id);
        control_breaks = std::move(control.breaks);
        result.items.push_back(embed_item("sdt", std::move(control.record), {}, std::nullopt));
    } else if (type == "mathEquation") {
        result.items.push_back(embed_item("math", math_payload(element), {}, std::nullopt));
    } else if (is_tracked_change(type)) {
        for (SeedItem& item : tracked_change_items(element, base, styles.styles_by_id, comment_id))
            result.items.push_back(std::move(item));
    } else {
        for (SeedItem& item : field_items(element, base, styles.styles_by_id, index))
            result.items.push_back(std::move(item));
    }
    collect_breaks(element, start, styles, result.break_records,
                   control_breaks ? &*control_breaks : nullptr);
    std::vector<std::string> names;
    append_element_names(element, names);
    // A control's marks stand on its own item, the others' after the items.
    const bool on_item = type == "inlineSdt";
    for (std::string& name : names)
        result.element_marks.push_back(
            ElementMark{std::move(name), on_item ? start : result.items.size(), on_item});
}

}  // namespace docx_edit::seed
