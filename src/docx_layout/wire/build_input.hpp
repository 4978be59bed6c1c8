#pragma once
// The display-list build input, assembled and read back. Pagination does not
// hand its result to display-list construction directly: the measured
// blocks, the options and the laid-out pages are written into one value tree
// on top of the display extras, every whole float of it becomes an integer,
// and the tree is read back as the wire records. Construction sees only what
// the read-back gives, so a value the wire refuses fails the layout call
// instead of drawing wrong.

#include <expected>
#include <string>
#include <string_view>

#include "docx_layout/input/envelope.hpp"
#include "docx_layout/result/layout.hpp"
#include "docx_layout/wire/build_input_wire.hpp"
#include "platform/json/value.hpp"

namespace docx_layout {

// The extras text of the layout call: no entries beyond the three written.
inline constexpr std::string_view NO_DISPLAY_EXTRAS = "{}";

// `extras` must be a JSON object; its entries form the tree's top level, and
// "measured", "options" and "layout" then replace any of the same name.
// Fails with "parse display extras: …" or "parse resident display input: …".
std::expected<DisplayBuildInput, std::string> build_display_list_input(
    const Input& input, const Layout& layout, std::string_view extras);

// The tree as written, before normalisation; the first step of the above.
std::expected<platform::json::Value, std::string> write_build_input(const Input& input,
                                                                    const Layout& layout,
                                                                    std::string_view extras);

// Every finite float with no fraction and a magnitude of at most 2^63, at any
// depth, becomes the integer it holds (2^63 itself saturates to 2^63 - 1):
// unsigned from 0 up, -0.0 included, signed below. Other floats stay.
void normalize_integral_numbers(platform::json::Value& tree);

}  // namespace docx_layout
