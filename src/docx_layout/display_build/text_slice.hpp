#pragma once
// One text slice of a paragraph line as the line painter hands it to run
// shaping: where it goes, what it says, the run it belongs to, and what ties
// it back to the document.

#include <cstdint>
#include <optional>
#include <string_view>

#include "docx_layout/display_build/build_context.hpp"
#include "docx_layout/display_list/display_number.hpp"
#include "docx_layout/wire/run_in.hpp"

namespace docx_layout {

struct TextSlice {
    std::string_view text;  // UTF-8; may be empty
    const RunAttrsIn& run;
    const BlockIdentity& identity;
    std::optional<std::int64_t> doc_start;
    std::optional<std::int64_t> doc_end;
    double x = 0;  // pen position where the slice starts
    double baseline = 0;
    double width = 0;  // the advance the caller measured, justification included
    double line_top = 0;
    double line_bottom = 0;
    std::optional<DisplayNumber> word_spacing;  // already rounded
    std::uint8_t bidi_level = 0;                // odd is right to left
    // The slice came from the line's typeset lists, with its own advance,
    // character range and level.
    bool measured = false;
    std::uint64_t source_start = 0;  // UTF-16 units within the run
    std::uint64_t source_end = 0;
    std::optional<std::uint64_t> logical_order;
    bool clip = false;  // clip the paint to the slice's horizontal extent
    const FontContext* fonts = nullptr;
    bool auto_space_de = true;          // extra space between East Asian text and letters
    bool auto_space_dn = true;          // ... and digits
    const FieldRunIn* field = nullptr;  // present for a field's result text
};

}  // namespace docx_layout
