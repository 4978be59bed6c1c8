#pragma once
// Closed sets of names held as a small index and written as the name. A name
// reads from a string or from a one-key object whose value is null or {}.

#include <array>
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

// The readers from one buffered value and the writers, one per set.
std::expected<DecorationKind, platform::json::Error> read_decoration_kind(
    const platform::json::Content& content);
std::expected<LineRole, platform::json::Error> read_line_role(
    const platform::json::Content& content);
std::expected<BorderOwner, platform::json::Error> read_border_owner(
    const platform::json::Content& content);
std::expected<BorderLineStyle, platform::json::Error> read_border_line_style(
    const platform::json::Content& content);
std::string_view name_of(DecorationKind value);
std::string_view name_of(LineRole value);
std::string_view name_of(BorderOwner value);
std::string_view name_of(BorderLineStyle value);

}  // namespace docx_layout
