#include "docx_layout/pagination/display_seam.hpp"

#include "docx_layout/display_build/display_list_build.hpp"
#include "docx_layout/wire/build_input.hpp"

namespace docx_layout {

std::expected<DisplayList, docx_edit::EngineError> build_display_for_layout(
    const Input& input, const Layout& layout, const ooxml_text::FontStore& fonts) {
    // Construction sees only what the build input reads back, so a value the
    // wire refuses fails here instead of drawing wrong.
    auto built = build_display_list_input(input, layout, NO_DISPLAY_EXTRAS);
    if (!built)
        return std::unexpected(docx_edit::EngineError{
            docx_edit::EngineError::DisplayListBuild{std::move(built).error()}});
    return build_display_list(*built, fonts);
}

}  // namespace docx_layout
