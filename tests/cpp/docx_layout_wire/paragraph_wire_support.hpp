#pragma once
// One JSON text read as a wire record on either path, written again as text
// or refused: each row of a table states what the buffered path gives and,
// where it differs, what the value-tree path gives.

#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/json/record.hpp"
#include "support/json_flavours.hpp"

namespace docx_layout::wire_test {

template <class T>
std::string read_back(json_test::Via via, std::string_view text,
                      const platform::json::Codec<T>& codec) {
    T out{};
    const std::string outcome = json_test::read_via(via, text, codec, &out);
    if (outcome != "ok") return "error: " + outcome;
    return platform::json::to_text(out, codec);
}

struct WireCase {
    std::string input;
    std::string buffered;  // the text written back, or "error: <message>"
    std::optional<std::string> direct = std::nullopt;  // when the value-tree path differs
};

template <class T>
void expect_both_paths(const WireCase& c, const platform::json::Codec<T>& codec) {
    EXPECT_EQ(read_back(json_test::Via::Content, c.input, codec), c.buffered)
        << "buffered: " << c.input;
    EXPECT_EQ(read_back(json_test::Via::Tree, c.input, codec), c.direct.value_or(c.buffered))
        << "direct: " << c.input;
}

}  // namespace docx_layout::wire_test
