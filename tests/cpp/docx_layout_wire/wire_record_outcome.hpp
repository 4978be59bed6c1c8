#pragma once
// Reads one wire record from JSON text on either road of the build input,
// the value tree itself or buffered content beneath a tag, and tells what
// came of it: the record written again as text, or "error: " and the
// reader's message.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/json/record.hpp"
#include "support/json_flavours.hpp"

namespace docx_layout::testing {

using json_test::Via;

template <class T>
std::string wire_outcome(Via via, std::string_view text, const platform::json::Codec<T>& codec) {
    T record{};
    const std::string read = json_test::read_via(via, text, codec, &record);
    if (read != "ok") return "error: " + read;
    return platform::json::to_text(record, codec);
}

// One case read on both roads: `value_road` differs from `expected` only
// where the value tree words a refusal its own way; empty means the same.
struct WireCase {
    std::string input;
    std::string expected;
    std::string value_road = {};
};

template <class T>
void expect_both_roads(const WireCase& c, const platform::json::Codec<T>& codec) {
    const std::string& on_value = c.value_road.empty() ? c.expected : c.value_road;
    EXPECT_EQ(wire_outcome(Via::Content, c.input, codec), c.expected) << "buffered: " << c.input;
    EXPECT_EQ(wire_outcome(Via::Tree, c.input, codec), on_value) << "value: " << c.input;
}

}  // namespace docx_layout::testing
