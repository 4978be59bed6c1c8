// Floating tables: placed whole at their frame position when they fit a
// column, with the flow running beside them or above and below them.

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "docx_layout/pagination/hooks.hpp"

namespace docx_layout::hooks {

namespace {

constexpr double WRAP_ROOM = 24;

double from_text(const std::optional<double>& distance) {
    return distance && std::isfinite(*distance) ? *distance : 0;
}

double positive_from_text(const std::optional<double>& distance) {
    const double value = from_text(distance);
    return value > 0 ? value : 0;
}

bool finite_given(const std::optional<double>& value) {
    return value && std::isfinite(*value);
}

// Anchors of four letters ("page", "text") or none keep the table in the
// flow's way; "margin" does not.
bool short_vertical_anchor(const FloatingTablePosition& p) {
    return !p.vert_anchor || p.vert_anchor->size() == 4;
}

bool complete_in_flow_table(const TableFragment& f) {
    return !f.is_floating.value_or(false) && !f.carried_from_prev.value_or(false) &&
           !f.carried_to_next.value_or(false) && f.row_start == 0 && !f.clip_top && !f.clip_bottom;
}

}  // namespace

std::expected<void, PaginationError> flow_floating_table(const TableBlock& table,
                                                         const TableExtent& measure,
                                                         Paginator& paginator,
                                                         double content_width) {
    // A collision with an in-flow table moves the table on to a new page and
    // starts again; each round opens a page, and a fresh page has nothing to
    // collide with.
    for (;;) {
        if (table.rows.empty() || measure.rows.empty())
            return std::unexpected(
                PaginationError::unsupported("floating table without measurable rows"));
        const double width = measure.total_width;
        const double height = measure.total_height;
        {
            const ColumnRegion& region = paginator.current_region();
            if (height > region.bottom_y - region.top_y)
                return flow_table(table, measure, paginator, std::nullopt);
        }
        const FloatingTablePosition& p = *table.floating;
        if (!p.tblp_y && (!p.tblp_y_spec || *p.tblp_y_spec == "inline"))
            paginator.find_room(height);
        const bool against_text = !p.vert_anchor || *p.vert_anchor == "text";
        // A table against the text stands where the text goes on: below a
        // band the cursor stands in, as the text after it would.
        if (against_text) {
            ColumnRegion& current = paginator.current_region();
            while (paginator.room(current).bottom <= current.cursor_y &&
                   paginator.pass_band(current)) {
            }
        }
        const std::size_t region_index = paginator.current_region_index();
        ColumnRegion& region = paginator.regions[region_index];
        const Page& page = paginator.opened_pages[region.page_index];
        const double column_left = paginator.column_left(region.column_index);
        const double column_right = column_left + paginator.column_width_at(region.column_index);

        double l = page.margins.left;
        double r = page.size.w - page.margins.right;
        if (p.horz_anchor == "page") {
            l = 0;
            r = page.size.w;
        } else if (p.horz_anchor == "text") {
            l = column_left;
            r = column_right;
        }
        double t = page.margins.top;
        double b = page.size.h - page.margins.bottom;
        if (p.vert_anchor == "page") {
            t = 0;
            b = page.size.h;
        } else if (against_text) {
            t = region.cursor_y;
        }

        const bool even_page = page.number % 2 == 0;
        double x = l;
        if (finite_given(p.tblp_x)) {
            x = l + *p.tblp_x;
        } else if (p.tblp_x_spec) {
            const std::string_view spec = *p.tblp_x_spec;
            if (spec == "right" || (spec == "inside" && even_page) ||
                (spec == "outside" && !even_page))
                x = r - width;
            else if (spec == "center")
                x = l + (r - l - width) / 2;
        } else if (table.justification && *table.justification == "right") {
            x = r - width;
        } else if (table.justification && *table.justification == "center") {
            x = l + (r - l - width) / 2;
        }

        double y = region.cursor_y;
        if (finite_given(p.tblp_y)) {
            y = t + *p.tblp_y;
        } else if (p.tblp_y_spec) {
            const std::string_view spec = *p.tblp_y_spec;
            if (spec == "center")
                y = t + (b - t - height) / 2;
            else if (spec == "bottom" || spec == "outside")
                y = b - height;
            else if (spec != "inline")
                y = t;
        }

        // Placed past the foot of the text area, a table not set against the
        // page stays on its anchor's page: it moves up until its foot meets
        // that foot, never above the area's top.
        if (p.vert_anchor != "page") {
            const double area_bottom =
                page.size.h - page.margins.bottom - paginator.content_height_for_page(page.number);
            if (y + height > area_bottom) y = std::max(area_bottom - height, region.top_y);
        }

        const double right_room = column_right - (x + width + from_text(p.right_from_text));
        const double left_room = x - from_text(p.left_from_text) - column_left;
        const bool text_beside = right_room >= WRAP_ROOM || left_room >= WRAP_ROOM;
        const bool single_column = std::abs(content_width - paginator.column_width) <=
                                   std::numeric_limits<double>::epsilon();
        const double bottom_distance = positive_from_text(p.bottom_from_text);

        if (!text_beside && short_vertical_anchor(p)) {
            if (p.vert_anchor == "page" && finite_given(p.tblp_y) && single_column &&
                y >= region.top_y && y + height <= region.bottom_y) {
                bool collides = false;
                for (const auto& fragment : page.fragments) {
                    const auto* f = std::get_if<TableFragment>(&fragment.kind);
                    if (!f || !complete_in_flow_table(*f)) continue;
                    const double fx = f->head.x;
                    const double fy = f->head.y;
                    if (x < fx + f->head.width && fx < x + width && fy + f->height > y &&
                        fy < y + height &&
                        f->height + y + height + bottom_distance > region.bottom_y) {
                        collides = true;
                        break;
                    }
                }
                if (collides) {
                    paginator.page_break();
                    content_width = paginator.content_width();
                    continue;
                }
            }
        }

        TableFragment fragment;
        fragment.head.block_id = table.id;
        fragment.head.pm_start = table.pm_start;
        fragment.head.pm_end = table.pm_end;
        fragment.head.x = x;
        fragment.head.y = y;
        fragment.head.width = width;
        fragment.row_start = 0;
        fragment.row_end = table.rows.size();
        fragment.height = height;
        fragment.is_floating = true;
        paginator.push_fragment(Fragment{std::move(fragment)});

        if (!text_beside) {
            const double full_distance = from_text(p.bottom_from_text);
            ColumnRegion& now = paginator.regions[region_index];
            // Against the page, the table pushes down the text it stands on.
            if (short_vertical_anchor(p) && finite_given(p.tblp_y) && p.vert_anchor == "page" &&
                y >= now.top_y && y + height + full_distance <= now.bottom_y)
                paginator.push_flow_below(region_index, y, y + height + full_distance);
            // What the flow places next keeps clear of it: the text goes on
            // where it stands and passes below the table where it meets it.
            paginator.add_band(
                region_index,
                FlowBand{.top = y - positive_from_text(p.top_from_text),
                         .bottom = y + height + positive_from_text(p.bottom_from_text),
                         .left = x - positive_from_text(p.left_from_text),
                         .right = x + width + positive_from_text(p.right_from_text)});
        }
        return {};
    }
}

}  // namespace docx_layout::hooks
