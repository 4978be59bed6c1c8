#pragma once
// Unions as combinators over std::variant. Alternatives are listed in the
// variant's order, each with its name (the tag word) and its codec:
//
//   internally tagged: the tag key ("type" or "kind") sits among the
//   variant's own keys, or comes first in the array form; a fallback
//   alternative may take any unknown word.
//
//     inline constexpr auto BLOCK = json::tagged<Block>("BlockIn", "kind",
//         json::alt("paragraph", PARAGRAPH), json::alt("table", TABLE),
//         json::alt("unsupported", UNSUPPORTED).as_fallback());
//
//   externally tagged: the variant's name as a string (unit variants) or as
//   the single key of an object holding the payload.
//
//     inline constexpr auto TARGET_MODE = json::external<TargetMode>("TargetMode",
//         json::alt("External", json::UNIT<External>), json::alt("Internal",
//         json::UNIT<Internal>));
//
//   untagged: the value is buffered and the alternatives are tried in order,
//   the first that reads wins. An alternative told apart by a one-word tag says
//   so with .when_tag("type", {"run"}); an object whose tag names another word
//   skips it without a trial. Only declare that where the alternative's reader
//   refuses any other word anyway: then the result is exactly that of trying
//   in order, and nested unions cost one trial per level instead of many.
//   .unless_tag("type", {"blockSdt"}) is the opposite guard: an object whose
//   tag is one of the words skips the alternative although its reader would
//   take it, so a later alternative gets the value.
//
//     inline constexpr auto INLINE = json::untagged<Inline>("InlineNode",
//         json::alt("run", RUN).when_tag("type", {"run"}), ...);

#include <array>
#include <initializer_list>
#include <span>
#include <string_view>
#include <type_traits>
#include <variant>

#include "platform/json/record.hpp"

namespace platform::json {

inline constexpr std::size_t MAX_TAG_WORDS = 8;

// A record without fields: reads any object (its keys ignored) and an empty
// array; written as {}.
template <class T>
inline constexpr auto UNIT = RecordCodec<T, 0>("struct", "unit", std::array<FieldDesc, 0>{});

struct AltDesc {
    std::string_view name;
    const void* codec = nullptr;
    bool fallback = false;
    bool unit = false;
    std::string_view guard_key;
    std::array<std::string_view, MAX_TAG_WORDS> guard_words{};
    std::size_t guard_count = 0;
    bool guard_excludes = false;  // the words rule the alternative out, not in
    std::expected<void, Error> (*read)(const void* codec, Source& source, void* out) = nullptr;
    Value (*to_value)(const void* codec, const void* in) = nullptr;
    void (*write)(const void* codec, TextWriter& writer, const void* in) = nullptr;
    void (*write_entries)(const void* codec, TextWriter& writer, const void* in) = nullptr;
};

template <class C>
struct Alt {
    std::string_view name;
    const C* codec = nullptr;
    bool fallback = false;
    std::string_view guard_key;
    std::array<std::string_view, MAX_TAG_WORDS> guard_words{};
    std::size_t guard_count = 0;
    bool guard_excludes = false;

    constexpr Alt as_fallback() const {
        Alt copy = *this;
        copy.fallback = true;
        return copy;
    }
    constexpr Alt when_tag(std::string_view key,
                           std::initializer_list<std::string_view> words) const {
        return when_tag(key, std::span<const std::string_view>(words.begin(), words.size()));
    }
    constexpr Alt when_tag(std::string_view key, std::span<const std::string_view> words) const {
        Alt copy = *this;
        copy.guard_key = key;
        copy.guard_count = 0;
        copy.guard_excludes = false;
        for (auto w : words) copy.guard_words[copy.guard_count++] = w;
        return copy;
    }
    constexpr Alt unless_tag(std::string_view key,
                             std::initializer_list<std::string_view> words) const {
        Alt copy = when_tag(key, words);
        copy.guard_excludes = true;
        return copy;
    }
};

template <class C>
constexpr Alt<C> alt(std::string_view name, const C& codec) {
    Alt<C> a{};
    a.name = name;
    a.codec = &codec;
    return a;
}

struct UnionShape {
    std::string_view name;
    std::string_view tag_key;  // empty for external and untagged unions
    const AltDesc* alts = nullptr;
    std::size_t count = 0;
    bool words_only = false;  // a tag is a word in every flavour, never a position
};

std::expected<void, Error> read_tagged(Source& source, const UnionShape& shape, void* out);
std::expected<void, Error> read_external(Source& source, const UnionShape& shape, void* out);
std::expected<void, Error> read_untagged(Source& source, const UnionShape& shape, void* out);

namespace detail {

template <class U, std::size_t I, class C>
struct AltThunks {
    using T = typename C::value_type;
    using Access = HeldAccess<std::variant_alternative_t<I, U>, T>;

