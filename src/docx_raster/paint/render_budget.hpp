#pragma once
// What one page paint may spend: bytes of work for layers, masks and paths,
// and painted glyphs. Work that grows with the input is charged before it is
// done; a charge that would pass the limit fails and changes nothing.

#include <cstdint>
#include <expected>

#include "docx_raster/errors/raster_error.hpp"
#include "platform/core/budget.hpp"

namespace docx_raster {

inline constexpr std::uint64_t WORK_FLOOR = 33554432;
inline constexpr std::uint64_t WORK_PER_PIXEL = 32;
inline constexpr std::uint64_t PAINTED_GLYPH_BUDGET = 1000000;

// "page exceeds its {} byte render work budget"
RasterError work_budget_refusal(std::uint64_t limit);

struct RenderBudget {
    // The limit grows with the page (`for_page`).
    platform::Budget<RasterError> work{WORK_FLOOR, work_budget_refusal};
    std::uint64_t work_used = 0;
    // High-water marks of memory already charged, so only growth is charged.
    std::uint64_t text_mask_bytes = 0;
    std::uint64_t clip_layer_bytes = 0;
    std::uint64_t painted_glyphs = 0;

    static RenderBudget for_page(std::uint32_t width, std::uint32_t height);

    // The work budget's refusal leaves the count unchanged.
    std::expected<void, RasterError> charge_work(std::uint64_t bytes);
    // Charges the growth of `mark` to `needed`, if any.
    std::expected<void, RasterError> charge_high_water(std::uint64_t RenderBudget::*mark,
                                                       std::uint64_t needed);
    // The count stays raised even when it fails.
    std::expected<void, RasterError> count_glyphs(std::uint64_t count);
};

}  // namespace docx_raster
