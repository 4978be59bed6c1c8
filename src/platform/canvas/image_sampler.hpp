#pragma once
// The picture filter the canvas draws with. The 2D library's best filter
// is a cubic convolution whose taps grow with the shrink, which makes a
// photograph on a page cost more than the page's text; so pictures are
// resampled here: boxes averaged down to within twice the drawn size, then
// a Catmull-Rom bicubic at every pixel, edges padded. Inside the canvas
// only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/canvas/transform.hpp"

namespace platform::canvas::sampling {

// Premultiplied pixels in the library's 32-bit layout (alpha in the top
// byte), rows `stride` pixels apart.
struct PixelView {
    const std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    std::size_t stride = 0;
};

// Where on the page the picture's pixels go: `to_picture` maps a page
// point to the picture's own pixels.
struct Placement {
    InverseTransform to_picture;
    // How many picture pixels one page pixel spans along each picture axis.
    double span_x = 1.0;
    double span_y = 1.0;
};

// The page rectangle [left, right) × [top, bottom) and a picture to fill it
// from: averaged down once, then sampled row by row.
class BicubicSampler {
  public:
    BicubicSampler(PixelView picture, const Placement& placement, int left, int top, int right,
                   int bottom);

    // Page rows [row, row + count) of the rectangle into `out`, `stride`
    // pixels a row.
    void fill_rows(int row, int count, std::uint32_t* out, std::size_t stride) const;

  private:
    // Where a column or row samples the level: four pixels and their weights.
    struct Taps {
        std::array<int, 4> index{};
        std::array<float, 4> weight{};
    };
    Taps taps_at(float position, int last) const;
    void average_down(PixelView picture, int left, int top, int right, int bottom);
    void fill_rows_turned(int row, int count, std::uint32_t* out, std::size_t stride) const;
    void fill_rows_upright(int row, int count, std::uint32_t* out, std::size_t stride) const;

    PixelView level_;  // the picture, or the averaged copy below
    std::vector<std::uint32_t> averaged_;
    int factor_x_ = 1;
    int factor_y_ = 1;
    int origin_x_ = 0;  // the level's first pixel, in picture pixels
    int origin_y_ = 0;
    Placement placement_;
    int left_ = 0;
    int right_ = 0;
    // A placement that neither turns nor shears samples each column and each
    // row the same way all along it; their taps are worked out once.
    bool upright_ = false;
    std::vector<Taps> column_taps_;
};

}  // namespace platform::canvas::sampling
