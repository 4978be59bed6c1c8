#pragma once
// Run formatting as a run, a paragraph mark, a style or the document
// defaults state it: no style resolved, no default applied, no unit
// converted. Sizes and positions are half-points, `spacing` twentieths of a
// point, `scale` percent.

#include <optional>
#include <string>
#include <vector>

#include "docx_parse/model/color.hpp"
#include "docx_parse/model/raw_xml.hpp"
#include "docx_parse/model/text_effects.hpp"
#include "platform/core/boxed.hpp"

namespace docx_parse {

struct UnderlineValue {
    std::string style;  // `w:val` verbatim ("single", "double", "none", ...)
    platform::Boxed<ColorValue> color;

    bool operator==(const UnderlineValue&) const = default;
};

struct FontFamily {
    std::optional<std::string> ascii;
    std::optional<std::string> hAnsi;
    std::optional<std::string> eastAsia;
    std::optional<std::string> cs;
    // Theme font references as written (minorHAnsi, majorEastAsia, ...).
    std::optional<std::string> asciiTheme;
    std::optional<std::string> hAnsiTheme;
    std::optional<std::string> eastAsiaTheme;
    std::optional<std::string> csTheme;
    std::optional<std::string> hint;  // "default", "eastAsia" or "cs"
    // The typeface slots ("ascii", "hAnsi", "eastAsia", "cs") the reader
    // filled from the theme: the document named only the reference, and a
    // save writes only the reference.
    std::optional<std::vector<std::string>> themeFilled;

    bool operator==(const FontFamily&) const = default;
};

struct RunLanguage {
    std::optional<std::string> latin;
    std::optional<std::string> eastAsia;
    std::optional<std::string> bidi;

    bool operator==(const RunLanguage&) const = default;
};

struct TextFormatting {
    std::optional<bool> bold;
    std::optional<bool> boldCs;
    std::optional<bool> italic;
    std::optional<bool> italicCs;
    platform::Boxed<UnderlineValue> underline;
    std::optional<bool> strike;
    std::optional<bool> doubleStrike;
    std::optional<std::string> vertAlign;  // "superscript", "subscript", "baseline"
    std::optional<bool> smallCaps;
    std::optional<bool> allCaps;
    std::optional<bool> hidden;
    platform::Boxed<ColorValue> color;
    std::optional<std::string> highlight;
    platform::Boxed<ShadingProperties> shading;
    std::optional<double> fontSize;
    std::optional<double> fontSizeCs;
    platform::Boxed<FontFamily> fontFamily;
    platform::Boxed<RunLanguage> language;
    std::optional<double> spacing;
    std::optional<double> position;
    std::optional<double> scale;
    std::optional<double> kerning;
    std::optional<std::string> effect;
    std::optional<std::string> emphasisMark;
    std::optional<bool> emboss;
    std::optional<bool> imprint;
    std::optional<bool> outline;
    std::optional<bool> shadow;  // the legacy main-namespace flag
    platform::Boxed<TextModernEffects> modernEffects;
    std::optional<bool> rtl;
    std::optional<bool> cs;
    std::optional<bool> snapToGrid;
    std::optional<std::string> styleId;  // `rStyle`

    // Children of the element that this record does not take, as written.
    platform::Boxed<std::vector<std::string>> extraElements;
    // Attributes of its children that this record does not hold as written,
    // of the property list itself (under "rPr"), and, for a run's own
    // formatting, of the run element that holds it (under "r").
    platform::Boxed<std::vector<KeptAttributes>> keptAttributes;
    bool operator==(const TextFormatting&) const = default;
    bool empty() const { return *this == TextFormatting{}; }
};

}  // namespace docx_parse