    static const T& held(const void* in) {
        return Access::get(std::get<I>(*static_cast<const U*>(in)));
    }

    static std::expected<void, Error> read(const void* codec, Source& source, void* out) {
        if constexpr (std::is_same_v<std::variant_alternative_t<I, U>, T>) {
            // The union's value is dropped when a read fails, so the
            // alternative is read where it will stay.
            auto& slot = static_cast<U*>(out)->template emplace<I>();
            return static_cast<const C*>(codec)->read_fresh(source, slot);
        } else {
            T value{};
            TDX_TRY_VOID(static_cast<const C*>(codec)->read_fresh(source, value));
            static_cast<U*>(out)->template emplace<I>(Access::make(std::move(value)));
            return {};
        }
    }
    static Value to_value(const void* codec, const void* in) {
        return static_cast<const C*>(codec)->to_value(held(in));
    }
    static void write(const void* codec, TextWriter& writer, const void* in) {
        static_cast<const C*>(codec)->write(writer, held(in));
    }
    static void write_entries(const void* codec, TextWriter& writer, const void* in) {
        if constexpr (std::is_base_of_v<RecordCodecBase<T>, C>) {
            const auto* record =
                static_cast<const RecordCodecBase<T>*>(static_cast<const C*>(codec));
            write_record_entries(writer, record->shape(), &held(in));
        }
    }
};

template <class U, std::size_t I, class C>
constexpr AltDesc describe_alt(const Alt<C>& a) {
    using Thunks = AltThunks<U, I, C>;
    AltDesc d;
    d.name = a.name;
    d.codec = a.codec;
    d.fallback = a.fallback;
    d.unit = std::is_same_v<C, RecordCodec<typename C::value_type, 0>>;
    d.guard_key = a.guard_key;
    d.guard_words = a.guard_words;
    d.guard_count = a.guard_count;
    d.guard_excludes = a.guard_excludes;
    d.read = &Thunks::read;
    d.to_value = &Thunks::to_value;
    d.write = &Thunks::write;
    d.write_entries = &Thunks::write_entries;
    return d;
}

template <class U, class... C, std::size_t... I>
constexpr std::array<AltDesc, sizeof...(C)> describe_alts(std::index_sequence<I...>,
                                                          const Alt<C>&... alts) {
    return {describe_alt<U, I>(alts)...};
}

}  // namespace detail

enum class UnionStyle : std::uint8_t { Internal, External, Untagged };

template <class U, std::size_t N>
class UnionCodec final : public Codec<U> {
  public:
    constexpr UnionCodec(UnionStyle style, std::string_view name, std::string_view tag_key,
                         std::array<AltDesc, N> alts)
        : style_(style), name_(name), tag_key_(tag_key), alts_(alts) {}

    UnionShape shape() const { return {name_, tag_key_, alts_.data(), N, words_only_}; }

    // Refuses a variant's position as its tag, in buffered content too.
    constexpr UnionCodec words_only() const {
        UnionCodec copy = *this;
        copy.words_only_ = true;
        return copy;
    }

    std::expected<void, Error> read(Source& source, U& out) const override {
        U value{};
        TDX_TRY_VOID(read_fresh(source, value));
        out = std::move(value);
        return {};
    }
    std::expected<void, Error> read_fresh(Source& source, U& fresh) const override {
        switch (style_) {
            case UnionStyle::Internal:
                return read_tagged(source, shape(), &fresh);
            case UnionStyle::External:
                return read_external(source, shape(), &fresh);
            case UnionStyle::Untagged:
                break;
        }
        return read_untagged(source, shape(), &fresh);
    }

