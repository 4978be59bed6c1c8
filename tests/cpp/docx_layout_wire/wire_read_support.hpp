#pragma once
// Reads one JSON text the way the build input is read: parsed into a value
// tree, whole floats made integers, then read directly; or, for what sits
// beneath a tag, read as buffered content. A read record is written back as
// compact text, a refusal as "error: " and its message, so one table shows
// both.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "docx_layout/wire/build_input.hpp"
#include "platform/json/record.hpp"
#include "platform/json/text_reader.hpp"

namespace docx_layout::wire_test {

template <class T>
std::string read_back(std::string_view text, const platform::json::Codec<T>& codec) {
    namespace json = platform::json;
    auto tree = json::parse_value(text);
    if (!tree) return "bad fixture: " + tree.error().message();
    normalize_integral_numbers(*tree);
    auto read = json::read_value(std::move(*tree), codec);
    if (!read) return "error: " + read.error().message();
    return json::to_text(*read, codec);
}

template <class T>
std::string read_buffered(std::string_view text, const platform::json::Codec<T>& codec) {
    namespace json = platform::json;
    auto content = json::parse_content(text);
    if (!content) return "bad fixture: " + content.error().message();
    auto read = json::read_content(std::move(*content), codec);
    if (!read) return "error: " + read.error().message();
    return json::to_text(*read, codec);
}

struct WireCase {
    std::string input;
    std::string expected;  // the record written back, or "error: …"
};

// A record that both roads read: `value_road` is what the value tree gives
// where it differs from buffered reading (a too long array worded its own
// way, a whole float made an integer first, a repeated key held once), and
// empty where the two agree.
struct RoadCase {
    std::string input;
    std::string expected;
    std::string value_road = {};
};

template <class T>
void expect_both_roads(const RoadCase& c, const platform::json::Codec<T>& codec) {
    const std::string& on_value = c.value_road.empty() ? c.expected : c.value_road;
    EXPECT_EQ(read_buffered(c.input, codec), c.expected) << "buffered: " << c.input;
    EXPECT_EQ(read_back(c.input, codec), on_value) << "value: " << c.input;
}

}  // namespace docx_layout::wire_test
