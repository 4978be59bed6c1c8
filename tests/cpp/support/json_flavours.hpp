#pragma once
// Reads one JSON text through each reader flavour, so a table of cases can
// state what every flavour gives.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/json/record.hpp"

namespace json_test {

enum class Via { Tree, Content, Text };

inline const char* via_name(Via via) {
    return via == Via::Tree ? "tree" : via == Via::Content ? "content" : "text";
}

// "ok" or the error's message (a text error's position left off).
template <class T>
std::string read_via(Via via, std::string_view text, const platform::json::Codec<T>& codec,
                     T* out = nullptr,
                     std::size_t nesting_limit = platform::json::NESTING_BUDGET) {
    namespace json = platform::json;
    std::expected<T, json::Error> result = std::unexpected(json::Error{});
    switch (via) {
        case Via::Tree: {
            auto tree = json::parse_value(text, nesting_limit);
            if (!tree) return "bad fixture: " + tree.error().message();
            result = json::read_value(std::move(*tree), codec, nesting_limit);
            break;
        }
        case Via::Content: {
            auto content = json::parse_content(text, nesting_limit);
            if (!content) return "bad fixture: " + content.error().message();
            result = json::read_content(std::move(*content), codec, nesting_limit);
            break;
        }
        case Via::Text:
            result = json::read_text(text, codec, nesting_limit);
            break;
    }
    if (!result) return result.error().detail;
    if (out != nullptr) *out = std::move(*result);
    return "ok";
}

inline constexpr Via ALL_VIAS[] = {Via::Tree, Via::Content, Via::Text};

}  // namespace json_test
