/*
 * Paints one page's fragments into display primitives in three passes whose order sets the
 * stacking. First come pictures and shapes marked behind the document, sorted by z-order and then
 * by document position. Next comes the flowed content in fragment order: paragraph lines, tables,
 * images, text boxes, in-flow shapes and charts. Last come floating pictures in front.
 * fragments_entries resolves each fragment's block once, and every pass reads that list by
 * fragment position. Anchored pictures are drawn only with a paragraph's opening fragment. They
 * are placed against a paragraph top found by scanning the earlier fragments that share its
 * columns.
 */
#include "docx_layout/display_build/page_fragments.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <variant>

#include "docx_layout/display_build/display_build_seams.hpp"
#include "docx_layout/display_build/paragraph_lines.hpp"
#include "platform/unicode/scalar_prefix.hpp"

namespace docx_layout {

namespace json = platform::json;

namespace {

// Alt text longer than this many characters is truncated in image_fragment_primitive.
inline constexpr std::size_t FRAGMENTS_MAX_ALT_CHARS = 2048;

// Measure kinds by their place in the measure union (shapes and charts share
// one record, so the place, not the type, tells them apart).
inline constexpr std::size_t FRAGMENTS_PARAGRAPH_MEASURE = 0;
inline constexpr std::size_t FRAGMENTS_TABLE_MEASURE = 1;
inline constexpr std::size_t FRAGMENTS_TEXT_BOX_MEASURE = 3;

// Each fragment's entry in the block index, found once for all passes.
using FragmentEntries = std::vector<const MeasuredBlockIn*>;

// The result runs parallel to page.fragments. Unsupported fragments, and blocks the index cannot
// find, give null entries that every pass skips.
FragmentEntries fragments_entries(const PageIn& page, const BlockIndex& blocks) {
    FragmentEntries entries;
    entries.reserve(page.fragments.size());
    for (const FragmentIn& fragment : page.fragments)
        entries.push_back(std::visit(
            [&](const auto& kind) -> const MeasuredBlockIn* {
                if constexpr (std::is_same_v<std::decay_t<decltype(kind)>, Unsupported>)
                    return nullptr;
                else
                    return blocks.find(kind.block_id);
            },
            fragment.kind));
    return entries;
}

// Null when there is no entry or the entry's block is of another kind.
template <class Block>
const Block* fragments_block(const MeasuredBlockIn* entry) {
    return entry ? std::get_if<Block>(&entry->block.kind) : nullptr;
}

template <class Block, std::size_t MeasureIndex>
struct FragmentsMeasured {
    const Block* block = nullptr;
    const std::variant_alternative_t<MeasureIndex, MeasureInKind>* measure = nullptr;
};

// The block and its measure, both of the fragment's kind, or nothing.
template <class Block, std::size_t MeasureIndex>
FragmentsMeasured<Block, MeasureIndex> fragments_measured(const MeasuredBlockIn* entry) {
    // The block and the measure must both match; a matching block with a measure of another kind
    // yields nothing.
    if (!entry) return {};
    const Block* block = std::get_if<Block>(&entry->block.kind);
    const auto* measure = std::get_if<MeasureIndex>(&entry->measure.kind);
    if (!block || !measure) return {};
    return {block, measure};
}

const ParaBordersIn* fragments_paragraph_borders(const ParagraphBlockIn* block) {
    if (!block || !block->attrs || !block->attrs->borders) return nullptr;
    return &*block->attrs->borders;
}

// An empty boxed wrap never matches.
bool fragments_is_wrap(const platform::Boxed<std::string>& wrap, std::string_view word) {
    return wrap && *wrap == word;
}

// Pictures that float over the text: a wrap that flows text around them,
// or a float display with no wrap of its own.
bool fragments_floats_in_front(const ImageRunIn& run) {
    // A "behind" wrap is never in front, even with a float display, since the behind pass draws
    // those pictures. Other wraps fall through to the display check.
    if (run.wrap_type) {
        const std::string& wrap = *run.wrap_type;
        if (wrap == "tight" || wrap == "through" || wrap == "inFront" || wrap == "square")
            return true;
        if (wrap == "behind") return false;
    }
    return run.display_mode && *run.display_mode == "float";
}

// A paragraph's floating pictures are drawn once, with the fragment that
// opens it: the fragments that go on to later pages or columns carry none.
bool fragments_opens_paragraph(const ParagraphFragmentIn& fragment) {
    return fragment.from_line == 0;
}

// Only positioned shapes flagged behind_doc count; the flow pass paints every other shape.
bool fragments_shape_behind(const ShapeBlockIn& block) {
    return block.position && block.behind_doc == true;
}

// The page box a fragment takes in the flow, or nothing for one placed by
// its anchor (which leaves the flow where it was) and for pictures, whose
// fragments do not tell whether they were anchored.
std::optional<std::pair<double, double>> fragments_flow_span(const FragmentIn& fragment,
                                                             double& bottom) {
    // `bottom` is written only when a span is returned; callers must not read it otherwise.
    return std::visit(
        [&](const auto& kind) -> std::optional<std::pair<double, double>> {
            using Kind = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<Kind, Unsupported> ||
                          std::is_same_v<Kind, ImageFragmentIn>) {
                return std::nullopt;
            } else {
                if constexpr (std::is_same_v<Kind, TextBoxFragmentIn>) {
                    if (kind.is_floating.value_or(false)) return std::nullopt;
                } else if constexpr (std::is_same_v<Kind, ShapeFragmentIn>) {
                    if (kind.is_anchored.value_or(false)) return std::nullopt;
                }
                bottom = kind.y + kind.height;
                return std::pair{kind.x, kind.x + kind.width};
            }
        },
        fragment.kind);
}

// The space a fragment keeps below it in the flow: a paragraph's space
// after, once its last line is placed; none for other blocks, and none that
// does not read as a length.
double fragments_space_after(const FragmentIn& fragment, const MeasuredBlockIn* entry) {
    const auto* paragraph = std::get_if<ParagraphFragmentIn>(&fragment.kind);
    if (!paragraph || paragraph->carried_to_next.value_or(false)) return 0;
    const auto* block = fragments_block<ParagraphBlockIn>(entry);
    if (!block || !block->attrs || !block->attrs->spacing) return 0;
    const double after = block->attrs->spacing->after.value_or(0);
    return std::isfinite(after) && after > 0 ? after : 0;
}

// Where the paragraph of the fragment at `index` begins: below the block
// before it in its column and that block's space after, where the
// paragraph's own space before starts (never below its first line), or at
// the top of the page's text when nothing stands above it there. Pictures
// placed against the paragraph are measured from here.
double fragments_paragraph_top(const PageIn& page, const FragmentEntries& entries,
                               std::size_t index) {
    // A fragment that is not a paragraph gets the top margin.
    const auto* own = std::get_if<ParagraphFragmentIn>(&page.fragments[index].kind);
    if (!own) return page.margins.top;
    const double left = own->x, right = own->x + own->width;
    // A little slack for positions rounded on the way.
    constexpr double SLACK = 0.01;
    double top = page.margins.top;
    std::optional<std::size_t> before;
    // Of the earlier fragments overlapping this one horizontally, the one whose bottom is lowest
    // without passing this fragment's y (plus slack) and not above the margin wins. Example: own y
    // 300 and bottoms 250 and 280 choose 280.
    for (std::size_t i = 0; i < index; ++i) {
        double bottom = 0;
        const auto span = fragments_flow_span(page.fragments[i], bottom);
        if (!span || span->first >= right || span->second <= left) continue;
        if (bottom <= own->y + SLACK && bottom >= top) {
            top = bottom;
            before = i;
        }
    }
    // Only the chosen fragment's space after is added, and min() then caps the result at the
    // fragment's own y: 280 plus 30 after gives 300, not 310.
    if (before) top += fragments_space_after(page.fragments[*before], entries[*before]);
    return std::min(top, own->y);
}

}  // namespace

