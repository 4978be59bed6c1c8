/*
 * Turns a run formatting JSON object into an ordered list of named marks, then turns a mark list
 * into the attribute map stored on a run's text or record. run_formatting_attributes reads a fixed
 * set of keys in a fixed order and adds one mark per fact it finds. run_mark_attributes folds any
 * list by mark name, so marks added between the two steps (revisions, comments, note references)
 * are handled there by name. A later mark of a name already in the map replaces the earlier value.
 */
#include "docx_edit/seed/run_marks.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace docx_edit::seed {

namespace {

using Attributes = std::vector<std::pair<std::string, JsonValue>>;

// One pair per key, in the given key order, with null where the object lacks the key, so a mark's
// attribute list always has every listed key.
Attributes clones(const JsonValue* object, std::initializer_list<std::string_view> keys) {
    Attributes out;
    out.reserve(keys.size());
    for (std::string_view key : keys) out.emplace_back(key, copy_or_null(member(object, key)));
    return out;
}

void add(RunMarks& marks, std::string_view name, Attributes attributes = {}) {
    marks.push_back(RunMark{std::string(name), std::move(attributes)});
}

// Shading gives a colour only when its pattern is missing, not a string, or "clear", its fill has
// "rgb" and the fill's "auto" is not truthy; "FFFF00" becomes "#FFFF00", while "#FFFF00" stays as
// is.
std::optional<std::string> highlight_colour(const JsonValue& f) {
    std::optional<std::string> colour;
    const JsonValue* shading = member(f, "shading");
    const JsonValue* fill = member(shading, "fill");
    if (is_filled_object(shading) && is_filled_object(fill)) {
        const JsonValue* pattern = member(shading, "pattern");
        const bool clear = !pattern || !pattern->is_string() || pattern->as_string() == "clear";
        const auto rgb = text_member(fill, "rgb");
        if (clear && rgb && !truthy(member(fill, "auto")))
            colour = rgb->starts_with('#') ? std::string(*rgb) : "#" + std::string(*rgb);
    }
    // Assigned after the shading colour, so an explicit highlight other than "none" wins over a
    // shading fill.
    if (const auto highlight = text_member(&f, "highlight"); highlight && *highlight != "none")
        colour = std::string(*highlight);
    return colour;
}

// Marks that become a plain `true` under their own name.
constexpr std::array<std::string_view, 12> FLAG_MARKS = {
    "bold",      "italic",    "hidden",      "emboss",     "imprint",     "allCaps",
    "smallCaps", "subscript", "superscript", "textShadow", "textOutline", "rtl"};

// The first attribute with the key, or null; later duplicates are ignored.
const JsonValue* first_attribute(const RunMark& mark, std::string_view key) {
    for (const auto& [k, v] : mark.attributes)
        if (k == key) return &v;
    return nullptr;
}

// Author, date and the mark's "revisionId" (stored as "id"), each null when the mark lacks it,
// converted to attribute form.
JsonValue revision_object(const RunMark& mark) {
    JsonObject object;
    object.append_sorted("author", copy_or_null(first_attribute(mark, "author")));
    object.append_sorted("date", copy_or_null(first_attribute(mark, "date")));
    object.append_sorted("id", copy_or_null(first_attribute(mark, "revisionId")));
    return json_to_attribute_value(JsonValue(std::move(object)));
}

// Every attribute of the mark, handed over in the order it was added, as one object in attribute
// form.
JsonValue attributes_object(const RunMark& mark) {
    platform::json::Members members;
    members.reserve(mark.attributes.size());
    for (const auto& [k, v] : mark.attributes) members.push_back({k, v});
    return json_to_attribute_value(JsonValue(JsonObject::from_unsorted(std::move(members))));
}

}  // namespace

RunMark named_attribute(std::string name, std::vector<std::pair<std::string, JsonValue>> attrs) {
    return RunMark{std::move(name), std::move(attrs)};
}

