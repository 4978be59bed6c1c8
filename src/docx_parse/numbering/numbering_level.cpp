/*
 * Reads one w:lvl element into a ListLevel, keeping only what a list marker needs from its
 * paragraph and run properties. Number formats are matched against a fixed list, and zero-padded
 * "custom" formats map to named decimalZero variants. A level with no usable format falls back to
 * "decimal". Missing children and attributes simply leave fields unset; only a missing or
 * out-of-range index drops the whole level.
 */
#include "docx_parse/numbering/numbering_level.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "docx_parse/properties/color_shading.hpp"
#include "docx_parse/properties/element_values.hpp"
#include "docx_parse/properties/run_properties.hpp"
#include "platform/unicode/white_space.hpp"

namespace docx_parse {

namespace {

using platform::xml::XmlElement;

// The standard's number formats, less "custom" and the two that spell money
// amounts in words.
constexpr std::array<std::string_view, 60> NUMBER_FORMATS = {
    "decimal",
    "upperRoman",
    "lowerRoman",
    "upperLetter",
    "lowerLetter",
    "ordinal",
    "cardinalText",
    "ordinalText",
    "hex",
    "chicago",
    "ideographDigital",
    "japaneseCounting",
    "aiueo",
    "iroha",
    "decimalFullWidth",
    "decimalHalfWidth",
    "japaneseLegal",
    "japaneseDigitalTenThousand",
    "decimalEnclosedCircle",
    "decimalFullWidth2",
    "aiueoFullWidth",
    "irohaFullWidth",
    "decimalZero",
    "bullet",
    "ganada",
    "chosung",
    "decimalEnclosedFullstop",
    "decimalEnclosedParen",
    "decimalEnclosedCircleChinese",
    "ideographEnclosedCircle",
    "ideographTraditional",
    "ideographZodiac",
    "ideographZodiacTraditional",
    "taiwaneseCounting",
    "ideographLegalTraditional",
    "taiwaneseCountingThousand",
    "taiwaneseDigital",
    "chineseCounting",
    "chineseLegalSimplified",
    "chineseCountingThousand",
    "koreanDigital",
    "koreanCounting",
    "koreanLegal",
    "koreanDigital2",
    "vietnameseCounting",
    "russianLower",
    "russianUpper",
    "none",
    "numberInDash",
    "hebrew1",
    "hebrew2",
    "arabicAlpha",
    "arabicAbjad",
    "hindiVowels",
    "hindiConsonants",
    "hindiNumbers",
    "hindiCounting",
    "thaiLetters",
    "thaiNumbers",
    "thaiCounting",
};

// Every measure a level reads is in twips, "0.5in" as 720.
std::optional<double> measure_attr(const XmlElement* element, std::string_view local) {
    // Lets callers pass a child lookup straight in: a missing element reads as no value.
    if (element == nullptr) return std::nullopt;
    return properties::w_measure(*element, local);
}

// "01", "001", "0001", ...: zeros then a final one, read up to the first comma.
std::optional<std::string> zero_padded_decimal(std::string_view format) {
    // Only the text before the first comma counts, trimmed of Unicode space, so "001, ..." reads
    // as "001".
    format = platform::unicode::trim_unicode_space(format.substr(0, format.find(',')));
    if (format.size() < 2 || format.back() != '1') return std::nullopt;
    // Every character before the final one must be a zero, so "0101" and "1" are both rejected.
    if (!std::ranges::all_of(format.substr(0, format.size() - 1), [](char c) { return c == '0'; }))
        return std::nullopt;
    // The length picks the name. Length 2 gives decimalZero, 3 gives decimalZero3, 4 gives
    // decimalZero4, and 5 or more all give decimalZero5.
    switch (format.size()) {
        case 2:
            return "decimalZero";
        case 3:
            return "decimalZero3";
        case 4:
            return "decimalZero4";
        default:
            return "decimalZero5";
    }
}

ParagraphFormatting read_level_paragraph(const XmlElement& p_pr) {
    ParagraphFormatting out;
    // left falls back to start, and right falls back to end, only when the first attribute is
    // missing or unreadable.
    if (const XmlElement* ind = p_pr.child("w", "ind")) {
        out.indentLeft = measure_attr(ind, "left");
        if (!out.indentLeft) out.indentLeft = measure_attr(ind, "start");
        out.indentRight = measure_attr(ind, "right");
        if (!out.indentRight) out.indentRight = measure_attr(ind, "end");
        // hanging wins over firstLine and is stored negated, so hanging 360 gives indentFirstLine
        // -360 with hangingIndent set.
        if (auto hanging = measure_attr(ind, "hanging")) {
            out.indentFirstLine = -*hanging;
            out.hangingIndent = true;
        } else {
            out.indentFirstLine = measure_attr(ind, "firstLine");
        }
    }
    // A w:tabs element yields a list even when none of its stops read. An empty list therefore
    // differs from having no tabs element.
    if (const XmlElement* tabs = p_pr.child("w", "tabs")) {
        std::vector<TabStop> stops;
        for (const XmlElement& tab : tabs->elements_matching("w", "tab"))
            if (auto stop = read_level_tab_stop(tab)) stops.push_back(std::move(*stop));
        out.tabs = std::move(stops);
    }
    return out;
}

std::optional<ColorValue> read_level_color(const XmlElement* color) {
    if (color == nullptr) return std::nullopt;
    auto value = color->attribute("w", "val");
    // "auto" is checked first and beats both theme and explicit colors. A missing val compares
    // unequal here and falls through.
    if (value == "auto") {
        ColorValue automatic;
        automatic.auto_ = true;
        return automatic;
    }
    // A non-empty theme color wins over val. Tint and shade are passed on as found, possibly
    // absent.
    if (auto theme = color->attribute("w", "themeColor"); theme && !theme->empty()) {
        return color_value_from_attrs(std::nullopt, theme, color->attribute("w", "themeTint"),
                                      color->attribute("w", "themeShade"));
    }
    // An empty or missing val with no theme color gives no color.
    if (value && !value->empty())
        return color_value_from_attrs(value, std::nullopt, std::nullopt, std::nullopt);
    return std::nullopt;
}

TextFormatting read_level_run(const XmlElement& r_pr) {
    TextFormatting out;
    if (const XmlElement* fonts = r_pr.child("w", "rFonts")) {
        FontFamily family;
        // An attribute that is present but empty is kept as an empty string; marker_font_family
        // skips those later.
        auto slot = [&](std::string_view local) -> std::optional<std::string> {
            auto value = fonts->attribute("w", local);
            if (!value) return std::nullopt;
            return std::string(*value);
        };
        family.ascii = slot("ascii");
        family.hAnsi = slot("hAnsi");
        family.eastAsia = slot("eastAsia");
        family.cs = slot("cs");
        // fontFamily is set whenever w:rFonts exists, even when it carries no attributes.
        out.fontFamily = std::move(family);
    }
    if (const XmlElement* sz = r_pr.child("w", "sz"))
        out.fontSize = properties::w_half_points(*sz, "val");
    out.color = read_level_color(r_pr.child("w", "color"));
    out.bold = properties::on_off_child(r_pr, "b");
    out.italic = properties::on_off_child(r_pr, "i");
    out.hidden = properties::on_off_child(r_pr, "vanish");
    return out;
}

std::optional<LegacyLevel> read_legacy(const XmlElement* legacy) {
    if (legacy == nullptr) return std::nullopt;
    LegacyLevel out;
    auto flag = legacy->attribute("w", "legacy");
    // A missing w:legacy attribute counts as on. Only an exact off word turns it off.
    out.legacy = !flag || !properties::is_exact_off_word(*flag);
    out.legacySpace = measure_attr(legacy, "legacySpace");
    out.legacyIndent = measure_attr(legacy, "legacyIndent");
    return out;
}

// An explicit w:numFmt wins wherever it stands; otherwise the markup
// compatibility wrapper offers its Choice, then its Fallback.
std::string read_level_format(const XmlElement& lvl) {
    // A direct numFmt decides alone. If it is unusable the level becomes "decimal", even when a
    // compatibility wrapper offers a format.
    if (const XmlElement* num_fmt = lvl.child("w", "numFmt"))
        return read_number_format(num_fmt).value_or("decimal");
    const XmlElement* alternate = lvl.child("mc", "AlternateContent");
    if (alternate == nullptr) return "decimal";
    // Choice is tried before Fallback. A branch with no usable numFmt hands over to the next one.
    for (std::string_view branch : {"Choice", "Fallback"}) {
        const XmlElement* element = alternate->child("mc", branch);
        if (element == nullptr) continue;
        if (auto format = read_number_format(element->child("w", "numFmt"))) return *format;
    }
    return "decimal";
}

}  // namespace

std::optional<std::string> read_number_format(const XmlElement* num_fmt) {
    if (num_fmt == nullptr) return std::nullopt;
    auto value = num_fmt->attribute("w", "val");
    if (!value || value->empty()) return std::nullopt;
    // "custom" needs a w:format, and only zero-padded decimals are accepted. Any other custom
    // pattern yields nothing.
    if (*value == "custom") {
        auto format = num_fmt->attribute("w", "format");
        if (!format) return std::nullopt;
        return zero_padded_decimal(*format);
    }
    // Returns a string built from the table entry. Values outside the table, including the two
    // money spellings, yield nothing.
    for (std::string_view known : NUMBER_FORMATS)
        if (*value == known) return std::string(known);
    return std::nullopt;
}

std::optional<TabStop> read_level_tab_stop(const XmlElement& tab) {
    // A stop needs both a readable position and a non-empty val. Otherwise it yields nothing, and
    // read_level_paragraph leaves it out.
    auto position = properties::w_measure(tab, "pos");
    if (!position) return std::nullopt;
    auto value = tab.attribute("w", "val");
    if (!value || value->empty()) return std::nullopt;
    TabStop stop;
    stop.position = *position;
    // An unknown alignment stays "left". An unknown leader leaves leader unset.
    stop.alignment = "left";
    for (std::string_view known : {"bar", "num", "left", "right", "clear", "center", "decimal"})
        if (*value == known) stop.alignment = std::string(known);
    if (auto leader = tab.attribute("w", "leader")) {
        for (std::string_view known : {"dot", "none", "heavy", "hyphen", "middleDot", "underscore"})
            if (*leader == known) stop.leader = std::string(known);
    }
    return stop;
}

std::optional<ListLevel> read_numbering_level(const XmlElement& lvl) {
    auto ilvl = lvl.attribute_number("w", "ilvl");
    // Only the index can reject a level; every other property is optional.
    if (!ilvl || *ilvl < 0 || *ilvl > MAX_LIST_LEVEL) return std::nullopt;
    ListLevel level;
    level.ilvl = *ilvl;
    level.start = properties::child_val_number(lvl, "start");
    level.lvlJc = read_choice_val(lvl, "lvlJc", {"left", "center", "right"});
    level.suffix = read_choice_val(lvl, "suff", {"tab", "space", "nothing"});
    if (const XmlElement* p_pr = lvl.child("w", "pPr")) level.pPr = read_level_paragraph(*p_pr);
    if (const XmlElement* r_pr = lvl.child("w", "rPr")) level.rPr = read_level_run(*r_pr);
    level.lvlRestart = properties::child_val_number(lvl, "lvlRestart");
    level.isLgl = properties::on_off_child(lvl, "isLgl");
    level.legacy = read_legacy(lvl.child("w", "legacy"));
    level.numFmt = read_level_format(lvl);
    // A lvlText with no val gives an empty template. No lvlText element leaves the field
    // untouched.
    if (const XmlElement* text = lvl.child("w", "lvlText"))
        level.lvlText = std::string(text->attribute("w", "val").value_or(""));
    return level;
}

}  // namespace docx_parse
