#pragma once
// The largest picture a page render may allocate, and the texts that name
// the cap a request passed. The rasterizer checks the caps; the Python
// layer publishes them and reports the refusal with the same words.

#include <cstdint>
#include <string>

#include <fmt/format.h>

namespace platform {

inline constexpr std::uint32_t MAX_PIXMAP_DIM = 16384;
inline constexpr std::uint64_t MAX_PIXMAP_PIXELS = 16777216;

inline std::string pixmap_side_cap_message(std::uint32_t width, std::uint32_t height,
                                           std::uint32_t cap) {
    return fmt::format(
        "requested render is {}x{}px, exceeds the {}px per-side cap; lower the page dimensions",
        width, height, cap);
}

inline std::string pixmap_pixel_cap_message(std::uint32_t width, std::uint32_t height,
                                            std::uint64_t cap) {
    return fmt::format(
        "requested render is {}x{}px, exceeds the {}-pixel allocation cap; lower the page "
        "dimensions",
        width, height, cap);
}

}  // namespace platform
