/*
 * Resamples a premultiplied ARGB32 picture into a rectangle of page pixels with a Catmull-Rom
 * cubic. When the placement shrinks by two or more along an axis, the constructor first averages
 * whole-pixel boxes of the visible part into averaged_, and level_ then points there instead of at
 * the picture. Positions become level coordinates as (picture - origin) / factor - 0.5. An upright
 * placement computes its column taps once and filters rows through a small cache of filtered rows.
 * Any other placement computes both sets of taps for each pixel.
 */
#include "platform/canvas/image_sampler.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform::canvas::sampling {
namespace {

// Catmull-Rom: a cubic through the neighbouring pixels, so a picture drawn
// at its own size keeps its pixels exactly.
float catmull_rom(float t) {
    // Example: t=0 gives 1 and t=1 gives 0, so whole-pixel positions copy the pixel. At an offset
    // of 0.5 the four weights are -0.0625, 0.5625, 0.5625, -0.0625, which sum to 1.
    t = std::fabs(t);
    if (t < 1.0f) return (1.5f * t - 2.5f) * t * t + 1.0f;
    if (t < 2.0f) return ((-0.5f * t + 2.5f) * t - 4.0f) * t + 2.0f;
    return 0.0f;
}

// Ordered alpha, red, green, blue, as in the word.
std::array<float, 4> channels(std::uint32_t pixel) {
    return {float(pixel >> 24), float((pixel >> 16) & 0xFF), float((pixel >> 8) & 0xFF),
            float(pixel & 0xFF)};
}

std::uint32_t pack(const std::array<float, 4>& sum) {
    // The negative lobes can overshoot, so alpha is clamped to 0..255 and each colour to 0..alpha;
    // this keeps the result valid premultiplied. Adding 0.5 before truncating rounds to nearest.
    const float alpha = std::clamp(sum[0], 0.0f, 255.0f);
    auto channel = [&](float v) {
        return static_cast<std::uint32_t>(std::clamp(v, 0.0f, alpha) + 0.5f);
    };
    return static_cast<std::uint32_t>(alpha + 0.5f) << 24 | channel(sum[1]) << 16 |
           channel(sum[2]) << 8 | channel(sum[3]);
}

PointF picture_point(const InverseTransform& t, double x, double y) {
    // The new x is sx*x + kx*y + tx and the new y is ky*x + sy*y + ty, the same layout cairo's
    // matrix uses.
    return {static_cast<float>(t.sx * x + t.kx * y + t.tx),
            static_cast<float>(t.ky * x + t.sy * y + t.ty)};
}

}  // namespace

BicubicSampler::BicubicSampler(PixelView picture, const Placement& placement, int left, int top,
                               int right, int bottom)
    : level_(picture), placement_(placement), left_(left), right_(right) {
    // Shrinking by more than two, boxes of whole pixels are averaged first.
    factor_x_ = std::max(1, static_cast<int>(std::min(placement.span_x, 1e6)));
    factor_y_ = std::max(1, static_cast<int>(std::min(placement.span_y, 1e6)));
    if (factor_x_ < 2) factor_x_ = 1;
    if (factor_y_ < 2) factor_y_ = 1;
    factor_x_ = std::min(factor_x_, picture.width);
    factor_y_ = std::min(factor_y_, picture.height);
    if (factor_x_ > 1 || factor_y_ > 1) average_down(picture, left, top, right, bottom);
    const InverseTransform& t = placement.to_picture;
    // With no skew terms, a page column always lands on the same picture column, so its taps are
    // computed once here at the pixel centre x+0.5.
    upright_ = t.kx == 0.0 && t.ky == 0.0;
    if (!upright_) return;
    column_taps_.reserve(std::size_t(right - left));
    for (int x = left; x < right; ++x) {
        const double picture_x = (x + 0.5) * t.sx + t.tx;
        const float u = (static_cast<float>(picture_x) - origin_x_) / factor_x_ - 0.5f;
        column_taps_.push_back(std::isfinite(u) ? taps_at(u, level_.width - 1) : Taps{});
    }
}

