#pragma once
// Records described once, read and written everywhere. A description lists
// the record's fields in declared order, one line per field: the JSON key,
// the member, the codec of its kind. Presence follows from the member type
// (std::optional is optional, anything else required) and can be changed with
// a modifier. From that one description follow:
//   - reading, in all three flavours (value tree, buffered content, text), of
//     the object form (keys in any order, unknown keys skipped, a repeated key
//     "duplicate field `k`", then "missing field `k`" for the first required
//     field not met) and of the array form (fields by position, a short array
//     "invalid length i, expected struct R with N elements", a long one refused
//     as the flavour says);
//   - writing to a value tree and to compact text in declared order, absent
//     optional fields left out.
//
// The pattern, for a record struct TabStop { double pos; std::string val;
// std::optional<std::string> leader; }:
//
//     inline constexpr auto TAB_STOP = json::record<TabStop>("TabStop",
//         json::field<&TabStop::pos>("pos", json::F64),
//         json::field<&TabStop::val>("val", json::STR),
//         json::field<&TabStop::leader>("leader", json::STR));
//
//     auto stop = json::read_value(std::move(tree), TAB_STOP);   // std::expected<TabStop, Error>
//     std::string text = json::to_text(stop, TAB_STOP);
//
// Member shapes the field accepts for a codec of T: T (required), std::optional<T>
// or platform::Boxed<T> (optional: missing or null is absent; the box keeps a
// rarely set part one pointer wide), std::vector<T> (a list, required),
// std::optional<std::vector<T>> (an optional list). Modifiers:
//   .left_off()          optional, and may also be missing from the end of the array form
//   .defaulted()         missing keeps the struct's own default member value; null refused
//                        unless the member is optional
//   .null_when_absent()  an absent optional is written as null instead of left out
//   .omit_empty()        a list with no items is left out
//   .omit_false()        a false flag is left out
// json::flatten<&R::member>(RECORD) merges a nested record's keys into this one
// (the record then reads from objects only). On the record itself,
// .objects_only() refuses the array form and .with_prefix("struct variant")
// changes the expecting texts ("struct variant Anchor::Paragraph with 2 elements").
//
// Codecs refer to each other by address, so every codec a description uses is
// a named constant (json::list_of(X) or json::map_of(X) of its own included);
// a record that holds itself, directly or through others, is declared first:
//     extern const json::RecordCodec<Node, 2> NODE;

#include <array>
#include <bitset>
#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/boxed.hpp"
#include "platform/json/codec.hpp"
#include "platform/json/node_source.hpp"
#include "platform/json/text_reader.hpp"

namespace platform::json {

enum class Presence : std::uint8_t { Required, Optional, LeftOff, Defaulted };
enum class WriteRule : std::uint8_t { Always, OmitAbsent, NullWhenAbsent, OmitEmpty, OmitFalse };

inline constexpr std::size_t MAX_RECORD_FIELDS = 256;

struct FieldDesc;

// The type-erased description the engine walks.
struct RecordShape {
    std::string_view prefix;  // "struct"
    std::string_view name;
    const FieldDesc* fields = nullptr;
    std::size_t count = 0;
    bool object_only = false;

    std::string expecting() const;           // "struct R"
    std::string expecting_elements() const;  // "struct R with N elements"
};

struct FieldDesc {
    std::string_view key;
    Presence presence = Presence::Required;
    WriteRule write_rule = WriteRule::Always;
    const void* codec = nullptr;
    std::expected<void, Error> (*read)(const void* codec, Source& source, void* record) = nullptr;
    // Whether the member holds something: an engaged optional, a non-empty
    // list, a true flag; always true for other members.
    bool (*has_value)(const void* record) = nullptr;
    Value (*to_value)(const void* codec, const void* record) = nullptr;
    void (*write)(const void* codec, TextWriter& writer, const void* record) = nullptr;
    // Set for a flattened record: its shape and where it lives in the record.
    RecordShape (*flat_shape)(const void* codec) = nullptr;
    void* (*flat_member)(void* record) = nullptr;
    bool flattened = false;
};

// The engine, shared by every record.
std::expected<void, Error> read_record(Source& source, const RecordShape& shape, void* record);
void record_to_object(const RecordShape& shape, const void* record, Object& out);
void write_record_entries(TextWriter& writer, const RecordShape& shape, const void* record);

template <class R>
class RecordCodecBase : public Codec<R> {
  public:
    virtual RecordShape shape() const = 0;
};

template <class R>
struct Field {
    FieldDesc desc;

