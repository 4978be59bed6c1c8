#include "docx_raster/paint/render_budget.hpp"

#include <algorithm>

#include "platform/core/saturating.hpp"

namespace docx_raster {

RenderBudget RenderBudget::for_page(std::uint32_t width, std::uint32_t height) {
    RenderBudget budget;
    budget.work_limit = std::max(WORK_FLOOR, WORK_PER_PIXEL * width * height);
    return budget;
}

std::expected<void, RasterError> RenderBudget::charge_work(std::uint64_t bytes) {
    const std::uint64_t total = platform::saturating_add(work_used, bytes);
    if (total > work_limit)
        return std::unexpected(
            RasterError::refusal("page exceeds its {} byte render work budget", work_limit));
    work_used = total;
    return {};
}

std::expected<void, RasterError> RenderBudget::charge_high_water(std::uint64_t RenderBudget::* mark,
                                                                 std::uint64_t needed) {
    if (needed <= this->*mark) return {};
    if (auto charged = charge_work(needed - this->*mark); !charged) return charged;
    this->*mark = needed;
    return {};
}

std::expected<void, RasterError> RenderBudget::count_glyphs(std::uint64_t count) {
    painted_glyphs = platform::saturating_add(painted_glyphs, count);
    if (painted_glyphs > PAINTED_GLYPH_BUDGET)
        return std::unexpected(
            RasterError::refusal("page exceeds the {} painted glyph budget", PAINTED_GLYPH_BUDGET));
    return {};
}

}  // namespace docx_raster
