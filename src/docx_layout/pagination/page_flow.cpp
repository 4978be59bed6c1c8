/*
 * Flows the measured blocks through the Paginator in document order. Flow borrows the blocks, the
 * flow plan and the paginator, and tracks which section it is in. flow_blocks first balances the
 * first section. It then calls flow_block for each index, which honours page-break-before and runs
 * the keep-with-next look-ahead at the start of a chain. flow_block then dispatches on the block
 * kind to paragraph or table placement, inline or anchored objects, breaks, or section changes. A
 * section break chooses between staying on the page, moving to a new column, or moving to a new
 * page of the right parity. It also swaps in the new margins, size and columns and updates the
 * page-number parity kept for restarts. A measure kind that does not match its block stops the
 * flow with an invalid error.
 */
#include "docx_layout/pagination/page_flow.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <variant>

#include "docx_layout/pagination/column_balancing.hpp"
#include "docx_layout/pagination/hooks.hpp"
#include "docx_layout/pagination/keep_together.hpp"
#include "docx_layout/pagination/place.hpp"
#include "platform/core/expected.hpp"

namespace docx_layout::page_flow {

namespace {

constexpr double MAX_Z_INDEX = 2147483647;

// Halves round up; zero, infinite and NaN values compare unrounded.
double rounded_side(double value) {
    // For example, 612.4 and 611.6 both round to 612, so page sizes that differ by under half a
    // unit compare equal.
    if (value == 0 || !std::isfinite(value)) return value;
    return std::floor(value + 0.5);
}

bool same_rounded_size(const Size& a, const Size& b) {
    return rounded_side(a.w) == rounded_side(b.w) && rounded_side(a.h) == rounded_side(b.h);
}

double geometry_column_count(const SectionGeometry& g) {
    return g.columns ? g.columns->count : 1;
}

// Stacking: behind the text, or the relative height (0 or none is 1),
// limited to the largest 32-bit signed value.
double z_index_of(bool behind, const std::uint64_t* relative_height) {
    if (behind) return -1;
    const std::uint64_t height = relative_height ? *relative_height : 0;
    if (height == 0) return 1;
    return std::min(static_cast<double>(height), MAX_Z_INDEX);
}

// Points into the optional itself, so the pointer is valid only while that optional lives, and it
// is null when the optional is empty.
const std::uint64_t* given(const std::optional<std::uint64_t>& value) {
    return value ? &*value : nullptr;
}

// These wrap kinds take a text box out of the line flow.
bool floating_wrap(std::string_view wrap) {
    return wrap == "tight" || wrap == "square" || wrap == "behind" || wrap == "through" ||
           wrap == "inFront" || wrap == "topAndBottom";
}

bool text_box_floats(const TextBoxBlock& box) {
    return box.display_mode == "float" || (box.wrap_type && floating_wrap(*box.wrap_type));
}

PaginationError wrong_measure(std::string_view message) {
    return PaginationError::invalid(std::string(message));
}

struct Flow {
    std::shared_ptr<const void> owner;  // what resolved lines keep alive
    const std::vector<MeasuredBlock>& blocks;
    const FlowPlan& plan;
    Paginator& paginator;
    const SectionGeometry& first_section;
    // Index of the section being flowed; each section break advances it.
    std::size_t section = 0;

    // How section `t` (after the first) starts: its own break's kind, else
    // the kind of the section before it; absent acts as a new page.
    std::optional<SectionBreakType> start_kind(std::size_t t) const {
        std::optional<SectionBreakType> type;
        if (t < plan.break_types.size()) type = plan.break_types[t];
        if (!type && t - 1 < plan.break_types.size()) type = plan.break_types[t - 1];
        return type;
    }

    const SectionGeometry& geometry(std::size_t s) const {
        // A section past the plan's list of geometries falls back to the first section's geometry.
        return s < plan.section_geometries.size() ? plan.section_geometries[s] : first_section;
    }

