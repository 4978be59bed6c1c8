/*
 * Supplies the built-in theme and resolves scheme colour names and theme font references against a
 * theme, falling back to the built-in values. A colour name goes through the theme's colour map,
 * which is keyed by long names such as "text1", then the theme's scheme, then the default scheme,
 * and finally "000000". A font reference loses its leading '+' and is lowercased, then split into
 * major or minor and a script tag, and is read from the matching font set. A null theme yields the
 * default Latin typefaces.
 */
#include "ooxml_drawingml/theme/default_theme.hpp"

#include <array>

#include "platform/core/ascii_case.hpp"

namespace ooxml_drawingml {

namespace {

constexpr std::string_view DEFAULT_MAJOR_LATIN = "Calibri Light";
constexpr std::string_view DEFAULT_MINOR_LATIN = "Calibri";
constexpr std::string_view FALLBACK_COLOR = "000000";

// The names a scheme answers besides the slot names themselves.
struct SchemeAlias {
    std::string_view alias;
    std::string_view slot;
};
// scheme_color rewrites an alias to its slot before the slot search, so "text1" reads dk1 and
// "background2" reads lt2; an alias is rewritten once and never chained.
constexpr std::array<SchemeAlias, 4> SCHEME_ALIASES = {{
    {"text1", "dk1"},
    {"background1", "lt1"},
    {"text2", "dk2"},
    {"background2", "lt2"},
}};

// Colour-map keys use the long names; DrawingML writes the short ones.
std::string_view colorMap_key(std::string_view name) {
    // Any other name passes through unchanged, including the long forms themselves: "accent1"
    // stays "accent1" and "text1" stays "text1".
    if (name == "tx1") return "text1";
    if (name == "tx2") return "text2";
    if (name == "bg1") return "background1";
    if (name == "bg2") return "background2";
    return name;
}

enum class FontSlot { Latin, EastAsian, ComplexScript };

// Matches both the short tags of "+mj-ea" and the long tails of "majorEastAsia" or "minorBidi".
// Anything else falls to Latin, including "lt", "hansi", "ascii" and the empty tail, so
// "minorhansi" gives script "hansi" and the Latin slot.
FontSlot slot_of_script(std::string_view script) {
    if (script == "ea" || script == "eastasia") return FontSlot::EastAsian;
    if (script == "cs" || script == "bidi") return FontSlot::ComplexScript;
    return FontSlot::Latin;
}

// A null theme gives the Latin default for every slot. With a theme, the east-Asian and
// complex-script slots are returned as stored, even when empty; only an empty Latin slot is
// replaced by the default.
std::string read_slot(const Theme* theme, bool major, FontSlot slot) {
    const std::string_view fallback = major ? DEFAULT_MAJOR_LATIN : DEFAULT_MINOR_LATIN;
    if (theme == nullptr) return std::string(fallback);
    const ThemeFonts& set = major ? theme->fontScheme.majorFont : theme->fontScheme.minorFont;
    switch (slot) {
        case FontSlot::EastAsian:
            return set.ea;
        case FontSlot::ComplexScript:
            return set.cs;
        case FontSlot::Latin:
            break;
    }
    return set.latin.empty() ? std::string(fallback) : set.latin;
}

}  // namespace

ColorScheme default_color_scheme() {
    return ColorScheme{
        .dk1 = "000000",
        .lt1 = "FFFFFF",
        .dk2 = "44546A",
        .lt2 = "E7E6E6",
        .accent1 = "4472C4",
        .accent2 = "ED7D31",
        .accent3 = "A5A5A5",
        .accent4 = "FFC000",
        .accent5 = "5B9BD5",
        .accent6 = "70AD47",
        .hlink = "0563C1",
        .folHlink = "954F72",
    };
}

ThemeFonts default_major_font() {
    ThemeFonts fonts;
    fonts.latin = DEFAULT_MAJOR_LATIN;
    return fonts;
}

ThemeFonts default_minor_font() {
    ThemeFonts fonts;
    fonts.latin = DEFAULT_MINOR_LATIN;
    return fonts;
}

Theme default_theme() {
    return Theme{
        .name = "Office Theme",
        .colorScheme = default_color_scheme(),
        .fontScheme = FontScheme{default_major_font(), default_minor_font()},
        .colorMap = {},
    };
}

// The alias is rewritten first, then the twelve slots are searched through their member pointers.
// A known slot holding an empty string still returns that empty string, not nullopt.
std::optional<std::string> scheme_color(const ColorScheme& scheme, std::string_view name) {
    for (const auto& alias : SCHEME_ALIASES)
        if (alias.alias == name) name = alias.slot;
    for (const auto& slot : COLOR_SCHEME_SLOTS)
        if (slot.name == name) return scheme.*slot.member;
    return std::nullopt;
}

// The map is keyed by long names, so "tx1" is looked up as "text1". The mapped value is what the
// scheme is asked for: with map {"text1": "dk1"} and name "tx1", the lookup is "dk1" and returns
// the theme's dk1.
std::string resolve_scheme_color_name(const Theme* theme, std::string_view name) {
    if (theme != nullptr) {
        std::string_view lookup = name;
        auto mapped = theme->colorMap.find(std::string(colorMap_key(name)));
        if (mapped != theme->colorMap.end()) lookup = mapped->second;
        if (auto color = scheme_color(theme->colorScheme, lookup)) return std::move(*color);
    }
    // The default scheme is asked with the name as given, not the mapped one, and only after the
    // theme has no answer.
    if (auto color = scheme_color(default_color_scheme(), name)) return std::move(*color);
    return std::string(FALLBACK_COLOR);
}

std::string resolve_theme_font_ref(const Theme* theme, std::string_view reference) {
    // An empty reference gives the minor Latin default without consulting the theme.
    if (reference.empty()) return std::string(DEFAULT_MINOR_LATIN);
    while (!reference.empty() && reference.front() == '+') reference.remove_prefix(1);
    // After this, "+mj-lt", "mj-lt" and "MJ-LT" all read the same, and "minorHAnsi" becomes
    // "minorhansi".
    const std::string text = platform::ascii_lowercase(reference);
    const std::string_view view = text;

    bool major = false;
    bool short_form = false;
    std::string_view script = view;
    // The short form needs '-' at index 2: "mj-ea" gives major and script "ea". The long form
    // needs at least five characters, so "major" alone gives an empty script and the Latin slot.
    // Anything else stays minor and is read whole as the script, so "cs" gives the minor
    // complex-script slot.
    if (view.find('-') == 2 && (view.starts_with("mj") || view.starts_with("mn"))) {
        major = view.starts_with("mj");
        short_form = true;
        script = view.substr(3);
    } else if (view.size() > 4 && (view.starts_with("major") || view.starts_with("minor"))) {
        major = view.starts_with("major");
        script = view.substr(5);
    }

    std::string typeface = read_slot(theme, major, slot_of_script(script));
    // The short DrawingML form never leaves a run without a typeface.
    if (short_form && typeface.empty()) return read_slot(theme, major, FontSlot::Latin);
    // A long-form reference such as "majoreastasia" returns an empty east-Asian slot unchanged.
    return typeface;
}

}  // namespace ooxml_drawingml
