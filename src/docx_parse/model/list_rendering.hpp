#pragma once
// The list marker a numbered paragraph shows, as far as parsing knows it:
// the level's template (placeholders not expanded) and what the counting
// code needs later. Indents are twips.

#include <optional>
#include <string>
#include <vector>

#include "docx_parse/model/color.hpp"
#include "platform/core/boxed.hpp"

namespace docx_parse {

struct ListRendering {
    std::string marker;
    double level = 0;
    double numId = 0;
    bool isBullet = false;
    std::string numFmt;
    std::optional<bool> markerHidden;  // only ever true
    std::optional<std::string> markerFontFamily;
    std::optional<double> markerFontSize;  // points
    std::optional<bool> markerBold;
    std::optional<bool> markerItalic;
    platform::Boxed<ColorValue> markerColor;
    std::optional<std::string> markerSuffix;
    std::vector<std::string> levelNumFmts;
    std::optional<double> abstractNumId;
    std::optional<double> startOverride;
    std::optional<double> indentLeft;
    std::optional<double> indentFirstLine;
    std::optional<bool> hangingIndent;

    bool operator==(const ListRendering&) const = default;
};

}  // namespace docx_parse