    std::size_t section_end(std::size_t s) const {
        // The block index of the section's own break, or the end of the blocks for the last
        // section.
        return s < plan.section_break_indices.size() ? plan.section_break_indices[s]
                                                     : blocks.size();
    }

    // A section's columns are evened out only where the next section carries
    // on down the same page. The document's last section, and one that the
    // next section leaves for a new page or column, fills its columns in turn.
    bool next_shares_the_page(std::size_t s) const {
        if (s >= plan.section_break_indices.size()) return false;
        // The page size must also match, because a Continuous break to a different size opens a
        // new page.
        return start_kind(s + 1) == SectionBreakType::Continuous &&
               same_rounded_size(geometry(s + 1).page_size, geometry(s).page_size);
    }

    void balance_section(std::size_t s, std::size_t start) {
        const SectionGeometry& g = geometry(s);
        // The section's block range from `start` to its break is balanced only when it has more
        // than one column.
        if (!g.columns || !(g.columns->count > 1) || !next_shares_the_page(s)) return;
        column_balancing::balance_columns(blocks, start, section_end(s), paginator);
    }

    void start() { balance_section(0, 0); }

    template <class Fragmentish>
    void place_inline(Fragmentish fragment, double height) {
        // Moves to a later column or page first when the height does not fit, then places the
        // fragment with no spacing before or after.
        paginator.find_room(height);
        fragment.height = height;
        paginator.place_fragment(Fragment{std::move(fragment)}, height, 0, 0);
    }

    // x and y are left unset here; placement fills them in.
    static FragmentHead head_of(const BlockId& id, std::optional<double> pm_start,
                                std::optional<double> pm_end, double width) {
        return FragmentHead{.block_id = id, .width = width, .pm_start = pm_start, .pm_end = pm_end};
    }

    void flow_image(const ImageBlock& image, const ImageExtent& m) {
        ImageFragment fragment{.head = head_of(image.id, image.pm_start, image.pm_end, m.width)};
        // An image with no anchor, or one not marked anchored, flows inline as a block of its own
        // height.
        if (!image.anchor || !image.anchor->is_anchored.value_or(false)) {
            place_inline(std::move(fragment), m.height);
            return;
        }
        const ImageAnchor& anchor = *image.anchor;
        const ImageRunPosition* position = anchor.position ? &*anchor.position : nullptr;
        AnchorPoint at = place::place_anchored(position, paginator, m.width, m.height);
        // Without a position, explicit horizontal and vertical offsets override the point that
        // place_anchored found.
        if (!position) {
            if (anchor.offset_h) at.x = *anchor.offset_h;
            if (anchor.offset_v) at.y = *anchor.offset_v;
        }
        // Only an explicit false forbids overlap. The image is then pushed below each fragment
        // that overlaps it horizontally and starts above its foot. For example, an image at 100
        // with height 50 and a fragment at 120 with height 40 move the image to 160.
        if (anchor.allow_overlap == false) {
            for (const auto& placed : paginator.current_page().fragments) {
                const FragmentHead& head = fragment_head(placed);
                const double h = fragment_height(placed);
                if (head.x < at.x + m.width && head.x + head.width > at.x &&
                    head.y < at.y + m.height)
                    at.y = std::max(at.y, head.y + h);
            }
        }
        const std::uint64_t* relative = given(anchor.relative_height);
        // The anchor's own relative height wins, and the position's is used only when the anchor
        // has none.
        if (!relative && position) relative = given(position->relative_height);
        fragment.head.x = at.x;
        fragment.head.y = at.y;
        fragment.height = m.height;
        fragment.is_anchored = true;
        fragment.z_index = z_index_of(anchor.behind_doc.value_or(false), relative);
        // An anchored fragment is added to the page without moving the flow cursor, so it takes no
        // room from the text.
        paginator.push_fragment(Fragment{std::move(fragment)});
    }

