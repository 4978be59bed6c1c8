/*
 * Merges layered JSON formatting: run formatting, paragraph properties, and the pair of them
 * resolved for a paragraph style over the document defaults. Each merge copies the base object and
 * assigns the overlay's members over it. Colours, font slots, indents and some nested objects are
 * handled as special cases. resolve_style_properties chains the merges: the defaults' pPr under
 * the base paragraph properties, then the style's pPr and rPr over that.
 */
#include "docx_edit/seed/formatting_merge.hpp"

#include <array>
#include <string_view>

#include "docx_edit/seed/attribute_values.hpp"

namespace docx_edit::seed {

namespace {

// A null or non-object base gives an empty object, so the overlay's members land on nothing.
JsonObject object_copy_or_empty(const JsonValue* value) {
    return value && value->is_object() ? value->as_object() : JsonObject();
}

// The plain and the theme font of each script slot.
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> FONT_SLOTS = {{
    {"ascii", "asciiTheme"},
    {"hAnsi", "hAnsiTheme"},
    {"eastAsia", "eastAsiaTheme"},
    {"cs", "csTheme"},
}};

bool is_font_slot_key(std::string_view key) {
    for (const auto& [plain, theme] : FONT_SLOTS)
        if (key == plain || key == theme) return true;
    return false;
}

// For each slot the overlay names, both the plain and the theme entry are dropped from the base
// before the overlay's entries are copied. So base {ascii, asciiTheme} with overlay {ascii} keeps
// no theme font for that slot. Slots the overlay does not name keep the base's entries. The caller
// only passes an object overlay.
JsonValue merge_font_family(const JsonValue* base, const JsonValue& overlay) {
    JsonObject font = object_copy_or_empty(base);
    const JsonObject& over = overlay.as_object();
    for (const auto& [plain, theme] : FONT_SLOTS) {
        const JsonValue* plain_value = over.find(plain);
        const JsonValue* theme_value = over.find(theme);
        if (!plain_value && !theme_value) continue;
        font.erase(plain);
        font.erase(theme);
        if (plain_value) font.insert_or_assign(std::string(plain), *plain_value);
        if (theme_value) font.insert_or_assign(std::string(theme), *theme_value);
    }
    for (const auto& m : over)
        if (!is_font_slot_key(m.key)) font.insert_or_assign(m.key, m.value);
    return JsonValue(std::move(font));
}

// A colour counts as set when any of rgb, themeColor, themeTint or themeShade is truthy.
bool colour_is_set(const JsonValue& colour) {
    for (std::string_view key : {"rgb", "themeColor", "themeTint", "themeShade"})
        if (truthy(member(colour, key))) return true;
    return false;
}

// Built-in paragraph defaults, used only where a document has no defaults.
JsonValue builtin_paragraph_defaults() {
    JsonObject object;
    object.append_sorted("lineSpacing", JsonValue(std::uint64_t{259}));
    object.append_sorted("lineSpacingRule", JsonValue("auto"));
    object.append_sorted("spaceAfter", JsonValue(std::uint64_t{160}));
    return JsonValue(std::move(object));
}

}  // namespace

// Example: base {a:1, b:2} with overlay {b:3} gives {a:1, b:3}. Nested objects are replaced, not
// merged. A non-object overlay falls back to the base object, or to nothing.
std::optional<JsonValue> merge_object_members(const JsonValue* base, const JsonValue* overlay) {
    if (overlay && overlay->is_object()) {
        JsonObject merged = object_copy_or_empty(base);
        for (const auto& m : overlay->as_object()) merged.insert_or_assign(m.key, m.value);
        return JsonValue(std::move(merged));
    }
    if (base && base->is_object()) return *base;
    return std::nullopt;
}

std::optional<JsonValue> merge_run_formatting(const JsonValue* base, const JsonValue* overlay) {
    // With a non-object base, the overlay is taken whole.
    if (!overlay || !overlay->is_object()) return copy_of(base);
    if (!base || !base->is_object()) return *overlay;
    JsonObject result = base->as_object();
    for (const auto& m : overlay->as_object()) {
        const JsonValue* base_member = base->find(m.key);
        // An overlay colour that is only "auto" is skipped so the base colour survives. Any other
        // overlay colour replaces the base colour whole, with no merging by member.
        if (m.value.is_object() && m.key == "color") {
            if (!colour_is_set(m.value) && truthy(member(m.value, "auto"))) continue;
            result.insert_or_assign(m.key, m.value);
        } else if (m.value.is_object() && m.key == "fontFamily") {
            result.insert_or_assign(m.key, merge_font_family(base_member, m.value));
        } else if (m.value.is_object()) {
            // The overlay here is an object, so merge_object_members always returns a value.
            result.insert_or_assign(m.key, *merge_object_members(base_member, &m.value));
        } else {
            result.insert_or_assign(m.key, m.value);
        }
    }
    return JsonValue(std::move(result));
}

std::optional<JsonValue> merge_paragraph_properties(const JsonValue* base,
                                                    const JsonValue* overlay) {
    if (!overlay || !overlay->is_object()) return copy_of(base);
    JsonObject result = object_copy_or_empty(base);
    const JsonValue* first_line = overlay->find("indentFirstLine");
    // The hanging flag follows the first-line indent. An overlay first-line indent without a
    // hanging value erases the base's. When the first-line indent is missing or null, both keys
    // from the overlay are ignored, even a lone hangingIndent.
    if (first_line && !first_line->is_null()) {
        result.insert_or_assign("indentFirstLine", *first_line);
        const JsonValue* hanging = overlay->find("hangingIndent");
        if (hanging && !hanging->is_null())
            result.insert_or_assign("hangingIndent", *hanging);
        else
            result.erase("hangingIndent");
    }
    for (const auto& m : overlay->as_object()) {
        if (m.key == "indentFirstLine" || m.key == "hangingIndent") continue;
        if (m.key == "numPr" || m.key == "borders" || m.key == "frame") {
            auto merged = merge_object_members(result.find(m.key), &m.value);
            // The merge is empty only when neither side is an object; then the overlay's raw value
            // is stored.
            result.insert_or_assign(m.key, merged ? std::move(*merged) : m.value);
        } else if (m.key == "runProperties") {
            // When the run merge yields nothing, the key is left as it stood.
            if (auto merged = merge_run_formatting(result.find(m.key), &m.value))
                result.insert_or_assign(m.key, std::move(*merged));
        } else {
            result.insert_or_assign(m.key, m.value);
        }
    }
    return JsonValue(std::move(result));
}

std::pair<std::optional<JsonValue>, std::optional<JsonValue>> resolve_style_properties(
    const StyleContext& context, std::optional<std::string_view> style_id) {
    // The defaults' pPr lies under the context's base paragraph properties. The run side starts
    // from the defaults' rPr alone.
    const JsonValue* defaults = ptr(context.doc_defaults);
    std::optional<JsonValue> paragraph =
        merge_paragraph_properties(member(defaults, "pPr"), ptr(context.base_paragraph_properties));
    std::optional<JsonValue> run = copy_of(member(defaults, "rPr"));

    // A missing or unknown style id falls back to the default paragraph style.
    const JsonValue* definition = style_id ? context.style(*style_id) : nullptr;
    if (!definition && context.default_paragraph_style)
        definition = context.style(*context.default_paragraph_style);

    if (definition) {
        paragraph = merge_paragraph_properties(ptr(paragraph), member(definition, "pPr"));
        run = merge_run_formatting(ptr(run), member(definition, "rPr"));
    } else if (!style_id && !context.doc_defaults) {
        const JsonValue builtins = builtin_paragraph_defaults();
        paragraph = merge_paragraph_properties(&builtins, ptr(context.base_paragraph_properties));
    }
    return {std::move(paragraph), std::move(run)};
}

}  // namespace docx_edit::seed
