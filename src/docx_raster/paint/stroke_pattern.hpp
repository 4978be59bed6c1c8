#pragma once
// The stroke record every stroked outline is drawn with, the dash styles by
// name, and the work a dash is charged before any dashing is done: segments
// estimated from the control polygon's length, 40 bytes each, so a long
// path with tiny dashes fails against the page's budget instead of
// exhausting memory.

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "docx_raster/errors/raster_error.hpp"
#include "docx_raster/paint/render_budget.hpp"
#include "platform/canvas/path.hpp"
#include "platform/canvas/stroke.hpp"

namespace docx_raster {

inline constexpr std::uint64_t WORK_BYTES_PER_SEGMENT = 40;

// On, off, on, off ... lengths; none is a solid line.
using DashIntervals = std::optional<std::vector<float>>;

// The intervals of a dash style for a stroke `width` wide; none for
// "solid", the empty name and no name. "unsupported shape dash style: {}"
// for a name no style has (names are case-sensitive).
std::expected<DashIntervals, RasterError> dash_preset(std::optional<std::string_view> name,
                                                      float width);

// Custom dash entries are multiples of the width: each becomes
// max(0, entry) × width, a NaN entry 0.
std::vector<float> scale_dash_array(std::span<const float> entries, float width);

// "stroke width must be finite and non-negative"; "invalid stroke dash
// pattern" unless the intervals are an even count of at least two, none
// negative, with a finite sum above zero. The dash starts at offset 0.
std::expected<platform::canvas::Stroke, RasterError> build_stroke(float width, float miter_limit,
                                                                  platform::canvas::LineCap cap,
                                                                  platform::canvas::LineJoin join,
                                                                  DashIntervals intervals);

// The length of the path's control polygon, closing segments included, in
// its own coordinates.
float path_outline_length(const platform::canvas::Path& path);

// Segments a dash makes over `length`: ceil(length × pairs / sum), the
// largest count when that is not finite.
std::uint64_t dash_segment_count(std::span<const float> intervals, float length);

// 40 bytes of work a segment; "page exceeds its {} byte render work budget".
std::expected<void, RasterError> charge_dash_segments(RenderBudget& budget, std::uint64_t count);

}  // namespace docx_raster
