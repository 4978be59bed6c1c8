/*
 * Fills image-block primitive metadata and crops, builds the primitive of an image block that a
 * story places, and paints text boxes. A text box gets its fill rectangle, then four outline
 * lines, then its paragraphs stacked downward in the inset content area. Last, content-control
 * tags are applied over only the primitives the box added.
 */
#include "docx_layout/display_build/image_blocks.hpp"

#include <algorithm>

#include "docx_layout/display_build/block_index.hpp"
#include "docx_layout/display_build/border_lines.hpp"
#include "docx_layout/display_build/display_build_seams.hpp"
#include "docx_layout/display_build/image_run_metadata.hpp"
#include "docx_layout/display_build/page_fragments.hpp"
#include "docx_layout/display_build/paragraph_lines.hpp"

namespace docx_layout {

namespace {

// Insets of a text box without margins of its own.
constexpr double IMAGE_BLOCKS_BOX_TOP = 4;
// Both defaults apply only when the box has no margins at all.
constexpr double IMAGE_BLOCKS_BOX_SIDE = 7;

}  // namespace

// The hyperlink target passes through safe_link_target, and the link title also serves as the
// tooltip. Flips come from the flags or the transform text. A content frame is made only when
// rotation bounds exist, sized by the block's own width and height.
void apply_image_block_metadata(PrimitiveMetadata& metadata, const ImageBlockIn& block, double x,
                                double y) {
    metadata.href = block.hlink_href ? safe_link_target(*block.hlink_href) : std::nullopt;
    metadata.link_title = block.hlink_title;
    metadata.tooltip = block.hlink_title;
    const std::string* transform = block.transform ? &*block.transform : nullptr;
    metadata.flip_h = block.flip_h == true || transform_has_flip(transform, FlipAxis::X);
    metadata.flip_v = block.flip_v == true || transform_has_flip(transform, FlipAxis::Y);
    metadata.content_frame =
        content_frame_for(block.rotation_bounds ? &*block.rotation_bounds : nullptr, x, y,
                          block.width, block.height);
    metadata.shape_type = block.shape_type;
    metadata.effects = block.effects;
    metadata.border = block.outline;
}

// Missing sides read as 0, and no crop gives none. A crop given with all sides 0 still yields a
// Crop.
std::optional<Crop> image_crop_from_block(const ImageBlockIn& block) {
    if (!block.crop) return std::nullopt;
    const CropIn& crop = *block.crop;
    return Crop{round3_number(crop.top.value_or(0)), round3_number(crop.right.value_or(0)),
                round3_number(crop.bottom.value_or(0)), round3_number(crop.left.value_or(0))};
}

// Wrapped in a fragment so a story's picture takes the same path as a page fragment's.
ImagePrimitive story_image_primitive(const ImageBlockIn& block, double x, double y, double width,
                                     double height) {
    const ImageFragmentIn fragment{.block_id = block.id,
                                   .x = x,
                                   .y = y,
                                   .width = width,
                                   .height = height,
                                   .pm_start = block.pm_start,
                                   .pm_end = block.pm_end};
    return image_fragment_primitive(fragment, &block);
}

void paint_text_box_fragment(std::vector<Primitive>& primitives, const TextBoxFragmentIn& fragment,
                             const TextBoxBlockIn& block,
                             const std::vector<ParagraphExtentIn>& inner_measures,
                             const BuildContext& context) {
    // Content-control tagging covers only primitives from this index on.
    const std::size_t start = primitives.size();
    const double x = fragment.x, y = fragment.y, width = fragment.width, height = fragment.height;
    if (block.fill_color) {
        RectPrimitive fill{.x = round3_number(x),
                           .y = round3_number(y),
                           .w = round3_number(width),
                           .h = round3_number(height),
                           .fill = *block.fill_color};
        BlockIdentity identity = block_identity(fragment.block_id);
        fill.metadata.block_id = std::move(identity.block_id);
        fill.metadata.block_key = std::move(identity.block_key);
        fill.metadata.doc_start = fragment.pm_start;
        fill.metadata.doc_end = fragment.pm_end;
        primitives.push_back({std::move(fill)});
    }
    if (block.outline_width && *block.outline_width > 0) {
        // Each line is inset by half the stroke so the stroke's outer edge meets the box edge: x
        // 100, width 50 and stroke 2 give left 101 and right 149.
        const double w = *block.outline_width, s = w / 2;
        const std::string_view color =
            block.outline_color ? std::string_view(*block.outline_color) : std::string_view("#000000");
        const std::optional<std::string_view> dash =
            block.outline_style ? std::optional<std::string_view>(*block.outline_style)
                                : std::nullopt;
        const double left = x + s, right = x + width - s, top = y + s, bottom = y + height - s;
        push_box_border_line(dash, w, color, left, top, right, top, primitives);
        push_box_border_line(dash, w, color, right, top, right, bottom, primitives);
        push_box_border_line(dash, w, color, left, bottom, right, bottom, primitives);
        push_box_border_line(dash, w, color, left, top, left, bottom, primitives);
    }
    // Margins, when present, replace all three defaults together.
    const double inset_top = block.margins ? block.margins->top : IMAGE_BLOCKS_BOX_TOP;
    const double inset_left = block.margins ? block.margins->left : IMAGE_BLOCKS_BOX_SIDE;
    const double inset_right = block.margins ? block.margins->right : IMAGE_BLOCKS_BOX_SIDE;
    const double outline = block.outline_width.value_or(0);
    const double content_x = x + outline + inset_left;
    const double content_top = y + outline + inset_top;
    const double content_width = std::max(0.0, width - inset_left - inset_right);
    double offset = 0;
    // Stops at the shorter of the content and its measures. Paragraphs stack by total height with
    // no spacing collapse.
    for (std::size_t i = 0; i < block.content.size() && i < inner_measures.size(); ++i) {
        const ParagraphBlockIn& paragraph = block.content[i];
        const ParagraphExtentIn& measure = inner_measures[i];
        const ParagraphFragmentIn inner{.block_id = paragraph.id,
                                        .x = content_x,
                                        .y = content_top + offset,
                                        .width = content_width,
                                        .height = measure.total_height,
                                        .to_line = measure.lines.size(),
                                        .pm_start = paragraph.pm_start,
                                        .pm_end = paragraph.pm_end};
        emit_paragraph_lines(primitives, inner, paragraph, measure.lines, context,
                             {.x = inner.x, .y = inner.y});
        offset += measure.total_height;
    }
    // Applied after every primitive of the box exists, so its fill, outline and text all fall
    // within the range.
    tag_content_controls(primitives, start, block.sdt_groups);
}

}  // namespace docx_layout
