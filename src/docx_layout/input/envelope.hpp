#pragma once
// The layout envelope, {"measured": [...], "options": {...}} or the array
// [measured, options]: the document's blocks in reading order, each with the
// caller's measure, and the options of the call. It is read straight from
// the text; each block and measure is buffered once to find its "kind", so
// an error inside one carries the position just past it.

#include <expected>
#include <string_view>
#include <vector>

#include "docx_layout/input/layout_options.hpp"
#include "docx_layout/input/measured_block.hpp"
#include "platform/json/error.hpp"
#include "platform/json/record.hpp"

namespace docx_layout {

struct Input {
    std::vector<MeasuredBlock> measured;
    LayoutOptions options;  // every option absent when the envelope has none

    // The whole text must be one envelope with only blanks after it. Arrays
    // and objects may nest 127 deep; the 128th level fails.
    static std::expected<Input, platform::json::Error> deserialize(std::string_view text);
    bool operator==(const Input&) const = default;
};

extern const platform::json::RecordCodec<Input, 2> INPUT;

}  // namespace docx_layout
