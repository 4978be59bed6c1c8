#pragma once
// Reads one JSON text the way the build input is read: parsed into a value
// tree, whole floats made integers, then read directly; or, for what sits
// beneath a tag, read as buffered content. A read record is written back as
// compact text, a refusal as "error: " and its message, so one table shows
// both.

#include <gtest/gtest.h>

#include <optional>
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

// Rows that state what a record reads to on both paths: beneath a tag
// (buffered) and straight from the value tree. Most rows read the same
// either way; where the paths differ (a too-long array, a kind given as its
// position, a whole float the value tree has made an integer) a row names
// the value-tree outcome apart.
struct TwoPathCase {
    std::string input;
    std::string buffered;  // the record written back, or "error: …"
    std::optional<std::string> direct = std::nullopt;  // when the value-tree path differs
};

template <class T>
void expect_both_paths(const TwoPathCase& c, const platform::json::Codec<T>& codec) {
    EXPECT_EQ(read_buffered(c.input, codec), c.buffered) << "buffered: " << c.input;
    EXPECT_EQ(read_back(c.input, codec), c.direct.value_or(c.buffered)) << "direct: " << c.input;
}

}  // namespace docx_layout::wire_test