void BicubicSampler::average_down(PixelView picture, int left, int top, int right, int bottom) {
    const Placement& placement = placement_;
    // Only the part of the picture the rectangle shows, with room for the
    // filter's reach.
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const auto& [x, y] :
         {std::pair{left, top}, {right, top}, {left, bottom}, {right, bottom}}) {
        // The four page-rectangle corners, mapped and bounded, give the picture area that can be
        // sampled.
        const PointF p = picture_point(placement.to_picture, x, y);
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x),
        y1 = std::max(y1, p.y);
    }
    const auto clamp_to = [](float v, int limit) {
        return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(limit)));
    };
    // Rounded to a multiple of the factor, with three level pixels of margin for the filter's four
    // taps. Example: with factor 4 and x0=37.2, floor(9.3-3) = 6 gives an origin of 24.
    origin_x_ = clamp_to(std::floor(x0 / factor_x_ - 3) * factor_x_, picture.width);
    origin_y_ = clamp_to(std::floor(y0 / factor_y_ - 3) * factor_y_, picture.height);
    const int end_x = clamp_to(std::ceil(x1 / factor_x_ + 3) * factor_x_, picture.width);
    const int end_y = clamp_to(std::ceil(y1 / factor_y_ + 3) * factor_y_, picture.height);
    // Rounded up, so a partial box at the end still gets a level pixel.
    const int width = std::max(1, (end_x - origin_x_ + factor_x_ - 1) / factor_x_);
    const int height = std::max(1, (end_y - origin_y_ + factor_y_ - 1) / factor_y_);
    averaged_.resize(std::size_t(width) * height);
    for (int ly = 0; ly < height; ++ly) {
        const int sy0 = std::min(origin_y_ + ly * factor_y_, picture.height - 1);
        const int sy1 = std::min(sy0 + factor_y_, picture.height);
        for (int lx = 0; lx < width; ++lx) {
            // Boxes at the picture's right or bottom edge can be narrower; count uses their real
            // size, so the mean covers only existing pixels.
            const int sx0 = std::min(origin_x_ + lx * factor_x_, picture.width - 1);
            const int sx1 = std::min(sx0 + factor_x_, picture.width);
            std::array<std::uint32_t, 4> sum{};
            for (int sy = sy0; sy < sy1; ++sy) {
                const std::uint32_t* row = picture.pixels + std::size_t(sy) * picture.stride;
                for (int sx = sx0; sx < sx1; ++sx) {
                    const std::uint32_t p = row[sx];
                    sum[0] += p >> 24, sum[1] += (p >> 16) & 0xFF, sum[2] += (p >> 8) & 0xFF,
                        sum[3] += p & 0xFF;
                }
            }
            const std::uint32_t count = std::uint32_t(sy1 - sy0) * std::uint32_t(sx1 - sx0);
            // Adding half the count rounds the mean to nearest.
            const auto mean = [&](std::uint32_t s) { return (s + count / 2) / count; };
            averaged_[std::size_t(ly) * width + lx] =
                mean(sum[0]) << 24 | mean(sum[1]) << 16 | mean(sum[2]) << 8 | mean(sum[3]);
        }
    }
    // From here on every tap reads averaged_, whose rows are width pixels apart.
    level_ = {averaged_.data(), width, height, std::size_t(width)};
}

BicubicSampler::Taps BicubicSampler::taps_at(float position, int last) const {
    Taps taps;
    const float floor = std::floor(position);
    // The floor is clamped before the int cast so huge positions stay in range. Indices are
    // clamped to 0..last, so edge pixels repeat beyond the picture. Example: position 2.3 gives
    // indices 1..4 at distances 1.3, 0.3, -0.7, -1.7.
    const int base = static_cast<int>(std::clamp(floor, -4.0f, float(last + 4)));
    for (int k = 0; k < 4; ++k) {
        taps.index[k] = std::clamp(base + k - 1, 0, last);
        taps.weight[k] = catmull_rom(position - (floor + k - 1));
    }
    return taps;
}

void BicubicSampler::fill_rows(int row, int count, std::uint32_t* out, std::size_t stride) const {
    if (upright_)
        fill_rows_upright(row, count, out, stride);
    else
        fill_rows_turned(row, count, out, stride);
}

