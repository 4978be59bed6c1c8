#pragma once
// What the tagged wire records share: the tag key, the content kinds in the
// order that gives a buffered tag its position, and the fallback variant that
// any other kind selects. A union lists its known kinds in this order and
// ends with unsupported_alt(), so a kind the wire has no record for reads as
// Unsupported: construction sees fewer blocks, never wrong ones.

#include <string_view>

#include "platform/json/union.hpp"

namespace docx_layout {

inline constexpr std::string_view KIND_KEY = "kind";

inline constexpr std::string_view PARAGRAPH_KIND = "paragraph";
inline constexpr std::string_view TABLE_KIND = "table";
inline constexpr std::string_view IMAGE_KIND = "image";
inline constexpr std::string_view TEXT_BOX_KIND = "textBox";
inline constexpr std::string_view SHAPE_KIND = "shape";
inline constexpr std::string_view CHART_KIND = "chart";

// The fallback of every tagged wire record: carries nothing, takes any
// object (its keys unread) and only an empty array ("invalid length 1,
// expected 0 elements in sequence" for one element more).
struct Unsupported {
    bool operator==(const Unsupported&) const = default;
};

inline constexpr const auto& UNSUPPORTED = platform::json::UNIT<Unsupported>;

constexpr auto unsupported_alt() {
    return platform::json::alt("unsupported", UNSUPPORTED).as_fallback();
}

}  // namespace docx_layout