namespace {

// Only opening paragraph fragments contribute their "behind" pictures, and shapes contribute when
// flagged behind_doc. A picture's z-order is set only from a relative height.
std::vector<BehindItem> fragments_behind_items(const PageIn& page, const FragmentEntries& entries,
                                               const BlockIndex& blocks) {
    std::vector<BehindItem> items;
    for (std::size_t i = 0; i < page.fragments.size(); ++i) {
        const FragmentIn& fragment = page.fragments[i];
        if (const auto* paragraph = std::get_if<ParagraphFragmentIn>(&fragment.kind)) {
            const auto* block = fragments_block<ParagraphBlockIn>(entries[i]);
            if (!block || !fragments_opens_paragraph(*paragraph)) continue;
            for (const ImageRunIn* image : blocks.picture_runs(*block)) {
                if (!fragments_is_wrap(image->wrap_type, "behind")) continue;
                BehindItem item{.paragraph = block,
                                .run = image,
                                .y = paragraph->y,
                                .paragraph_top = fragments_paragraph_top(page, entries, i)};
                if (image->position && image->position->relative_height)
                    item.z_order = *image->position->relative_height;
                if (image->pm_start) item.position = *image->pm_start;
                items.push_back(item);
            }
        } else if (const auto* shape = std::get_if<ShapeFragmentIn>(&fragment.kind)) {
            const auto* block = fragments_block<ShapeBlockIn>(entries[i]);
            if (!block || !fragments_shape_behind(*block)) continue;
            BehindItem item{.shape_fragment = shape, .shape = block};
            item.z_order = block->relative_height.value_or(0);
            // The fragment's own start position is preferred, with the block's as fallback.
            if (const auto start = shape->pm_start ? shape->pm_start : block->pm_start)
                item.position = *start;
            items.push_back(item);
        }
    }
    // The sort is stable, so items with equal z-order and position keep their fragment order.
    std::stable_sort(items.begin(), items.end(), [](const BehindItem& a, const BehindItem& b) {
        if (a.z_order != b.z_order) return a.z_order < b.z_order;
        return a.position < b.position;
    });
    return items;
}

}  // namespace

