/*
 * Fits content painted inside a table cell to the band of rows a fragment shows, and draws the
 * cell's floating pictures. primitive_vertical_extent gives each primitive a top and bottom, and
 * cell_content_outside compares that with the clip band widened by the rounding slack;
 * drop_cell_content_outside and cell_content_post_pass both use it to remove primitives from a
 * start index on. The post pass also stamps the cell on kept primitives other than lines and, when
 * positions are not kept, clears their document positions. paint_cell_floating_pictures walks the
 * cell's blocks, adding each block's measured height to a running offset, and places the floating
 * pictures of the requested pass.
 */
#include "docx_layout/display_build/cell_content.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <variant>

#include "docx_layout/display_build/anchored_pictures.hpp"
#include "docx_layout/display_build/display_build_seams.hpp"
#include "docx_layout/display_build/image_run_metadata.hpp"
#include "docx_layout/display_build/inline_run_utils.hpp"
#include "platform/core/utf8.hpp"

namespace docx_layout {

namespace {


// A primitive's coordinates are rounded to three decimals, so what stands
// on the band's edge may read up to half a thousandth past it: a nested
// table's top side drawn along the cell's top edge is still inside.
constexpr double CELL_CONTENT_ROUNDING = 0.0005;

// Only wholly outside counts, so a primitive straddling an edge is kept: with band [100, 200], a
// line from 190 to 210 has bottom 210 above 99.9995 and top 190 below 200.0005, so it stays.
bool cell_content_outside(const Primitive& primitive, double band_top, double band_bottom) {
    const auto [top, bottom] = primitive_vertical_extent(primitive);
    return bottom < band_top - CELL_CONTENT_ROUNDING || top > band_bottom + CELL_CONTENT_ROUNDING;
}

// How far a block moves the cell's running offset for the pictures below it.
double cell_content_block_advance(const BlockInKind& block, const MeasureIn* measure) {
    // Without a measure the block adds nothing, so pictures in later blocks start at the same
    // offset.
    if (!measure) return 0;
    // Each block kind counts only when its measure holds the matching alternative; a measure of
    // another kind also gives 0.
    if (std::holds_alternative<ShapeBlockIn>(block))
        if (const auto* box = std::get_if<4>(&measure->kind)) return box->height;
    if (std::holds_alternative<ChartBlockIn>(block))
        if (const auto* box = std::get_if<5>(&measure->kind)) return box->height;
    if (std::holds_alternative<TableBlockIn>(block))
        if (const auto* table = std::get_if<TableExtentIn>(&measure->kind))
            return table->total_height;
    if (std::holds_alternative<ParagraphBlockIn>(block))
        if (const auto* paragraph = std::get_if<ParagraphExtentIn>(&measure->kind))
            return paragraph->total_height;
    return 0;
}

// Pictures that are not floating are skipped by both passes here.
bool cell_content_picture_floats(const ImageRunIn& run) {
    const std::string* wrap = run.wrap_type ? &*run.wrap_type : nullptr;
    return is_floating_wrap(wrap) || (run.display_mode && *run.display_mode == "float");
}

void cell_content_picture(std::vector<Primitive>& primitives, const CellFloatingPictures& cell,
                          const ImageRunIn& run, double offset) {
    const auto [width, height] = anchored_picture_size(run);
    const double content = cell.width;
    const auto [horizontal, vertical] = anchor_axes(run.position);
    double h = 0;
    // Without a horizontal anchor, a CSS float of "right" puts the picture at the content's end,
    // anything else at 0.
    if (!horizontal) {
        h = run.css_float && *run.css_float == "right" ? content - width : 0;
    } else if (horizontal->align == "left") {
        h = 0;
    } else if (horizontal->align == "right") {
        h = content - width;
    } else if (horizontal->align == "center") {
        h = (content - width) * 0.5;
    } else {
        // Any other alignment uses the anchor's offset through anchor_emu_px, or 0 without one.
        h = horizontal->pos_offset ? anchor_emu_px(*horizontal->pos_offset) : 0;
    }
    // Clamped first to the content's end, then to 0: a picture 120 wide in content 100 gives
    // min(h, -20) and then max(-20, 0) = 0, so it starts at the cell's x and overhangs on the
    // right.
    h = std::min(h, content - width);
    const double x = cell.x + std::max(h, 0.0);
    // The picture starts at its block's running offset; an anchor offset is added to that, and
    // "top" without an offset puts it at the content's top. Other alignments keep the block's
    // offset.
    double v = offset;
    if (vertical) {
        if (vertical->pos_offset)
            v = offset + anchor_emu_px(*vertical->pos_offset);
        else if (vertical->align == "top")
            v = 0;
    }
    const double y = cell.y + v;

    ImagePrimitive image = image_run_primitive(run, x, y, width, height);
    PrimitiveMetadata& metadata = image.metadata;
    metadata.block_id = cell.identity.block_id;
    metadata.block_key = cell.identity.block_key;
    metadata.cell = cell.cell;
    // Positions are copied only when the cell keeps them, as in cell_content_post_pass.
    if (cell.keep_positions) {
        metadata.doc_start = run.pm_start;
        metadata.doc_end = run.pm_end;
    }
    set_image_run_metadata(metadata, run, x, y);
    Primitive primitive{std::move(image)};
    // Tested after its metadata is set; a picture wholly outside the shown rows is not pushed.
    if (cell_content_outside(primitive, cell.clip_top, cell.clip_bottom)) return;
    primitives.push_back(std::move(primitive));
}

}  // namespace

// Lines span their two ends, text and glyph runs a fixed band from 16 above to 4 below the
// baseline, and every other kind y to y + h.
std::pair<double, double> primitive_vertical_extent(const Primitive& primitive) {
    return std::visit(
        [](const auto& p) -> std::pair<double, double> {
            using P = std::decay_t<decltype(p)>;
            if constexpr (std::is_same_v<P, LinePrimitive>) {
                const double y1 = p.y1.to_double(), y2 = p.y2.to_double();
                return {std::min(y1, y2), std::max(y1, y2)};
            } else if constexpr (std::is_same_v<P, TextRunPrimitive>) {
                const double baseline = p.baseline_y.to_double();
                return {baseline - 16, baseline + 4};
            } else if constexpr (std::is_same_v<P, GlyphRunPrimitive>) {
                // Starting at minus infinity lets an empty glyph list be told apart: it stays
                // non-finite and falls back to 0, giving [-16, 4]. With glyphs the largest y, the
                // lowest on the page, is used.
                double baseline = -std::numeric_limits<double>::infinity();
                for (const PlacedGlyph& glyph : p.glyphs) baseline = std::max(baseline, glyph.y);
                if (!std::isfinite(baseline)) baseline = 0;
                return {baseline - 16, baseline + 4};
            } else {
                const double y = p.y.to_double();
                return {y, y + p.h.to_double()};
            }
        },
        primitive.kind);
}

void drop_cell_content_outside(std::vector<Primitive>& primitives, std::size_t from, double top,
                               double bottom) {
    const auto outside = [&](const Primitive& primitive) {
        return cell_content_outside(primitive, top, bottom);
    };
    // remove_if keeps the survivors in their order; primitives before `from` are untouched.
    const auto kept = std::remove_if(primitives.begin() + static_cast<std::ptrdiff_t>(from),
                                     primitives.end(), outside);
    primitives.erase(kept, primitives.end());
}

// Filters and stamps in one pass, moving each kept primitive forward over dropped ones so the
// order is kept.
void cell_content_post_pass(std::vector<Primitive>& primitives, std::size_t from,
                            bool keep_positions, const TableCellRef* cell, double clip_top,
                            double clip_bottom) {
    std::size_t kept = from;
    for (std::size_t i = from; i < primitives.size(); ++i) {
        if (cell_content_outside(primitives[i], clip_top, clip_bottom)) continue;
        // Lines are kept or dropped, but their metadata is left as it is.
        if (!std::holds_alternative<LinePrimitive>(primitives[i].kind)) {
            PrimitiveMetadata& metadata = primitives[i].metadata();
            // In a cell whose positions are not kept, doc_start, doc_end and para_id are cleared.
            if (!keep_positions) {
                metadata.doc_start.reset();
                metadata.doc_end.reset();
                metadata.para_id.reset();
            }
            if (cell) metadata.cell = *cell;
        }
        if (kept != i) primitives[kept] = std::move(primitives[i]);
        ++kept;
    }
    primitives.resize(kept);
}

// Looks only at the runs of top-level paragraphs; blocks of other kinds are not searched.
bool cell_has_floating_pictures(std::span<const BlockIn> blocks) {
    return std::ranges::any_of(blocks, [](const BlockIn& block) {
        const auto* paragraph = std::get_if<ParagraphBlockIn>(&block.kind);
        return paragraph && std::ranges::any_of(paragraph->runs, [](const RunIn& run) {
                   const auto* image = std::get_if<ImageRunIn>(&run.kind);
                   return image && cell_content_picture_floats(*image);
               });
    });
}

void paint_cell_floating_pictures(std::vector<Primitive>& primitives,
                                  const CellFloatingPictures& pictures, CellPicturePass pass) {
    double offset = 0;
    for (std::size_t i = 0; i < pictures.blocks.size(); ++i) {
        const BlockInKind& block = pictures.blocks[i].kind;
        // Measures may be fewer than blocks; a block without one advances the offset by 0.
        const MeasureIn* measure = i < pictures.measures.size() ? &pictures.measures[i] : nullptr;
        if (const auto* paragraph = std::get_if<ParagraphBlockIn>(&block)) {
            for (const RunIn& run : paragraph->runs) {
                const auto* image = std::get_if<ImageRunIn>(&run.kind);
                if (!image || !cell_content_picture_floats(*image)) continue;
                const bool behind = image->wrap_type && *image->wrap_type == "behind";
                // Each pass draws only its half: wrap type "behind" in the Behind pass, every
                // other floating picture in the Front pass.
                if (behind != (pass == CellPicturePass::Behind)) continue;
                cell_content_picture(primitives, pictures, *image, offset);
            }
        }
        // The offset grows after the block's pictures are placed, so each picture starts from the
        // top of its own block.
        offset += cell_content_block_advance(block, measure);
    }
}

}  // namespace docx_layout