    void flow_shape(const ShapeBlock& shape, const ShapeExtent& m) {
        ShapeFragment fragment{.head = head_of(shape.id, shape.pm_start, shape.pm_end, m.width),
                               .doc_start = shape.doc_start,
                               .doc_end = shape.doc_end};
        // A shape without a position flows inline.
        if (!shape.position) {
            place_inline(std::move(fragment), m.height);
            return;
        }
        const AnchorPoint at =
            place::place_anchored(&*shape.position, paginator, m.width, m.height);
        fragment.head.x = at.x;
        fragment.head.y = at.y;
        fragment.height = m.height;
        fragment.is_anchored = true;
        fragment.z_index =
            z_index_of(shape.behind_doc.value_or(false), given(shape.relative_height));
        paginator.push_fragment(Fragment{std::move(fragment)});
    }

    void flow_chart(const ChartBlock& chart, const ChartExtent& m) {
        ChartFragment fragment{.head = head_of(chart.id, chart.pm_start, chart.pm_end, m.width),
                               .doc_start = chart.doc_start,
                               .doc_end = chart.doc_end};
        // Charts are always inline.
        place_inline(std::move(fragment), m.height);
    }

    void flow_text_box(const TextBoxBlock& box, const TextBoxExtent& m) {
        TextBoxFragment fragment{.head = head_of(box.id, box.pm_start, box.pm_end, m.width)};
        if (!text_box_floats(box)) {
            place_inline(std::move(fragment), m.height);
            return;
        }
        const ImageRunPosition* position = box.position ? &*box.position : nullptr;
        const AnchorPoint at = place::place_anchored(position, paginator, m.width, m.height);
        fragment.head.x = at.x;
        fragment.head.y = at.y;
        fragment.height = m.height;
        fragment.is_floating = true;
        // A floating text box stacks behind the text only for the "behind" wrap; any other
        // floating box stacks at 1, and no relative height is used.
        fragment.z_index = box.wrap_type == "behind" ? -1.0 : 1.0;
        paginator.push_fragment(Fragment{std::move(fragment)});
    }

    void flow_page_break() {
        paginator.page_break();
        // The next block's space before is dropped at the top of the new page.
        paginator.suppressed_space_before = INFINITE_SUPPRESSION;
    }

    void flow_column_break() {
        ColumnRegion& region = paginator.current_region();
        // Read before next_column clears it. The space after of the block left behind becomes the
        // amount taken off the next block's space before.
        const double remembered = region.pending_space_after;
        // In the last column a column break opens a new page instead.
        if (static_cast<double>(region.column_index) < paginator.column_count - 1)
            paginator.next_column(region);
        else
            paginator.open_page();
        paginator.suppressed_space_before = remembered;
    }

    // The section's columns take effect now, below everything placed so far.
    void apply_columns_now(const SectionGeometry& g) {
        // Pending columns are cleared so a later open_page does not replace the columns applied
        // here.
        paginator.pending_columns.reset();
        paginator.use_columns(g.columns);
        ColumnRegion& region = paginator.current_region();
        Page& page = paginator.opened_pages[region.page_index];
        page.columns = paginator.column_layout();
        // New columns start below everything already placed in any column. For example, if column
        // 0 reached 400 and the cursor in column 1 is at 250, the new columns start at 400.
        const double y = std::max(paginator.column_reach, region.cursor_y);
        paginator.column_top = paginator.column_reach = region.cursor_y = y;
        region.column_index = 0;
        // The foot is worked out from this page's own size and margins, less its footnote
        // reservation.
        region.bottom_y =
            page.size.h - page.margins.bottom - paginator.content_height_for_page(page.number);
        // Balancing below may set a balanced foot again through set_region_bottom.
        region.balanced = false;
    }