// The same items the behind pass paints, for callers outside it.
std::vector<BehindItem> behind_document_items(const PageIn& page, const BlockIndex& blocks) {
    return fragments_behind_items(page, fragments_entries(page, blocks), blocks);
}

namespace {

void fragments_behind_pass(std::vector<Primitive>& primitives, const PageIn& page,
                           const FragmentEntries& entries, const BlockIndex& blocks,
                           const BuildContext& context, const PageGeometry& geometry) {
    for (const BehindItem& item : fragments_behind_items(page, entries, blocks)) {
        // Items with a run are pictures placed against their paragraph; the others are shapes.
        if (item.run)
            paint_anchored_image(primitives, *item.paragraph, *item.run, geometry, item.y,
                                 item.paragraph_top);
        else
            paint_shape(primitives, *item.shape_fragment, *item.shape, context);
    }
}

void fragments_front_pass(std::vector<Primitive>& primitives, const PageIn& page,
                          const FragmentEntries& entries, const BlockIndex& blocks,
                          const PageGeometry& geometry) {
    for (std::size_t i = 0; i < page.fragments.size(); ++i) {
        const auto* paragraph = std::get_if<ParagraphFragmentIn>(&page.fragments[i].kind);
        if (!paragraph) continue;
        const auto* block = fragments_block<ParagraphBlockIn>(entries[i]);
        if (!block || !fragments_opens_paragraph(*paragraph)) continue;
        // Looked up once, for the first picture that needs it: most
        // paragraphs hold none, and the lookup walks the page before them.
        std::optional<double> top;
        for (const ImageRunIn* image : blocks.picture_runs(*block)) {
            if (!fragments_floats_in_front(*image)) continue;
            // The paragraph top is computed at most once per fragment, and only when a picture
            // floats in front.
            if (!top) top = fragments_paragraph_top(page, entries, i);
            paint_anchored_image(primitives, *block, *image, geometry, paragraph->y, *top);
        }
    }
}

const ParaBordersIn* fragments_next_borders(const PageIn& page, std::size_t index,
                                            const FragmentEntries& entries) {
    // The next fragment's borders are given only when it is a paragraph whose block resolves and
    // has borders.
    if (index + 1 >= page.fragments.size()) return nullptr;
    if (!std::holds_alternative<ParagraphFragmentIn>(page.fragments[index + 1].kind))
        return nullptr;
    return fragments_paragraph_borders(fragments_block<ParagraphBlockIn>(entries[index + 1]));
}

// The next fragment's top when it is a paragraph below this one in the same
// column (not at the head of the next column).
std::optional<double> fragments_next_top(const PageIn& page, std::size_t index) {
    if (index + 1 >= page.fragments.size()) return std::nullopt;
    const auto* here = std::get_if<ParagraphFragmentIn>(&page.fragments[index].kind);
    const auto* next = std::get_if<ParagraphFragmentIn>(&page.fragments[index + 1].kind);
    // The next paragraph must share this one's x and start at or below its bottom; the negated
    // comparison also rejects NaN positions.
    if (!here || !next || next->x != here->x || !(next->y >= here->y + here->height))
        return std::nullopt;
    return next->y;
}

void fragments_flow_pass(std::vector<Primitive>& primitives, const PageIn& page,
                         const FragmentEntries& entries, const BlockIndex& blocks,
                         const BuildContext& context) {
    // Every fragment that is not a resolved paragraph resets previous_borders, so only directly
    // adjacent paragraphs see each other's borders.
    const ParaBordersIn* previous_borders = nullptr;
    for (std::size_t i = 0; i < page.fragments.size(); ++i) {
        const FragmentInKind& kind = page.fragments[i].kind;
        if (const auto* fragment = std::get_if<ParagraphFragmentIn>(&kind)) {
            const auto found =
                fragments_measured<ParagraphBlockIn, FRAGMENTS_PARAGRAPH_MEASURE>(entries[i]);
            if (!found.block) {
                previous_borders = nullptr;
                continue;
            }
            emit_paragraph_lines(primitives, *fragment, *found.block, found.measure->lines, context,
                                 {.x = fragment->x,
                                  .y = fragment->y,
                                  .previous_borders = previous_borders,
                                  .next_borders = fragments_next_borders(page, i, entries),
                                  .next_top = fragments_next_top(page, i),
                                  .stamp_line_range = true,
                                  .rtl = blocks.paragraph_rtl(*found.block)});
            previous_borders = fragments_paragraph_borders(found.block);
            continue;
        }
        previous_borders = nullptr;
        if (const auto* fragment = std::get_if<TableFragmentIn>(&kind)) {
            const auto found =
                fragments_measured<TableBlockIn, FRAGMENTS_TABLE_MEASURE>(entries[i]);
            if (found.block)
                paint_table_fragment(primitives, *fragment, *found.block, *found.measure, context);
        } else if (const auto* fragment = std::get_if<ImageFragmentIn>(&kind)) {
            // Images are pushed even when their block is missing, carrying only geometry,
            // positions and ids.
            primitives.push_back(
                {image_fragment_primitive(*fragment, fragments_block<ImageBlockIn>(entries[i]))});
        } else if (const auto* fragment = std::get_if<TextBoxFragmentIn>(&kind)) {
            const auto found =
                fragments_measured<TextBoxBlockIn, FRAGMENTS_TEXT_BOX_MEASURE>(entries[i]);
            if (found.block)
                paint_text_box_fragment(primitives, *fragment, *found.block,
                                        found.measure->inner_measures, context);
        } else if (const auto* fragment = std::get_if<ShapeFragmentIn>(&kind)) {
            const auto* block = fragments_block<ShapeBlockIn>(entries[i]);
            // Behind-document shapes were painted in the first pass and are skipped here.
            if (block && !fragments_shape_behind(*block))
                paint_shape(primitives, *fragment, *block, context);
        } else if (const auto* fragment = std::get_if<ChartFragmentIn>(&kind)) {
            if (const auto* block = fragments_block<ChartBlockIn>(entries[i]))
                push_chart_fragment(primitives, *fragment, *block);
        }
    }
}

}  // namespace

