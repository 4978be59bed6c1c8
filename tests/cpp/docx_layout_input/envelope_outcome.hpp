#pragma once
// Reads one layout envelope, or one block, measure or set of options set in
// an envelope, and tells what came of it: the record written again as text,
// or "error: " and the reader's message without its position.

#include <string>
#include <string_view>

#include "docx_layout/input/envelope.hpp"

namespace docx_layout::testing {

inline std::string envelope_outcome(std::string_view text, Input* out = nullptr) {
    auto input = Input::deserialize(text);
    if (!input) return "error: " + input.error().detail;
    if (out != nullptr) *out = std::move(*input);
    return "ok";
}

// A block given with a page-break measure, in a one-element "measured" list.
inline std::string block_outcome(std::string_view block) {
    Input input;
    const std::string text =
        R"({"measured":[{"block":)" + std::string(block) + R"(,"measure":{"kind":"pageBreak"}}]})";
    const std::string outcome = envelope_outcome(text, &input);
    if (outcome != "ok") return outcome;
    return platform::json::to_text(input.measured.at(0).block, LAYOUT_BLOCK);
}

// A measure given with a page-break block.
inline std::string measure_outcome(std::string_view measure) {
    Input input;
    const std::string text = R"({"measured":[{"block":{"kind":"pageBreak","id":1},"measure":)" +
                             std::string(measure) + "}]}";
    const std::string outcome = envelope_outcome(text, &input);
    if (outcome != "ok") return outcome;
    return platform::json::to_text(input.measured.at(0).measure, BLOCK_EXTENT);
}

inline std::string options_outcome(std::string_view options) {
    Input input;
    const std::string outcome =
        envelope_outcome(R"({"measured":[],"options":)" + std::string(options) + "}", &input);
    if (outcome != "ok") return outcome;
    return platform::json::to_text(input.options, LAYOUT_OPTIONS);
}

struct Case {
    std::string input;
    std::string expected;  // the record written back, or "error: <message>"
};

}  // namespace docx_layout::testing
