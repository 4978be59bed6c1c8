#pragma once
// Pixels held for drawing: a premultiplied RGBA picture kept in the 2D
// library's own layout, so a picture decoded once is drawn many times
// without converting it again. Copies share the pixels.

#include <cstdint>
#include <expected>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform::canvas {

class Image {
  public:
    // An image without pixels: drawing it paints nothing.
    Image() = default;

    // From premultiplied RGBA, 4 bytes a pixel, rows top to bottom; the
    // library's message when it cannot hold that many pixels.
    static std::expected<Image, std::string> from_premultiplied_rgba(
        std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> rgba);

    std::uint32_t width() const { return width_; }
    std::uint32_t height() const { return height_; }
    bool empty() const { return !pixels_; }

    // The pixels back as premultiplied RGBA.
    std::vector<std::uint8_t> premultiplied_rgba() const;

  private:
    friend class Canvas;
    struct Pixels;
    std::shared_ptr<Pixels> pixels_;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
};

}  // namespace platform::canvas
