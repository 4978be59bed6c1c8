#pragma once
// List definitions of the numbering part: abstract definitions with their
// levels, and the numbering instances paragraphs point to. Indents and tab
// positions in twips, font sizes in half-points, as written.

#include <optional>
#include <string>
#include <vector>

#include "docx_parse/model/paragraph_formatting.hpp"
#include "docx_parse/model/text_formatting.hpp"

namespace docx_parse {

struct LegacyLevel {
    std::optional<bool> legacy;
    std::optional<double> legacySpace;
    std::optional<double> legacyIndent;

    bool operator==(const LegacyLevel&) const = default;
};

// Lists have nine levels, numbered 0 to 8.
inline constexpr double MAX_LIST_LEVEL = 8;

struct ListLevel {
    double ilvl = 0;  // 0 to 8
    std::optional<double> start;
    std::string numFmt = "decimal";
    std::string lvlText;  // the marker template, %1 to %9 unexpanded
    std::optional<std::string> lvlJc;
    std::optional<std::string> suffix;
    // Only the indents and tab stops of the level are read into pPr, and only
    // the marker's fonts, size, colour, bold, italic and hidden into rPr.
    std::optional<ParagraphFormatting> pPr;
    std::optional<TextFormatting> rPr;
    std::optional<double> lvlRestart;
    std::optional<bool> isLgl;
    std::optional<LegacyLevel> legacy;

    bool operator==(const ListLevel&) const = default;
};

struct AbstractNumbering {
    double abstractNumId = 0;
    std::optional<std::string> multiLevelType;
    std::optional<std::string> numStyleLink;
    std::optional<std::string> styleLink;
    std::optional<std::string> name;
    std::vector<ListLevel> levels;  // sorted by ilvl, stable

    bool operator==(const AbstractNumbering&) const = default;
};

struct LevelOverride {
    double ilvl = 0;
    std::optional<double> startOverride;
    std::optional<ListLevel> level;

    bool operator==(const LevelOverride&) const = default;
};

struct NumberingInstance {
    double numId = 0;
    double abstractNumId = 0;
    std::optional<std::vector<LevelOverride>> levelOverrides;

    bool operator==(const NumberingInstance&) const = default;
};

struct NumberingDefinitions {
    std::vector<AbstractNumbering> abstractNums;
    std::vector<NumberingInstance> nums;

    bool operator==(const NumberingDefinitions&) const = default;
};

}  // namespace docx_parse
