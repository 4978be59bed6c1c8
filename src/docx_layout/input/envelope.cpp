#include "docx_layout/input/envelope.hpp"

namespace docx_layout {

namespace json = platform::json;

// "options" may be missing (or left off the array form) but not null.
constinit const json::RecordCodec<Input, 2> INPUT =
    json::record<Input>("Input", json::field<&Input::measured>("measured", MEASURED_BLOCK),
                        json::field<&Input::options>("options", LAYOUT_OPTIONS).defaulted());

std::expected<Input, json::Error> Input::deserialize(std::string_view text) {
    return json::read_text(text, INPUT);
}

}  // namespace docx_layout
