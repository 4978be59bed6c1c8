/*
 * Reads an `rPr` into text formatting in a single walk over its children, matching each by local
 * name and taking only the first child of each name. Shading and the legacy shadow are settled
 * after the walk. Alongside the record, a KeptAttributeList collects what the record cannot
 * reproduce: the list's own attributes, toggles and numbers as written, and refused or unread
 * attributes; read_fonts and read_language add to the same list. When a theme is given, font slots
 * named only by a theme reference are filled from it, and the names of those slots are recorded.
 */
#include "docx_parse/properties/run_properties.hpp"

#include <bitset>
#include <iterator>

#include "docx_parse/properties/color_shading.hpp"
#include "docx_parse/properties/element_namespace.hpp"
#include "docx_parse/properties/element_values.hpp"
#include "docx_parse/properties/unread_children.hpp"
#include "ooxml_drawingml/theme/default_theme.hpp"
#include "platform/unicode/white_space.hpp"
#include "platform/xml/queries.hpp"

namespace docx_parse {

using platform::xml::XmlElement;
using namespace properties;

namespace {

// Without a `val`, or with an empty one, there is no underline at all, whatever colour attributes
// are present.
std::optional<UnderlineValue> read_underline(const XmlElement* u) {
    if (!u) return std::nullopt;
    auto style = w_attr(*u, "val");
    if (!style || style->empty()) return std::nullopt;
    UnderlineValue underline{std::string(*style), std::nullopt};
    // A colour is read only when `color` or `themeColor` is present; a tint or shade on its own
    // gives none.
    if (w_attr(*u, "color") || w_attr(*u, "themeColor"))
        underline.color = color_value_from_attrs(w_attr(*u, "color"), w_attr(*u, "themeColor"),
                                                 w_attr(*u, "themeTint"), w_attr(*u, "themeShade"));
    return underline;
}

// Owned copy of an attribute, with nullopt for an attribute the element lacks.
std::optional<std::string> copied(const XmlElement& element, std::string_view name) {
    auto value = w_attr(element, name);
    if (!value) return std::nullopt;
    return std::string(*value);
}

// The attributes read_fonts handles itself; keep_unread keeps any others on `rFonts`.
constexpr std::string_view FONT_ATTRIBUTES[] = {
    "ascii",      "hAnsi",         "eastAsia", "cs",  "asciiTheme",
    "hAnsiTheme", "eastAsiaTheme", "csTheme",  "hint"};

std::optional<FontFamily> read_fonts(const XmlElement* fonts, const ooxml_drawingml::Theme* theme,
                                     KeptAttributeList& kept) {
    if (!fonts) return std::nullopt;
    FontFamily family;
    family.ascii = copied(*fonts, "ascii");
    family.hAnsi = copied(*fonts, "hAnsi");
    family.eastAsia = copied(*fonts, "eastAsia");
    family.cs = copied(*fonts, "cs");
    // Only default, eastAsia and cs are taken as a hint; any other value goes back as written.
    if (auto hint = w_attr(*fonts, "hint");
        hint && (*hint == "default" || *hint == "eastAsia" || *hint == "cs"))
        family.hint = std::string(*hint);
    else if (hint)
        kept.keep_attribute(*fonts, "hint");
    family.asciiTheme = w_text(*fonts, "asciiTheme");
    family.hAnsiTheme = w_text(*fonts, "hAnsiTheme");
    family.eastAsiaTheme = w_text(*fonts, "eastAsiaTheme");
    family.csTheme = w_text(*fonts, "csTheme");
    // An empty theme reference is still recorded, but its attribute is also kept so it goes back
    // as written.
    for (std::string_view reference : {"asciiTheme", "hAnsiTheme", "eastAsiaTheme", "csTheme"})
        if (auto value = w_attr(*fonts, reference); value && value->empty())
            kept.keep_attribute(*fonts, reference);
    kept.keep_unread(*fonts, FONT_ATTRIBUTES);
    if (theme) {
        // An explicit typeface always wins; a reference only fills a slot the
        // document left empty, and the reference itself is kept.
        auto resolve = [&](std::optional<std::string>& slot, const std::optional<std::string>& ref,
                           std::string_view slot_name) {
            // A slot with no reference, or with a non-empty typeface, is left alone; for example,
            // ascii="Arial" with asciiTheme set keeps Arial.
            if (!ref || (slot && !slot->empty())) return;
            // An empty name the document wrote stays written as it was.
            if (slot) kept.keep_attribute(*fonts, slot_name);
            // The theme's typeface replaces the slot, and themeFilled records the slot's name so
            // theme-filled slots can be told apart from written ones.
            slot = ooxml_drawingml::resolve_theme_font_ref(theme, *ref);
            if (!family.themeFilled) family.themeFilled.emplace();
            family.themeFilled->emplace_back(slot_name);
        };
        resolve(family.ascii, family.asciiTheme, "ascii");
        resolve(family.hAnsi, family.hAnsiTheme, "hAnsi");
        resolve(family.eastAsia, family.eastAsiaTheme, "eastAsia");
        resolve(family.cs, family.csTheme, "cs");
    }
    return family;
}

// Every attribute read_shading may take; after the walk, keep_unread_or_empty is given these for
// the `shd` child.
constexpr std::string_view SHADING_ATTRIBUTES[] = {"val",       "color",         "themeColor",
                                                   "themeTint", "themeShade",    "fill",
                                                   "themeFill", "themeFillTint", "themeFillShade"};

std::optional<RunLanguage> read_language(const XmlElement* lang, KeptAttributeList& kept) {
    if (!lang) return std::nullopt;
    RunLanguage language;
    // Each tag is validated in turn, and anything the record would not hold verbatim is kept as
    // written.
    auto tag = [&](std::string_view name) {
        auto value = w_attr(*lang, name);
        auto valid = validate_language_tag(value);
        // A tag the record refuses, or one it trims, goes back as written.
        if (value && (!valid || *valid != *value)) kept.keep_attribute(*lang, name);
        return valid;
    };
    language.latin = tag("val");
    language.eastAsia = tag("eastAsia");
    language.bidi = tag("bidi");
    kept.keep_unread(*lang, {"val", "eastAsia", "bidi"});
    // Attributes kept by tag stay in kept even when no tag is valid and the reader returns
    // nullopt.
    if (!language.latin && !language.eastAsia && !language.bidi) return std::nullopt;
    return language;
}

// The legacy toggle lives in the main namespace; the Word 2010 `shadow`
// effect shares its local name and must not be taken for it.
std::optional<bool> read_legacy_shadow(const XmlElement& rPr, KeptAttributeList& kept) {
    // All `shadow` children are scanned, not just the first, because an earlier one may belong to
    // another namespace.
    for (const XmlElement& child : rPr.elements_by_local_name("shadow"))
        if (in_main_namespace(child, rPr)) {
            kept.keep_toggle(child);
            // Stops at the first main-namespace `shadow`; any later one is passed over.
            return read_on_off_val(child);
        }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> read_choice_val(const XmlElement& parent, std::string_view name,
                                           std::initializer_list<std::string_view> allowed) {
    return read_child_choice(parent, name, "val", allowed);
}

// Accepts a trimmed tag of 1 to 63 characters made of hyphen-separated parts, each of 1 to 8 ASCII
// letters or digits; "en-US" passes, while "en--US", "en-" and "abcdefghi" fail.
std::optional<std::string> validate_language_tag(std::optional<std::string_view> tag) {
    if (!tag) return std::nullopt;
    std::string_view trimmed = platform::unicode::trim_unicode_space(*tag);
    if (trimmed.empty() || trimmed.size() > 63) return std::nullopt;
    std::size_t part_length = 0;
    for (char c : trimmed) {
        if (c == '-') {
            // A hyphen at the start, or two hyphens in a row, leave an empty part.
            if (part_length == 0) return std::nullopt;
            part_length = 0;
            continue;
        }
        bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        // part_length counts the current part, so a ninth character in one part fails.
        if (!alnum || ++part_length > 8) return std::nullopt;
    }
    // A trailing hyphen leaves the last part empty.
    if (part_length == 0) return std::nullopt;
    return std::string(trimmed);
}

std::optional<TextFormatting> read_run_properties(const XmlElement* rPr,
                                                  const ooxml_drawingml::Theme* theme) {
    using platform::xml::known_name;
    if (!rPr) return std::nullopt;
    const XmlElement& p = *rPr;
    TextFormatting f;
    // One walk over the children, each read by its local name under any
    // prefix. Only the first child of a name counts, even when it gives
    // nothing: later ones of that name are passed over.
    std::bitset<std::size(platform::xml::KNOWN_NAMES) + 1> taken;
    const XmlElement* shd = nullptr;
    bool has_shadow = false;
    KeptAttributeList kept;
    // The list's own attributes (markup-compatibility settings, an
    // extension's): the record reads none of them.
    if (!p.attributes().empty()) [[unlikely]]
        kept.keep_own_attributes(p);
    for (const XmlElement& child : p.elements()) {
        const platform::xml::NameId id = child.local_id();
        // A child with an unrecognised name, or a repeat of a name already taken, is skipped.
        if (id == platform::xml::OTHER_NAME || taken[id]) continue;
        taken[id] = true;
        switch (id) {
            case known_name("b"):
                f.bold = read_on_off_val(child);
                kept.keep_toggle(child);
                break;
            case known_name("bCs"):
                f.boldCs = read_on_off_val(child);
                kept.keep_toggle(child);
                break;
            case known_name("i"):
                f.italic = read_on_off_val(child);
                kept.keep_toggle(child);
                break;
            case known_name("iCs"):
                f.italicCs = read_on_off_val(child);
                kept.keep_toggle(child);
                break;
            case known_name("u"):
                f.underline = read_underline(&child);
                // Without an underline, the empty span makes keep_unread keep every attribute of
                // `u`, so the element can go back as written.
                if (f.underline)
                    kept.keep_unread(child,
                                     {"val", "color", "themeColor", "themeTint", "themeShade"});
                else
                    kept.keep_unread(child, std::span<const std::string_view>());
                break;
            case known_name("strike"):
                f.strike = read_on_off_val(child);
                kept.keep_toggle(child);
                break;
            case known_name("dstrike"):
                f.doubleStrike = read_on_off_val(child);
                kept.keep_toggle(child);
                break;
            case known_name("vertAlign"):
                f.vertAlign =
                    attribute_choice(child, "val", {"superscript", "subscript", "baseline"});
                // A value outside the three choices leaves vertAlign unset, and every attribute of
                // the child is kept.
                if (f.vertAlign)
                    kept.keep_unread(child, {"val"});
                else
                    kept.keep_unread(child, std::span<const std::string_view>());
                break;
            case known_name("smallCaps"):
                f.smallCaps = read_on_off_val(child);
                kept.keep_toggle(child);
                break;
            case known_name("caps"):
                f.allCaps = read_on_off_val(child);
                kept.keep_toggle(child);
                break;
            case known_name("vanish"):
                f.hidden = read_on_off_val(child);
                kept.keep_toggle(child);
                break;
            case known_name("color"):
                f.color =
                    color_value_from_attrs(w_attr(child, "val"), w_attr(child, "themeColor"),
                                           w_attr(child, "themeTint"), w_attr(child, "themeShade"));
                kept.keep_unread_or_empty(child, {"val", "themeColor", "themeTint", "themeShade"});
                break;
            case known_name("highlight"):
                f.highlight = w_text(child, "val");
                kept.keep_unread_or_empty(child, {"val"});
                break;
            case known_name("shd"):
                // Only remembered here; it is read after the walk, where its presence also decides
                // whether the result is empty.
                shd = &child;
                break;
            case known_name("sz"):
                f.fontSize = w_half_points(child, "val");
                kept.keep_number(child, "val");
                break;
            case known_name("szCs"):
                f.fontSizeCs = w_half_points(child, "val");
                kept.keep_number(child, "val");
                break;
            case known_name("rFonts"):
                f.fontFamily = read_fonts(&child, theme, kept);
                break;
            case known_name("lang"):
                f.language = read_language(&child, kept);
                break;
            case known_name("spacing"):
                f.spacing = w_measure(child, "val");
                kept.keep_number(child, "val");
                break;
            case known_name("position"):
                f.position = w_half_points(child, "val");
                kept.keep_number(child, "val");
                break;
            // `w` is the scale element, read as a plain number.
            case known_name("w"):
                f.scale = w_number(child, "val");
                kept.keep_number(child, "val");
                break;
            case known_name("kern"):
                f.kerning = w_half_points(child, "val");
                kept.keep_number(child, "val");
                break;
            case known_name("effect"):
                f.effect = w_text(child, "val");
                kept.keep_unread_or_empty(child, {"val"});
                break;
            case known_name("em"):
                f.emphasisMark = w_text(child, "val");
                kept.keep_unread_or_empty(child, {"val"});
                break;
            case known_name("emboss"):
                f.emboss = read_on_off_val(child);
                kept.keep_toggle(child);
                break;
            case known_name("imprint"):
                f.imprint = read_on_off_val(child);
                kept.keep_toggle(child);
                break;
            case known_name("outline"):
                f.outline = read_on_off_val(child);
                kept.keep_toggle(child);
                break;
            case known_name("shadow"):
                // Deferred because the first `shadow` by local name may be the Word 2010 effect
                // rather than the toggle.
                has_shadow = true;
                break;
            case known_name("rtl"):
                f.rtl = read_on_off_val(child);
                kept.keep_toggle(child);
                break;
            case known_name("cs"):
                f.cs = read_on_off_val(child);
                kept.keep_toggle(child);
                break;
            case known_name("snapToGrid"):
                f.snapToGrid = read_on_off_val(child);
                kept.keep_toggle(child);
                break;
            case known_name("rStyle"):
                f.styleId = w_text(child, "val");
                kept.keep_unread_or_empty(child, {"val"});
                break;
            default:
                break;
        }
    }
    f.shading = read_shading(shd);
    if (shd) kept.keep_unread_or_empty(*shd, SHADING_ATTRIBUTES);
    // The toggle is the first `shadow` of the main namespace, which need not
    // be the first `shadow`.
    if (has_shadow) f.shadow = read_legacy_shadow(p, kept);
    // Taken after shading and shadow, since both add to kept.
    f.keptAttributes = kept.take_boxed();
    // A bare `shd` still marks the run as formatted, even when it says
    // nothing readable.
    if (f.empty() && !shd) return std::nullopt;
    return f;
}

}  // namespace docx_parse