RunMarks run_formatting_attributes(const JsonValue* formatting) {
    RunMarks marks;
    if (!formatting || !formatting->is_object()) return marks;
    const JsonValue& f = *formatting;
    auto flag = [&](std::string_view key, std::string_view name) {
        if (truthy(member(f, key))) add(marks, name);
    };
    auto present = [&](std::string_view key) { return member(f, key) != nullptr; };

    flag("bold", "bold");
    flag("italic", "italic");
    // A missing "style" compares unequal to "none", so an underline object without a style still
    // gives the mark; only an explicit "none" suppresses it.
    if (const JsonValue* underline = member(f, "underline"); underline && underline->is_object()) {
        if (text_member(underline, "style") != "none")
            add(marks, "underline", clones(underline, {"style", "color"}));
    }
    // Both strike keys fold into one "strike" mark: strike alone gives {double: false}, and
    // doubleStrike gives {double: true} with or without strike.
    const bool strike = truthy(member(f, "strike"));
    const bool double_strike = truthy(member(f, "doubleStrike"));
    if (strike || double_strike) add(marks, "strike", {{"double", JsonValue(double_strike)}});
    if (const JsonValue* color = member(f, "color");
        color && color->is_object() && !truthy(member(color, "auto")))
        add(marks, "textColor", clones(color, {"rgb", "themeColor", "themeTint", "themeShade"}));
    if (auto colour = highlight_colour(f)) add(marks, "highlight", {{"color", JsonValue(*colour)}});
    // Either size key brings both attributes; e.g. only "fontSizeCs": 24 gives {size: null,
    // sizeCs: 24}.
    if (present("fontSize") || present("fontSizeCs")) {
        add(marks, "fontSize",
            {{"size", copy_or_null(member(f, "fontSize"))},
             {"sizeCs", copy_or_null(member(f, "fontSizeCs"))}});
    }
    if (const JsonValue* font = member(f, "fontFamily"); font && font->is_object()) {
        add(marks, "fontFamily",
            clones(font, {"ascii", "hAnsi", "eastAsia", "cs", "asciiTheme", "hAnsiTheme",
                          "eastAsiaTheme", "csTheme"}));
    }
    // The mark is named by the value itself; "baseline" or any other value gives none.
    if (const auto align = text_member(&f, "vertAlign")) {
        if (*align == "superscript" || *align == "subscript") add(marks, *align);
    }
    flag("allCaps", "allCaps");
    flag("smallCaps", "smallCaps");
    flag("emboss", "emboss");
    flag("imprint", "imprint");
    flag("shadow", "textShadow");
    flag("outline", "textOutline");
    flag("hidden", "hidden");
    flag("rtl", "rtl");
    // Only an explicit false gives the mark; true or any other value gives none.
    if (const JsonValue* snap = member(f, "snapToGrid"); snap && *snap == JsonValue(false))
        add(marks, "snapToGrid");
    // Any one of the four keys brings all four, with null for those missing.
    if (present("spacing") || present("position") || present("scale") || present("kerning"))
        add(marks, "characterSpacing", clones(&f, {"spacing", "position", "scale", "kerning"}));
    if (const auto mark = text_member(&f, "emphasisMark"); mark && *mark != "none")
        add(marks, "emphasisMark", {{"type", JsonValue(*mark)}});
    if (const auto effect = text_member(&f, "effect"); effect && *effect != "none")
        add(marks, "textEffect", {{"effect", JsonValue(*effect)}});
    // The presence check comes first, so dereferencing the member here and for "styleId" below
    // cannot meet null.
    if (present("modernEffects"))
        add(marks, "modernTextEffects", {{"effects", *member(f, "modernEffects")}});
    if (present("styleId")) add(marks, "runStyle", {{"styleId", *member(f, "styleId")}});
    return marks;
}

// Later marks of one name overwrite earlier ones through insert_or_assign; two "insertion" marks
// leave only the second's stamp under "ins".
AttributeMap run_mark_attributes(const RunMarks& marks) {
    AttributeMap map;
    map.reserve(marks.size());
    for (const RunMark& mark : marks) {
        const std::string_view name = mark.name;
        // Flag marks become a bare true and their attributes, if any, are dropped.
        if (std::ranges::find(FLAG_MARKS, name) != FLAG_MARKS.end()) {
            map.insert_or_assign(mark.name, JsonValue(true));
        } else if (name == "snapToGrid") {
            map.insert_or_assign(mark.name, JsonValue(false));
        } else if (name == "comment" || name == "footnoteRef") {
            continue;
        } else if (name == "insertion") {
            map.insert_or_assign("ins", revision_object(mark));
        } else if (name == "deletion") {
            map.insert_or_assign("del", revision_object(mark));
        } else if (name == "highlight") {
            // Highlight stores its colour string directly, not an object, null if the mark has no
            // "color".
            map.insert_or_assign(mark.name, copy_or_null(first_attribute(mark, "color")));
        } else {
            map.insert_or_assign(mark.name, attributes_object(mark));
        }
    }
    return map;
}

}  // namespace docx_edit::seed
