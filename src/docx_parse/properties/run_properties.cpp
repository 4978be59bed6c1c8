#include "docx_parse/properties/run_properties.hpp"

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

std::optional<UnderlineValue> read_underline(const XmlElement* u) {
    if (!u) return std::nullopt;
    auto style = w_attr(*u, "val");
    if (!style || style->empty()) return std::nullopt;
    UnderlineValue underline{std::string(*style), std::nullopt};
    if (w_attr(*u, "color") || w_attr(*u, "themeColor"))
        underline.color = color_value_from_attrs(w_attr(*u, "color"), w_attr(*u, "themeColor"),
                                                 w_attr(*u, "themeTint"), w_attr(*u, "themeShade"));
    return underline;
}

std::optional<std::string> copied(const XmlElement& element, std::string_view name) {
    auto value = w_attr(element, name);
    if (!value) return std::nullopt;
    return std::string(*value);
}

std::optional<FontFamily> read_fonts(const XmlElement* fonts, const ooxml_drawingml::Theme* theme) {
    if (!fonts) return std::nullopt;
    FontFamily family;
    family.ascii = copied(*fonts, "ascii");
    family.hAnsi = copied(*fonts, "hAnsi");
    family.eastAsia = copied(*fonts, "eastAsia");
    family.cs = copied(*fonts, "cs");
    if (auto hint = w_attr(*fonts, "hint");
        hint && (*hint == "default" || *hint == "eastAsia" || *hint == "cs"))
        family.hint = std::string(*hint);
    family.asciiTheme = w_text(*fonts, "asciiTheme");
    family.hAnsiTheme = w_text(*fonts, "hAnsiTheme");
    family.eastAsiaTheme = w_text(*fonts, "eastAsiaTheme");
    family.csTheme = w_text(*fonts, "csTheme");
    if (theme) {
        // An explicit typeface always wins; a reference only fills a slot the
        // document left empty, and the reference itself is kept.
        auto resolve = [&](std::optional<std::string>& slot,
                           const std::optional<std::string>& ref) {
            if (ref && (!slot || slot->empty()))
                slot = ooxml_drawingml::resolve_theme_font_ref(theme, *ref);
        };
        resolve(family.ascii, family.asciiTheme);
        resolve(family.hAnsi, family.hAnsiTheme);
        resolve(family.eastAsia, family.eastAsiaTheme);
        resolve(family.cs, family.csTheme);
    }
    return family;
}

std::optional<RunLanguage> read_language(const XmlElement* lang) {
    if (!lang) return std::nullopt;
    RunLanguage language;
    language.latin = validate_language_tag(w_attr(*lang, "val"));
    language.eastAsia = validate_language_tag(w_attr(*lang, "eastAsia"));
    language.bidi = validate_language_tag(w_attr(*lang, "bidi"));
    if (!language.latin && !language.eastAsia && !language.bidi) return std::nullopt;
    return language;
}

// The legacy toggle lives in the main namespace; the Word 2010 `shadow`
// effect shares its local name and must not be taken for it.
std::optional<bool> read_legacy_shadow(const XmlElement& rPr) {
    for (const XmlElement& child : rPr.elements_by_local_name("shadow"))
        if (in_main_namespace(child, rPr)) return read_on_off_val(child);
    return std::nullopt;
}

}  // namespace

std::optional<std::string> read_choice_val(const XmlElement& parent, std::string_view name,
                                           std::initializer_list<std::string_view> allowed) {
    return read_child_choice(parent, name, "val", allowed);
}

std::optional<std::string> validate_language_tag(std::optional<std::string_view> tag) {
    if (!tag) return std::nullopt;
    std::string_view trimmed = platform::unicode::trim_unicode_space(*tag);
    if (trimmed.empty() || trimmed.size() > 63) return std::nullopt;
    std::size_t part_length = 0;
    for (char c : trimmed) {
        if (c == '-') {
            if (part_length == 0) return std::nullopt;
            part_length = 0;
            continue;
        }
        bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum || ++part_length > 8) return std::nullopt;
    }
    if (part_length == 0) return std::nullopt;
    return std::string(trimmed);
}

std::optional<TextFormatting> read_run_properties(const XmlElement* rPr,
                                                  const ooxml_drawingml::Theme* theme) {
    if (!rPr) return std::nullopt;
    const XmlElement& p = *rPr;
    TextFormatting f;
    f.bold = on_off_child(p, "b");
    f.boldCs = on_off_child(p, "bCs");
    f.italic = on_off_child(p, "i");
    f.italicCs = on_off_child(p, "iCs");
    f.underline = read_underline(p.child("w", "u"));
    f.strike = on_off_child(p, "strike");
    f.doubleStrike = on_off_child(p, "dstrike");
    f.vertAlign = read_choice_val(p, "vertAlign", {"superscript", "subscript", "baseline"});
    f.smallCaps = on_off_child(p, "smallCaps");
    f.allCaps = on_off_child(p, "caps");
    f.hidden = on_off_child(p, "vanish");
    if (const XmlElement* color = p.child("w", "color"))
        f.color = color_value_from_attrs(w_attr(*color, "val"), w_attr(*color, "themeColor"),
                                         w_attr(*color, "themeTint"), w_attr(*color, "themeShade"));
    f.highlight = child_val_text(p, "highlight");
    const XmlElement* shd = p.child("w", "shd");
    f.shading = read_shading(shd);
    f.fontSize = child_val_number(p, "sz");
    f.fontSizeCs = child_val_number(p, "szCs");
    f.fontFamily = read_fonts(p.child("w", "rFonts"), theme);
    f.language = read_language(p.child("w", "lang"));
    f.spacing = child_val_number(p, "spacing");
    f.position = child_val_number(p, "position");
    f.scale = child_val_number(p, "w");
    f.kerning = child_val_number(p, "kern");
    f.effect = child_val_text(p, "effect");
    f.emphasisMark = child_val_text(p, "em");
    f.emboss = on_off_child(p, "emboss");
    f.imprint = on_off_child(p, "imprint");
    f.outline = on_off_child(p, "outline");
    f.shadow = read_legacy_shadow(p);
    f.rtl = on_off_child(p, "rtl");
    f.cs = on_off_child(p, "cs");
    f.snapToGrid = on_off_child(p, "snapToGrid");
    f.styleId = child_val_text(p, "rStyle");
    // A bare `shd` still marks the run as formatted, even when it says
    // nothing readable.
    if (f.empty() && !shd) return std::nullopt;
    return f;
}

}  // namespace docx_parse
