#pragma once
// Closed sets of names held as a small index and written as the name. A name
// reads from a string or from a one-key object whose value is null or {}.

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <variant>

#include "platform/json/union.hpp"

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

namespace name_detail {

template <std::size_t I>
struct NameTag {
    bool operator==(const NameTag&) const = default;
};

template <class Seq>
struct TagVariantOf;
template <std::size_t... I>
struct TagVariantOf<std::index_sequence<I...>> {
    using type = std::variant<NameTag<I>...>;
};
template <std::size_t N>
using TagVariant = typename TagVariantOf<std::make_index_sequence<N>>::type;

// The names as an externally tagged union of unit variants, so the engine's
// union reader gives every refusal its exact form.
template <std::size_t N, std::size_t... I>
constexpr auto names_union(std::string_view type_name, const std::array<std::string_view, N>& names,
                           std::index_sequence<I...>) {
    return platform::json::external<TagVariant<N>>(
        type_name, platform::json::alt(names[I], platform::json::UNIT<NameTag<I>>)...);
}

}  // namespace name_detail

template <class E, std::size_t N>
class NameCodec final : public platform::json::Codec<E> {
  public:
    constexpr NameCodec(std::string_view type_name, std::array<std::string_view, N> names)
        : names_(names),
          union_(name_detail::names_union<N>(type_name, names, std::make_index_sequence<N>{})) {}

    std::expected<void, platform::json::Error> read(platform::json::Source& source,
                                                    E& out) const override {
        name_detail::TagVariant<N> tag;
        if (auto ok = union_.read(source, tag); !ok) return ok;
        out = static_cast<E>(tag.index());
        return {};
    }
    platform::json::Value to_value(const E& value) const override {
        return platform::json::Value(name(value));
    }
    void write(platform::json::TextWriter& writer, const E& value) const override {
        writer.string(name(value));
    }
    std::string_view name(E value) const { return names_[static_cast<std::size_t>(value)]; }

  private:
    std::array<std::string_view, N> names_;
    platform::json::UnionCodec<name_detail::TagVariant<N>, N> union_;
};

inline constexpr NameCodec<DecorationKind, 5> DECORATION_KIND{
    "DecorationKind", {"underline", "strike", "highlight", "comment-range", "spell"}};
inline constexpr NameCodec<LineRole, 4> LINE_ROLE{
    "LineRole", {"border", "table-border", "table-cut", "separator"}};
inline constexpr NameCodec<BorderOwner, 4> BORDER_OWNER{
    "BorderOwner", {"cell", "fragment", "paragraph", "textBox"}};
inline constexpr NameCodec<BorderLineStyle, 15> BORDER_LINE_STYLE{
    "BorderLineStyle",
    {"solid", "double", "dotted", "dashed", "dashDot", "dashDotDot", "triple", "thinThick",
     "thickThin", "wave", "doubleWave", "groove", "ridge", "inset", "outset"}};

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