    Value to_value(const U& value) const override {
        const AltDesc& a = alts_[value.index()];
        switch (style_) {
            case UnionStyle::Internal: {
                Value v = a.to_value(a.codec, &value);
                if (v.is_object())
                    v.as_object().insert_or_assign(std::string(tag_key_), Value(a.name));
                return v;
            }
            case UnionStyle::External: {
                if (a.unit) return Value(a.name);
                Object object;
                object.insert_or_assign(std::string(a.name), a.to_value(a.codec, &value));
                return Value(std::move(object));
            }
            case UnionStyle::Untagged:
                break;
        }
        return a.to_value(a.codec, &value);
    }

    void write(TextWriter& writer, const U& value) const override {
        const AltDesc& a = alts_[value.index()];
        switch (style_) {
            case UnionStyle::Internal:
                // The tag comes first in text.
                writer.begin_object();
                writer.key(tag_key_).string(a.name);
                a.write_entries(a.codec, writer, &value);
                writer.end_object();
                return;
            case UnionStyle::External:
                if (a.unit) {
                    writer.string(a.name);
                    return;
                }
                writer.begin_object();
                writer.key(a.name);
                a.write(a.codec, writer, &value);
                writer.end_object();
                return;
            case UnionStyle::Untagged:
                break;
        }
        a.write(a.codec, writer, &value);
    }

  private:
    UnionStyle style_;
    std::string_view name_;
    std::string_view tag_key_;
    std::array<AltDesc, N> alts_;
    bool words_only_ = false;
};

template <class U, class... C>
constexpr auto tagged(std::string_view name, std::string_view tag_key, const Alt<C>&... alts) {
    static_assert(sizeof...(C) == std::variant_size_v<U>, "one alternative per variant type");
    return UnionCodec<U, sizeof...(C)>(
        UnionStyle::Internal, name, tag_key,
        detail::describe_alts<U>(std::index_sequence_for<C...>{}, alts...));
}

template <class U, class... C>
constexpr auto external(std::string_view name, const Alt<C>&... alts) {
    static_assert(sizeof...(C) == std::variant_size_v<U>, "one alternative per variant type");
    return UnionCodec<U, sizeof...(C)>(
        UnionStyle::External, name, {},
        detail::describe_alts<U>(std::index_sequence_for<C...>{}, alts...));
}

template <class U, class... C>
constexpr auto untagged(std::string_view name, const Alt<C>&... alts) {
    static_assert(sizeof...(C) == std::variant_size_v<U>, "one alternative per variant type");
    return UnionCodec<U, sizeof...(C)>(
        UnionStyle::Untagged, name, {},
        detail::describe_alts<U>(std::index_sequence_for<C...>{}, alts...));
}

// A one-word tag as a unit variant of its own: the word, or an object whose
// single key is the word and whose value is null; another word is "unknown
// variant `w`, expected `run`". Written as the word.
struct TagWord {
    bool operator==(const TagWord&) const = default;
};
using TypeTag = std::variant<TagWord>;

constexpr auto type_tag(std::string_view word) {
    return external<TypeTag>("TypeTag", alt(word, UNIT<TagWord>));
}
using TypeTagCodec = UnionCodec<TypeTag, 1>;

// A struct whose one member holds a union (`struct InlineNode { std::variant<...>
// value; }`) reads and writes as the union itself.
template <auto Member, class C>
class MemberUnionCodec final
    : public Codec<typename detail::member_pointer_traits<decltype(Member)>::record> {
    using R = typename detail::member_pointer_traits<decltype(Member)>::record;

  public:
    constexpr explicit MemberUnionCodec(const C& codec) : codec_(&codec) {}
    std::expected<void, Error> read(Source& source, R& out) const override {
        return codec_->read(source, out.*Member);
    }
    std::expected<void, Error> read_fresh(Source& source, R& fresh) const override {
        return codec_->read_fresh(source, fresh.*Member);
    }
    Value to_value(const R& value) const override { return codec_->to_value(value.*Member); }
    void write(TextWriter& writer, const R& value) const override {
        codec_->write(writer, value.*Member);
    }

  private:
    const C* codec_;
};

template <auto Member, class C>
constexpr MemberUnionCodec<Member, C> through_member(const C& codec) {
    return MemberUnionCodec<Member, C>(codec);
}

}  // namespace platform::json
