// A face whose character map is a Windows symbol mapping answers the Latin-1
// code points through their U+F0xx slots. The fixture is a real font whose
// cmap record is pointed at a small symbol table appended to the file.

#include <gtest/gtest.h>

#include <vector>

#include "ooxml_text/fonts/font_store.hpp"
#include "ooxml_text_fonts/font_files.hpp"

namespace {

using ooxml_text::FontId;
using ooxml_text::FontStore;

void put_u16(std::vector<std::byte>& out, std::uint16_t value) {
    out.push_back(static_cast<std::byte>(value >> 8));
    out.push_back(static_cast<std::byte>(value));
}

// Format 4 over single-character segments, each mapped to `glyph`.
std::vector<std::byte> symbol_cmap(const std::vector<std::uint16_t>& code_points,
                                   std::uint16_t glyph) {
    std::vector<std::uint16_t> ends = code_points;
    ends.push_back(0xFFFF);
    const auto segments = static_cast<std::uint16_t>(ends.size());
    std::vector<std::byte> out;
    put_u16(out, 0);   // version
    put_u16(out, 1);   // one encoding record
    put_u16(out, 3);   // Windows
    put_u16(out, 0);   // symbol
    put_u16(out, 0);   // offset, high half
    put_u16(out, 12);  // offset, low half
    put_u16(out, 4);
    put_u16(out, static_cast<std::uint16_t>(16 + 8 * segments));
    put_u16(out, 0);
    put_u16(out, static_cast<std::uint16_t>(2 * segments));
    put_u16(out, 4);  // search fields are hints the readers do not need
    put_u16(out, 1);
    put_u16(out, static_cast<std::uint16_t>(2 * segments - 4));
    for (auto end : ends) put_u16(out, end);
    put_u16(out, 0);
    for (auto start : ends) put_u16(out, start);
    for (auto start : ends)
        put_u16(out, start == 0xFFFF ? 1 : static_cast<std::uint16_t>(glyph - start));
    for (std::size_t i = 0; i < ends.size(); ++i) put_u16(out, 0);
    return out;
}

std::vector<std::byte> with_cmap(std::vector<std::byte> font, const std::vector<std::byte>& cmap) {
    while (font.size() % 4) font.push_back(std::byte{0});
    auto record = font_files::table_record(font, "cmap");
    font_files::put_u32(font, *record + 8, static_cast<std::uint32_t>(font.size()));
    font_files::put_u32(font, *record + 12, static_cast<std::uint32_t>(cmap.size()));
    font.insert(font.end(), cmap.begin(), cmap.end());
    return font;
}

TEST(SymbolCharMap, LatinOneCodePointsAreRetriedInThePrivateUseSlots) {
    auto dejavu = font_files::read(font_files::DEJAVU_SANS);
    if (!dejavu)
        GTEST_SKIP() << font_files::DEJAVU_SANS << " is absent (Debian package fonts-dejavu-core)";
    FontStore store;
    auto id = store.register_face(with_cmap(*dejavu, symbol_cmap({0xF041, 0xF100}, 36)));
    ASSERT_TRUE(id) << id.error().message();
    EXPECT_TRUE(*store.is_symbol_face(*id));
    const std::vector<FontId> chain = {*id};
    struct Case {
        const char* name;
        char32_t code_point;
        bool found;
    };
    const std::vector<Case> cases = {
        {"U+0041 through U+F041", U'A', true},
        {"U+F041 itself", U'\uF041', true},
        {"U+0100 is past Latin-1 and not retried", U'\u0100', false},
        {"U+F100 itself", U'\uF100', true},
        {"U+0042 has no slot", U'B', false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(store.glyph_for_char_in_chain(chain, c.code_point).has_value(), c.found);
    }
}

}  // namespace
