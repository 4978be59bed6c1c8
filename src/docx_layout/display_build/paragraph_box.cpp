// What a paragraph draws around its lines: the change bar of a revised
// paragraph mark, the shading, the border box merged with neighbours that
// share its borders, and after the last line the "¶" of the revised mark.

#include "docx_layout/display_build/paragraph_box.hpp"

#include <algorithm>
#include <string>

#include "docx_layout/display_build/border_lines.hpp"
#include "docx_layout/display_build/run_text_style.hpp"

namespace docx_layout {

namespace {

constexpr std::string_view PARAGRAPH_BOX_INSERTED = "#2e7d32";
constexpr std::string_view PARAGRAPH_BOX_DELETED = "#c62828";

std::string_view paragraph_box_colour(StructuralRevisionKind kind) {
    return kind == StructuralRevisionKind::Del ? PARAGRAPH_BOX_DELETED : PARAGRAPH_BOX_INSERTED;
}

bool paragraph_box_width_equal(const std::optional<double>& a, const std::optional<double>& b) {
    if (!a || !b) return !a && !b;
    return *a == *b;  // NaN never equals
}

double paragraph_box_space(const std::optional<BorderEdgeIn>& edge) {
    return edge && edge->space ? *edge->space : 0.0;
}

// How far a drawn edge moves the shading out from the text: its space.
double paragraph_box_fill_space(const std::optional<BorderEdgeIn>& edge) {
    return edge && !border_edge_hidden(*edge) ? paragraph_box_space(edge) : 0.0;
}

void paragraph_box_identity(PrimitiveMetadata& metadata, const BlockIdentity& identity) {
    metadata.block_id = identity.block_id;
    metadata.block_key = identity.block_key;
}

// Equal neighbours share one box: the upper draws no bottom, the lower
// draws the "between" line as its top.
const std::optional<BorderEdgeIn>& paragraph_box_top(const ParaBordersIn& borders,
                                                     const ParagraphBoxRequest& request) {
    return paragraph_borders_equal(&borders, request.previous_borders) ? borders.between
                                                                       : borders.top;
}

bool paragraph_box_draws_bottom(const ParaBordersIn& borders, const ParagraphBoxRequest& request) {
    return borders.bottom.has_value() && !paragraph_borders_equal(&borders, request.next_borders);
}

// The box carries on into the next paragraph, below it in the same column.
bool paragraph_box_goes_on(const ParaBordersIn& borders, const ParagraphBoxRequest& request) {
    return request.next_top && paragraph_borders_equal(&borders, request.next_borders) &&
           request.fragment.carried_to_next != true;
}

// The shading fills the room between the indents over the lines; in a box,
// out to the rules that are drawn. A paragraph whose box goes on into the
// next one also fills the space between them, down to the next one's text.
// The upper one reaches down and the lower one starts at its text, under its
// "between" rule: the lower paints later, and where the layout leaves less
// space than asked (spacing dropped between paragraphs of one style) a fill
// reaching up would cover the upper's text.
RectPrimitive paragraph_box_shading(const ParagraphBoxRequest& request, double left_indent,
                                    double right_indent) {
    const ParagraphFragmentIn& fragment = request.fragment;
    const ParaAttrsIn& attrs = *request.block.attrs;
    double left = request.x + left_indent;
    double right = request.x + fragment.width - right_indent;
    double top = request.y;
    double bottom = request.y + fragment.height;
    if (attrs.borders) {
        const ParaBordersIn& borders = *attrs.borders;
        left -= paragraph_box_fill_space(borders.left);
        right += paragraph_box_fill_space(borders.right);
        if (!paragraph_borders_equal(&borders, request.previous_borders))
            top -= paragraph_box_fill_space(borders.top);
        if (paragraph_box_draws_bottom(borders, request)) {
            bottom += paragraph_box_fill_space(borders.bottom);
        } else if (paragraph_box_goes_on(borders, request)) {
            bottom = std::max(bottom, *request.next_top);
        }
    }
    RectPrimitive shade{.x = round3_number(left),
                        .y = round3_number(top),
                        .w = round3_number(std::max(0.0, right - left)),
                        .h = round3_number(std::max(0.0, bottom - top)),
                        .fill = *attrs.shading};
    shade.metadata.doc_start = fragment.pm_start;
    shade.metadata.doc_end = fragment.pm_end;
    paragraph_box_identity(shade.metadata, request.identity);
    return shade;
}

}  // namespace

std::optional<StructuralRevision> revision_mark_from_wire(const ParaAttrsIn& attrs) {
    const RevisionInfoIn* info = nullptr;
    StructuralRevisionKind kind = StructuralRevisionKind::Ins;
    if (attrs.p_pr_ins) {
        info = &*attrs.p_pr_ins;
    } else if (attrs.p_pr_del) {
        info = &*attrs.p_pr_del;
        kind = StructuralRevisionKind::Del;
    }
    if (!info) return std::nullopt;
    return StructuralRevision{
        .scope = StructuralRevisionScope::Pmark,
        .author = info->author.value_or(std::string()),
        .date = info->date,
        .revision_id = info->revision_id ? std::to_string(*info->revision_id) : std::string(),
        .kind = kind,
    };
}

bool border_edge_equal(const std::optional<BorderEdgeIn>& a, const std::optional<BorderEdgeIn>& b) {
    if (!a || !b) return !a && !b;
    return a->style == b->style && paragraph_box_width_equal(a->width, b->width) &&
           a->color == b->color;
}

bool paragraph_borders_equal(const ParaBordersIn* a, const ParaBordersIn* b) {
    if (!a || !b) return false;
    return border_edge_equal(a->top, b->top) && border_edge_equal(a->bottom, b->bottom) &&
           border_edge_equal(a->left, b->left) && border_edge_equal(a->right, b->right) &&
           border_edge_equal(a->between, b->between);
}

void paint_paragraph_box(std::vector<Primitive>& primitives, const ParagraphBoxRequest& request) {
    if (!request.block.attrs) return;
    const ParaAttrsIn& attrs = *request.block.attrs;
    const ParagraphFragmentIn& fragment = request.fragment;
    const double x = request.x, y = request.y;

    if (auto mark = revision_mark_from_wire(attrs)) {
        RectPrimitive bar{.x = round3_number(x - 10),
                          .y = round3_number(y),
                          .w = round3_number(2),
                          .h = round3_number(fragment.height),
                          .fill = std::string(paragraph_box_colour(mark->kind))};
        bar.metadata.structural_revision = std::move(*mark);
        paragraph_box_identity(bar.metadata, request.identity);
        primitives.push_back(Primitive{std::move(bar)});
    }

    // The start side is the right one in a right-to-left paragraph.
    const double left_indent = request.rtl ? request.end_indent : request.start_indent;
    const double right_indent = request.rtl ? request.start_indent : request.end_indent;
    if (attrs.shading)
        primitives.push_back(Primitive{paragraph_box_shading(request, left_indent, right_indent)});

    if (!attrs.borders) return;
    const ParaBordersIn& borders = *attrs.borders;
    const std::optional<BorderEdgeIn>& top = paragraph_box_top(borders, request);
    const bool draw_bottom = paragraph_box_draws_bottom(borders, request);

    const double left_x = x + left_indent - paragraph_box_space(borders.left);
    // Indents wider than the fragment close the box rather than turn it
    // inside out.
    const double right_x =
        std::max(left_x, x + fragment.width - right_indent + paragraph_box_space(borders.right));
    const double top_y = y - paragraph_box_space(top);
    double bottom_y =
        y + fragment.height + (draw_bottom ? paragraph_box_space(borders.bottom) : 0.0);
    // The sides of a box that goes on reach down to where the next
    // paragraph's sides start (its "between" rule's place), so that the box
    // shows no break between its paragraphs.
    if (!draw_bottom && paragraph_box_goes_on(borders, request))
        bottom_y = std::max(bottom_y, *request.next_top - paragraph_box_space(borders.between));

    if (top) paragraph_border_line(primitives, *top, left_x, top_y, right_x, top_y);
    if (draw_bottom)
        paragraph_border_line(primitives, *borders.bottom, left_x, bottom_y, right_x, bottom_y);
    if (borders.left)
        paragraph_border_line(primitives, *borders.left, left_x, top_y, left_x, bottom_y);
    if (borders.right)
        paragraph_border_line(primitives, *borders.right, right_x, top_y, right_x, bottom_y);
    if (borders.bar)
        paragraph_border_line(primitives, *borders.bar, x - 8, y, x - 8, y + fragment.height);
}

void paint_paragraph_mark(std::vector<Primitive>& primitives, const ParagraphMarkRequest& request) {
    if (!request.block.attrs || request.lines_shown == 0 ||
        request.fragment.carried_to_next.value_or(false))
        return;
    std::optional<StructuralRevision> mark = revision_mark_from_wire(*request.block.attrs);
    if (!mark) return;
    const double x = request.pen_x + 2;
    const bool deleted = mark->kind == StructuralRevisionKind::Del;
    TextRunPrimitive glyph;
    glyph.text = "\u00b6";
    glyph.x = round3_number(x);
    glyph.baseline_y = round3_number(request.last_baseline);
    glyph.width = round3_number(8);
    glyph.font = css_font_text(RunAttrsIn{});
    glyph.color = std::string(paragraph_box_colour(mark->kind));
    glyph.metadata.structural_revision = std::move(*mark);
    paragraph_box_identity(glyph.metadata, request.identity);
    primitives.push_back(Primitive{std::move(glyph)});
    if (!deleted) return;
    primitives.push_back(
        Primitive{DecorationPrimitive{.deco = DecorationKind::Strike,
                                      .x = round3_number(x),
                                      .y = round3_number(request.last_baseline - 4),
                                      .w = round3_number(8),
                                      .h = round3_number(1),
                                      .color = std::string(PARAGRAPH_BOX_DELETED)}});
}

}  // namespace docx_layout
