/*
 * Builds the display list one laid-out page at a time. A block index, a fragment memory and an
 * optional font context are set up once and shared by every page. Each page gets, in order, its
 * watermark, the page fragments and column separators, then its page border, header and footer,
 * note regions, bounds and section fields. Comment state is applied only after every page exists,
 * in one pass over body, header, footer and note primitives, so the comment lookups are built
 * once.
 */
#include "docx_layout/display_build/display_list_build.hpp"

#include <algorithm>

#include "docx_layout/display_build/block_index.hpp"
#include "docx_layout/display_build/build_context.hpp"
#include "docx_layout/display_build/fragment_memory.hpp"
#include "docx_layout/display_build/display_build_seams.hpp"
#include "docx_layout/display_build/page_columns.hpp"
#include "docx_layout/display_build/page_fragments.hpp"

namespace docx_layout {

namespace json = platform::json;

namespace {

// References to the state shared by all pages. fonts is null when the input names no font chains,
// and page_borders is null when the options give none. fragment_memory is the one mutable member
// and carries over from page to page.
struct DisplayBuild {
    const DisplayBuildInput& input;
    const FontContext* fonts;
    const json::Value* page_borders;
    const BlockIndex& blocks;
    FragmentMemory& fragment_memory;
};

// `expected_primitives` is a guess at the page's count (its predecessor's):
// primitives are large, and growing the list by doubling moves each of them
// several times.
DisplayPage display_page(const DisplayBuild& build, std::size_t index,
                         std::size_t expected_primitives) {
    const std::vector<PageIn>& pages = build.input.layout.pages;
    const PageIn& page = pages[index];
    // A page without its own number is numbered by position: index 0 becomes 1.
    const BuildContext context{
        .page_label = page.page_label,
        .page_number = page.number.value_or(static_cast<std::uint64_t>(index) + 1),
        .page_index = index,
        .page_count = pages.size(),
        .fonts = build.fonts,
        .fragment_memory = &build.fragment_memory,
        .page_width = page.size.w,
    };
    DisplayPage out;
    out.page_index = index;
    out.primitives.reserve(expected_primitives);
    if (build.input.headers_footers) {
        // Pushed before the fragments, so the watermark comes first in painting order, beneath the
        // content.
        if (const auto& watermark = build.input.headers_footers->watermark)
            if (std::optional<Primitive> primitive = build_watermark(*watermark, page))
                out.primitives.push_back(std::move(*primitive));
    }
    if (build.page_borders) {
        if (auto border = build_page_border(*build.page_borders, page, context.page_number))
            out.page_borders.push_back(std::move(*border));
    }
    const MarginsIn& margins = page.margins;
    // Content width and height may come out negative when the margins exceed the page, and so does
    // the geometry handed to the painters. Only content_bounds clamps them: a width of 600 with
    // margins 350 and 300 gives -50 here and 0 in the bounds.
    const PageGeometry geometry{
        .page_width = page.size.w,
        .page_height = page.size.h,
        .left_margin = margins.left,
        .top_margin = margins.top,
        .content_width = page.size.w - margins.left - margins.right,
        .content_height = page.size.h - margins.top - margins.bottom,
    };
    paint_page_fragments(out.primitives, page, build.blocks, context, geometry);
    push_column_separators(out.primitives, page);
    // Pages whose parity_filler is true get no header or footer; any other value counts as a
    // normal page.
    if (build.input.headers_footers && page.parity_filler != true) {
        out.header =
            header_footer_region(HfRegionKind::Header, *build.input.headers_footers, page, context);
        out.footer =
            header_footer_region(HfRegionKind::Footer, *build.input.headers_footers, page, context);
    }
    // One region per note area, including areas whose painter draws nothing.
    out.note_areas.reserve(page.note_areas.size());
    for (const NoteAreaIn& area : page.note_areas)
        out.note_areas.push_back(build_note_region(area, page, context));
    out.content_bounds = DisplayBounds{round3_number(margins.left), round3_number(margins.top),
                                       round3_number(std::max(geometry.content_width, 0.0)),
                                       round3_number(std::max(geometry.content_height, 0.0))};
    out.column_bounds = page_column_bounds(page);
    out.width = round3_number(page.size.w);
    out.height = round3_number(page.size.h);
    out.section_id = page.section_id;
    out.section_index = page.section_index;
    out.section_page_index = page.section_page_index;
    out.section_page_number = page.section_page_number;
    out.page_label = page.page_label;
    out.background = page.background;
    return out;
}

// Note separators are passed too, so a commented separator primitive also gets its state.
void display_comments_pass(DisplayList& list, const DisplayBuildInput& input) {
    const CommentState state{input.resolved_comment_ids, input.comment_authors,
                             input.comment_threads};
    for (DisplayPage& page : list.pages) {
        apply_comment_state(page.primitives, state);
        if (page.header) apply_comment_state(page.header->primitives, state);
        if (page.footer) apply_comment_state(page.footer->primitives, state);
        for (NoteRegion& region : page.note_areas) {
            apply_comment_state(region.separator_primitives, state);
            apply_comment_state(region.primitives, state);
        }
    }
}

}  // namespace

// Objects are read by key and arrays by position; an array of two or more elements, a scalar, or a
// JSON null found in either form yields null.
const json::Value* render_options_page_borders(const json::Value& options) {
    const json::Value* borders = nullptr;
    if (options.is_object()) {
        borders = options.find("pageBorders");
    } else if (options.is_array()) {
        const json::Array& fields = options.as_array();
        if (fields.size() > 1) return nullptr;
        if (!fields.empty()) borders = &fields[0];
    }
    return borders && !borders->is_null() ? borders : nullptr;
}

DisplayList build_display_list(const DisplayBuildInput& input, const ooxml_text::FontStore& fonts) {
    std::optional<FontContext> font_context;
    // The font context lives in this frame, and build holds a pointer to it that is used only
    // while the page loop below runs.
    if (!input.font_chains.empty()) font_context.emplace(FontContext{fonts, input.font_chains});
    const BlockIndex blocks(input.measured);
    FragmentMemory fragment_memory;
    const DisplayBuild build{
        .input = input,
        .fonts = font_context ? &*font_context : nullptr,
        .page_borders = render_options_page_borders(input.options),
        .blocks = blocks,
        .fragment_memory = fragment_memory,
    };
    DisplayList list;
    list.contract_version = input.contract_version;
    list.pages.reserve(input.layout.pages.size());
    // The first page reserves nothing; each later page reserves its predecessor's count, so 300
    // primitives on page one reserve 300 for page two.
    std::size_t expected_primitives = 0;
    for (std::size_t i = 0; i < input.layout.pages.size(); ++i) {
        list.pages.push_back(display_page(build, i, expected_primitives));
        expected_primitives = list.pages.back().primitives.size();
    }
    // Runs after every page exists, so comment state also reaches headers, footers and note
    // regions.
    display_comments_pass(list, input);
    return list;
}

}  // namespace docx_layout
