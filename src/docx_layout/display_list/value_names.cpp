#include "docx_layout/display_list/value_names.hpp"

#include "platform/json/content.hpp"

namespace docx_layout {

namespace json = platform::json;

constinit const json::NameCodec<DecorationKind, 5> DECORATION_KIND{
    "DecorationKind", {"underline", "strike", "highlight", "comment-range", "spell"}};
constinit const json::NameCodec<LineRole, 4> LINE_ROLE{
    "LineRole", {"border", "table-border", "table-cut", "separator"}};
constinit const json::NameCodec<BorderOwner, 4> BORDER_OWNER{
    "BorderOwner", {"cell", "fragment", "paragraph", "textBox"}};
constinit const json::NameCodec<BorderLineStyle, 15> BORDER_LINE_STYLE{
    "BorderLineStyle",
    {"solid", "double", "dotted", "dashed", "dashDot", "dashDotDot", "triple", "thinThick",
     "thickThin", "wave", "doubleWave", "groove", "ridge", "inset", "outset"}};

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
