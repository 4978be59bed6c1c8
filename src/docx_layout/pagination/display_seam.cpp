#include "docx_layout/pagination/display_seam.hpp"

#include "docx_layout/wire/build_input.hpp"

namespace docx_layout {

std::expected<DisplayList, docx_edit::EngineError> build_display_for_layout(
    const Input& input, const Layout& layout, const ooxml_text::FontStore&) {
    // Construction sees only what the build input reads back, so a value the
    // wire refuses fails here instead of drawing wrong.
    auto built = build_display_list_input(input, layout, NO_DISPLAY_EXTRAS);
    if (!built)
        return std::unexpected(docx_edit::EngineError{
            docx_edit::EngineError::DisplayListBuild{std::move(built).error()}});
    DisplayList list;
    list.contract_version = built->contract_version;
    list.pages.reserve(built->layout.pages.size());
    for (std::size_t i = 0; i < built->layout.pages.size(); ++i) {
        DisplayPage page;
        page.page_index = i;
        page.width = DisplayNumber(built->layout.pages[i].size.w);
        page.height = DisplayNumber(built->layout.pages[i].size.h);
        list.pages.push_back(std::move(page));
    }
    return list;
}

}  // namespace docx_layout
