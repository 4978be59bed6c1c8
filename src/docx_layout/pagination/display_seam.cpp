#include "docx_layout/pagination/display_seam.hpp"

namespace docx_layout {

std::expected<DisplayList, docx_edit::EngineError> build_display_for_layout(
    const Input& input, const Layout& layout, const ooxml_text::FontStore&) {
    DisplayList list;
    list.contract_version = input.options.contract_version;
    list.pages.reserve(layout.pages.size());
    for (std::size_t i = 0; i < layout.pages.size(); ++i) {
        DisplayPage page;
        page.page_index = i;
        page.width = DisplayNumber(layout.pages[i].size.w);
        page.height = DisplayNumber(layout.pages[i].size.h);
        list.pages.push_back(std::move(page));
    }
    return list;
}

}  // namespace docx_layout
