#pragma once
// A pixmap to paint on: premultiplied RGBA with anti-aliased, source-over
// fills of rectangles and paths (non-zero winding) under a transform and
// rectangular clips. The 2D library stays behind this class; nothing else
// holds its handles.

#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <vector>

#include "platform/canvas/path.hpp"
#include "platform/canvas/transform.hpp"

namespace platform::canvas {

// Straight (not premultiplied) components from 0 to 1.
struct Rgba {
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    float alpha = 0.0f;
};

class Canvas {
  public:
    // Transparent; the library's message when it cannot allocate the pixels.
    static std::expected<Canvas, std::string> create(std::uint32_t width, std::uint32_t height);

    Canvas(Canvas&&) noexcept;
    Canvas& operator=(Canvas&&) noexcept;
    ~Canvas();

    std::uint32_t width() const;
    std::uint32_t height() const;

    // Every pixel replaced by the colour, blending with nothing.
    void clear(const Rgba& color);

    // Source-over, anti-aliased. Coordinates are transformed in floats;
    // geometry far outside the pixmap is cut before it is rasterized.
    void fill_rect(const RectF& rect, const Rgba& color, const Transform& transform);
    void fill_path(const Path& path, const Rgba& color, const Transform& transform);

    // Until the returned scope ends, painting reaches only the rectangle
    // (pixel coordinates, anti-aliased edges), within any clip already set.
    class ClipScope {
      public:
        explicit ClipScope(Canvas& canvas) : canvas_(&canvas) {}
        ClipScope(ClipScope&& other) noexcept : canvas_(other.canvas_) { other.canvas_ = nullptr; }
        ClipScope& operator=(ClipScope&&) = delete;
        ~ClipScope();

      private:
        Canvas* canvas_;
    };
    [[nodiscard]] ClipScope clip_to(const RectF& rect);

    // 8-bit red, green, blue, alpha, premultiplied, rows top to bottom.
    std::vector<std::uint8_t> premultiplied_rgba() const;

  private:
    struct Handles;
    explicit Canvas(std::unique_ptr<Handles> handles);
    std::unique_ptr<Handles> handles_;
};

}  // namespace platform::canvas
