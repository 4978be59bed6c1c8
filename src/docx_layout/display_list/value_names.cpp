/*
 * Gives each of four closed name sets its codec: a type name, then the names in enumerator order,
 * so the name at index i stands for enumerator i.
 */
#include "docx_layout/display_list/value_names.hpp"

namespace docx_layout {

namespace json = platform::json;

constinit const json::NameCodec<DecorationKind, 5> DECORATION_KIND{
    "DecorationKind", {"underline", "strike", "highlight", "comment-range", "spell"}};
constinit const json::NameCodec<LineRole, 4> LINE_ROLE{
    "LineRole", {"border", "table-border", "table-cut", "separator"}};
constinit const json::NameCodec<BorderOwner, 4> BORDER_OWNER{
    "BorderOwner", {"cell", "fragment", "paragraph", "textBox"}};
// Fifteen names for fifteen enumerators; a new style needs its name at the same index as its
// enumerator.
constinit const json::NameCodec<BorderLineStyle, 15> BORDER_LINE_STYLE{
    "BorderLineStyle",
    {"solid", "double", "dotted", "dashed", "dashDot", "dashDotDot", "triple", "thinThick",
     "thickThin", "wave", "doubleWave", "groove", "ridge", "inset", "outset"}};

}  // namespace docx_layout