ImagePrimitive image_fragment_primitive(const ImageFragmentIn& fragment,
                                        const ImageBlockIn* block) {
    // Geometry and document positions come from the fragment. A resolved block adds the source,
    // rotation, opacity, crop and alt text, and supplies positions the fragment lacks.
    ImagePrimitive image;
    image.x = round3_number(fragment.x);
    image.y = round3_number(fragment.y);
    image.w = round3_number(fragment.width);
    image.h = round3_number(fragment.height);
    PrimitiveMetadata& meta = image.metadata;
    meta.doc_start = fragment.pm_start;
    meta.doc_end = fragment.pm_end;
    BlockIdentity identity = block_identity(fragment.block_id);
    meta.block_id = std::move(identity.block_id);
    meta.block_key = std::move(identity.block_key);
    if (!block) return image;
    image.rel_id = block->src;
    // An explicit rotation wins over one derived from the transform, and a rotation of 0 is left
    // out.
    const double rotation =
        block->rotation_deg
            ? *block->rotation_deg
            : rotation_from_transform(block->transform ? &*block->transform : nullptr);
    if (rotation != 0) image.rotation_deg = round3_number(rotation);
    if (block->opacity) image.opacity = round3_number(*block->opacity);
    image.crop = image_crop_from_block(*block);
    if (block->alt && !block->alt->empty())
        image.alt_text = platform::unicode::truncate_chars(*block->alt, FRAGMENTS_MAX_ALT_CHARS);
    image.decorative = block->decorative == true;
    if (!meta.doc_start) meta.doc_start = block->pm_start;
    if (!meta.doc_end) meta.doc_end = block->pm_end;
    if (!block->sdt_groups.empty()) {
        // The last group is the innermost and is described together with the nesting depth; the
        // path covers every group.
        meta.sdt = sdt_attrs_from_group(block->sdt_groups.back(), block->sdt_groups.size());
        meta.sdt_path = sdt_path_from_groups(block->sdt_groups);
    }
    apply_image_block_metadata(meta, *block, fragment.x, fragment.y);
    return image;
}

void paint_page_fragments(std::vector<Primitive>& primitives, const PageIn& page,
                          const BlockIndex& blocks, const BuildContext& context,
                          const PageGeometry& geometry) {
    // The passes run in this order so that flowed content covers behind-document items and front
    // pictures cover both.
    const FragmentEntries entries = fragments_entries(page, blocks);
    fragments_behind_pass(primitives, page, entries, blocks, context, geometry);
    fragments_flow_pass(primitives, page, entries, blocks, context);
    fragments_front_pass(primitives, page, entries, blocks, geometry);
}

}  // namespace docx_layout
