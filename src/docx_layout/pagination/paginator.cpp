/*
 * Implements the Paginator, which holds the opened pages and a ColumnRegion per page, added
 * together by open_page. It also tracks the current page size, margins and columns, the settings
 * waiting for the next page, and how much space before the next block drops. find_room and
 * place_fragment move the cursor down a column, to the next column, or onto a new page. Bands
 * recorded in a region block part of the column; room stops above them and pass_band steps below.
 * Section settings apply at once to a fresh page, or wait for open_page. push_flow_below shifts
 * in-flow fragments down beneath a new band.
 */
#include "docx_layout/pagination/paginator.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <variant>

namespace docx_layout {

namespace {

PageMargins absolute_top_bottom(PageMargins margins) {
    // A negative top or bottom margin, such as -720, counts as 720; left and right stay as given.
    margins.top = std::abs(margins.top);
    margins.bottom = std::abs(margins.bottom);
    return margins;
}

bool has_content_height(const Size& size, const PageMargins& margins) {
    return size.h - margins.bottom - margins.top > 0;
}

// The column layout as the page's column bounds read it back.
ColumnLayoutIn bounds_columns(const Paginator& paginator) {
    ColumnLayoutIn columns;
    // column_count is a double, so it is capped at a million before it is turned into an integer.
    columns.count = static_cast<std::uint64_t>(std::min(paginator.column_count, 1e6));
    columns.gap = paginator.column_gap;
    columns.equal_width = paginator.column_equal_width;
    if (paginator.column_definitions)
        for (const ColumnDefinition& column : *paginator.column_definitions)
            columns.columns.push_back({column.width, column.space});
    return columns;
}

// In-flow fragments take room in the column; floating and anchored ones sit
// above the flow. The unit is the height of one line or row.
struct FlowFragmentSpan {
    // Position of the fragment in its page's fragment list.
    std::size_t index = 0;
    double y = 0;
    double height = 0;
    double unit = 0;
};

std::optional<FlowFragmentSpan> flow_span(const Fragment& fragment, std::size_t index) {
    const FragmentHead& head = fragment_head(fragment);
    const double height = fragment_height(fragment);
    auto span = [&](double unit) { return FlowFragmentSpan{index, head.y, height, unit}; };
    return std::visit(
        [&]<class F>(const F& f) -> std::optional<FlowFragmentSpan> {
            if constexpr (std::is_same_v<F, ParagraphFragment>) {
                const auto lines = f.to_line > f.from_line ? f.to_line - f.from_line : 1;
                return span(height / static_cast<double>(std::max<std::uint64_t>(lines, 1)));
            } else if constexpr (std::is_same_v<F, TableFragment>) {
                if (f.is_floating.value_or(false)) return std::nullopt;
                const auto rows = f.row_end > f.row_start ? f.row_end - f.row_start : 1;
                return span(height / static_cast<double>(std::max<std::uint64_t>(rows, 1)));
            } else if constexpr (std::is_same_v<F, TextBoxFragment>) {
                if (f.is_floating.value_or(false)) return std::nullopt;
                return span(height);
            } else {
                // Images, shapes and charts are out of the flow only when anchored.
                if (f.is_anchored.value_or(false)) return std::nullopt;
                return span(height);
            }
        },
        fragment.kind);
}

}  // namespace

FragmentHead& fragment_head(Fragment& fragment) {
    return std::visit([](auto& f) -> FragmentHead& { return f.head; }, fragment.kind);
}
const FragmentHead& fragment_head(const Fragment& fragment) {
    return std::visit([](const auto& f) -> const FragmentHead& { return f.head; }, fragment.kind);
}
double fragment_height(const Fragment& fragment) {
    return std::visit([](const auto& f) { return f.height; }, fragment.kind);
}

std::expected<Paginator, PaginationError> Paginator::create(
    const SectionGeometry& geometry,
    const std::optional<FootnoteReservedHeights>& footnote_reserved_heights) {
    Paginator paginator;
    paginator.margins = absolute_top_bottom(geometry.margins);
    paginator.page_size = geometry.page_size;
    paginator.use_columns(geometry.columns);
    // Fails when the top and bottom margins leave no height for content.
    if (!has_content_height(paginator.page_size, paginator.margins))
        return std::unexpected(
            PaginationError::invalid("Paginator: page size and margins yield no content area"));
    paginator.footnote_reserved_heights = footnote_reserved_heights;
    // The first columns start at the top margin.
    paginator.column_top = paginator.column_reach = paginator.margins.top;
    return paginator;
}

void Paginator::use_columns(const std::optional<ColumnLayout>& columns) {
    if (columns) {
        column_count = columns->count;
        column_gap = columns->gap;
        column_definitions = columns->columns;
        column_separator = columns->separator;
        column_equal_width = columns->equal_width;
    } else {
        column_count = 1;
        column_gap = 0;
        column_definitions.reset();
        column_separator.reset();
        column_equal_width.reset();
    }
    recompute_column_width();
}

void Paginator::recompute_column_width() {
    // Equal shares of the width left after the gaps. For example, a page 612 wide with margins of
    // 72 and two columns with a gap of 36 gives (612 − 144 − 36) / 2 = 216.
    column_width = (page_size.w - margins.left - margins.right - (column_count - 1) * column_gap) /
                   column_count;
    column_spans.clear();
    // Spans are kept only for several columns; a single column leaves them empty.
    if (column_count > 1)
        column_spans =
            docx_layout::column_spans(bounds_columns(*this), margins.left, content_width());
}

namespace {

// The span of a column the section sizes itself, when it has room; null
// for equal columns, which step across the page by one width and gap.
const ColumnSpan* explicit_span(const Paginator& paginator, std::size_t column_index) {
    // Sizes are taken from the section only when equal width is explicitly false, definitions
    // exist and the span has a positive width.
    const bool explicit_form = paginator.column_equal_width == false &&
                               paginator.column_definitions &&
                               !paginator.column_definitions->empty();
    if (!explicit_form || column_index >= paginator.column_spans.size()) return nullptr;
    const ColumnSpan& span = paginator.column_spans[column_index];
    return span.width > 0 ? &span : nullptr;
}

}  // namespace

double Paginator::column_left(std::size_t column_index) const {
    if (const ColumnSpan* span = explicit_span(*this, column_index)) return span->x;
    // With the widths above, column 1 starts at 72 + 216 + 36 = 324.
    return margins.left + static_cast<double>(column_index) * (column_width + column_gap);
}

double Paginator::column_width_at(std::size_t column_index) const {
    if (const ColumnSpan* span = explicit_span(*this, column_index)) return span->width;
    return column_width;
}

double Paginator::paragraph_width(std::size_t column_index) const {
    // Any span with a positive width is used, whatever equal width says; otherwise the full
    // content width, never below zero.
    if (column_index < column_spans.size() && column_spans[column_index].width > 0)
        return column_spans[column_index].width;
    return std::max(content_width(), 0.0);
}

std::optional<ColumnLayout> Paginator::column_layout() const {
    // A single column records no column layout on the page.
    if (!(column_count > 1)) return std::nullopt;
    return ColumnLayout{.count = column_count,
                        .gap = column_gap,
                        .equal_width = column_equal_width,
                        .separator = column_separator,
                        .columns = column_definitions};
}

std::size_t Paginator::open_page() {
    // Settings left pending by a section break take effect on the first page opened after it.
    if (pending_page_size || pending_margins || pending_columns) {
        if (pending_page_size) page_size = *pending_page_size;
        if (pending_margins) margins = *pending_margins;
        if (pending_columns) {
            const ColumnLayout columns = std::move(*pending_columns);
            use_columns(columns);
        }
        pending_page_size.reset();
        pending_margins.reset();
        pending_columns.reset();
        recompute_column_width();
    }
    // For example, with a first page number of 1 and three pages open, the new page is numbered 4.
    const auto number = first_page_number + static_cast<std::uint32_t>(opened_pages.size());
    const double reserved = content_height_for_page(number);
    Page page;
    page.number = number;
    page.margins = margins;
    page.size = page_size;
    // The footnote reservation is taken off the region's foot and is recorded on the page only
    // when positive.
    if (reserved > 0) page.footnote_reserved_height = reserved;
    page.columns = column_layout();
    opened_pages.push_back(std::move(page));
    regions.push_back(ColumnRegion{.page_index = opened_pages.size() - 1,
                                   .cursor_y = margins.top,
                                   .top_y = margins.top,
                                   .bottom_y = page_size.h - margins.bottom - reserved});
    column_top = column_reach = margins.top;
    return regions.size() - 1;
}

double Paginator::content_height_for_page(std::uint32_t number) const {
    if (!footnote_reserved_heights) return 0;
    // Reserved heights are keyed by the page number written in decimal.
    const auto found = footnote_reserved_heights->find(std::to_string(number));
    return found == footnote_reserved_heights->end() ? 0 : found->second;
}

ColumnRegion& Paginator::current_region() {
    // The first page opens lazily, on the first call that needs a region.
    if (regions.empty()) open_page();
    return regions.back();
}

std::size_t Paginator::current_region_index() {
    current_region();
    return regions.size() - 1;
}

Page& Paginator::current_page() {
    return opened_pages[current_region().page_index];
}

bool Paginator::page_is_fresh() const {
    if (regions.empty()) return false;
    const ColumnRegion& region = regions.back();
    // Anchored fragments added by push_fragment also make a page no longer fresh.
    return opened_pages[region.page_index].fragments.empty() && region.cursor_y == region.top_y;
}

void Paginator::next_column(ColumnRegion& region) {
    // column_reach keeps the deepest cursor of all columns. The cursor returns to column_top,
    // which may sit below the top margin when columns began part way down the page.
    column_reach = std::max(column_reach, region.cursor_y);
    region.column_index += 1;
    region.cursor_y = column_top;
    region.pending_space_after = 0;
}

void Paginator::move_on() {
    ColumnRegion& region = current_region();
    // A band in the way is passed first, without leaving the column.
    if (pass_band(region)) return;
    suppressed_space_before = INFINITE_SUPPRESSION;
    if (static_cast<double>(region.column_index) < column_count - 1)
        next_column(region);
    else
        open_page();
}

std::size_t Paginator::find_room(double height) {
    current_region();
    // A negative, zero or non-finite height counts as zero, so it always fits.
    const double h = std::isfinite(height) && height > 0 ? height : 0;
    for (;;) {
        ColumnRegion& region = regions.back();
        if (room(region).bottom - region.cursor_y >= h) return regions.size() - 1;
        // A band in the way: on below it, as a column's foot sends content
        // to the next column. The cursor only moves down, past finitely
        // many bands.
        if (pass_band(region)) continue;
        const bool last_column = !(static_cast<double>(region.column_index) < column_count - 1);
        // Content taller than a whole column can never fit, so it goes at the top of this column
        // when the column is empty. Otherwise it goes into the next column or onto a new page
        // without measuring again.
        if (h > region.bottom_y - region.top_y) {
            // Taller than the whole column: placed where nothing stands yet.
            if (region.cursor_y == region.top_y) return regions.size() - 1;
            suppressed_space_before = INFINITE_SUPPRESSION;
            if (!last_column) {
                next_column(region);
                return regions.size() - 1;
            }
            return open_page();
        }
        // The loop measures again in the next column or page, since bands may stand there too.
        suppressed_space_before = INFINITE_SUPPRESSION;
        if (!last_column)
            next_column(region);
        else
            open_page();
    }
}

void Paginator::place_fragment(Fragment fragment, double height, double space_before,
                               double space_after) {
    current_region();
    // Spacing collapses to the larger of the previous block's space after and this block's
    // unsuppressed space before. For example, 10 after and 12 before give a gap of 12, while after
    // a page break both are zero.
    auto gap_in = [&](const ColumnRegion& region) {
        const double before = std::max(space_before - suppressed_space_before, 0.0);
        return std::max(region.pending_space_after, before);
    };
    const std::size_t index = find_room(gap_in(regions.back()) + height);
    ColumnRegion& region = regions[index];
    // Measured again for the region actually found, since moving to a new column or page clears
    // the space after.
    const double gap = gap_in(region);
    FragmentHead& head = fragment_head(fragment);
    head.x = column_left(region.column_index);
    head.y = region.cursor_y + gap;
    // A paragraph's lines are aligned within the column it lands in.
    if (std::holds_alternative<ParagraphFragment>(fragment.kind))
        head.width = paragraph_width(region.column_index);
    region.cursor_y = head.y + height;
    region.pending_space_after = space_after;
    // A suppression serves one placement only.
    suppressed_space_before = 0;
    opened_pages[region.page_index].fragments.push_back(std::move(fragment));
}

void Paginator::push_fragment(Fragment fragment) {
    current_page().fragments.push_back(std::move(fragment));
}

void Paginator::page_break() {
    if (regions.empty()) {
        open_page();
        return;
    }
    const ColumnRegion& region = regions.back();
    // The last block's space after carries into the suppression, so the next block's space before
    // shrinks by it.
    suppressed_space_before = std::max(suppressed_space_before, region.pending_space_after);
    if (!page_is_fresh()) open_page();
}

std::uint32_t Paginator::section_break() {
    if (regions.empty())
        open_page();
    else
        page_break();
    return current_page().number;
}

bool Paginator::column_break() {
    ColumnRegion& region = current_region();
    // A fresh page in its first column needs no break; true tells the caller the new columns may
    // apply at once.
    if (page_is_fresh() && region.column_index == 0) return true;
    suppressed_space_before = INFINITE_SUPPRESSION;
    if (static_cast<double>(region.column_index) < column_count - 1) {
        next_column(region);
        return false;
    }
    open_page();
    return true;
}

std::expected<void, PaginationError> Paginator::apply_section_settings(PageMargins new_margins,
                                                                       bool immediate, Size size) {
    new_margins = absolute_top_bottom(new_margins);
    // Pending values are stored for the next open_page to apply.
    if (!immediate) {
        pending_page_size = size;
        pending_margins = new_margins;
        return {};
    }
    page_size = size;
    margins = new_margins;
    if (!has_content_height(page_size, margins))
        return std::unexpected(PaginationError::invalid(
            "Paginator: section page size and margins yield no content area"));
    recompute_column_width();
    // Pending values are cleared so a later open_page does not bring back older settings.
    pending_page_size.reset();
    pending_margins.reset();
    // A fresh page is resized in place so the new section starts on it.
    if (page_is_fresh()) {
        ColumnRegion& region = regions.back();
        Page& page = opened_pages[region.page_index];
        const double reserved = content_height_for_page(page.number);
        page.size = page_size;
        page.margins = margins;
        region.cursor_y = region.top_y = margins.top;
        region.bottom_y = page_size.h - margins.bottom - reserved;
        column_top = column_reach = margins.top;
    }
    return {};
}

void Paginator::set_pending_columns(const ColumnLayout& columns) {
    pending_columns = columns;
}

void Paginator::set_region_bottom(double y) {
    ColumnRegion& region = current_region();
    // Balancing sets this foot; marking the region balanced sends keep-together chains into the
    // next column instead of onto a new page.
    region.bottom_y = y;
    region.balanced = true;
}

void Paginator::add_band(std::size_t region_index, FlowBand band) {
    // Empty, inverted or non-finite bands are ignored.
    if (!(band.bottom > band.top) || !std::isfinite(band.top) || !std::isfinite(band.bottom))
        return;
    auto& bands = regions.at(region_index).bands;
    // The bands it overlaps are consecutive in the order from the top.
    auto first =
        std::ranges::find_if(bands, [&](const FlowBand& b) { return b.bottom > band.top; });
    auto last = first;
    // Overlapping bands merge into one bounding band. For example, [100,150] and [180,220] with a
    // new [140,190] become [100,220]. Bands that only touch are not merged.
    while (last != bands.end() && last->top < band.bottom) {
        band.top = std::min(band.top, last->top);
        band.bottom = std::max(band.bottom, last->bottom);
        band.left = std::min(band.left, last->left);
        band.right = std::max(band.right, last->right);
        ++last;
    }
    // Inserting where the merged bands were erased keeps the bands ordered from the top.
    first = bands.erase(first, last);
    bands.insert(first, band);
}

FlowRoom Paginator::room(const ColumnRegion& region) const {
    const double left = column_left(region.column_index);
    const double right = left + column_width_at(region.column_index);
    // Bands keep their order and do not overlap: their bottoms rise in order too.
    auto band =
        std::ranges::upper_bound(region.bands, region.cursor_y, std::less<>(), &FlowBand::bottom);
    for (; band != region.bands.end() && band->top < region.bottom_y; ++band) {
        // Bands that do not overlap this column across its width leave it free.
        if (!(band->left < right && band->right > left)) continue;
        // A band reaching the foot of the region leaves no room below it, so nothing is given to
        // step down to.
        if (band->bottom >= region.bottom_y) return {.bottom = band->top};
        return {.bottom = band->top, .below = band->bottom};
    }
    return {.bottom = region.bottom_y};
}

bool Paginator::pass_band(ColumnRegion& region) {
    const FlowRoom found = room(region);
    // Returns false when no band blocks the column, or when the band reaches the foot.
    if (!found.below) return false;
    region.cursor_y = *found.below;
    return true;
}

// Finds the topmost in-flow fragment overlapping the band vertically. When the band starts within
// that fragment's first line or row, it and every fragment starting at or below it move down to
// the band's bottom. For example, a paragraph at 200 with lines of 20 and a band from 210 to 260
// shifts by 60, while a band starting at 230 leaves it alone.
bool Paginator::push_flow_below(std::size_t region_index, double band_top, double band_bottom) {
    ColumnRegion& region = regions.at(region_index);
    auto& fragments = opened_pages[region.page_index].fragments;
    std::vector<FlowFragmentSpan> spans;
    for (std::size_t i = 0; i < fragments.size(); ++i)
        if (auto span = flow_span(fragments[i], i)) spans.push_back(*span);
    const FlowFragmentSpan* top = nullptr;
    for (const auto& span : spans) {
        if (!(span.y < band_bottom && span.y + span.height > band_top)) continue;
        if (!top || span.y < top->y) top = &span;
    }
    if (!top) return false;
    const double y0 = top->y;
    const double shift = band_bottom - y0;
    if (shift <= 0 || band_top >= y0 + top->unit) return false;
    double lowest = -std::numeric_limits<double>::infinity();
    for (const auto& span : spans)
        if (span.y >= y0) lowest = std::max(lowest, span.y + span.height);
    // Nothing moves unless both the lowest shifted fragment and the cursor stay above the region's
    // foot.
    if (lowest + shift > region.bottom_y || region.cursor_y + shift > region.bottom_y) return false;
    for (const auto& span : spans)
        if (span.y >= y0) fragment_head(fragments[span.index]).y += shift;
    // The cursor moves down with the content, so the next block is placed below the shifted
    // fragments.
    region.cursor_y += shift;
    return true;
}

}  // namespace docx_layout
