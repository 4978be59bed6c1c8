/*
 * Places the floating pictures of a paragraph on the page and emits them as image primitives.
 * paint_anchored_image_runs keeps the paragraph's floating image runs that belong to the current
 * pass, behind or in front of the text. paint_anchored_image sizes each picture and resolves its
 * horizontal and vertical anchors against the frames from horizontal_anchor_frame and
 * vertical_anchor_frame, turning EMU offsets into pixels. It also clamps wrapped pictures to the
 * page and attaches block, document-range and content-control metadata. Frames are measured from
 * the content area's left and top edges, and the page margins are added back only at the end.
 */
#include "docx_layout/display_build/anchored_pictures.hpp"

#include <algorithm>
#include <cmath>

#include "docx_layout/display_build/block_index.hpp"
#include "docx_layout/display_build/display_build_seams.hpp"
#include "docx_layout/display_build/image_run_metadata.hpp"
#include "docx_layout/display_build/inline_run_utils.hpp"
#include "platform/core/units.hpp"
#include "platform/core/utf8.hpp"

namespace docx_layout {

namespace {

// A null attribute matches no word, so an absent relative_to falls through to each frame's
// content-area default.
bool anchored_is(const std::string* text, std::string_view word) {
    return text && *text == word;
}

const std::string* anchored_text(const std::optional<std::string>& text) {
    return text ? &*text : nullptr;
}

}  // namespace

// With "page", a left margin of 96 and a page width of 816, the frame is offset -96 with extent
// 816, starting at the page's left edge. "character" gives a zero extent, which makes right and
// center alignment fall back to 0 below.
std::pair<double, double> horizontal_anchor_frame(const std::string* relative_to,
                                                  const PageGeometry& page) {
    if (anchored_is(relative_to, "page")) return {-page.left_margin, page.page_width};
    if (anchored_is(relative_to, "leftMargin")) return {-page.left_margin, page.left_margin};
    if (anchored_is(relative_to, "rightMargin")) return {page.content_width, page.left_margin};
    if (anchored_is(relative_to, "character")) return {0, 0};
    return {0, page.content_width};
}

// "line" and "paragraph" frames start at `v` with a zero extent, so bottom and center alignment
// against them fall back to d0 in paint_anchored_image.
std::pair<double, double> vertical_anchor_frame(const std::string* relative_to,
                                                const PageGeometry& page, double v) {
    if (anchored_is(relative_to, "line") || anchored_is(relative_to, "paragraph")) return {v, 0};
    if (anchored_is(relative_to, "page")) return {-page.top_margin, page.page_height};
    if (anchored_is(relative_to, "topMargin")) return {-page.top_margin, page.top_margin};
    if (anchored_is(relative_to, "bottomMargin")) return {page.content_height, page.top_margin};
    return {0, page.content_height};
}

// std::round sends halves away from zero, so a conversion landing on exactly n.5 px rounds
// outward.
double anchor_emu_px(double emu) {
    return std::round(emu * platform::PIXELS_PER_INCH / platform::EMU_PER_INCH);
}

// A rotated bound replaces only the dimension it gives. Bounds with a width but no height keep the
// run's own height.
std::pair<double, double> anchored_picture_size(const ImageRunIn& run) {
    const RotationBoundsIn* bounds = run.rotation_bounds ? &*run.rotation_bounds : nullptr;
    return {bounds && bounds->width ? *bounds->width : run.width,
            bounds && bounds->height ? *bounds->height : run.height};
}

void paint_anchored_image_runs(std::vector<Primitive>& primitives, const ParagraphBlockIn& block,
                               const PageGeometry& page, AnchorPass pass, double y) {
    for (const RunIn& run : block.runs) {
        const auto* image = std::get_if<ImageRunIn>(&run.kind);
        if (!image) continue;
        const std::string* wrap = image->wrap_type ? &*image->wrap_type : nullptr;
        // A picture floats either by its wrap type or by a display mode of "float". Inline
        // pictures are skipped here and painted with the text.
        const bool floats =
            is_floating_wrap(wrap) || (image->display_mode && *image->display_mode == "float");
        if (!floats) continue;
        // Only a "behind" wrap paints in the Behind pass. Every other wrap, and no wrap at all,
        // paints in the Front pass, so each floating picture is painted in exactly one pass.
        const AnchorPass own =
            wrap && wrap->size() == 6 && *wrap == "behind" ? AnchorPass::Behind : AnchorPass::Front;
        // y stands for both the current position and the paragraph's top.
        if (own == pass) paint_anchored_image(primitives, block, *image, page, y, y);
    }
}

void paint_anchored_image(std::vector<Primitive>& primitives, const ParagraphBlockIn& block,
                          const ImageRunIn& run, const PageGeometry& page, double y,
                          double paragraph_top) {
    const auto [width, height] = anchored_picture_size(run);
    // d0 is the position below the top margin, used when there is no vertical anchor and when a
    // bottom or center alignment meets a zero-extent frame.
    const double d0 = y - page.top_margin;
    const auto [horizontal, vertical] = anchor_axes(run.position);

    double h = 0;
    if (!horizontal) {
        // Without a horizontal anchor, a CSS float of "right" puts the picture flush against the
        // content's right edge. A content width of 624 and a picture width of 200 give h = 424.
        h = run.css_float && *run.css_float == "right" ? page.content_width - width : 0;
    } else {
        const auto [offset, extent] =
            horizontal_anchor_frame(anchored_text(horizontal->relative_to), page);
        // An alignment wins over the position offset. Against a "page" frame (offset -96, extent
        // 816), a 200 px picture centered gets h = -96 + 308 = 212, and so x = 96 + 212 = 308.
        if (horizontal->align == "left")
            h = offset;
        else if (horizontal->align == "right")
            h = extent != 0 ? offset + extent - width : 0;
        else if (horizontal->align == "center")
            h = extent != 0 ? offset + (extent - width) * 0.5 : 0;
        else
            h = offset + (horizontal->pos_offset ? anchor_emu_px(*horizontal->pos_offset) : 0);
    }
    const double x = page.left_margin + h;

    double v = d0;
    if (vertical) {
        // The paragraph's frame starts where the paragraph does, above
        // its space before; the line's where its text does.
        const std::string* relative = anchored_text(vertical->relative_to);
        // A "paragraph" frame starts at paragraph_top and every other frame at y, which is what
        // the two arguments differ by when callers pass distinct values.
        const double start =
            anchored_is(relative, "paragraph") ? paragraph_top - page.top_margin : d0;
        const auto [offset, extent] = vertical_anchor_frame(relative, page, start);
        // Bottom alignment in a content-height frame of 900 with a picture height of 300 gives v =
        // 600, and so top = top_margin + 600.
        if (vertical->align == "top")
            v = offset;
        else if (vertical->align == "bottom")
            v = extent != 0 ? offset + extent - height : d0;
        else if (vertical->align == "center")
            v = extent != 0 ? offset + (extent - height) * 0.5 : d0;
        else
            v = offset + (vertical->pos_offset ? anchor_emu_px(*vertical->pos_offset) : 0);
    }
    double top = page.top_margin + v;
    if (run.wrap_type) {
        const std::string& wrap = *run.wrap_type;
        // Only these wraps are clamped. top is kept no lower than page_height - height and no
        // higher than 0. With a page height of 1056, a height of 300 and a top of 900, top becomes
        // 756. fmin drops a NaN operand, and a NaN result leaves top as it was.
        if (wrap == "tight" || wrap == "square" || wrap == "through" || wrap == "topAndBottom") {
            const double limit = page.page_height - height;
            const double clamped = std::fmin(top, limit);
            if (!std::isnan(clamped)) top = std::max(0.0, clamped);
        }
    }

    // x and top are page coordinates here, with both margins already added.
    ImagePrimitive image = image_run_primitive(run, x, top, width, height);
    PrimitiveMetadata& metadata = image.metadata;
    BlockIdentity identity = block_identity(block.id);
    metadata.block_id = std::move(identity.block_id);
    metadata.block_key = std::move(identity.block_key);
    metadata.doc_start = run.pm_start;
    metadata.doc_end = run.pm_end;
    set_image_run_metadata(metadata, run, x, top);
    // The last content-control group gives the attributes and the whole list gives the path. A
    // paragraph outside any control gets neither.
    if (!block.sdt_groups.empty()) {
        metadata.sdt = sdt_attrs_from_group(block.sdt_groups.back(), block.sdt_groups.size());
        metadata.sdt_path = sdt_path_from_groups(block.sdt_groups);
    }
    primitives.push_back({std::move(image)});
}

}  // namespace docx_layout
