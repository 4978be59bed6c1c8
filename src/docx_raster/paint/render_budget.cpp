/*
 * Enforces the per-page render budget: a work limit scaled to the page area, charges against it,
 * high-water charging for reusable buffers, and a painted-glyph count against a fixed limit.
 */
#include "docx_raster/paint/render_budget.hpp"

#include <algorithm>

namespace docx_raster {

namespace {

RasterError glyph_budget_refusal(std::uint64_t limit) {
    return RasterError::refusal("page exceeds the {} painted glyph budget", limit);
}

constexpr platform::Budget<RasterError> GLYPHS{PAINTED_GLYPH_BUDGET, glyph_budget_refusal};

}  // namespace

RasterError work_budget_refusal(std::uint64_t limit) {
    return RasterError::refusal("page exceeds its {} byte render work budget", limit);
}

RenderBudget RenderBudget::for_page(std::uint32_t width, std::uint32_t height) {
    RenderBudget budget;
    // WORK_PER_PIXEL is 64-bit, so the product does not wrap in 32 bits. For example, a 1000x1000
    // page gives 32,000,000, which is below the floor, so the floor applies.
    budget.work = {std::max(WORK_FLOOR, WORK_PER_PIXEL * width * height), work_budget_refusal};
    return budget;
}

std::expected<void, RasterError> RenderBudget::charge_work(std::uint64_t bytes) {
    return work.charge(work_used, bytes);
}

std::expected<void, RasterError> RenderBudget::charge_high_water(std::uint64_t RenderBudget::* mark,
                                                                 std::uint64_t needed) {
    // The mark moves only after the growth is charged successfully, so a refused charge leaves
    // both the mark and the work used unchanged.
    if (needed <= this->*mark) return {};
    if (auto charged = charge_work(needed - this->*mark); !charged) return charged;
    this->*mark = needed;
    return {};
}

std::expected<void, RasterError> RenderBudget::count_glyphs(std::uint64_t count) {
    return GLYPHS.count(painted_glyphs, count);
}

}  // namespace docx_raster
