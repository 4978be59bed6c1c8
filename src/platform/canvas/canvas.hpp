#pragma once
// A pixmap to paint on: premultiplied RGBA with anti-aliased, source-over
// fills and strokes of rectangles and paths (non-zero winding), pictures
// drawn with an opacity, all under a transform and within clips. The 2D
// library stays behind this class; nothing else holds its handles.

#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <vector>

#include "platform/canvas/image.hpp"
#include "platform/canvas/paint.hpp"
#include "platform/canvas/path.hpp"
#include "platform/canvas/stroke.hpp"
#include "platform/canvas/transform.hpp"

namespace platform::canvas {

// How a picture's pixels are sampled where the transform does not land
// them on whole pixels.
enum class Sampling : std::uint8_t { Nearest, Bicubic };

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
    // geometry far outside the pixmap is cut before it is rasterized. A
    // gradient under a transform that collapses the plane paints nothing.
    void fill_rect(const RectF& rect, const Paint& paint, const Transform& transform);
    void fill_path(const Path& path, const Paint& paint, const Transform& transform);
    // The outline is worked out in the path's own space, so the transform
    // scales the width and the dash as it scales the path. A stroke whose
    // width, miter limit or dash is not usable (not finite, negative, a dash
    // of an odd count or a sum of zero) paints nothing.
    void stroke_path(const Path& path, const Paint& paint, const Stroke& stroke,
                     const Transform& transform);
    // The picture's pixel (x, y) lands at transform(x, y); its edges are cut
    // anti-aliased, and opacity (clamped to 0..1) scales it.
    void draw_image(const Image& image, const Transform& transform, float opacity,
                    Sampling sampling);

    // Until the returned scope ends, painting reaches only the inside of
    // the rectangle or path (anti-aliased edges), within any clip already
    // set. Scopes end in the reverse order of their making.
    class ClipScope {
      public:
        explicit ClipScope(Canvas& canvas) : canvas_(&canvas) {}
        ClipScope(ClipScope&& other) noexcept : canvas_(other.canvas_) { other.canvas_ = nullptr; }
        ClipScope& operator=(ClipScope&&) = delete;
        ~ClipScope();

      private:
        Canvas* canvas_;
    };
    // The rectangle in pixel coordinates.
    [[nodiscard]] ClipScope clip_to(const RectF& rect);
    // The path under the transform; a path the transform cannot place
    // (points not finite) lets nothing through.
    [[nodiscard]] ClipScope clip_to_path(const Path& path, const Transform& transform);

    // 8-bit red, green, blue, alpha, premultiplied, rows top to bottom.
    std::vector<std::uint8_t> premultiplied_rgba() const;

    struct Handles;

  private:
    explicit Canvas(std::unique_ptr<Handles> handles);
    std::unique_ptr<Handles> handles_;
};

}  // namespace platform::canvas
