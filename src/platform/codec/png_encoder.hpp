#pragma once
// PNG files written with fixed settings, so the same pixels always give the
// same bytes: 8-bit RGBA, no interlace, only the IHDR, IDAT and IEND chunks.

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

namespace platform::codec {

// `rgba` holds straight (not premultiplied) RGBA, 4 bytes a pixel, rows top
// to bottom without padding. The encoder's message on failure.
std::expected<std::vector<std::uint8_t>, std::string> encode_png_rgba(
    std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> rgba);

}  // namespace platform::codec
