#include "docx_layout/display_list/primitive.hpp"

namespace docx_layout {

std::expected<Primitive, platform::json::Error> Primitive::read_json(std::string_view text) {
    return platform::json::read_text(text, PRIMITIVE);
}

void Primitive::write_json(platform::json::TextWriter& writer) const {
    PRIMITIVE.write(writer, *this);
}

}  // namespace docx_layout
