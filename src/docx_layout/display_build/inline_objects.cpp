// What stands in a paragraph's line besides text: horizontal rules, pictures
// and shapes carried by a picture run. Each is placed at the pen, and says
// how far it moves it.

#include "docx_layout/display_build/inline_objects.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "docx_layout/display_build/image_run_metadata.hpp"
#include "docx_layout/display_build/shapes.hpp"
#include "platform/core/saturating.hpp"
#include "platform/core/utf8.hpp"
#include "platform/json/record.hpp"

namespace docx_layout {

namespace {

// A rule's box is its height less the half-point outline drawn around it.
constexpr double INLINE_OBJECTS_RULE_OUTLINE = 0.5333333333333333;

// Positions compared as whole numbers: truncated, saturating, NaN as 0.
std::int64_t inline_objects_whole(double v) {
    return platform::saturate_from_float<std::int64_t>(v);
}

// Every primitive drawn for one rule gets the same document range, taken from the rule's own
// positions rather than the request's, plus the block's id and key.
void inline_objects_stamp_rule(PrimitiveMetadata& metadata, const HorizontalRule& rule,
                               const BlockIdentity& identity) {
    metadata.doc_start = inline_objects_whole(rule.pm_start);
    metadata.doc_end = inline_objects_whole(rule.pm_end);
    metadata.block_id = identity.block_id;
    metadata.block_key = identity.block_key;
}

void inline_objects_draw_rule(std::vector<Primitive>& primitives, const HorizontalRule& rule,
                              const BlockIdentity& identity, double pen_x, double baseline,
                              double width) {
    // A height of 3 gives a box of about 2.467; a height of 0.4 gives 0.
    double height = std::max(0.0, rule.height - INLINE_OBJECTS_RULE_OUTLINE);
    // An unshaded rule is one filled rectangle in the rule's colour, with its bottom on the
    // baseline.
    if (rule.no_shade) {
        RectPrimitive rect{.x = round3_number(pen_x),
                           .y = round3_number(baseline - height),
                           .w = round3_number(width),
                           .h = round3_number(height),
                           .fill = rule.color};
        inline_objects_stamp_rule(rect.metadata, rule, identity);
        primitives.push_back(Primitive{std::move(rect)});
        return;
    }
    // A shaded rule is outlined by four black one-pixel lines, inset one pixel from the pen, with
    // the top at the full height above the baseline. With pen 5, width 100, baseline 50 and height
    // 10, the box spans x 6 to 106 and y 40 to about 49.467.
    double left = pen_x + 1, right = pen_x + 1 + width;
    double top = baseline - rule.height, bottom = baseline - rule.height + height;
    auto line = [&](double x1, double y1, double x2, double y2) {
        LinePrimitive edge{.x1 = round3_number(x1),
                           .y1 = round3_number(y1),
                           .x2 = round3_number(x2),
                           .y2 = round3_number(y2),
                           .stroke_width = round3_number(1),
                           .color = "#000000"};
        inline_objects_stamp_rule(edge.metadata, rule, identity);
        primitives.push_back(Primitive{std::move(edge)});
    };
    line(left, top, right, top);
    line(left, bottom, right, bottom);
    line(left, top, left, bottom);
    line(right, top, right, bottom);
}

void inline_objects_picture(std::vector<Primitive>& primitives, const InlineImageRequest& item,
                            ImageLayoutSize size, double top) {
    const ImageRunIn& run = item.run;
    // The primitive is built at the pen and the computed top. The request's range, its logical
    // order and, only when a logical order is present, its bidi level are then laid over its
    // metadata.
    ImagePrimitive image = image_run_primitive(run, item.pen_x, top, size.width, size.height);
    PrimitiveMetadata& metadata = image.metadata;
    metadata.doc_start = item.doc_start;
    metadata.doc_end = item.doc_end;
    metadata.logical_order = item.logical_order;
    if (item.logical_order) metadata.bidi_level = item.bidi_level;
    set_image_run_metadata(metadata, run, item.pen_x, top);
    primitives.push_back(Primitive{std::move(image)});
}

void inline_objects_shape(std::vector<Primitive>& primitives, const InlineImageRequest& item,
                          const ShapeBlockIn& shape, ImageLayoutSize size, double top) {
    const ImageRunIn& run = item.run;
    // Only the primitives that paint_shape appends from this index on get the run's marks; earlier
    // primitives in the list are left alone.
    std::size_t first = primitives.size();
    paint_shape(primitives,
                ShapePlacement{.doc_start = item.doc_start,
                               .doc_end = item.doc_end,
                               .id = &shape.id,
                               .x = item.pen_x,
                               .y = top,
                               .width = size.width,
                               .height = size.height},
                shape, item.context);
    std::optional<Revision> revision = image_run_revision(run);
    for (std::size_t i = first; i < primitives.size(); ++i) {
        PrimitiveMetadata& metadata = primitives[i].metadata();
        metadata.inline_shape_atom = true;
        // Each primitive takes the run's hyperlink, with the run's href as fallback.
        set_link_metadata(metadata, run.hyperlink ? &*run.hyperlink : nullptr,
                          run.hlink_href ? &*run.hlink_href : nullptr);
        // Logical order and bidi level fill in only what paint_shape left empty, and the level is
        // filled only when the request has a logical order.
        if (!metadata.logical_order) metadata.logical_order = item.logical_order;
        if (!metadata.bidi_level && item.logical_order) metadata.bidi_level = item.bidi_level;
        if (revision) metadata.revision = *revision;
    }
}

}  // namespace

const HorizontalRule* horizontal_rule_at(const ParaAttrsIn* attrs,
                                         std::optional<std::int64_t> doc_start,
                                         std::optional<std::int64_t> doc_end) {
    // Both ends must be present. Rule positions are truncated before the exact comparison, so a
    // rule at 12.9 to 14.2 matches the range 12 to 14.
    if (!attrs || !doc_start || !doc_end) return nullptr;
    for (const HorizontalRule& rule : attrs->horizontal_rules)
        if (inline_objects_whole(rule.pm_start) == *doc_start &&
            inline_objects_whole(rule.pm_end) == *doc_end)
            return &rule;
    return nullptr;
}

double horizontal_rule_width(const HorizontalRule& rule, double content_width) {
    // A percentage wins over a width: 50 percent of 600 is 300. A width of 800 in a content width
    // of 600 is cut to 600, and a negative width is drawn as 0.
    double wanted = rule.width_percent ? *rule.width_percent * content_width / 100.0
                                       : rule.width.value_or(content_width);
    return std::min(content_width, std::max(0.0, wanted));
}

HorizontalRuleOutcome paint_horizontal_rule(std::vector<Primitive>& primitives,
                                            const HorizontalRuleRequest& request) {
    const ParaAttrsIn* attrs = request.block.attrs ? &*request.block.attrs : nullptr;
    const HorizontalRule* rule = horizontal_rule_at(attrs, request.doc_start, request.doc_end);
    // With no rule here, nothing is matched and the pen comes back unchanged.
    if (!rule) return {.pen_x = request.pen_x};
    // A hidden run's rule is matched and its item skipped, with nothing drawn.
    if (request.run_hidden) return {.matched = true, .skip_item = true, .pen_x = request.pen_x};
    double width = horizontal_rule_width(*rule, request.content_width);
    double pen_x = request.pen_x;
    // Only a rule alone on its line is aligned, measured from the line start. Any alignment other
    // than right or left centres it, so width 300 in 600 starts at 150; otherwise the rule is
    // drawn at the pen.
    if (request.alone_on_line) {
        double offset = rule->alignment == "right"  ? request.content_width - width
                        : rule->alignment == "left" ? 0.0
                                                    : (request.content_width - width) * 0.5;
        pen_x = request.line_start_x + offset;
    }
    inline_objects_draw_rule(primitives, *rule, request.identity, pen_x, request.baseline, width);
    // The pen returned is where the rule starts; the rule's width is not added here.
    return {.matched = true, .pen_x = pen_x};
}

std::optional<double> horizontal_rule_fallback_width(const ParagraphBlockIn& block,
                                                     std::int64_t doc_start, bool run_hidden,
                                                     double content_width) {
    // Only the start position is compared, and the first rule starting there is used. The 2 covers
    // the one-pixel inset on each side of an outlined rule; a hidden run takes no width.
    if (!block.attrs) return std::nullopt;
    for (const HorizontalRule& rule : block.attrs->horizontal_rules) {
        if (inline_objects_whole(rule.pm_start) != doc_start) continue;
        if (run_hidden) return 0.0;
        return horizontal_rule_width(rule, content_width) + 2;
    }
    return std::nullopt;
}

ImageLayoutSize image_layout_size(const ImageRunIn& run) {
    // Each rotated bound, when present, replaces only its own dimension, so a bound giving only a
    // width keeps the run's height.
    ImageLayoutSize size{run.width, run.height};
    if (run.rotation_bounds) {
        if (run.rotation_bounds->width) size.width = *run.rotation_bounds->width;
        if (run.rotation_bounds->height) size.height = *run.rotation_bounds->height;
    }
    return size;
}

double image_layout_width(const ImageRunIn& run) {
    return image_layout_size(run).width;
}

double paint_inline_image(std::vector<Primitive>& primitives, const InlineImageRequest& request) {
    const ImageRunIn& run = request.run;
    ImageLayoutSize size = image_layout_size(run);
    // A picture that is the line's only piece is centred in the line height but never placed above
    // the line top: height 30 in a line of 20 starts at the line top. Otherwise its bottom stands
    // on the baseline.
    double top = request.only_piece
                     ? request.line_top + std::max(0.0, (request.line_height - size.height) * 0.5)
                     : request.baseline - size.height;
    // A shape that does not read as one is drawn as the plain picture.
    std::optional<ShapeBlockIn> shape;
    if (run.inline_shape)
        if (auto read = platform::json::read_value(*run.inline_shape, SHAPE_BLOCK_IN))
            shape = std::move(*read);
    if (shape)
        inline_objects_shape(primitives, request, *shape, size, top);
    else
        inline_objects_picture(primitives, request, size, top);

    // A block picture, or one wrapped top and bottom, does not move the pen; any other picture
    // moves it by its layout width.
    bool stays = (run.display_mode && *run.display_mode == "block") ||
                 (run.wrap_type && *run.wrap_type == "topAndBottom");
    return stays ? 0.0 : size.width;
}

}  // namespace docx_layout