    std::expected<void, PaginationError> flow_section_break(std::size_t index) {
        const std::size_t s = section;
        const std::size_t t = s + 1;
        // The section index moves first, so the geometry and restart lookups below read the
        // section that begins here.
        section = t;
        std::optional<SectionBreakType> type = start_kind(t);
        const SectionPageRestart* restart = t < plan.page_restarts.size() && plan.page_restarts[t]
                                                ? &*plan.page_restarts[t]
                                                : nullptr;
        const SectionGeometry& g = geometry(t);

        const Size current_size = paginator.current_page().size;
        const bool same_size = same_rounded_size(g.page_size, current_size);
        // Next column stays on the page only with several columns, the same column count and the
        // same size. Continuous stays only with the same size. Every other kind starts a new page.
        bool new_page = true;
        if (type == SectionBreakType::NextColumn)
            new_page = !(paginator.column_count > 1) ||
                       geometry_column_count(g) != paginator.column_count || !same_size;
        else if (type == SectionBreakType::Continuous)
            new_page = !same_size;
        // A restart that aligns parity turns a page-starting break into an even or odd page break.
        // For example, with parity_flipped false and a restart at 1 the break becomes OddPage, and
        // with parity_flipped true it becomes EvenPage.
        if (restart && restart->align_parity && type != SectionBreakType::EvenPage &&
            type != SectionBreakType::OddPage && new_page)
            type = paginator.parity_flipped == (restart->start % 2 == 1)
                       ? SectionBreakType::EvenPage
                       : SectionBreakType::OddPage;

        bool columns_now = true;
        const SectionBreakType kind = type.value_or(SectionBreakType::NextPage);
        const bool next_column_in_place = kind == SectionBreakType::NextColumn && same_size &&
                                          geometry_column_count(g) == paginator.column_count;
        // Continuous keeps the current page: the new size and margins wait for the next page
        // opened, while the columns apply at once.
        if (kind == SectionBreakType::Continuous && same_size) {
            TDX_TRY_VOID(paginator.apply_section_settings(g.margins, false, g.page_size));
        } else if (kind == SectionBreakType::EvenPage || kind == SectionBreakType::OddPage) {
            // When the break lands on a page of the wrong parity, that page is marked as a filler
            // and content starts on the next page. For example, EvenPage landing on page 5 starts
            // on page 6.
            const std::uint32_t n = paginator.section_break();
            const bool wrong_parity = kind == SectionBreakType::EvenPage ? n % 2 == 1 : n % 2 == 0;
            if (wrong_parity) {
                paginator.current_page().parity_filler = true;
                paginator.open_page();
            }
            // Applied at once, so a fresh page takes the new size and margins.
            TDX_TRY_VOID(paginator.apply_section_settings(g.margins, true, g.page_size));
        } else if (next_column_in_place) {
            TDX_TRY_VOID(paginator.apply_section_settings(g.margins, false, g.page_size));
            // A column break that stays on the same page leaves the new columns pending until the
            // next page. A single-column section is recorded as one column with no gap.
            if (!paginator.column_break()) {
                if (g.columns)
                    paginator.set_pending_columns(*g.columns);
                else
                    paginator.set_pending_columns(ColumnLayout{.count = 1, .gap = 0});
                columns_now = false;
            }
        } else {
            // The settings are set before the break, so the page the break opens takes the new
            // size and margins.
            TDX_TRY_VOID(paginator.apply_section_settings(g.margins, true, g.page_size));
            paginator.section_break();
        }
        if (columns_now) apply_columns_now(g);
        // After a new page, the parity flag records whether the restart number's parity differs
        // from the physical page number's.
        if (restart && new_page)
            paginator.parity_flipped =
                (paginator.current_page().number % 2 == 1) != (restart->start % 2 == 1);
        // Balancing covers the new section from the block after its break.
        if (columns_now) balance_section(t, index + 1);
        return {};
    }

