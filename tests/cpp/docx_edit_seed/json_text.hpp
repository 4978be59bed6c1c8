/*
 * Helpers for JSON text: J parses a value, C parses content, and T writes a value or object back
 * as text. A parse failure is recorded as a non-fatal test failure and returns an empty default
 * value, so the test keeps running.
 */
#pragma once
// Test values written as JSON text, so a case reads like the model's form.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/json/text_reader.hpp"
#include "platform/json/text_writer.hpp"
#include "platform/json/value.hpp"

namespace seed_test {

inline platform::json::Value J(std::string_view text) {
    auto parsed = platform::json::parse_value(text);
    EXPECT_TRUE(parsed.has_value()) << "bad test JSON: " << text;
    return parsed ? std::move(*parsed) : platform::json::Value();
}

inline platform::json::Content C(std::string_view text) {
    auto parsed = platform::json::parse_content(text);
    EXPECT_TRUE(parsed.has_value()) << "bad test JSON: " << text;
    return parsed ? std::move(*parsed) : platform::json::Content();
}

inline std::string T(const platform::json::Value& value) {
    return platform::json::to_text(value);
}
inline std::string T(const platform::json::Object& object) {
    return platform::json::to_text(platform::json::Value(object));
}

}  // namespace seed_test
