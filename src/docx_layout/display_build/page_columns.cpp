/*
 * Places a page's text columns across its content area, the page size less the margins, for two
 * uses. page_column_bounds turns the columns into full-height display bounds.
 * push_column_separators draws half-pixel black lines between them. Equal layouts split the width
 * evenly after the gaps. Explicit layouts go through columns_explicit_widths, which gives missing
 * widths a share of what is left and shrinks every width together on overflow. Separators read the
 * page's uncapped count and its raw gap and spaces, so they can stand where no capped bound does.
 */
#include "docx_layout/display_build/page_columns.hpp"

#include <algorithm>
#include <cmath>

namespace docx_layout {

namespace {

struct ColumnsBox {
    double left = 0;
    double top = 0;
    double width = 0;   // never negative
    double height = 0;  // never negative
};

// Width and height are clamped at zero so that oversized margins give an empty box rather than a
// negative one.
ColumnsBox columns_content_box(const PageIn& page) {
    const MarginsIn& m = page.margins;
    return {m.left, m.top, std::max(page.size.w - m.left - m.right, 0.0),
            std::max(page.size.h - m.top - m.bottom, 0.0)};
}

// Explicit only when equal_width is set to false (absent does not count) and at least one column
// spec is given; anything else is laid out as equal columns.
bool columns_explicit_form(const ColumnLayoutIn& columns) {
    return columns.equal_width == false && !columns.columns.empty();
}

// Every bound spans the content box's full height; only x and width differ between columns.
DisplayBounds columns_bound(double x, const ColumnsBox& box, double width) {
    return {round3_number(x), round3_number(box.top), round3_number(width),
            round3_number(box.height)};
}

// The explicit widths as the bounds use them: missing ones share what the
// given ones leave, and all shrink together when they overflow.
struct ExplicitColumns {
    std::vector<double> widths;
    std::vector<double> spaces;
};

// A width that is missing, non-finite or not positive becomes 0 and later gets a share. A space
// that does not read gets the layout's gap, with NaN or negative gaps taken as 0. Example: content
// 600, three columns, widths {200, missing, missing} and spaces of 20 give spaces_sum 40 and a
// share of (600 - 40 - 200) / 2 = 180.
ExplicitColumns columns_explicit_widths(const ColumnLayoutIn& columns, std::uint64_t n,
                                        double content_width) {
    const double default_space = std::isnan(columns.gap) ? 0 : std::max(columns.gap, 0.0);
    ExplicitColumns out;
    out.widths.resize(n);
    out.spaces.resize(n);
    double spaces_sum = 0;
    double widths_sum = 0;
    std::uint64_t zero_count = 0;
    for (std::uint64_t i = 0; i < n; ++i) {
        const ColumnSpecIn* spec = i < columns.columns.size() ? &columns.columns[i] : nullptr;
        const std::optional<double> width = spec ? spec->width : std::nullopt;
        const std::optional<double> space = spec ? spec->space : std::nullopt;
        out.widths[i] = width && std::isfinite(*width) && *width > 0 ? *width : 0;
        out.spaces[i] = space && std::isfinite(*space) && *space >= 0 ? *space : default_space;
        // The last column's space is kept in `spaces` but not summed, since nothing follows it.
        if (i + 1 < n) spaces_sum += out.spaces[i];
        widths_sum += out.widths[i];
        if (out.widths[i] == 0) ++zero_count;
    }
    // The share never goes negative; when the given widths already fill the area, missing columns
    // get 0.
    if (zero_count > 0) {
        const double share = std::max(content_width - spaces_sum - widths_sum, 0.0) /
                             static_cast<double>(zero_count);
        for (double& w : out.widths)
            if (w == 0) w = share;
    }
    double total = 0;
    for (double w : out.widths) total += w;
    // The widths shrink to fit what the spaces leave: widths 400 and 400 with one space of 20 in
    // 600 scale by 580 / 800 = 0.725, to 290 each. The divisor is floored at 1.
    if (total > 0 && total + spaces_sum > content_width) {
        const double scale = std::max(content_width - spaces_sum, 0.0) / std::max(total, 1.0);
        for (double& w : out.widths) w *= scale;
    }
    return out;
}

}  // namespace

std::vector<ColumnSpan> column_spans(const ColumnLayoutIn& columns, double left,
                                     double content_width) {
    // A negative content width is treated as 0, so every span width stays non-negative.
    content_width = std::max(content_width, 0.0);
    const std::uint64_t n = std::clamp<std::uint64_t>(columns.count, 1, MAX_COLUMN_BOUNDS);
    std::vector<ColumnSpan> spans;
    spans.reserve(n);
    if (!columns_explicit_form(columns)) {
        // Only a finite positive gap counts. Example: 600 px in three columns with gap 30 gives
        // (600 - 60) / 3 = 180, at left, left + 210 and left + 420.
        const double gap = std::isfinite(columns.gap) && columns.gap > 0 ? columns.gap : 0;
        const double nd = static_cast<double>(n);
        const double width = std::max((content_width - (nd - 1) * gap) / nd, 0.0);
        for (std::uint64_t i = 0; i < n; ++i)
            spans.push_back({left + static_cast<double>(i) * (width + gap), width});
        return spans;
    }
    const ExplicitColumns sized = columns_explicit_widths(columns, n, content_width);
    // Each explicit column starts after the previous column's width and that column's own space.
    double x = left;
    for (std::uint64_t i = 0; i < n; ++i) {
        spans.push_back({x, sized.widths[i]});
        if (i + 1 < n) x += sized.widths[i] + sized.spaces[i];
    }
    return spans;
}

std::vector<DisplayBounds> page_column_bounds(const PageIn& page) {
    const ColumnsBox box = columns_content_box(page);
    // Without a column layout the page has one bound, its whole content box.
    if (!page.columns) return {columns_bound(box.left, box, box.width)};
    std::vector<DisplayBounds> bounds;
    for (const ColumnSpan& span : column_spans(*page.columns, box.left, box.width))
        bounds.push_back(columns_bound(span.x, box, span.width));
    return bounds;
}

void push_column_separators(std::vector<Primitive>& primitives, const PageIn& page) {
    // The separator flag must be true, not merely present, and at least two columns are needed.
    if (!page.columns || page.columns->separator != true || page.columns->count < 2) return;
    const ColumnLayoutIn& columns = *page.columns;
    const ColumnsBox box = columns_content_box(page);
    // The count is capped at MAX_COLUMN_SEPARATORS + 1, so at most MAX_COLUMN_SEPARATORS lines are
    // drawn.
    const std::uint64_t count = std::min(columns.count, MAX_COLUMN_SEPARATORS + 1);
    const double y1 = page.margins.top;
    const double y2 = page.size.h - page.margins.bottom;
    const auto push_line = [&](double x) {
        LinePrimitive line;
        line.x1 = line.x2 = round3_number(x);
        line.y1 = round3_number(y1);
        line.y2 = round3_number(y2);
        line.stroke_width = round3_number(0.5);
        line.color = "#000000";
        line.role = LineRole::Separator;
        line.border_style = BorderLineStyle::Solid;
        primitives.push_back({std::move(line)});
    };
    primitives.reserve(primitives.size() + count - 1);
    if (!columns_explicit_form(columns)) {
        // The page's own count and gap, as given: separators sit where the
        // section's columns meet even when the bounds were capped.
        const double nd = static_cast<double>(columns.count);
        // The gap is used as given here, unlike in column_spans. Line i falls mid-gap: with left
        // 96, width 600, three columns and gap 30, each column is 180 px and the lines fall at 291
        // and 501.
        const double gap = columns.gap;
        const double width = (box.width - (nd - 1) * gap) / nd;
        for (std::uint64_t i = 1; i < count; ++i) {
            const double di = static_cast<double>(i);
            push_line(box.left + di * width + (di - 1) * gap + gap / 2);
        }
        return;
    }
    // A column without a width of its own takes the one its bound has.
    const std::uint64_t bound_count = std::min(columns.count, MAX_COLUMN_BOUNDS);
    // Widths are sized only for the capped count; columns past MAX_COLUMN_BOUNDS have width 0
    // unless their own spec gives one.
    const ExplicitColumns sized = columns_explicit_widths(columns, bound_count, box.width);
    double x = box.left;
    for (std::uint64_t i = 0; i + 1 < count; ++i) {
        const ColumnSpecIn* spec = i < columns.columns.size() ? &columns.columns[i] : nullptr;
        double width = i < bound_count ? sized.widths[i] : 0;
        // A spec's own width replaces the sized one, even where the sizing filled or scaled it.
        if (spec && spec->width) width = *spec->width;
        const double space = spec && spec->space ? *spec->space : columns.gap;
        // Each line sits halfway across the space after its column.
        push_line(x + width + space / 2);
        x += width + space;
    }
}

}  // namespace docx_layout
