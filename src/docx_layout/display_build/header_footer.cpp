/*
 * Picks the header or footer variant a page shows and builds its region from it. The variant type
 * is first-page, even-page or default, chosen from the section flags and the page number; a
 * variant the page's own references name wins, and otherwise the last listed variant of that type
 * is used. header_footer_region places the region at the record's distance from the top or bottom
 * edge, never shorter than HF_MIN_REGION_HEIGHT. It then takes the last variant with the chosen id
 * and kind and stacks its measured blocks from a flow top with hf_paint_story. Finally it joins
 * the story's behind, flow and front lists in that order, so primitives behind the text come
 * first.
 */
#include "docx_layout/display_build/header_footer.hpp"

#include <algorithm>
#include <cmath>
#include <variant>

#include "docx_layout/display_build/anchored_pictures.hpp"
#include "docx_layout/display_build/display_build_seams.hpp"
#include "docx_layout/display_build/image_blocks.hpp"
#include "docx_layout/display_build/inline_run_utils.hpp"
#include "docx_layout/display_build/paragraph_lines.hpp"
#include "docx_layout/display_build/shapes.hpp"

namespace docx_layout {

namespace {

// Distance from the page edge, used only when neither the record nor the page margins give one.
constexpr double HF_DEFAULT_DISTANCE = 48;
// Floor on a region's height: a variant whose content measures 10 still gets a region 24 tall.
constexpr double HF_MIN_REGION_HEIGHT = 24;

// True only when an index is given and it appears in the list, so a page without a section index
// never matches here.
bool hf_lists(const std::vector<std::uint64_t>& sections, const std::optional<std::uint64_t>& index) {
    return index && std::ranges::find(sections, *index) != sections.end();
}

// A variant with no section index fits every section of its kind; one with an index fits only
// pages of that section.
bool hf_fits(const HfVariantIn& variant, const PageIn& page, HfKindIn kind) {
    return variant.kind == kind && (!variant.section_index || variant.section_index == page.section_index);
}

// Walks the variants from the end, so when several fit and pass `also`, the last listed one wins.
const HfVariantIn* hf_last_fitting(const HeadersFootersIn& record, const PageIn& page,
                                   HfKindIn kind, auto&& also) {
    for (auto it = record.variants.rbegin(); it != record.variants.rend(); ++it)
        if (hf_fits(*it, page, kind) && also(*it)) return &*it;
    return nullptr;
}

// Any type other than First or Even reads the default reference of the kind.
const std::optional<std::string>& hf_reference(const PageHeaderFooterRefsIn& refs, HfKindIn kind,
                                               HfVariantTypeIn type) {
    const bool header = kind == HfKindIn::Header;
    switch (type) {
        case HfVariantTypeIn::First:
            return header ? refs.header_first : refs.footer_first;
        case HfVariantTypeIn::Even:
            return header ? refs.header_even : refs.footer_even;
        default:
            return header ? refs.header_default : refs.footer_default;
    }
}

// Paragraphs and tables give their total height and unsupported blocks give 0; every other measure
// kind gives its height field.
double hf_measured_height(const MeasureIn& measure) {
    return std::visit(
        [](const auto& m) -> double {
            using M = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<M, ParagraphExtentIn>)
                return m.total_height;
            else if constexpr (std::is_same_v<M, TableExtentIn>)
                return m.total_height;
            else if constexpr (std::is_same_v<M, Unsupported>)
                return 0;
            else
                return m.height;
        },
        measure.kind);
}

// The variant's flow height wins, then its recorded height; only when both are missing are the
// blocks summed. For example, blocks of 12 and 18 give 30.
double hf_content_height(const HfVariantIn& variant) {
    if (variant.flow_height) return *variant.flow_height;
    if (variant.height) return *variant.height;
    double sum = 0;
    for (const MeasuredBlockIn& entry : variant.measured) sum += hf_measured_height(entry.measure);
    return sum;
}

// The record's distance wins over the page margin's, which in turn wins over the default of 48.
double hf_distance(const HeadersFootersIn& record, const PageIn& page, HfKindIn kind) {
    if (kind == HfKindIn::Header)
        return record.header_distance ? *record.header_distance
                                      : page.margins.header.value_or(HF_DEFAULT_DISTANCE);
    return record.footer_distance ? *record.footer_distance
                                  : page.margins.footer.value_or(HF_DEFAULT_DISTANCE);
}

// None when the paragraph has no attributes or no spacing; callers then read it as 0.
std::optional<double> hf_spacing(const ParagraphBlockIn& block, bool before) {
    if (!block.attrs || !block.attrs->spacing) return std::nullopt;
    return before ? block.attrs->spacing->before : block.attrs->spacing->after;
}

// State for painting one story. Every block's y counts from flow_top, and header_footer_region
// later joins the three lists behind, flow, front.
struct HfStory {
    const PageIn& page;
    const PageGeometry& geometry;
    const BuildContext& context;
    double flow_top = 0;
    std::vector<Primitive> behind, flow, front;
};

// A text box's place relative to the content box's top-left corner; `y` is
// where it starts on the page.
std::pair<double, double> hf_text_box_offset(const TextBoxBlockIn& box, const TextBoxExtentIn& m,
                                             const PageGeometry& geometry, double y) {
    const auto [horizontal, vertical] = anchor_axes(box.position);
    double x = 0;
    // With no horizontal axis the box sits at the content's left edge, or flush with its right
    // edge when its CSS float is "right".
    if (!horizontal) {
        x = box.css_float == "right" ? geometry.content_width - m.width : 0;
    } else {
        // The anchor frame gives an offset and an extent. Left, right and center align the box
        // inside that extent; any other align uses the position offset converted from EMU, or 0
        // when there is none.
        const auto [offset, extent] = horizontal_anchor_frame(
            horizontal->relative_to ? &*horizontal->relative_to : nullptr, geometry);
        if (horizontal->align == "left")
            x = offset;
        else if (horizontal->align == "right")
            x = offset + extent - m.width;
        else if (horizontal->align == "center")
            x = offset + (extent - m.width) * 0.5;
        else
            x = offset + (horizontal->pos_offset ? anchor_emu_px(*horizontal->pos_offset) : 0);
    }
    // Measured from the top margin, as the anchored frames are, so a box
    // without a vertical axis stays where the story put it.
    double v = y - geometry.top_margin;
    // A vertical axis replaces v. Bottom and center need a nonzero extent, else they fall to the
    // offset branch. For example, offset 0, extent 100, height 20 and center give 40.
    if (vertical) {
        const auto [offset, extent] = vertical_anchor_frame(
            vertical->relative_to ? &*vertical->relative_to : nullptr, geometry, v);
        if (vertical->align == "top")
            v = offset;
        else if (vertical->align == "bottom" && extent != 0)
            v = offset + extent - m.height;
        else if (vertical->align == "center" && extent != 0)
            v = offset + (extent - m.height) * 0.5;
        else
            v = offset + (vertical->pos_offset ? anchor_emu_px(*vertical->pos_offset) : 0);
    }
    // x counts from the left margin and v from the top margin; the caller adds both back.
    return {x, v};
}

// Stacks blocks down from flow_top. `cursor` is the height used so far, and `pending` is the
// after-spacing the last block left. A block whose measure is of another kind is skipped and moves
// nothing.
void hf_paint_story(HfStory& story, const std::vector<MeasuredBlockIn>& blocks) {
    const PageGeometry& geometry = story.geometry;
    double cursor = 0, pending = 0;
    for (const MeasuredBlockIn& entry : blocks) {
        const BlockInKind& block = entry.block.kind;
        const MeasureInKind& measure = entry.measure.kind;
        // Tables, images, in-flow text boxes and unpositioned shapes take the pending
        // after-spacing as their gap; a negative value counts as 0.
        const double gap = std::max(pending, 0.0);
        if (const auto* paragraph = std::get_if<ParagraphBlockIn>(&block)) {
            const auto* m = std::get_if<ParagraphExtentIn>(&measure);
            if (!m) continue;
            const double before = hf_spacing(*paragraph, true).value_or(0);
            const double after = hf_spacing(*paragraph, false).value_or(0);
            // Spacing collapses to the larger of the previous after and this before, not their
            // sum: an after of 6 then a before of 10 gives a gap of 10.
            double paragraph_gap = std::max(pending, before);
            if (std::isnan(paragraph_gap)) paragraph_gap = pending;
            const double top = story.flow_top + cursor;
            // Pictures anchored behind the paragraph take its top before the spacing gap.
            paint_anchored_image_runs(story.behind, *paragraph, geometry, AnchorPass::Behind, top);
            // The measured total includes the paragraph's own spacing, so it is taken off here and
            // applied only through the collapsed gap. For example, a total of 40 with before 6 and
            // after 4 gives 30.
            const double height = std::max(0.0, m->total_height - before - after);
            const ParagraphFragmentIn fragment{.block_id = paragraph->id,
                                               .x = geometry.left_margin,
                                               .y = top + paragraph_gap,
                                               .width = geometry.content_width,
                                               .height = height,
                                               .to_line = m->lines.size(),
                                               .pm_start = paragraph->pm_start,
                                               .pm_end = paragraph->pm_end};
            emit_paragraph_lines(story.flow, fragment, *paragraph, m->lines, story.context,
                                 {.x = fragment.x, .y = fragment.y, .stamp_line_range = true});
            paint_anchored_image_runs(story.front, *paragraph, geometry, AnchorPass::Front, top);
            cursor += paragraph_gap + height;
            // The after-spacing waits so the next paragraph can collapse it with its own before.
            pending = after;
        } else if (const auto* table = std::get_if<TableBlockIn>(&block)) {
            const auto* m = std::get_if<TableExtentIn>(&measure);
            if (!m) continue;
            TableFragmentIn fragment{.block_id = table->id,
                                     .x = geometry.left_margin,
                                     .y = story.flow_top + cursor + gap,
                                     .width = m->total_width,
                                     .height = m->total_height,
                                     .row_end = table->rows.size()};
            // A floating table is placed by its tblp offsets from the page, the top margin or the
            // flow top. It neither moves the cursor nor clears the pending spacing.
            if (const auto& floating = table->floating) {
                const double tx = floating->tblp_x.value_or(0);
                const double ty = floating->tblp_y.value_or(0);
                fragment.x = floating->horz_anchor == "page" ? tx : geometry.left_margin + tx;
                fragment.y = floating->vert_anchor == "page"     ? ty
                             : floating->vert_anchor == "margin" ? geometry.top_margin + ty
                                                                 : story.flow_top + ty;
            } else {
                cursor += gap + m->total_height;
                pending = 0;
            }
            paint_table_fragment(story.flow, fragment, *table, *m, story.context);
        } else if (const auto* image = std::get_if<ImageBlockIn>(&block)) {
            const auto* m = std::get_if<ImageExtentIn>(&measure);
            if (!m) continue;
            const double y = story.flow_top + cursor + gap;
            story.flow.push_back(
                {story_image_primitive(*image, geometry.left_margin, y, m->width, m->height)});
            cursor += gap + m->height;
            pending = 0;
        } else if (const auto* box = std::get_if<TextBoxBlockIn>(&block)) {
            const auto* m = std::get_if<TextBoxExtentIn>(&measure);
            if (!m) continue;
            // A floating box starts at the cursor with no gap and takes no room in the flow.
            const bool floating = box->display_mode == "float" ||
                                  is_floating_wrap(box->wrap_type ? &*box->wrap_type : nullptr);
            double y = story.flow_top + cursor;
            if (!floating) {
                y += gap;
                cursor += gap + m->height;
                pending = 0;
            }
            // The offset is relative to the content box, so the margins are added back. With no
            // vertical axis this returns the box to y.
            const auto [dx, dy] = hf_text_box_offset(*box, *m, geometry, y);
            const TextBoxFragmentIn fragment{.block_id = box->id,
                                             .x = geometry.left_margin + dx,
                                             .y = geometry.top_margin + dy,
                                             .width = m->width,
                                             .height = m->height,
                                             .pm_start = box->pm_start,
                                             .pm_end = box->pm_end,
                                             .is_floating = box->display_mode == "float"};
            paint_text_box_fragment(story.flow, fragment, *box, m->inner_measures, story.context);
        } else if (const auto* shape = std::get_if<ShapeBlockIn>(&block)) {
            const auto* m = std::get_if<4>(&measure);
            if (!m) continue;
            // An unpositioned shape sits in the flow and takes room. A positioned one goes into
            // the behind list only when behind_doc is true, else into the front list, at the
            // cursor without a gap.
            if (!shape->position) {
                paint_anchored_shape(story.flow, *shape, story.context, story.page, m->width,
                                     m->height, story.flow_top + cursor + gap);
                cursor += gap + m->height;
                pending = 0;
            } else {
                paint_anchored_shape(shape->behind_doc == true ? story.behind : story.front,
                                     *shape, story.context, story.page, m->width, m->height,
                                     story.flow_top + cursor);
            }
        }
    }
}

}  // namespace

