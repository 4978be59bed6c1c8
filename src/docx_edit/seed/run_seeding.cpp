/*
 * Resolves a run's marks from the paragraph's base formatting, its character style's "rPr" and its
 * own formatting, then turns each element of the run's "content" array into at most one seed item.
 * seed_run_elements computes the marks once, appends the caller's extra marks, seeds every element
 * with that list and the comment ID, and records the running item count after each element. Some
 * content kinds change the marks per item: symbols swap in their own font, note references add a
 * "footnoteRef" mark, and pictures, shapes and charts keep only revision and hidden marks and
 * never carry the comment ID. Comment reference items carry no marks at all.
 */
#include "docx_edit/seed/run_seeding.hpp"

#include "docx_edit/seed/declaration_order.hpp"
#include "docx_edit/seed/drawing_records.hpp"
#include "docx_edit/seed/formatting_merge.hpp"
#include "docx_edit/seed/value_texts.hpp"
#include "platform/core/ascii_case.hpp"
#include "platform/xml/pull_reader.hpp"

namespace docx_edit::seed {

namespace {

// One scalar given as hexadecimal digits, an optional leading "+".
std::optional<std::string> symbol_text(std::optional<std::string_view> text) {
    // Rejects codes above 0x10FFFF and the surrogate range; e.g. "F0B7" passes and becomes the
    // UTF-8 encoding of U+F0B7, while "D800" gives none.
    const auto code = text ? platform::parse_hex_number(*text) : std::nullopt;
    if (!code) return std::nullopt;
    if (*code > 0x10FFFF || (*code >= 0xD800 && *code <= 0xDFFF)) return std::nullopt;
    std::string out;
    platform::xml::append_utf8(static_cast<char32_t>(*code), out);
    return out;
}

// The marks of a symbol: its own font in place of the run's.
RunMarks symbol_marks(const RunMarks& marks, std::optional<std::string_view> font) {
    // Every run fontFamily mark is dropped and one is appended with the symbol's font in all four
    // slots; the theme slots are null, and an absent or empty font makes the four slots null too.
    RunMarks out;
    for (const RunMark& mark : marks)
        if (mark.name != "fontFamily") out.push_back(mark);
    const JsonValue slot = font && !font->empty() ? JsonValue(*font) : JsonValue();
    out.push_back(named_attribute("fontFamily", {{"ascii", slot},
                                                 {"hAnsi", slot},
                                                 {"eastAsia", slot},
                                                 {"cs", slot},
                                                 {"asciiTheme", JsonValue()},
                                                 {"hAnsiTheme", JsonValue()},
                                                 {"eastAsiaTheme", JsonValue()},
                                                 {"csTheme", JsonValue()}}));
    return out;
}

// Only the first mark of the name gets the flag; with no such mark the list is unchanged.
void flag_inherited(RunMarks& marks, std::string_view name) {
    for (RunMark& mark : marks) {
        if (mark.name != name) continue;
        mark.attributes.emplace_back("inheritedHyperlink", JsonValue(true));
        return;
    }
}

}  // namespace

// Revision and hidden marks alone, in their original order.
RunMarks drawing_marks(const RunMarks& marks) {
    RunMarks out;
    for (const RunMark& mark : marks)
        if (mark.name == "insertion" || mark.name == "deletion" || mark.name == "hidden")
            out.push_back(mark);
    return out;
}

bool is_hyperlink_style(std::string_view name) {
    return platform::equals_ignoring_ascii_case(name, "hyperlink") ||
           platform::equals_ignoring_ascii_case(name, "FollowedHyperlink");
}

RunMarks run_marks(const JsonValue& run, const JsonValue* base, const StylesById& styles) {
    return formatting_marks(member(run, "formatting"), base, styles);
}

// Base is merged with the style's "rPr" first and the run's own formatting last, so own values
// take precedence; an unknown styleId just contributes no style formatting.
RunMarks formatting_marks(const JsonValue* own, const JsonValue* base, const StylesById& styles) {
    const auto style_id = text_member(own, "styleId");
    const StylesById::Style* style = style_id ? styles.find(*style_id) : nullptr;
    const JsonValue* style_rpr = style ? member(style->value(), "rPr") : nullptr;
    const std::optional<JsonValue> with_style = merge_run_formatting(base, style_rpr);
    const std::optional<JsonValue> merged = merge_run_formatting(ptr(with_style), own);
    RunMarks marks = run_formatting_attributes(ptr(merged));

    const auto style_name = style ? style->name() : std::nullopt;
    // Matches on either the style ID or the style's display name, e.g. ID "Strong1" named
    // "Hyperlink".
    const bool hyperlink_styled = style_id && (is_hyperlink_style(*style_id) ||
                                               (style_name && is_hyperlink_style(*style_name)));
    if (hyperlink_styled) {
        const bool style_object = style_rpr && style_rpr->is_object();
        // Flagged only when the run sets no colour of its own and the style's "rPr" does, so an
        // explicit run colour never counts as inherited; underline follows the same rule.
        if (!member(own, "color") && style_object && member(style_rpr, "color"))
            flag_inherited(marks, "textColor");
        if (!member(own, "underline") && style_object && member(style_rpr, "underline"))
            flag_inherited(marks, "underline");
    }
    return marks;
}

std::optional<SeedItem> symbol_item(std::optional<std::string_view> code,
                                    std::optional<std::string_view> font, const RunMarks& marks,
                                    std::optional<std::string> comment_id) {
    // An invalid code yields no item at all rather than replacement text.
    std::optional<std::string> character = symbol_text(code);
    if (!character) return std::nullopt;
    return text_item(std::move(*character), symbol_marks(marks, font), std::move(comment_id));
}

// A fixed COMMENT field record with sorted keys; "commentId" is left out when no id is given, and
// the item has no marks and no comment ID.
SeedItem comment_reference_item(const JsonValue* id) {
    JsonObject record;
    if (id) record.append_sorted("commentId", *id);
    record.append_sorted("dirty", JsonValue(false));
    record.append_sorted("displayMode", JsonValue("result"));
    record.append_sorted("displayText", JsonValue(""));
    record.append_sorted("fieldKind", JsonValue("simple"));
    record.append_sorted("fieldType", JsonValue("COMMENT"));
    record.append_sorted("fldLock", JsonValue(false));
    record.append_sorted("hasCachedResult", JsonValue(false));
    record.append_sorted("instruction", JsonValue(""));
    record.append_sorted("modelKind", JsonValue("commentReference"));
    return embed_item("field", attribute_value_of(JsonValue(std::move(record))), {}, std::nullopt);
}

// The marks are taken by value, so appending the note mark leaves the caller's list alone; the
// mark holds the id as attribute text, the record the original JSON id.
SeedItem note_reference_item(const JsonValue& id, std::string_view note_kind, RunMarks marks,
                             std::optional<std::string> comment_id) {
    const std::string id_text = json_scalar_to_attribute_text(id);
    marks.push_back(
        RunMark{"footnoteRef", {{"id", JsonValue(id_text)}, {"noteType", JsonValue(note_kind)}}});
    JsonObject record;
    record.append_sorted(note_kind == "footnote" ? "footnoteRefId" : "endnoteRefId", id);
    return embed_item("noteRef", attribute_value_of(JsonValue(std::move(record))), std::move(marks),
                      std::move(comment_id));
}

SeedItems seed_run_content(const JsonValue& content, const RunMarks& marks,
                           std::optional<std::string> comment_id) {
    SeedItems items;
    const auto type = text_member(&content, "type");
    // Content without a string "type" gives no item; unknown types fall through to none too.
    if (!type) return items;
    // Each call makes at most one item, so moving the comment ID into it cannot leave a later item
    // without it.
    auto text = [&](std::string value, RunMarks item_marks) {
        items.push_back(text_item(std::move(value), std::move(item_marks), std::move(comment_id)));
    };
    auto embed = [&](std::string kind, AttributeMap record, RunMarks item_marks,
                     std::optional<std::string> item_comment) {
        items.push_back(embed_item(std::move(kind), std::move(record), std::move(item_marks),
                                   std::move(item_comment)));
    };

    if (*type == "text") {
        // An empty text gives no item, and so no ruby guide either.
        if (const auto value = text_member(&content, "text"); value && !value->empty()) {
            text(std::string(*value), marks);
            // The guide text goes onto the item just pushed, the base text's item.
            if (const auto guide = text_member(&content, RUBY_TEXT))
                items.back().attributes.insert_or_assign(std::string(RUBY_TEXT),
                                                         JsonValue(std::string(*guide)));
        }
    } else if (*type == "tab") {
        // Tab, soft hyphen (U+00AD) and non-breaking hyphen (U+2011) become one-character text
        // items carrying the run's marks.
        text("\t", marks);
    } else if (*type == "softHyphen") {
        text("\u00AD", marks);
    } else if (*type == "noBreakHyphen") {
        text("\u2011", marks);
    } else if (*type == "symbol") {
        if (auto item = symbol_item(as_text(member(content, "char")),
                                    as_text(member(content, "font")), marks, comment_id))
            items.push_back(std::move(*item));
    } else if (*type == "break") {
        const JsonValue* kind = member(content, "breakType");
        // A missing or non-string breakType, or "textWrapping", makes a "break" embed; any other
        // break type gives no item here.
        if (!kind || !kind->is_string() || kind->as_string() == "textWrapping")
            embed("break", {}, marks, std::move(comment_id));
    } else if (*type == "horizontalRule") {
        JsonObject record;
        record.append_sorted("rule", copy_or_null(member(content, "rule")));
        embed("horizontalRule", attribute_value_of(JsonValue(std::move(record))), marks,
              std::move(comment_id));
    } else if (*type == "drawing") {
        // The static null lets the record builder take a reference when the content lacks its
        // object; pictures, shapes and charts get drawing marks only and no comment ID.
        static const JsonValue null_value;
        const JsonValue* image = member(content, "image");
        embed("image", image_record(image ? *image : null_value), drawing_marks(marks),
              std::nullopt);
    } else if (*type == "shape") {
        static const JsonValue null_value;
        const JsonValue* shape = member(content, "shape");
        embed("shape",
              shape_record(declaration_order_text(shape ? *shape : null_value, KeptRecord::Shape)),
              drawing_marks(marks), std::nullopt);
    } else if (*type == "chart") {
        static const JsonValue null_value;
        const JsonValue* chart = member(content, "chart");
        embed("chart", chart_record(chart ? *chart : null_value), drawing_marks(marks),
              std::nullopt);
    } else if (*type == "footnoteRef" || *type == "endnoteRef") {
        // A note reference without an "id" gives no item.
        if (const JsonValue* id = member(content, "id"))
            items.push_back(note_reference_item(*id,
                                                *type == "footnoteRef" ? "footnote" : "endnote",
                                                marks, std::move(comment_id)));
    } else if (*type == "commentReference") {
        items.push_back(comment_reference_item(member(content, "id")));
    }
    return items;
}

// ends[i] counts the items after element i; e.g. content [text, page break, tab] makes items 2 and
// ends [1, 1, 2], since the page break adds none.
SeededRun seed_run_elements(const JsonValue& run, const JsonValue* base, const StylesById& styles,
                            std::optional<std::string> comment_id, const RunMarks& extra_marks) {
    RunMarks marks = run_marks(run, base, styles);
    // Extra marks follow the resolved ones, so in run_mark_attributes an extra mark of an existing
    // name replaces its value.
    marks.insert(marks.end(), extra_marks.begin(), extra_marks.end());
    SeededRun seeded;
    const auto content = array_items(member(run, "content"));
    seeded.ends.reserve(content.size());
    for (const JsonValue& element : content) {
        for (SeedItem& item : seed_run_content(element, marks, comment_id))
            seeded.items.push_back(std::move(item));
        seeded.ends.push_back(seeded.items.size());
    }
    return seeded;
}

// The same seeding with the per-element counts discarded.
SeedItems seed_run(const JsonValue& run, const JsonValue* base, const StylesById& styles,
                   std::optional<std::string> comment_id, const RunMarks& extra_marks) {
    return seed_run_elements(run, base, styles, std::move(comment_id), extra_marks).items;
}

}  // namespace docx_edit::seed
