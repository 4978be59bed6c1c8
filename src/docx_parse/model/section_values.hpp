#pragma once
// The closed sets of a section's page setup. A document gives one of these
// words or none; a model read from JSON may hold any other word, which is
// kept as written (`platform::OpenName`).

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/core/open_name.hpp"

namespace docx_parse {

// How a section starts (w:type).
enum class SectionStart : std::uint8_t { Continuous, NextPage, NextColumn, OddPage, EvenPage };
inline constexpr std::array<std::string_view, 5> SECTION_START_NAMES{
    "continuous", "nextPage", "nextColumn", "oddPage", "evenPage"};
using SectionStartName = platform::OpenName<SectionStart, SECTION_START_NAMES>;

// The page's orientation (w:pgSz w:orient).
enum class PageOrientation : std::uint8_t { Portrait, Landscape };
inline constexpr std::array<std::string_view, 2> PAGE_ORIENTATION_NAMES{"portrait", "landscape"};
using PageOrientationName = platform::OpenName<PageOrientation, PAGE_ORIENTATION_NAMES>;

// Where the text sits between the page's top and bottom margins (w:vAlign).
enum class PageVerticalAlign : std::uint8_t { Top, Center, Both, Bottom };
inline constexpr std::array<std::string_view, 4> PAGE_VERTICAL_ALIGN_NAMES{"top", "center", "both",
                                                                           "bottom"};
using PageVerticalAlignName = platform::OpenName<PageVerticalAlign, PAGE_VERTICAL_ALIGN_NAMES>;

}  // namespace docx_parse
