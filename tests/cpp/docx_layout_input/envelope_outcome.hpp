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

// The part of a written record between a known head and tail, so a table
// shows only what its case is about; any other outcome, errors included,
// comes back whole.
inline std::string between(const std::string& outcome, std::string_view head,
                           std::string_view tail) {
    if (outcome.size() < head.size() + tail.size() || !outcome.starts_with(head) ||
        !outcome.ends_with(tail))
        return outcome;
    return outcome.substr(head.size(), outcome.size() - head.size() - tail.size());
}

// One run read in a paragraph and written back.
inline std::string run_outcome(std::string_view run) {
    return between(
        block_outcome(R"({"kind": "paragraph", "id": 1, "runs": [)" + std::string(run) + "]}"),
        R"({"kind":"paragraph","id":1.0,"runs":[)", "]}");
}

// ", null" `count` times: the absent members of an array form.
inline std::string null_elements(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += ", null";
    return text;
}

struct Case {
    std::string input;
    std::string expected;  // the record written back, or "error: <message>"
};

}  // namespace docx_layout::testing
