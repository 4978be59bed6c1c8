/*
 * Builds each kind of FontStoreError and turns one into the text callers show. Each factory fills
 * only the field its kind reads: detail for parse, table and outline errors, glyph_id for an
 * out-of-range glyph, and zero or empty otherwise. Two errors of one kind therefore compare equal
 * exactly when those fields match.
 */
#include "ooxml_text/fonts/font_store_error.hpp"

#include <fmt/format.h>

#include <utility>

namespace ooxml_text {

FontStoreError FontStoreError::font_parse(std::string message) {
    return {FontStoreErrorKind::FontParse, std::move(message), 0};
}

FontStoreError FontStoreError::missing_table(std::string tag) {
    return {FontStoreErrorKind::MissingTable, std::move(tag), 0};
}

FontStoreError FontStoreError::unknown_font_id() {
    return {FontStoreErrorKind::UnknownFontId, {}, 0};
}

FontStoreError FontStoreError::glyph_id_out_of_range(std::uint16_t glyph_id) {
    return {FontStoreErrorKind::GlyphIdOutOfRange, {}, glyph_id};
}

FontStoreError FontStoreError::glyph_outline(std::string message) {
    return {FontStoreErrorKind::GlyphOutline, std::move(message), 0};
}

std::string FontStoreError::message() const {
    switch (kind) {
        case FontStoreErrorKind::FontParse:
            return fmt::format("font parse error: {}", detail);
        case FontStoreErrorKind::MissingTable:
            return fmt::format("font is missing required table {}", detail);
        case FontStoreErrorKind::UnknownFontId:
            return "unknown FontId for this FontStore";
        case FontStoreErrorKind::GlyphIdOutOfRange:
            return fmt::format("glyph id {} out of range for this font", glyph_id);
        case FontStoreErrorKind::GlyphOutline:
            return fmt::format("glyph outline error: {}", detail);
    }
    // Reached only when kind holds a value outside the enumerators, which a cast can produce; the
    // message is then empty.
    return {};
}

}  // namespace ooxml_text
