/*
 * Deleters release each FreeType and HarfBuzz object through that library's own destroy call, and
 * each opener reports failure only as a null handle. open_memory_face takes the raw pointer of a
 * library from open_font_library, while open_shaping_font reads the same bytes on its own.
 */
#include "platform/font/font_handles.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

namespace platform::font {

void FtLibraryDeleter::operator()(FT_LibraryRec_* library) const noexcept {
    FT_Done_FreeType(library);
}
void FtFaceDeleter::operator()(FT_FaceRec_* face) const noexcept {
    FT_Done_Face(face);
}
void HbBlobDeleter::operator()(hb_blob_t* blob) const noexcept {
    hb_blob_destroy(blob);
}
void HbFaceDeleter::operator()(hb_face_t* face) const noexcept {
    hb_face_destroy(face);
}
void HbFontDeleter::operator()(hb_font_t* font) const noexcept {
    hb_font_destroy(font);
}
void HbBufferDeleter::operator()(hb_buffer_t* buffer) const noexcept {
    hb_buffer_destroy(buffer);
}

FtLibrary open_font_library() {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return nullptr;
    return FtLibrary(library);
}

FtFace open_memory_face(FT_LibraryRec_* library, std::span<const std::byte> bytes) {
    // A null library yields a null face without calling FreeType.
    if (!library) return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()),
                           static_cast<FT_Long>(bytes.size()), 0, &face) != 0)
        return nullptr;
    return FtFace(face);
}

HbFont open_shaping_font(std::span<const std::byte> bytes, int units_per_em) {
    HbBlob blob(hb_blob_create(reinterpret_cast<const char*>(bytes.data()),
                               static_cast<unsigned>(bytes.size()), HB_MEMORY_MODE_READONLY,
                               nullptr, nullptr));
    HbFace face(hb_face_create(blob.get(), 0));
    // HarfBuzz turns unreadable data into an empty face rather than failing, so a glyph count of
    // zero is the refusal test.
    if (hb_face_get_glyph_count(face.get()) == 0) return nullptr;
    // The font holds its own reference to the face, and the face to the blob, so both local
    // handles can be released on return.
    HbFont font(hb_font_create(face.get()));
    if (units_per_em > 0) hb_font_set_scale(font.get(), units_per_em, units_per_em);
    return font;
}

HbBuffer make_shaping_buffer() {
    return HbBuffer(hb_buffer_create());
}

}  // namespace platform::font
