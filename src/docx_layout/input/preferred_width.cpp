#include "docx_layout/input/preferred_width.hpp"

namespace docx_layout {

namespace json = platform::json;

// Both may be left off the array form: [], [12] and [12, "dxa"] all read.
constinit const json::RecordCodec<PreferredWidth, 2> PREFERRED_WIDTH = json::record<PreferredWidth>(
    "PreferredWidth", json::field<&PreferredWidth::value>("value", json::F64).left_off(),
    json::field<&PreferredWidth::type>("type", json::STR).left_off());

}  // namespace docx_layout
