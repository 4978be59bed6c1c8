/*
 * Shapes "A" with DejaVu Sans to learn its glyph id, then reads that glyph's outline from the
 * FontStore. The outline must open with a move, end with a close, and reach y = 1493 in font
 * units. The test then checks glyph_outline's three errors: a glyph id beyond the font, an id the
 * store never issued, and a face whose bytes the outline parser refused.
 */
#include "ooxml_text/fonts/glyph_outline.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "ooxml_text/fonts/font_store.hpp"
#include "ooxml_text_fonts/font_files.hpp"

namespace {

using ooxml_text::FontStore;
using ooxml_text::OutlineCommand;

TEST(GlyphOutline, ReadsClosedContoursInFontUnits) {
    auto dejavu = font_files::read(font_files::DEJAVU_SANS);
    if (!dejavu)
        GTEST_SKIP() << font_files::DEJAVU_SANS << " is absent (Debian package fonts-dejavu-core)";
    FontStore store;
    auto id = *store.register_face(*dejavu);
    auto shaped =
        store.shape_text(id, "A", 12.0f, {}, ooxml_text::TextDirection::LeftToRight, std::nullopt);
    ASSERT_TRUE(shaped && shaped->size() == 1);
    // The shaped glyph id is cast to the 16-bit id that glyph_outline takes.
    auto outline = store.glyph_outline(id, static_cast<std::uint16_t>((*shaped)[0].glyph_id));
    ASSERT_TRUE(outline) << outline.error().message();
    ASSERT_FALSE(outline->empty());
    EXPECT_EQ(outline->front().kind, OutlineCommand::Kind::Move);
    EXPECT_EQ(outline->back().kind, OutlineCommand::Kind::Close);
    float top = 0;
    // top starts at 0 and keeps the largest y of any command, giving the glyph's highest point.
    for (const auto& command : *outline) top = std::max(top, command.y);
    EXPECT_EQ(top, 1493.0f);  // the cap height of DejaVu Sans, y up

    EXPECT_EQ(store.glyph_outline(id, 65535).error().message(),
              "glyph id 65535 out of range for this font");
    EXPECT_EQ(store.glyph_outline(id + 1, 1).error().message(),
              "unknown FontId for this FontStore");
    auto refused = *store.register_face(font_files::without_table(*dejavu, "loca"));
    EXPECT_EQ(store.glyph_outline(refused, 1).error().message(),
              "font parse error: the outline parser rejected the font bytes");
}

}  // namespace
