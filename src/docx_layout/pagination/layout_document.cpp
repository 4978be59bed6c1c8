/*
 * Lays out an Input into pages. It derives the page settings and checks them against the options
 * and blocks, adjusts paragraph spacing, and plans the flow. It then runs every block through a
 * Paginator that starts with the first section's geometry. The Input is moved into a shared
 * pointer, so the measured blocks live as long as the layout fragments that share their runs.
 * paginate returns the pages alone. layout_document also builds a display list from the pages and
 * input, using the thread's font store, and turns pagination errors into engine errors.
 */
#include "docx_layout/pagination/layout_document.hpp"

#include <memory>
#include <utility>

#include "docx_layout/pagination/display_seam.hpp"
#include "docx_layout/pagination/page_flow.hpp"
#include "docx_layout/pagination/paragraph_spacing.hpp"
#include "ooxml_text/fonts/font_store.hpp"
#include "platform/core/expected.hpp"

namespace docx_layout {

namespace {

// Created empty on the thread's first layout and kept for its life; the
// layout road never registers fonts in it.
const ooxml_text::FontStore& thread_font_store() {
    thread_local const ooxml_text::FontStore store;
    return store;
}

// The layout and the input it was made from, which its fragments share.
struct Paginated {
    Layout layout;
    std::shared_ptr<const Input> input;
};

std::expected<Paginated, PaginationError> run_pagination(Input given) {
    const PageSettings settings = effective_page_settings(given.options);
    TDX_TRY_VOID(check_layout_settings(settings, given.options, given.measured));
    // Spacing is adjusted while the input can still change, before it is frozen as const behind
    // the shared pointer.
    paragraph_spacing::adjust_measured(given.measured);
    auto input = std::make_shared<const Input>(std::move(given));
    // The aliasing constructor points at the measured blocks but shares ownership of the whole
    // Input, so anything holding the blocks keeps the input alive.
    const std::shared_ptr<const std::vector<MeasuredBlock>> measured(input, &input->measured);
    const FlowPlan plan = make_flow_plan(*measured, input->options, settings);
    const SectionGeometry first_section = plan.section_geometries.front();
    Paginator paginator =
        TDX_TRY(Paginator::create(first_section, input->options.footnote_reserved_heights));
    // parity_flipped is true when the odd or even parity of the first restart number differs from
    // the page's own number. For example, a restart at 2 on a page numbered 1 sets it to true.
    if (!plan.page_restarts.empty()) {
        paginator.open_page();
        if (const auto& first = plan.page_restarts.front())
            paginator.parity_flipped =
                (first->start % 2 == 1) != (paginator.opened_pages.front().number % 2 == 1);
    }
    TDX_TRY_VOID(page_flow::flow_blocks(measured, plan, paginator, first_section));
    // Even with no blocks, the layout always holds at least one page.
    if (!paginator.has_pages()) paginator.open_page();
    Paginated out;
    out.layout.page_size = settings.page_size;
    out.layout.pages = std::move(paginator.opened_pages);
    out.layout.columns = input->options.columns;
    out.layout.page_gap = input->options.page_gap;
    out.input = std::move(input);
    return out;
}

}  // namespace

std::expected<Layout, PaginationError> paginate(Input input) {
    auto paginated = TDX_TRY(run_pagination(std::move(input)));
    return std::move(paginated.layout);
}

std::expected<LaidOutDocument, docx_edit::EngineError> layout_document(Input input) {
    auto paginated = run_pagination(std::move(input));
    // The pagination error becomes the engine's refusal before display building is tried.
    if (!paginated) return std::unexpected(to_engine_error(std::move(paginated).error()));
    auto display =
        build_display_for_layout(*paginated->input, paginated->layout, thread_font_store());
    if (!display) return std::unexpected(std::move(display).error());
    return LaidOutDocument{std::move(paginated->layout), std::move(*display)};
}

}  // namespace docx_layout