    constexpr Field left_off() const {
        return with([](FieldDesc& d) { d.presence = Presence::LeftOff; });
    }
    constexpr Field defaulted() const {
        return with([](FieldDesc& d) { d.presence = Presence::Defaulted; });
    }
    constexpr Field null_when_absent() const {
        return with([](FieldDesc& d) { d.write_rule = WriteRule::NullWhenAbsent; });
    }
    constexpr Field omit_empty() const {
        return with([](FieldDesc& d) { d.write_rule = WriteRule::OmitEmpty; });
    }
    constexpr Field omit_false() const {
        return with([](FieldDesc& d) { d.write_rule = WriteRule::OmitFalse; });
    }

  private:
    template <class F>
    constexpr Field with(F change) const {
        Field copy = *this;
        change(copy.desc);
        return copy;
    }
};

namespace detail {

template <class M>
struct member_pointer_traits;
template <class R, class M>
struct member_pointer_traits<M R::*> {
    using record = R;
    using member = M;
};

template <class T>
struct is_optional : std::false_type {};
template <class T>
struct is_optional<std::optional<T>> : std::true_type {};
template <class T>
struct is_optional<platform::Boxed<T>> : std::true_type {};
template <class T>
struct is_vector : std::false_type {};
template <class T, class A>
struct is_vector<std::vector<T, A>> : std::true_type {};

template <class M>
bool holds_something(const M& m) {
    if constexpr (is_optional<M>::value)
        return m.has_value();
    else if constexpr (is_vector<M>::value)
        return !m.empty();
    else if constexpr (std::is_same_v<M, bool>)
        return m;
    else
        return true;
}

enum class Shape { Plain, Optional, List, OptionalList };

template <class M, class T>
constexpr Shape shape_of() {
    if constexpr (std::is_same_v<M, T>)
        return Shape::Plain;
    else if constexpr (std::is_same_v<M, std::optional<T>> || std::is_same_v<M, platform::Boxed<T>>)
        return Shape::Optional;
    else if constexpr (std::is_same_v<M, std::vector<T>>)
        return Shape::List;
    else if constexpr (std::is_same_v<M, std::optional<std::vector<T>>>)
        return Shape::OptionalList;
    else
        static_assert(sizeof(M) == 0, "member type does not fit the codec");
}

template <auto Member, class T, Shape S>
struct FieldThunks {
    using R = typename member_pointer_traits<decltype(Member)>::record;
    using M = typename member_pointer_traits<decltype(Member)>::member;

    static std::expected<void, Error> read(const void* codec, Source& source, void* record) {
        const auto& c = *static_cast<const Codec<T>*>(codec);
        M& m = static_cast<R*>(record)->*Member;
        if constexpr (S == Shape::Plain) {
            return c.read(source, m);
        } else if constexpr (S == Shape::List) {
            return read_list(source, c, m);
        } else {
            auto null = TDX_TRY(source.take_null());
            if (null) {
                m.reset();
                return {};
            }
            typename M::value_type value{};
            std::expected<void, Error> ok;
            if constexpr (S == Shape::Optional)
                ok = c.read(source, value);
            else
                ok = read_list(source, c, value);
            if (!ok) return ok;
            m = std::move(value);
            return {};
        }
    }

    static bool has_value(const void* record) {
        return holds_something(static_cast<const R*>(record)->*Member);
    }

    static Value to_value(const void* codec, const void* record) {
        const auto& c = *static_cast<const Codec<T>*>(codec);
        const M& m = static_cast<const R*>(record)->*Member;
        if constexpr (S == Shape::Plain)
            return c.to_value(m);
        else if constexpr (S == Shape::List)
            return list_to_value(c, m);
        else if constexpr (S == Shape::Optional)
            return m ? c.to_value(*m) : Value();
        else
            return m ? list_to_value(c, *m) : Value();
    }

