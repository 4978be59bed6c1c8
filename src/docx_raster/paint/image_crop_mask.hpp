#pragma once
// The mask that cuts a cropped picture to its box. The canvas clips to the
// box's path directly, so no mask bytes exist; the page is still charged
// and the cache still counted exactly as if each mask were held: up to 16
// masks, most recently used first, at most 8 bytes a page pixel in all.
// Text paint masks add the bytes held here to their own charge.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <expected>

#include "docx_raster/errors/raster_error.hpp"
#include "docx_raster/paint/render_budget.hpp"
#include "platform/canvas/canvas.hpp"

namespace docx_raster {

inline constexpr std::size_t CROP_MASK_CACHE_ENTRIES = 16;
inline constexpr std::uint64_t CROP_MASK_BYTES_PER_PAGE_PIXEL = 8;

// What a mask was built for: the target's size, the box and its transform,
// the floats compared exactly.
struct CropMaskKey {
    std::uint32_t target_width = 0;
    std::uint32_t target_height = 0;
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;  // the box
    platform::canvas::Transform transform;

    friend bool operator==(const CropMaskKey&, const CropMaskKey&) = default;
};

class CropMaskCache {
  public:
    explicit CropMaskCache(std::uint64_t byte_limit) : byte_limit_(byte_limit) {}

    // Bytes of the masks held: one a mask pixel.
    std::uint64_t total_bytes() const { return total_bytes_; }
    std::size_t size() const { return entries_.size(); }

    // A held mask for the key, moved to the front; false when none is.
    bool touch(const CropMaskKey& key);
    // A new mask at the front, unless it alone passes the byte limit; the
    // oldest go while more than 16 are held or their bytes pass the limit.
    void insert(const CropMaskKey& key);

  private:
    struct Entry {
        CropMaskKey key;
        std::uint64_t bytes = 0;
    };
    std::deque<Entry> entries_;
    std::uint64_t total_bytes_ = 0;
    std::uint64_t byte_limit_ = 0;
};

// The crop of a picture whose box is (x, y, w, h) under `transform` on a
// target of the given size: charged as the mask it stands for (nothing when
// the cache holds it), then clipped to. `clipped` says whether the target
// already has a clip mask, whose product with the new mask is never held.
// "invalid image crop rectangle" for a box whose right or bottom is not
// finite or lies before its left or top.
std::expected<platform::canvas::Canvas::ClipScope, RasterError> crop_image_to_box(
    platform::canvas::Canvas& canvas, CropMaskCache& cache, RenderBudget& budget,
    const CropMaskKey& key, bool clipped);

}  // namespace docx_raster
