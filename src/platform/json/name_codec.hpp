#pragma once
// Closed sets of names held as a small enumeration and written as the name.
// A name reads from a string or from a one-key object whose value is null
// (or, in buffered content, {}); the refusals are those of an externally
// tagged union of unit variants.
//
//     enum class Side : std::uint8_t { Left, Right };
//     inline constexpr json::NameCodec<Side, 2> SIDE{"Side", {"left", "right"}};

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>

#include "platform/json/union.hpp"

namespace platform::json {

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
    return external<TagVariant<N>>(type_name, alt(names[I], UNIT<NameTag<I>>)...);
}

}  // namespace name_detail

template <class E, std::size_t N>
class NameCodec final : public Codec<E> {
  public:
    constexpr NameCodec(std::string_view type_name, std::array<std::string_view, N> names)
        : names_(names),
          union_(name_detail::names_union<N>(type_name, names, std::make_index_sequence<N>{})) {}

    std::expected<void, Error> read(Source& source, E& out) const override {
        if (source.flavour() == Flavour::Content) {
            // The common form, a known name, is matched without the union's
            // reading; every other form takes the union's path and refusals.
            auto content = TDX_TRY(source.take_content());
            if (content.kind() == Kind::String)
                if (auto found = find(content.as_string())) {
                    out = *found;
                    return {};
                }
            ContentSource value(content);
            return read_union(value, out);
        }
        return read_union(source, out);
    }
    Value to_value(const E& value) const override { return Value(name(value)); }
    void write(TextWriter& writer, const E& value) const override { writer.string(name(value)); }
    std::string_view name(E value) const { return names_[static_cast<std::size_t>(value)]; }
    // The value a name stands for, exactly and case-sensitively.
    constexpr std::optional<E> find(std::string_view name) const {
        for (std::size_t i = 0; i < N; ++i)
            if (names_[i] == name) return static_cast<E>(i);
        return std::nullopt;
    }

  private:
    std::expected<void, Error> read_union(Source& source, E& out) const {
        name_detail::TagVariant<N> tag;
        TDX_TRY_VOID(union_.read(source, tag));
        out = static_cast<E>(tag.index());
        return {};
    }

    std::array<std::string_view, N> names_;
    UnionCodec<name_detail::TagVariant<N>, N> union_;
};

}  // namespace platform::json
