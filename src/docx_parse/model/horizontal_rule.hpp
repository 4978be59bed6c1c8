#pragma once
// A horizontal rule drawn by a VML rectangle marked as a rule.

#include <optional>
#include <string>

namespace docx_parse {

struct HorizontalRule {
    std::optional<double> width;         // EMU; no reader sets it
    std::optional<double> widthPercent;  // (0, 100] of the available width
    double height = 19050;               // EMU
    std::string alignment = "center";    // "left", "center" or "right"
    std::string color;
    bool noShade = false;
    std::string xml;  // the whole `w:pict` or `w:object`, for the save

    bool operator==(const HorizontalRule&) const = default;
};

}  // namespace docx_parse
