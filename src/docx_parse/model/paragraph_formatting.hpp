#pragma once
// Paragraph formatting as a paragraph, a style or the document defaults
// state it. Spacing and indents in twentieths of a point, the *Lines and
// *Chars values in hundredths of a line or character.

#include <optional>
#include <string>
#include <vector>

#include "docx_parse/model/borders.hpp"
#include "docx_parse/model/color.hpp"
#include "docx_parse/model/raw_xml.hpp"
#include "docx_parse/model/text_formatting.hpp"
#include "platform/core/boxed.hpp"

namespace docx_parse {

struct TabStop {
    double position = 0;
    std::string alignment;  // `w:val` verbatim, "clear" included
    std::optional<std::string> leader;
    // Attributes the record does not hold as written (a position with a
    // unit, "1in"; names the reader does not read); a save writes them in
    // place of its own.
    platform::Boxed<std::vector<RawAttribute>> keptAttributes;

    bool operator==(const TabStop&) const = default;
};

// Which spacings the paragraph itself gave; flags are only ever true.
struct SpacingExplicit {
    std::optional<bool> before;
    std::optional<bool> after;

    bool operator==(const SpacingExplicit&) const = default;
};

struct ParagraphFrame {
    std::optional<double> width;
    std::optional<double> height;
    std::optional<std::string> hAnchor;  // "text", "margin" or "page"
    std::optional<std::string> vAnchor;
    std::optional<double> x;
    std::optional<double> y;
    std::optional<std::string> xAlign;
    std::optional<std::string> yAlign;
    std::optional<std::string> wrap;
    // When the element carries attributes this record does not take (a
    // drop cap and its line count): every attribute as written, in order.
    // The save writes them so, the record's own values in their places.
    std::vector<RawAttribute> extraAttributes;

    bool operator==(const ParagraphFrame&) const = default;
};

struct NumberingProperties {
    std::optional<double> numId;
    std::optional<double> ilvl;

    bool operator==(const NumberingProperties&) const = default;
};

struct ParagraphFormatting {
    std::optional<std::string> alignment;
    std::optional<bool> bidi;
    std::optional<double> spaceBefore;
    std::optional<double> spaceAfter;
    std::optional<double> spaceBeforeLines;
    std::optional<double> spaceAfterLines;
    std::optional<double> lineSpacing;
    std::optional<std::string> lineSpacingRule;
    std::optional<bool> beforeAutospacing;
    std::optional<bool> afterAutospacing;
    std::optional<SpacingExplicit> spacingExplicit;
    std::optional<double> indentLeft;
    std::optional<double> indentRight;
    std::optional<double> indentFirstLine;  // negative for a hanging indent
    std::optional<bool> hangingIndent;      // only ever true
    std::optional<double> indentLeftChars;
    std::optional<double> indentRightChars;
    std::optional<double> indentFirstLineChars;
    std::optional<bool> hangingIndentChars;  // only ever true
    platform::Boxed<Borders> borders;
    platform::Boxed<ShadingProperties> shading;
    platform::Boxed<std::vector<TabStop>> tabs;
    std::optional<bool> keepNext;
    std::optional<bool> keepLines;
    std::optional<bool> widowControl;
    std::optional<bool> pageBreakBefore;
    std::optional<bool> contextualSpacing;
    std::optional<NumberingProperties> numPr;
    // List membership supplied by the paragraph's style, never by `w:numPr`.
    std::optional<NumberingProperties> numPrFromStyle;
    std::optional<double> outlineLevel;
    std::optional<std::string> styleId;  // `pStyle`
    platform::Boxed<ParagraphFrame> frame;
    std::optional<bool> suppressLineNumbers;
    std::optional<bool> suppressAutoHyphens;
    std::optional<bool> snapToGrid;
    std::optional<bool> autoSpaceDE;
    std::optional<bool> autoSpaceDN;
    platform::Boxed<TextFormatting> runProperties;  // the paragraph mark's

    // Children of the element that this record does not take, as written.
    platform::Boxed<std::vector<std::string>> extraElements;
    // Attributes of its children that this record does not hold as written.
    platform::Boxed<std::vector<KeptAttributes>> keptAttributes;
    bool operator==(const ParagraphFormatting&) const = default;
    bool empty() const { return *this == ParagraphFormatting{}; }
};

}  // namespace docx_parse
