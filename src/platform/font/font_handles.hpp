#pragma once
// Owning handles of the font parser and the text shaper, so font code never
// releases a library object by hand. The header names the library types
// without including the libraries.

#include <cstddef>
#include <memory>
#include <span>

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct hb_blob_t;
struct hb_face_t;
struct hb_font_t;
struct hb_buffer_t;

namespace platform::font {

struct FtLibraryDeleter {
    void operator()(FT_LibraryRec_* library) const noexcept;
};
struct FtFaceDeleter {
    void operator()(FT_FaceRec_* face) const noexcept;
};
struct HbBlobDeleter {
    void operator()(hb_blob_t* blob) const noexcept;
};
struct HbFaceDeleter {
    void operator()(hb_face_t* face) const noexcept;
};
struct HbFontDeleter {
    void operator()(hb_font_t* font) const noexcept;
};
struct HbBufferDeleter {
    void operator()(hb_buffer_t* buffer) const noexcept;
};

using FtLibrary = std::unique_ptr<FT_LibraryRec_, FtLibraryDeleter>;
using FtFace = std::unique_ptr<FT_FaceRec_, FtFaceDeleter>;
using HbBlob = std::unique_ptr<hb_blob_t, HbBlobDeleter>;
using HbFace = std::unique_ptr<hb_face_t, HbFaceDeleter>;
using HbFont = std::unique_ptr<hb_font_t, HbFontDeleter>;
using HbBuffer = std::unique_ptr<hb_buffer_t, HbBufferDeleter>;

// A parser instance, or null when the library cannot start.
FtLibrary open_font_library();

// The first face of the bytes, or null when the parser refuses them. The
// bytes are not copied and must outlive the face.
FtFace open_memory_face(FT_LibraryRec_* library, std::span<const std::byte> bytes);

// A shaping font over the first face of the bytes, positioning in font
// units (`units_per_em` to the em), or null when the shaper finds no glyph
// in them. The bytes are not copied and must outlive the font.
HbFont open_shaping_font(std::span<const std::byte> bytes, int units_per_em);

HbBuffer make_shaping_buffer();

}  // namespace platform::font
