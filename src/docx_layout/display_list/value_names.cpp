#include "docx_layout/display_list/value_names.hpp"

#include "platform/json/content.hpp"

namespace docx_layout {

namespace json = platform::json;

std::expected<DecorationKind, json::Error> read_decoration_kind(const json::Content& content) {
    return json::read_content(content, DECORATION_KIND);
}
std::expected<LineRole, json::Error> read_line_role(const json::Content& content) {
    return json::read_content(content, LINE_ROLE);
}
std::expected<BorderOwner, json::Error> read_border_owner(const json::Content& content) {
    return json::read_content(content, BORDER_OWNER);
}
std::expected<BorderLineStyle, json::Error> read_border_line_style(const json::Content& content) {
    return json::read_content(content, BORDER_LINE_STYLE);
}
std::string_view name_of(DecorationKind value) {
    return DECORATION_KIND.name(value);
}
std::string_view name_of(LineRole value) {
    return LINE_ROLE.name(value);
}
std::string_view name_of(BorderOwner value) {
    return BORDER_OWNER.name(value);
}
std::string_view name_of(BorderLineStyle value) {
    return BORDER_LINE_STYLE.name(value);
}

}  // namespace docx_layout
