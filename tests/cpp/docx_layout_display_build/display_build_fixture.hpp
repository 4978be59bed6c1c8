#pragma once
// Build inputs written as JSON text, so a test shows the pages and blocks it
// builds from, and the display list written back for comparison.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "docx_layout/display_build/display_list_build.hpp"
#include "docx_layout/wire/build_input_wire.hpp"
#include "platform/json/text_reader.hpp"

namespace docx_layout::display_build_fixture {

inline DisplayBuildInput read_input(std::string_view text) {
    auto tree = platform::json::parse_value(text);
    EXPECT_TRUE(tree) << text;
    if (!tree) return {};
    auto input = read_build_input(std::move(*tree));
    EXPECT_TRUE(input) << (input ? "" : input.error().message()) << "\n" << text;
    return input ? std::move(*input) : DisplayBuildInput{};
}

// An empty store: no chains resolve, so runs become text primitives.
inline const ooxml_text::FontStore& no_fonts() {
    static const ooxml_text::FontStore store;
    return store;
}

inline DisplayList build(std::string_view text) {
    return build_display_list(read_input(text), no_fonts());
}

// A primitive as the display list writes it.
inline std::string written(const Primitive& primitive) {
    platform::json::TextWriter writer;
    primitive.write_json(writer);
    return std::string(writer.text());
}

}  // namespace docx_layout::display_build_fixture
