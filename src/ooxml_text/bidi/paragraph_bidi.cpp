/*
 * Splits UTF-8 text into bidi paragraphs after each character of class B and resolves embedding
 * levels for each paragraph on its own, always from the given base level. decode turns the text
 * into code points and their byte offsets once. analyze_paragraph_bidi finds where each paragraph
 * ends, and paragraph_of resolves one code-point range, then merges neighbouring characters of
 * equal level into byte runs.
 */
#include "ooxml_text/bidi/paragraph_bidi.hpp"

#include "platform/core/utf8.hpp"
#include "platform/unicode/bidi_class.hpp"
#include "platform/unicode/bidi_levels.hpp"

namespace ooxml_text {
namespace {

// starts has one more entry than code_points, so starts[i + 1] is where character i ends. "aé"
// gives two code points and starts {0, 1, 3}.
struct Scalars {
    std::vector<char32_t> code_points;
    std::vector<std::size_t> starts;  // byte offset of each, then the text's size
};

Scalars decode(std::string_view text) {
    Scalars out;
    // Reserving by byte count is enough because every code point takes at least one byte.
    out.code_points.reserve(text.size());
    out.starts.reserve(text.size() + 1);
    for (std::size_t pos = 0; pos < text.size();) {
        out.starts.push_back(pos);
        out.code_points.push_back(platform::next_scalar(text, pos));
    }
    out.starts.push_back(text.size());
    return out;
}

// Runs are cut per character, which is per byte run since every byte of a
// character carries its level.
BidiParagraph paragraph_of(const Scalars& scalars, std::size_t first, std::size_t last,
                           std::uint8_t base_level) {
    // first and last are code-point indices with last exclusive, so levels is indexed from zero
    // relative to first.
    std::span<const char32_t> code_points(scalars.code_points.data() + first, last - first);
    auto levels = platform::unicode::resolve_bidi_levels(code_points, base_level);
    BidiParagraph paragraph;
    paragraph.base_level = base_level;
    paragraph.range = {scalars.starts[first], scalars.starts[last]};
    for (std::size_t i = first; i < last; ++i) {
        std::uint8_t level = levels[i - first];
        std::size_t end = scalars.starts[i + 1];
        // Extending the previous run keeps neighbouring runs distinct in level.
        if (!paragraph.level_runs.empty() && paragraph.level_runs.back().level == level) {
            paragraph.level_runs.back().end = end;
            continue;
        }
        paragraph.level_runs.push_back({scalars.starts[i], end, level});
    }
    return paragraph;
}

}  // namespace

std::vector<BidiParagraph> analyze_paragraph_bidi(std::string_view text,
                                                  TextDirection base_direction) {
    const std::uint8_t base_level = base_direction == TextDirection::RightToLeft ? 1 : 0;
    Scalars scalars = decode(text);
    std::vector<BidiParagraph> paragraphs;
    const std::size_t count = scalars.code_points.size();
    std::size_t first = 0;
    for (std::size_t i = 0; i < count; ++i) {
        bool separator = platform::unicode::bidi_class(scalars.code_points[i]) ==
                         platform::unicode::BidiClass::B;
        // The last character closes the final paragraph even without a separator. Empty text gives
        // no paragraphs, and a trailing separator adds no empty one: "ab\ncd" gives byte ranges
        // [0, 3) and [3, 5).
        if (!separator && i + 1 != count) continue;
        paragraphs.push_back(paragraph_of(scalars, first, i + 1, base_level));
        first = i + 1;
    }
    return paragraphs;
}

}  // namespace ooxml_text