const HfVariantIn* select_hf_variant(const HeadersFootersIn& record, const PageIn& page,
                                     HfKindIn kind, std::uint64_t page_number) {
    // The title page applies when the record sets it or lists the page's section.
    const bool title = record.title_pg == true || hf_lists(record.title_page_sections, page.section_index);
    const bool even_odd = record.even_and_odd_headers == true ||
                          hf_lists(record.even_and_odd_sections, page.section_index);
    // The section's page index decides first-page when given; otherwise any page number up to 1
    // counts as first.
    const bool first_page =
        page.section_page_index ? *page.section_page_index == 0 : page_number <= 1;
    // First page wins over even. Page 4 in an even-odd section that is not its first wants Even;
    // odd pages want Default.
    const HfVariantTypeIn wanted = first_page && title                   ? HfVariantTypeIn::First
                                   : page_number % 2 == 0 && even_odd ? HfVariantTypeIn::Even
                                                                      : HfVariantTypeIn::Default;
    // The page's reference for the wanted type is matched by r_id among fitting variants. When it
    // finds nothing, the type fallback below applies.
    if (page.header_footer_refs) {
        if (const auto& reference = hf_reference(*page.header_footer_refs, kind, wanted))
            if (const HfVariantIn* found = hf_last_fitting(
                    record, page, kind, [&](const HfVariantIn& v) { return v.r_id == *reference; }))
                return found;
    }
    const auto of_type = [&](HfVariantTypeIn type) {
        return hf_last_fitting(record, page, kind,
                               [&](const HfVariantIn& v) { return v.type == type; });
    };
    // A first page whose reference found nothing shows no region, while an even page falls back to
    // the default.
    switch (wanted) {
        case HfVariantTypeIn::First:
            return nullptr;
        case HfVariantTypeIn::Even:
            if (const HfVariantIn* even = of_type(HfVariantTypeIn::Even)) return even;
            return of_type(HfVariantTypeIn::Default);
        default:
            return of_type(HfVariantTypeIn::Default);
    }
}

