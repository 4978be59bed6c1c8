// Fonts are hostile input: damaged bytes must be refused or served, never
// read out of bounds. Run under the sanitizers to see a stray read.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ooxml_text/fonts/font_store.hpp"
#include "ooxml_text_fonts/font_files.hpp"

namespace {

using ooxml_text::FontId;
using ooxml_text::FontStore;
using ooxml_text::TextDirection;

// If the bytes register, this drives every path that reads font tables. It looks up Latin, Hebrew,
// Arabic, a private-use code point and an emoji. It reads outlines for glyph ids up to 65535, and
// it shapes mixed text in both directions. Results are discarded; only a crash or a sanitizer
// report fails the test. Refused bytes return at once.
void exercise(FontStore& store, const std::vector<std::byte>& bytes) {
    auto id = store.register_face(bytes);
    if (!id) return;
    const std::vector<FontId> chain = {*id};
    for (char32_t c : {U'A', U'\u05D0', U'\u0645', U'\uF041', U'\U0001F600'})
        store.glyph_for_char_in_chain(chain, c);
    for (std::uint16_t glyph : {0, 1, 36, 500, 6252, 65535}) (void)store.glyph_outline(*id, glyph);
    for (auto direction : {TextDirection::LeftToRight, TextDirection::RightToLeft})
        (void)store.shape_text(*id, "AVa\u0301 \u0645\u0631\u062D fi", 12.0f, {}, direction, "ar");
}

TEST(HostileFont, DamagedTablesAreRefusedOrServedSafely) {
    auto dejavu = font_files::read(font_files::DEJAVU_SANS);
    if (!dejavu)
        GTEST_SKIP() << font_files::DEJAVU_SANS << " is absent (Debian package fonts-dejavu-core)";
    // Offset 0 aims damage at the header and directory. u32_at at record + 8 reads each listed
    // table's offset, so the other targets are table starts.
    std::vector<std::size_t> targets;  // table starts, and the directory itself
    targets.push_back(0);
    for (const char* tag : {"cmap", "GSUB", "GPOS", "GDEF", "kern", "head", "hhea", "OS/2", "maxp"})
        if (auto record = font_files::table_record(*dejavu, tag))
            targets.push_back(font_files::u32_at(*dejavu, *record + 8));

    std::uint32_t state = 12345;
    auto next = [&] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    // Each variant writes six random bytes within 256 of one target, cycling through the targets;
    // positions past the end are dropped. Every variant gets a fresh store, so one damaged face
    // never shares a cache with the next.
    for (int variant = 0; variant < 400; ++variant) {
        std::vector<std::byte> damaged = *dejavu;
        std::size_t base = targets[variant % targets.size()];
        for (int k = 0; k < 6; ++k) {
            std::size_t at = base + next() % 256;
            if (at < damaged.size()) damaged[at] = static_cast<std::byte>(next());
        }
        FontStore store;
        exercise(store, damaged);
    }
    // The cuts fall around the 12-byte header and at larger sizes, so directory and table reads
    // run off the end. Lengths beyond the file are skipped.
    for (std::size_t length : {0u, 11u, 12u, 13u, 100u, 300u, 4096u, 100000u})
        if (length <= dejavu->size()) {
            FontStore store;
            exercise(store, std::vector<std::byte>(dejavu->begin(), dejavu->begin() + length));
        }
}

}  // namespace