void BicubicSampler::fill_rows_upright(int row, int count, std::uint32_t* out,
                                       std::size_t stride) const {
    const InverseTransform& t = placement_.to_picture;
    const int width = right_ - left_;
    // Level rows filtered across, kept while the next page rows need them.
    struct FilteredRow {
        int level_row = -1;
        std::vector<std::array<float, 4>> pixels;
    };
    std::array<FilteredRow, 4> filtered;
    // The cache lives for one call, that is, one strip. A slot is reused when it is empty or holds
    // a row more than 3 away from the one asked for, so neighbouring page rows filter each level
    // row once.
    auto across = [&](int level_row) -> const std::vector<std::array<float, 4>>& {
        for (const FilteredRow& kept : filtered)
            if (kept.level_row == level_row) return kept.pixels;
        FilteredRow& slot =
            *std::find_if(filtered.begin(), filtered.end(), [&](const FilteredRow& f) {
                return f.level_row < level_row - 3 || f.level_row > level_row + 3 ||
                       f.level_row < 0;
            });
        slot.level_row = level_row;
        slot.pixels.resize(std::size_t(width));
        const std::uint32_t* src = level_.pixels + std::size_t(level_row) * level_.stride;
        for (int x = 0; x < width; ++x) {
            const Taps& taps = column_taps_[std::size_t(x)];
            std::array<float, 4> sum{};
            for (int i = 0; i < 4; ++i) {
                const auto c = channels(src[taps.index[i]]);
                for (int k = 0; k < 4; ++k) sum[k] += taps.weight[i] * c[k];
            }
            slot.pixels[std::size_t(x)] = sum;
        }
        return slot.pixels;
    };
    for (int r = 0; r < count; ++r) {
        std::uint32_t* line = out + std::size_t(r) * stride;
        // Upright, the row's centre maps through sy and ty alone.
        const double y = (row + r + 0.5) * t.sy + t.ty;
        const float v = (static_cast<float>(y) - origin_y_) / factor_y_ - 0.5f;
        // A row that maps nowhere finite is left transparent.
        if (!std::isfinite(v)) {
            std::fill(line, line + width, 0u);
            continue;
        }
        const Taps rows = taps_at(v, level_.height - 1);
        std::array<const std::vector<std::array<float, 4>>*, 4> sources{};
        for (int j = 0; j < 4; ++j) sources[j] = &across(rows.index[j]);
        for (int x = 0; x < width; ++x) {
            std::array<float, 4> sum{};
            for (int j = 0; j < 4; ++j) {
                const auto& c = (*sources[j])[std::size_t(x)];
                for (int k = 0; k < 4; ++k) sum[k] += rows.weight[j] * c[k];
            }
            line[x] = pack(sum);
        }
    }
}

void BicubicSampler::fill_rows_turned(int row, int count, std::uint32_t* out,
                                      std::size_t stride) const {
    const InverseTransform& t = placement_.to_picture;
    const int last_x = level_.width - 1;
    const int last_y = level_.height - 1;
    for (int r = 0; r < count; ++r) {
        std::uint32_t* line = out + std::size_t(r) * stride;
        const double y = row + r + 0.5;
        // Each page pixel's centre is mapped on its own, and its 4x4 neighbourhood is filtered
        // across each level row first, then down.
        for (int x = left_; x < right_; ++x) {
            const PointF p = picture_point(t, x + 0.5, y);
            // In the level's pixels, from the first pixel's centre.
            const float u = (p.x - origin_x_) / factor_x_ - 0.5f;
            const float v = (p.y - origin_y_) / factor_y_ - 0.5f;
            if (!std::isfinite(u) || !std::isfinite(v)) {
                line[x - left_] = 0;  // no picture this far out
                continue;
            }
            const Taps columns = taps_at(u, last_x);
            const Taps rows = taps_at(v, last_y);
            std::array<float, 4> sum{};
            for (int j = 0; j < 4; ++j) {
                const std::uint32_t* src =
                    level_.pixels + std::size_t(rows.index[j]) * level_.stride;
                std::array<float, 4> across{};
                for (int i = 0; i < 4; ++i) {
                    const auto c = channels(src[columns.index[i]]);
                    for (int k = 0; k < 4; ++k) across[k] += columns.weight[i] * c[k];
                }
                for (int k = 0; k < 4; ++k) sum[k] += rows.weight[j] * across[k];
            }
            line[x - left_] = pack(sum);
        }
    }
}

}  // namespace platform::canvas::sampling
