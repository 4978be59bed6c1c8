/*
 * Walks the text one scalar at a time, asks the store for the first chain face with a glyph, and
 * extends the last segment while the face repeats. UTF-8 byte offsets and UTF-16 unit counts
 * advance together.
 */
#include "ooxml_text/fonts/face_segments.hpp"

#include "platform/core/utf8.hpp"

namespace ooxml_text {

std::vector<FaceSegment> split_by_face(const FontStore& store, std::span<const FontId> chain,
                                       std::string_view text) {
    std::vector<FaceSegment> segments;
    if (chain.empty()) return segments;
    std::size_t pos = 0;
    std::uint64_t units = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        const std::uint64_t unit_start = units;
        const char32_t c = platform::next_scalar(text, pos);
        // A scalar above U+FFFF takes a surrogate pair: "a" followed by U+1F600 spans bytes [0, 5)
        // and units [0, 3).
        units += c > 0xFFFF ? 2 : 1;
        // When no face in the chain covers the character, it goes to the chain's last face.
        const FontId font = store.glyph_for_char_in_chain(chain, c).value_or(chain.back());
        if (!segments.empty() && segments.back().font == font) {
            segments.back().end = pos;
            segments.back().utf16_end = units;
            continue;
        }
        segments.push_back({start, pos, font, unit_start, units});
    }
    return segments;
}

}  // namespace ooxml_text
