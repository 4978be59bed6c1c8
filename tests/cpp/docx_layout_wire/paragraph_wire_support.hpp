#pragma once
// Rows that state what a paragraph record reads to on both paths: beneath a
// tag (buffered) and straight from the value tree. Most rows read the same
// either way; where the paths differ (a too-long array, a run's kind given
// as its position) a row names the value-tree outcome apart.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/json/record.hpp"
#include "wire_read_support.hpp"

namespace docx_layout::wire_test {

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
