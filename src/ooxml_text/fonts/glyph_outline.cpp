/*
 * Reads one glyph's outline from a face's FreeType face and turns it into OutlineCommand values.
 * glyph_outline loads the glyph unscaled and unhinted, and FT_Outline_Decompose then calls the
 * four callbacks below, which append to a Sink passed as the user pointer. The Sink records
 * whether a contour is open, so each Move after the first closes the contour before it, and the
 * last contour is closed after decomposition.
 */
#include "ooxml_text/fonts/glyph_outline.hpp"

#include <fmt/format.h>

#include "ooxml_text/fonts/font_face.hpp"
#include "ooxml_text/fonts/font_store.hpp"

// After font_face.hpp, which brings in the FreeType build macros.
#include FT_OUTLINE_H

namespace ooxml_text {
namespace {

using Kind = OutlineCommand::Kind;

struct Sink {
    std::vector<OutlineCommand> commands;
    bool open = false;
};

// Coordinates are already font units because of FT_LOAD_NO_SCALE, so they are converted with no
// division.
float units(FT_Pos value) {
    return static_cast<float>(value);
}

int move_to(const FT_Vector* to, void* user) {
    auto* sink = static_cast<Sink*>(user);
    if (sink->open) sink->commands.push_back({Kind::Close});
    sink->commands.push_back({Kind::Move, 0, 0, 0, 0, units(to->x), units(to->y)});
    sink->open = true;
    return 0;
}

int line_to(const FT_Vector* to, void* user) {
    static_cast<Sink*>(user)->commands.push_back(
        {Kind::Line, 0, 0, 0, 0, units(to->x), units(to->y)});
    return 0;
}

// FreeType's conic segment is a quadratic curve; its one control point goes into x1 and y1.
int conic_to(const FT_Vector* control, const FT_Vector* to, void* user) {
    static_cast<Sink*>(user)->commands.push_back(
        {Kind::Quad, units(control->x), units(control->y), 0, 0, units(to->x), units(to->y)});
    return 0;
}

int cubic_to(const FT_Vector* first, const FT_Vector* second, const FT_Vector* to, void* user) {
    static_cast<Sink*>(user)->commands.push_back({Kind::Cubic, units(first->x), units(first->y),
                                                  units(second->x), units(second->y), units(to->x),
                                                  units(to->y)});
    return 0;
}

std::string freetype_message(FT_Error error) {
    const char* text = FT_Error_String(error);
    // FT_Error_String can return null, for instance when FreeType is built without error strings;
    // the number is then formatted instead, so error 6 reads "FreeType error 0x06".
    return text ? std::string(text) : fmt::format("FreeType error 0x{:02x}", error);
}

}  // namespace

std::expected<std::vector<OutlineCommand>, FontStoreError> FontStore::glyph_outline(
    FontId id, std::uint16_t glyph_id) const {
    const FontFace* found = face(id);
    if (!found) return std::unexpected(FontStoreError::unknown_font_id());
    FT_Face ft = found->outline_face.get();
    if (!ft)
        return std::unexpected(
            FontStoreError::font_parse("the outline parser rejected the font bytes"));
    // Valid ids run from 0 to num_glyphs - 1, so this keeps FT_Load_Glyph from seeing an id past
    // the end.
    if (glyph_id >= ft->num_glyphs)
        return std::unexpected(FontStoreError::glyph_id_out_of_range(glyph_id));
    FT_Error error =
        FT_Load_Glyph(ft, glyph_id, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
    if (error != 0) return std::unexpected(FontStoreError::glyph_outline(freetype_message(error)));
    if (ft->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return std::unexpected(FontStoreError::glyph_id_out_of_range(glyph_id));

    // The last two fields are shift and delta; zero leaves coordinates as loaded.
    const FT_Outline_Funcs funcs = {move_to, line_to, conic_to, cubic_to, 0, 0};
    Sink sink;
    error = FT_Outline_Decompose(&ft->glyph->outline, &funcs, &sink);
    if (error != 0) return std::unexpected(FontStoreError::glyph_outline(freetype_message(error)));
    if (sink.open) sink.commands.push_back({Kind::Close});
    return std::move(sink.commands);
}

}  // namespace ooxml_text
