#pragma once

#include <cstdint>
#include <string>

namespace ooxml_text {

enum class FontStoreErrorKind : std::uint8_t {
    FontParse,
    MissingTable,
    UnknownFontId,
    GlyphIdOutOfRange,
    GlyphOutline,
};

struct FontStoreError {
    FontStoreErrorKind kind = FontStoreErrorKind::FontParse;
    // The parser's or outline reader's message, or the missing table's tag.
    std::string detail;
    std::uint16_t glyph_id = 0;

    static FontStoreError font_parse(std::string message);
    static FontStoreError missing_table(std::string tag);
    static FontStoreError unknown_font_id();
    static FontStoreError glyph_id_out_of_range(std::uint16_t glyph_id);
    static FontStoreError glyph_outline(std::string message);

    // How callers show the error, e.g. "font is missing required table OS/2".
    std::string message() const;

    bool operator==(const FontStoreError&) const = default;
};

}  // namespace ooxml_text
