#pragma once
// Pictures anchored in paragraphs: placed by their anchor against the page,
// the margins, the paragraph or the line, and painted behind or in front of
// the text by their wrap. The anchor frames also place the floating text
// boxes of headers and footers; the crop box and the box size serve the
// floating pictures of table cells. paint_anchored_image is declared with
// the seams.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "docx_layout/display_build/build_context.hpp"
#include "docx_layout/display_list/display_list.hpp"
#include "docx_layout/wire/block_in.hpp"

namespace docx_layout {

enum class AnchorPass : std::uint8_t { Behind, Front };

// The offset from the content's left edge and the extent of the frame
// `relative_to` names.
std::pair<double, double> horizontal_anchor_frame(const std::string* relative_to,
                                                  const PageGeometry& page);
// Likewise from the content's top; `v` is the current position below the top margin.
std::pair<double, double> vertical_anchor_frame(const std::string* relative_to,
                                                const PageGeometry& page, double v);

// EMU to whole px, halves away from zero.
double anchor_emu_px(double emu);

// The room a picture takes: its rotated bounds where given, else its size.
std::pair<double, double> anchored_picture_size(const ImageRunIn& run);

// The floating pictures of a paragraph that belong to `pass`, painted with
// the paragraph's top at `y`.
void paint_anchored_image_runs(std::vector<Primitive>& primitives, const ParagraphBlockIn& block,
                               const PageGeometry& page, AnchorPass pass, double y);

}  // namespace docx_layout