std::optional<HfRegion> header_footer_region(HfRegionKind region_kind,
                                             const HeadersFootersIn& record, const PageIn& page,
                                             const BuildContext& context) {
    const HfKindIn kind = region_kind == HfRegionKind::Header ? HfKindIn::Header : HfKindIn::Footer;
    const HfVariantIn* variant = select_hf_variant(record, page, kind, context.page_number);
    if (!variant) return std::nullopt;
    const double distance = hf_distance(record, page, kind);
    const double visual_top = variant->visual_top.value_or(0);
    // A negative visual top raises the content, so its size is added: content 30 with a visual top
    // of -10 gives 40.
    const double height =
        std::max(HF_MIN_REGION_HEIGHT, hf_content_height(*variant) - std::min(visual_top, 0.0));
    HfRegion region{.r_id = variant->r_id, .kind = region_kind};
    // A header sits at distance plus visual top. A footer ends distance above the bottom edge:
    // page height 1056, distance 48 and height 40 give 968.
    region.y = round3_number(kind == HfKindIn::Header ? distance + visual_top
                                                      : page.size.h - distance - height);
    region.height = round3_number(height);

    // The story's content is the last variant of this id and kind.
    const HfVariantIn* content = nullptr;
    for (auto it = record.variants.rbegin(); it != record.variants.rend(); ++it)
        if (it->kind == kind && it->r_id == variant->r_id) {
            content = &*it;
            break;
        }
    // Without content the region keeps its place and height but has no primitives.
    if (!content) return region;
    // The story's height comes from the content variant, not the selected one, so a footer's flow
    // top can differ from the region's y.
    const double story_height = hf_content_height(*content);
    const PageGeometry geometry{
        .page_width = page.size.w,
        .page_height = page.size.h,
        .left_margin = page.margins.left,
        .top_margin = page.margins.top,
        .content_width = page.size.w - page.margins.left - page.margins.right,
        .content_height = page.size.h - page.margins.top - page.margins.bottom,
    };
    std::vector<FieldWidthEntry> widths;
    widths.reserve(content->field_widths.size());
    for (const FieldWidthsIn& field : content->field_widths)
        widths.push_back({field.pm_start, field.fallback_width, field.per_page});
    // The copy points at the local widths, which live until painting ends. Other stories keep the
    // caller's field widths.
    BuildContext story_context = context;
    story_context.field_widths = widths.empty() ? nullptr : &widths;
    HfStory story{
        .page = page,
        .geometry = geometry,
        .context = story_context,
        .flow_top = kind == HfKindIn::Header ? distance : page.size.h - distance - story_height,
    };
    hf_paint_story(story, content->measured);
    // Behind, then flow, then front, so the list runs from back to front.
    region.primitives = std::move(story.behind);
    region.primitives.reserve(region.primitives.size() + story.flow.size() + story.front.size());
    std::ranges::move(story.flow, std::back_inserter(region.primitives));
    std::ranges::move(story.front, std::back_inserter(region.primitives));
    return region;
}

}  // namespace docx_layout
