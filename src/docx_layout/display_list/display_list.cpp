#include "docx_layout/display_list/display_list.hpp"

namespace docx_layout {

std::expected<DisplayList, platform::json::Error> DisplayList::deserialize(std::string_view text) {
    return platform::json::read_text(text, DISPLAY_LIST);
}

std::string DisplayList::write_json() const {
    return platform::json::to_text(*this, DISPLAY_LIST);
}

}  // namespace docx_layout