    std::expected<void, PaginationError> flow_block(std::size_t i) {
        const MeasuredBlock& measured = blocks[i];
        // Opens the first page when none exists yet.
        paginator.current_region();
        if (const auto* p = std::get_if<ParagraphBlock>(&measured.block.kind); p && p->attrs) {
            if (p->attrs->page_break_before.value_or(false) ||
                p->attrs->page_break_before_run.value_or(false))
                paginator.page_break();
        }
        // Runs only for a block that starts a chain and is not itself a member of a chain, so each
        // chain is checked once before its first block.
        if (const auto chain = plan.keep_chains.find(i);
            chain != plan.keep_chains.end() && !plan.keep_members.contains(i))
            keep_together::look_ahead(blocks, chain->second, paginator);
        return std::visit(
            [&]<class B>(const B& block) -> std::expected<void, PaginationError> {
                const auto& kind = measured.measure.kind;
                if constexpr (std::is_same_v<B, ParagraphBlock>) {
                    const auto* m = std::get_if<ParagraphExtent>(&kind);
                    if (!m)
                        return std::unexpected(
                            wrong_measure("layoutParagraph: expected paragraph measure"));
                    // The paragraph is checked before anything is placed. owner lets the placed
                    // lines keep the blocks alive.
                    TDX_TRY_VOID(place::check_paragraph(block, *m));
                    place::place_paragraph(block, *m, paginator, owner);
                } else if constexpr (std::is_same_v<B, TableBlock>) {
                    const auto* m = std::get_if<TableExtent>(&kind);
                    if (!m)
                        return std::unexpected(
                            wrong_measure("layoutTable: expected table measure"));
                    // Floating tables are sized against the content width; tables in the flow get
                    // no width.
                    if (block.floating)
                        return hooks::flow_floating_table(block, *m, paginator,
                                                          paginator.content_width());
                    return hooks::flow_table(block, *m, paginator, std::nullopt);
                } else if constexpr (std::is_same_v<B, ImageBlock>) {
                    const auto* m = std::get_if<ImageExtent>(&kind);
                    if (!m)
                        return std::unexpected(
                            wrong_measure("layoutImage: expected image measure"));
                    flow_image(block, *m);
                } else if constexpr (std::is_same_v<B, ShapeBlock>) {
                    const auto* m = std::get_if<ShapeExtent>(&kind);
                    if (!m)
                        return std::unexpected(
                            wrong_measure("layoutShape: expected shape measure"));
                    flow_shape(block, *m);
                } else if constexpr (std::is_same_v<B, ChartBlock>) {
                    const auto* m = std::get_if<ChartExtent>(&kind);
                    if (!m)
                        return std::unexpected(
                            wrong_measure("layoutChart: expected chart measure"));
                    flow_chart(block, *m);
                } else if constexpr (std::is_same_v<B, TextBoxBlock>) {
                    const auto* m = std::get_if<TextBoxExtent>(&kind);
                    if (!m)
                        return std::unexpected(
                            wrong_measure("layoutTextBox: expected textBox measure"));
                    flow_text_box(block, *m);
                } else if constexpr (std::is_same_v<B, PageBreakBlock>) {
                    flow_page_break();
                } else if constexpr (std::is_same_v<B, ColumnBreakBlock>) {
                    flow_column_break();
                } else if constexpr (std::is_same_v<B, SectionBreakBlock>) {
                    return flow_section_break(i);
                } else {
                    // A block kind with no branch here is unsupported, while a mismatched measure
                    // is invalid.
                    return std::unexpected(PaginationError::unsupported("unknown block kind"));
                }
                return {};
            },
            measured.block.kind);
    }
};

}  // namespace

std::expected<void, PaginationError> flow_blocks(
    const std::shared_ptr<const std::vector<MeasuredBlock>>& blocks, const FlowPlan& plan,
    Paginator& paginator, const SectionGeometry& first_section) {
    // owner holds a copy of the shared pointer, which keeps the blocks alive for the fragments
    // that reference them.
    Flow flow{.owner = blocks,
              .blocks = *blocks,
              .plan = plan,
              .paginator = paginator,
              .first_section = first_section};
    flow.start();
    // Stops at the first block that fails, leaving the pages placed so far in the paginator.
    for (std::size_t i = 0; i < blocks->size(); ++i) TDX_TRY_VOID(flow.flow_block(i));
    return {};
}

}  // namespace docx_layout::page_flow
