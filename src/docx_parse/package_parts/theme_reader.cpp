/*
 * Reads the theme part into a Theme that starts as the default theme and is then overwritten piece
 * by piece. The pieces are the name, each colour-scheme slot for which the part gives a usable
 * colour, and the major and minor font sets. resolve_theme_font_scripts is a separate step that
 * runs on a theme already read, once the settings' theme languages are known. It maps each
 * language tag to a script code and copies that script's typeface into the east-Asian or
 * complex-script slot, but only when the slot is still empty.
 */
#include "docx_parse/package_parts/theme_reader.hpp"

#include <string>
#include <string_view>

#include "docx_parse/package_parts/font_table_reader.hpp"
#include "ooxml_drawingml/theme/default_theme.hpp"
#include "platform/core/ascii_case.hpp"

namespace docx_parse {

namespace {

using platform::xml::XmlElement;

// Fixed colours for sysClr names, used only when lastClr is missing or empty. An unknown name
// gives none, and the slot keeps its default colour.
std::optional<std::string_view> system_color(std::string_view name) {
    for (std::string_view white : {"menu", "window", "btnFace", "btnHighlight", "highlightText"})
        if (name == white) return "FFFFFF";
    for (std::string_view black : {"btnText", "menuText", "windowText", "captionText"})
        if (name == black) return "000000";
    if (name == "grayText") return "808080";
    if (name == "highlight") return "0078D7";
    return std::nullopt;
}

std::optional<std::string> non_empty(std::optional<std::string_view> value) {
    if (!value || value->empty()) return std::nullopt;
    return std::string(*value);
}

// Only the slot's first child element is a candidate colour.
std::optional<std::string> read_slot_color(const XmlElement& slot) {
    const XmlElement* color = nullptr;
    for (const XmlElement& child : slot.elements()) {
        color = &child;
        break;
    }
    if (color == nullptr) return std::nullopt;
    const std::string_view kind = color->local_name();
    // An srgbClr with a missing or empty val yields none. Any first child other than srgbClr or
    // sysClr also leaves the slot at its default.
    if (kind == "srgbClr") return non_empty(color->attribute("a", "val"));
    if (kind != "sysClr") return std::nullopt;
    // A saved lastClr wins over the system name: val="windowText" with lastClr="1F1F1F" gives
    // 1F1F1F, not 000000.
    if (auto last = non_empty(color->attribute("a", "lastClr"))) return last;
    auto name = color->attribute("a", "val");
    if (!name) return std::nullopt;
    if (auto known = system_color(*name)) return std::string(*known);
    return std::nullopt;
}

// Matches on the local name only, and the first match wins, so a later duplicate slot is ignored.
const XmlElement* find_slot(const XmlElement& scheme, std::string_view slot) {
    // "a:dk1" passes through its local name as well.
    for (const XmlElement& child : scheme.elements())
        if (child.local_name() == slot) return &child;
    return nullptr;
}

ColorScheme read_color_scheme(const XmlElement* scheme) {
    ColorScheme colors = ooxml_drawingml::default_color_scheme();
    if (scheme == nullptr) return colors;
    // A slot the part omits or leaves unreadable keeps the default scheme's colour.
    // colors.*slot.member writes the ColorScheme field that the slot table names.
    for (const auto& slot : ooxml_drawingml::COLOR_SCHEME_SLOTS) {
        const XmlElement* element = find_slot(*scheme, slot.name);
        if (element == nullptr) continue;
        if (auto color = read_slot_color(*element)) colors.*slot.member = std::move(*color);
    }
    return colors;
}

// Tests every dash-separated subtag, the first one included: "zh-tw" matches at its second subtag
// and "zh-hant-hk" at its third. The regions must be lowercase, since the tag is lowercased before
// this is called.
bool has_region_subtag(std::string_view tag, std::initializer_list<std::string_view> regions) {
    while (true) {
        const std::size_t dash = tag.find('-');
        const std::string_view subtag = tag.substr(0, dash);
        for (std::string_view region : regions)
            if (subtag == region) return true;
        if (dash == std::string_view::npos) return false;
        tag.remove_prefix(dash + 1);
    }
}

std::optional<std::string_view> east_asian_script(const std::optional<std::string>& language) {
    if (!language) return std::nullopt;
    // Lowercased first, so "ZH-TW" and "zh-tw" match alike. "zh-Hant-CN" gives Hant through the
    // substring test and "zh-HK" through the region. "zh-CN" and plain "zh" give Hans, and tags
    // shorter than two characters give none.
    const std::string tag = platform::ascii_lowercase(*language);
    if (tag.size() < 2) return std::nullopt;
    const std::string_view lang = std::string_view(tag).substr(0, 2);
    if (lang == "ja") return "Jpan";
    if (lang == "ko") return "Hang";
    if (lang != "zh") return std::nullopt;
    if (tag.find("hant") != std::string::npos || has_region_subtag(tag, {"tw", "hk", "mo"}))
        return "Hant";
    return "Hans";
}

// Uses the same two-letter prefix test as the east-Asian mapping, with "iw" accepted alongside
// "he".
std::optional<std::string_view> complex_script(const std::optional<std::string>& language) {
    if (!language) return std::nullopt;
    const std::string tag = platform::ascii_lowercase(*language);
    if (tag.size() < 2) return std::nullopt;
    const std::string_view lang = std::string_view(tag).substr(0, 2);
    if (lang == "ar") return "Arab";
    if (lang == "he" || lang == "iw") return "Hebr";
    if (lang == "th") return "Thai";
    if (lang == "hi" || lang == "mr" || lang == "ne") return "Deva";
    return std::nullopt;
}

// A slot that the font scheme already fills is never overwritten. A script that has no font in the
// set leaves the slot empty.
void fill_script_slot(ThemeFonts& fonts, std::string& slot,
                      std::optional<std::string_view> script) {
    if (!script || !slot.empty()) return;
    if (const std::string* typeface = fonts.script_font(*script)) slot = *typeface;
}

}  // namespace

Theme read_theme_part(std::span<const platform::xml::XmlNode> nodes) {
    const XmlElement* root = nodes.empty() ? nullptr : nodes.front().element();
    // Without a root element, the whole default theme is returned, its name included.
    if (root == nullptr) return ooxml_drawingml::default_theme();

    Theme theme = ooxml_drawingml::default_theme();
    // A root without a name attribute gets "Office Theme". Without themeElements, the result
    // differs from the default only in its name.
    theme.name = std::string(root->attribute("a", "name").value_or("Office Theme"));
    const XmlElement* elements = root->child("a", "themeElements");
    if (elements == nullptr) return theme;

    theme.colorScheme = read_color_scheme(elements->child("a", "clrScheme"));
    // A fontScheme missing majorFont or minorFont keeps the default for that set. read_theme_fonts
    // replaces a present set as a whole.
    if (const XmlElement* fonts = elements->child("a", "fontScheme")) {
        if (const XmlElement* major = fonts->child("a", "majorFont"))
            theme.fontScheme.majorFont = read_theme_fonts(*major);
        if (const XmlElement* minor = fonts->child("a", "minorFont"))
            theme.fontScheme.minorFont = read_theme_fonts(*minor);
    }
    return theme;
}

void resolve_theme_font_scripts(Theme& theme, const std::optional<ThemeFontLanguages>& languages) {
    if (!languages) return;
    const auto east_asian = east_asian_script(languages->eastAsia);
    const auto complex = complex_script(languages->bidi);
    // The same script lookups fill both the major and the minor font set.
    for (ThemeFonts* fonts : {&theme.fontScheme.majorFont, &theme.fontScheme.minorFont}) {
        fill_script_slot(*fonts, fonts->ea, east_asian);
        fill_script_slot(*fonts, fonts->cs, complex);
    }
}

}  // namespace docx_parse
