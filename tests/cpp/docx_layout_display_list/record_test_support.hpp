#pragma once
// Reads one JSON text as a buffered value through a codec and gives back what
// happened: the record written again, or the refusal's message.

#include <string>
#include <string_view>

#include "platform/json/record.hpp"
#include "platform/json/text_reader.hpp"

namespace docx_layout::testing {

template <class T>
std::string read_then_write(std::string_view text, const platform::json::Codec<T>& codec) {
    auto content = platform::json::parse_content(text);
    if (!content) return "parse: " + content.error().detail;
    auto value = platform::json::read_content(*content, codec);
    if (!value) return "error: " + value.error().detail;
    return platform::json::to_text(*value, codec);
}

struct ReadCase {
    std::string input;
    std::string expected;  // the text written back, or "error: <message>"
};

}  // namespace docx_layout::testing
