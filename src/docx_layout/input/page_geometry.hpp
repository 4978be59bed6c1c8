#pragma once
// The page set-up records shared by the layout options, the section breaks
// of the envelope and the Layout JSON: page size, margins, text columns and
// the way a section starts. Lengths are CSS pixels at 96 per inch; nothing
// is checked beyond its JSON type, so zero or negative values pass to the
// records' users unchanged.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/json/name_codec.hpp"
#include "platform/json/record.hpp"

namespace docx_layout {

struct Size {
    double w = 0;
    double h = 0;
    bool operator==(const Size&) const = default;
};

struct PageMargins {
    double top = 0;
    double right = 0;
    double bottom = 0;
    double left = 0;
    std::optional<double> header;
    std::optional<double> footer;
    bool operator==(const PageMargins&) const = default;
};

struct ColumnDefinition {
    std::optional<double> width;
    std::optional<double> space;  // after the column
    bool operator==(const ColumnDefinition&) const = default;
};

struct ColumnLayout {
    double count = 0;  // a float like every number here; 1.5 passes
    double gap = 0;
    std::optional<bool> equal_width;
    std::optional<bool> separator;
    std::optional<std::vector<ColumnDefinition>> columns;
    bool operator==(const ColumnLayout&) const = default;
};

// How a section starts, in the order of its names.
enum class SectionBreakType : std::uint8_t { Continuous, NextPage, EvenPage, OddPage, NextColumn };

extern const platform::json::RecordCodec<Size, 2> SIZE;
extern const platform::json::RecordCodec<PageMargins, 6> PAGE_MARGINS;
extern const platform::json::RecordCodec<ColumnDefinition, 2> COLUMN_DEFINITION;
extern const platform::json::RecordCodec<ColumnLayout, 5> COLUMN_LAYOUT;
extern const platform::json::NameCodec<SectionBreakType, 5> SECTION_BREAK_TYPE;

}  // namespace docx_layout
