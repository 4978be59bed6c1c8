#pragma once
// Reads one JSON text into a record, straight from the text or through
// buffered content, and says "ok" or gives the reader's message, so a table
// of cases can state both.

#include <string>
#include <string_view>

#include "platform/json/record.hpp"
#include "platform/json/text_reader.hpp"

namespace structured_test {

enum class From { Text, Buffered };

template <class T>
std::string read_outcome(From from, std::string_view text, const platform::json::Codec<T>& codec,
                         T* out = nullptr) {
    namespace json = platform::json;
    std::expected<T, json::Error> result = std::unexpected(json::Error{});
    if (from == From::Text) {
        result = json::read_text(text, codec);
    } else {
        auto content = json::parse_content(text);
        if (!content) return "bad fixture: " + content.error().message();
        result = json::read_content(std::move(*content), codec);
    }
    if (!result) return result.error().detail;
    if (out != nullptr) *out = std::move(*result);
    return "ok";
}

}  // namespace structured_test