    static void write(const void* codec, TextWriter& writer, const void* record) {
        const auto& c = *static_cast<const Codec<T>*>(codec);
        const M& m = static_cast<const R*>(record)->*Member;
        if constexpr (S == Shape::Plain)
            c.write(writer, m);
        else if constexpr (S == Shape::List)
            write_list(writer, c, m);
        else if constexpr (S == Shape::Optional)
            m ? c.write(writer, *m) : void(writer.null());
        else
            m ? write_list(writer, c, *m) : void(writer.null());
    }
};

template <auto Member, class T>
struct FlattenThunks {
    using R = typename member_pointer_traits<decltype(Member)>::record;
    static RecordShape shape(const void* codec) {
        return static_cast<const RecordCodecBase<T>*>(codec)->shape();
    }
    static void* member(void* record) { return &(static_cast<R*>(record)->*Member); }
};

}  // namespace detail

// One field: key, member, codec.
template <auto Member, class C>
constexpr auto field(std::string_view key, const C& codec) {
    using R = typename detail::member_pointer_traits<decltype(Member)>::record;
    using M = typename detail::member_pointer_traits<decltype(Member)>::member;
    using T = typename C::value_type;
    constexpr detail::Shape S = detail::shape_of<M, T>();
    using Thunks = detail::FieldThunks<Member, T, S>;
    FieldDesc d;
    d.key = key;
    const bool optional = S == detail::Shape::Optional || S == detail::Shape::OptionalList;
    d.presence = optional ? Presence::Optional : Presence::Required;
    d.write_rule = optional ? WriteRule::OmitAbsent : WriteRule::Always;
    d.codec = static_cast<const Codec<T>*>(&codec);
    d.read = &Thunks::read;
    d.has_value = &Thunks::has_value;
    d.to_value = &Thunks::to_value;
    d.write = &Thunks::write;
    return Field<R>{d};
}

// A nested record whose keys sit beside this record's own.
template <auto Member, class C>
constexpr auto flatten(const C& record_codec) {
    using R = typename detail::member_pointer_traits<decltype(Member)>::record;
    using T = typename C::value_type;
    static_assert(std::is_base_of_v<RecordCodecBase<T>, C>, "only records can be flattened");
    using Thunks = detail::FlattenThunks<Member, T>;
    FieldDesc d;
    d.codec = static_cast<const RecordCodecBase<T>*>(&record_codec);
    d.flat_shape = &Thunks::shape;
    d.flat_member = &Thunks::member;
    d.flattened = true;
    return Field<R>{d};
}

template <class R, std::size_t N>
class RecordCodec final : public RecordCodecBase<R> {
  public:
    constexpr RecordCodec(std::string_view prefix, std::string_view name,
                          std::array<FieldDesc, N> fields)
        : prefix_(prefix), name_(name), fields_(fields) {
        for (const auto& f : fields_)
            if (f.flattened) object_only_ = true;
    }

    // The expecting text's first word(s): "struct variant" for "struct variant Anchor::Paragraph".
    constexpr RecordCodec with_prefix(std::string_view prefix) const {
        RecordCodec copy = *this;
        copy.prefix_ = prefix;
        return copy;
    }
    // Refuses the array form even without flattened fields.
    constexpr RecordCodec objects_only() const {
        RecordCodec copy = *this;
        copy.object_only_ = true;
        return copy;
    }

    RecordShape shape() const override { return {prefix_, name_, fields_.data(), N, object_only_}; }

    std::expected<void, Error> read(Source& source, R& out) const override {
        R record{};
        TDX_TRY_VOID(read_record(source, shape(), &record));
        out = std::move(record);
        return {};
    }
    Value to_value(const R& value) const override {
        Object object;
        record_to_object(shape(), &value, object);
        return Value(std::move(object));
    }
    void write(TextWriter& writer, const R& value) const override {
        writer.begin_object();
        write_record_entries(writer, shape(), &value);
        writer.end_object();
    }

  private:
    std::string_view prefix_;
    std::string_view name_;
    std::array<FieldDesc, N> fields_;
    bool object_only_ = false;
};

template <class R, class... F>
constexpr auto record(std::string_view name, Field<F>... fields) {
    static_assert((std::is_same_v<R, F> && ...), "every field must belong to the record");
    static_assert(sizeof...(F) <= MAX_RECORD_FIELDS);
    return RecordCodec<R, sizeof...(F)>("struct", name,
                                        std::array<FieldDesc, sizeof...(F)>{fields.desc...});
}

// ---- entry points

// Value tree, consumed (strings are moved into the result).
template <class T>
std::expected<T, Error> read_value(Value&& value, const Codec<T>& codec) {
    TreeSource source(value);
    T out{};
    TDX_TRY_VOID(codec.read(source, out));
    return out;
}
// Value tree, left unchanged.
template <class T>
std::expected<T, Error> read_value(const Value& value, const Codec<T>& codec) {
    TreeSource source(value);
    T out{};
    TDX_TRY_VOID(codec.read(source, out));
    return out;
}
template <class T>
std::expected<T, Error> read_content(Content&& content, const Codec<T>& codec) {
    ContentSource source(content);
    T out{};
    TDX_TRY_VOID(codec.read(source, out));
    return out;
}
template <class T>
std::expected<T, Error> read_content(const Content& content, const Codec<T>& codec) {
    ContentSource source(content);
    T out{};
    TDX_TRY_VOID(codec.read(source, out));
    return out;
}
// One whole JSON text; errors carry their line and column.
template <class T>
std::expected<T, Error> read_text(std::string_view text, const Codec<T>& codec) {
    TextSource source(text);
    T out{};
    TDX_TRY_VOID(codec.read(source, out));
    TDX_TRY_VOID(source.finish());
    return out;
}

template <class T>
Value to_value(const T& value, const Codec<T>& codec) {
    return codec.to_value(value);
}
template <class T>
std::string to_text(const T& value, const Codec<T>& codec) {
    TextWriter writer;
    codec.write(writer, value);
    return std::move(writer).take();
}

}  // namespace platform::json
