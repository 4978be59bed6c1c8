/*
 * Keeps count of crop masks as if they were held and clips the canvas to each crop box. The cache
 * is a front-first deque of keys with byte sizes; a lookup moves a hit to the front, and an insert
 * evicts from the back.
 */
#include "docx_raster/paint/image_crop_mask.hpp"

#include <algorithm>

#include "docx_raster/paint/rectangle_path.hpp"
#include "platform/core/expected.hpp"

namespace docx_raster {

namespace canvas = platform::canvas;

// A linear search, which stays short because at most 16 entries are held.
bool CropMaskCache::touch(const CropMaskKey& key) {
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [&](const Entry& entry) { return entry.key == key; });
    if (found == entries_.end()) return false;
    Entry entry = *found;
    entries_.erase(found);
    entries_.push_front(entry);
    return true;
}

void CropMaskCache::insert(const CropMaskKey& key) {
    // One byte for each target pixel: a 1000 × 800 target counts 800000 bytes.
    const std::uint64_t bytes = std::uint64_t{key.target_width} * key.target_height;
    if (bytes > byte_limit_) return;
    entries_.push_front({key, bytes});
    total_bytes_ += bytes;
    while (entries_.size() > CROP_MASK_CACHE_ENTRIES || total_bytes_ > byte_limit_) {
        total_bytes_ -= entries_.back().bytes;
        entries_.pop_back();
    }
}

std::expected<canvas::Canvas::ClipScope, RasterError> crop_image_to_box(canvas::Canvas& canvas,
                                                                        CropMaskCache& cache,
                                                                        RenderBudget& budget,
                                                                        const CropMaskKey& key,
                                                                        bool clipped) {
    // When a clip already exists, the cache is neither read nor filled, and the full charge is
    // paid every time.
    const bool cached = !clipped && cache.touch(key);
    if (!cached) {
        // The new mask is charged together with every mask already held. The charge comes before
        // the box is checked, so a box refused below has still been charged.
        const std::uint64_t needed =
            std::uint64_t{key.target_width} * key.target_height + cache.total_bytes();
        TDX_TRY_VOID(budget.charge_high_water(&RenderBudget::text_mask_bytes, needed));
    }
    auto path = rectangle_path(key.x, key.y, key.w, key.h);
    if (!path) return std::unexpected(RasterError::refusal("invalid image crop rectangle"));
    // Only a valid, unclipped box that missed the cache is recorded. touch has just failed for
    // this key, so insert never adds a duplicate.
    if (!cached && !clipped) cache.insert(key);
    return canvas.clip_to_path(*path, key.transform);
}

}  // namespace docx_raster
