/*
 * Builds pagination input as JSON text with fmt, parses it through Input::deserialize, and runs it
 * through either paginate or layout_document, then reads fragments back by page and index. The
 * builders nest: line and lines make measured lines, paragraph, page_break and section_break each
 * make one measured block, and envelope wraps the blocks and raw option members. When a step
 * fails, read_envelope and lay_out record a test failure and return an empty default value, so the
 * test carries on with empty results; refusal instead returns the error message as a string.
 */
#pragma once
// Envelopes written as JSON text, so a test shows the blocks it lays out,
// and the pages read back from the pagination result.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "docx_layout/pagination/layout_document.hpp"

namespace docx_layout::pagination_fixture {

// One typeset line of `height` px covering run 0.
inline std::string line(double height, std::string_view extra = "") {
    // Braces are doubled for fmt; extra is spliced raw after the height, so it must begin with a
    // comma.
    return fmt::format(
        R"({{"headRun":0,"headChar":0,"tailRun":0,"tailChar":1,"width":10,"ascent":8,"descent":2,"lineHeight":{}{}}})",
        height, extra);
}

inline std::string lines(int count, double height) {
    std::string out = "[";
    for (int i = 0; i < count; ++i) out += (i ? "," : "") + line(height);
    return out + "]";
}

// A paragraph of `count` lines of `height` px; `attrs` is the attrs object's
// inside, left out when empty.
inline std::string paragraph(std::string_view id, int count, double height,
                             std::string_view attrs = "",
                             std::string_view runs = R"([{"kind":"text","text":"x"}])") {
    const std::string attrs_member =
        attrs.empty() ? std::string() : fmt::format(R"(,"attrs":{{{}}})", attrs);
    // totalHeight is count * height, so the measure agrees with its lines; the id is quoted,
    // making it a string.
    return fmt::format(
        R"({{"block":{{"kind":"paragraph","id":"{}","runs":{}{}}},"measure":{{"kind":"paragraph","lines":{},"totalHeight":{}}}}})",
        id, runs, attrs_member, lines(count, height), count * height);
}

inline std::string page_break() {
    return R"({"block":{"kind":"pageBreak","id":"br"},"measure":{"kind":"pageBreak"}})";
}

inline std::string section_break(std::string_view inside) {
    return fmt::format(
        R"({{"block":{{"kind":"sectionBreak","id":"s"{}}},"measure":{{"kind":"sectionBreak"}}}})",
        inside.empty() ? std::string() : "," + std::string(inside));
}

// options is inserted raw inside the options object, so it must be comma-separated members without
// braces.
inline std::string envelope(const std::vector<std::string>& blocks, std::string_view options = "") {
    std::string out = R"({"measured":[)";
    for (std::size_t i = 0; i < blocks.size(); ++i) out += (i ? "," : "") + blocks[i];
    return out + "],\"options\":{" + std::string(options) + "}}";
}

inline Input read_envelope(const std::string& text) {
    auto input = Input::deserialize(text);
    EXPECT_TRUE(input) << input.error().message() << "\n" << text;
    return input ? std::move(*input) : Input{};
}

inline Layout lay_out(const std::string& text) {
    auto layout = paginate(read_envelope(text));
    EXPECT_TRUE(layout) << layout.error().message;
    return layout ? std::move(*layout) : Layout{};
}

// "invalid: …" or "unsupported: …", or "ok".
inline std::string refusal(const std::string& text) {
    auto layout = layout_document(read_envelope(text));
    return layout ? "ok" : layout.error().message();
}

inline const ParagraphFragment& paragraph_at(const Layout& layout, std::size_t page,
                                             std::size_t index) {
    // at throws on a missing page or fragment, and std::get throws if the fragment there is not a
    // paragraph.
    return std::get<ParagraphFragment>(layout.pages.at(page).fragments.at(index).kind);
}

inline const TableFragment& table_at(const Layout& layout, std::size_t page, std::size_t index) {
    return std::get<TableFragment>(layout.pages.at(page).fragments.at(index).kind);
}

}  // namespace docx_layout::pagination_fixture
