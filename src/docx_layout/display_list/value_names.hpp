#pragma once
// Closed sets of names held as a small index and written as the name. A name
// reads from a string or from a one-key object whose value is null or {}.

#include <cstdint>
#include <string_view>

#include "platform/json/name_codec.hpp"

namespace docx_layout {

enum class DecorationKind : std::uint8_t { Underline, Strike, Highlight, CommentRange, Spell };
enum class LineRole : std::uint8_t { Border, TableBorder, TableCut, Separator };
enum class BorderOwner : std::uint8_t { Cell, Fragment, Paragraph, TextBox };
enum class BorderLineStyle : std::uint8_t {
    Solid,
    Double,
    Dotted,
    Dashed,
    DashDot,
    DashDotDot,
    Triple,
    ThinThick,
    ThickThin,
    Wave,
    DoubleWave,
    Groove,
    Ridge,
    Inset,
    Outset,
};

extern const platform::json::NameCodec<DecorationKind, 5> DECORATION_KIND;
extern const platform::json::NameCodec<LineRole, 4> LINE_ROLE;
extern const platform::json::NameCodec<BorderOwner, 4> BORDER_OWNER;
extern const platform::json::NameCodec<BorderLineStyle, 15> BORDER_LINE_STYLE;

}  // namespace docx_layout
