#pragma once
// Decoders hand over straight RGBA; painting wants it premultiplied.

#include <cstdint>
#include <span>

namespace docx_raster {

// In place, 4 bytes a pixel; each colour channel becomes c × a / 255
// rounded to nearest, and opaque pixels are left as they are.
void premultiply_rgba(std::span<std::uint8_t> pixels);

}  // namespace docx_raster
