#pragma once
// Items whose tag word picks their reader outright, with no trial: a
// paragraph's content item is a tracked change, a range marker or a comment
// range by its "type" word, and anything else is an inline node, which then
// decides among its own kinds. The chosen reader reads the whole object, tag
// included. An item that is not an object with a text under the tag key gets
// one fixed message; a failing reader's error is the item's.
//
//     constinit const json::WordDispatchCodec<ContentVariant, 13, InlineVariant> CONTENT =
//         json::word_dispatch<ContentVariant>("type", "paragraph content requires a string type",
//             INLINE_VARIANTS,                     // the first nine alternatives, any other word
//             json::alt("run", RUN), ...,          // one per alternative, in the variant's order
//             json::alt("insertion", TRACKED_INLINE).when_tag("type", {"insertion", ...}), ...);
//
// The fallback reads a variant whose alternatives are the first ones of the
// item's variant, in the same order; its result moves into the item. Writing
// goes to the alternative's own codec.

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>
#include <variant>

#include "platform/json/union.hpp"

namespace platform::json {

struct DispatchShape {
    std::string_view tag_key;
    std::string_view refusal;  // the message for an item without a text tag
    const AltDesc* alts = nullptr;
    std::size_t count = 0;
    const void* fallback_codec = nullptr;
    std::expected<void, Error> (*fallback_read)(const void* codec, Source& source,
                                                void* out) = nullptr;
};

std::expected<void, Error> read_dispatched(Source& source, const DispatchShape& shape, void* out);

namespace detail {

template <class V, class W>
struct FallbackThunks {
    static_assert(std::variant_size_v<W> <= std::variant_size_v<V>);

    template <std::size_t... I>
    static void move_into(W&& from, V& to, std::index_sequence<I...>) {
        static_assert(
            (std::is_same_v<std::variant_alternative_t<I, W>, std::variant_alternative_t<I, V>> &&
             ...),
            "the fallback's alternatives must lead the item's, in order");
        ((from.index() == I ? (void)to.template emplace<I>(std::move(std::get<I>(from))) : void()),
         ...);
    }

    static std::expected<void, Error> read(const void* codec, Source& source, void* out) {
        W value{};
        TDX_TRY_VOID(static_cast<const Codec<W>*>(codec)->read(source, value));
        move_into(std::move(value), *static_cast<V*>(out),
                  std::make_index_sequence<std::variant_size_v<W>>{});
        return {};
    }
};

}  // namespace detail

template <class V, std::size_t N, class W>
class WordDispatchCodec final : public Codec<V> {
  public:
    constexpr WordDispatchCodec(std::string_view tag_key, std::string_view refusal,
                                const Codec<W>& fallback, std::array<AltDesc, N> alts)
        : tag_key_(tag_key), refusal_(refusal), fallback_(&fallback), alts_(alts) {}

    std::expected<void, Error> read(Source& source, V& out) const override {
        V value{};
        TDX_TRY_VOID(read_dispatched(source, shape(), &value));
        out = std::move(value);
        return {};
    }
    Value to_value(const V& value) const override {
        const AltDesc& a = alts_[value.index()];
        return a.to_value(a.codec, &value);
    }
    void write(TextWriter& writer, const V& value) const override {
        const AltDesc& a = alts_[value.index()];
        a.write(a.codec, writer, &value);
    }

  private:
    DispatchShape shape() const {
        return {tag_key_, refusal_,  alts_.data(),
                N,        fallback_, &detail::FallbackThunks<V, W>::read};
    }

    std::string_view tag_key_;
    std::string_view refusal_;
    const Codec<W>* fallback_;
    std::array<AltDesc, N> alts_;
};

template <class V, class W, class... C>
constexpr auto word_dispatch(std::string_view tag_key, std::string_view refusal,
                             const Codec<W>& fallback, const Alt<C>&... alts) {
    static_assert(sizeof...(C) == std::variant_size_v<V>, "one alternative per variant type");
    return WordDispatchCodec<V, sizeof...(C), W>(
        tag_key, refusal, fallback,
        detail::describe_alts<V>(std::index_sequence_for<C...>{}, alts...));
}

}  // namespace platform::json
