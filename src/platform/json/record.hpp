#pragma once
// Records described once, read and written everywhere. A description lists
// the record's fields in declared order, one line per field: the JSON key,
// the member, the codec of its kind. Presence follows from the member type
// (an optional holder is optional, anything else required) and can be changed
// with a modifier. From that one description follow:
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
// std::optional<std::string> leader; }: its header declares the codec,
//
//     extern const json::RecordCodec<TabStop, 3> TAB_STOP;
//
// and one .cpp file holds the table, so an includer instantiates none of it:
//
//     constinit const json::RecordCodec<TabStop, 3> TAB_STOP = json::record<TabStop>("TabStop",
//         json::field<&TabStop::pos>("pos", json::F64),
//         json::field<&TabStop::val>("val", json::STR),
//         json::field<&TabStop::leader>("leader", json::STR));
//
//     auto stop = json::read_value(std::move(tree), TAB_STOP);   // std::expected<TabStop, Error>
//     std::string text = json::to_text(stop, TAB_STOP);
//
// Member shapes the field accepts for a codec of T: T (required), std::vector<T>
// (a list, required), and a holder of either (member_holder.hpp): std::optional
// and platform::Boxed are optional (missing or null is absent; the box keeps a
// rarely set part one pointer wide). Modifiers:
//   .left_off()          optional, and may also be missing from the end of the array form
//   .defaulted()         missing keeps the struct's own default member value; null refused
//                        unless the member is optional
//   .defaulted_empty()   as .defaulted(), but missing gives the member's empty value (an
//                        empty text, 0, no items) whatever the struct's default
//   .null_when_absent()  an absent optional is written as null instead of left out
//   .omit_empty()        a list with no items is left out
//   .omit_false()        a false flag is left out
//   .required()          an optional holder that must be present all the same
//   .never_written()     read as usual but left out of every written form
//   .extension()         a field this system adds to a record whose forms are fixed
//                        elsewhere: optional, objects only, left out when empty; the
//                        array form and its length do not count it
// json::flatten<&R::member>(RECORD) merges a nested record's keys into this one
// (the record then reads from objects only). On the record itself,
// .objects_only() refuses the array form and .with_prefix("struct variant")
// changes the expecting texts ("struct variant Anchor::Paragraph with 2 elements").
//
// Where one record is written in a second form, the second codec is derived
// from the first in the same .cpp file (its table must be constexpr there),
// so the two never drift apart:
//   .replacing(json::field<&R::m>("k", OTHER))   the field under "k" with another codec
//   .unwritten("k")                              the field under "k" never written
//   .nulls_when_absent({"k"})                    every absent optional written as null,
//                                                but those under the keys listed
//
// Codecs refer to each other by address, so every codec a description uses is
// a named constant (json::list_of(X) or json::map_of(X) of its own included),
// and a record that holds itself, directly or through others, is declared
// before its table as above. constinit makes the compiler prove that no table
// waits for another file's to be built at start-up.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <type_traits>

#include "platform/json/codec.hpp"
#include "platform/json/node_source.hpp"
#include "platform/json/record_detail.hpp"
#include "platform/json/text_reader.hpp"

namespace platform::json {

template <class R>
struct Field {
    FieldDesc desc;

    constexpr Field left_off() const {
        return with([](FieldDesc& d) { d.presence = Presence::LeftOff; });
    }
    constexpr Field defaulted() const {
        return with([](FieldDesc& d) { d.presence = Presence::Defaulted; });
    }
    constexpr Field defaulted_empty() const {
        Field copy = defaulted();
        copy.desc.clear = empty_member;
        return copy;
    }
    constexpr Field required() const {
        return with([](FieldDesc& d) {
            d.presence = Presence::Required;
            d.write_rule = WriteRule::Always;
        });
    }
    constexpr Field null_when_absent() const {
        return with([](FieldDesc& d) { d.write_rule = WriteRule::NullWhenAbsent; });
    }
    constexpr Field omit_empty() const {
        return with([](FieldDesc& d) { d.write_rule = WriteRule::OmitEmpty; });
    }
    constexpr Field extension() const {
        return with([](FieldDesc& d) {
            d.presence = Presence::Optional;
            d.write_rule = WriteRule::OmitEmpty;
            d.extension = true;
        });
    }
    constexpr Field omit_false() const {
        return with([](FieldDesc& d) { d.write_rule = WriteRule::OmitFalse; });
    }
    constexpr Field never_written() const {
        return with([](FieldDesc& d) { d.write_rule = WriteRule::Never; });
    }

    void (*empty_member)(void* member) = nullptr;  // for .defaulted_empty()

  private:
    template <class F>
    constexpr Field with(F change) const {
        Field copy = *this;
        change(copy.desc);
        return copy;
    }
};

// One field: key, member, codec.
template <auto Member, class C>
constexpr auto field(std::string_view key, const C& codec) {
    using R = typename detail::member_pointer_traits<decltype(Member)>::record;
    using M = typename detail::member_pointer_traits<decltype(Member)>::member;
    using T = typename C::value_type;
    constexpr detail::Shape S = detail::shape_of<M, T>();
    using Thunks = detail::ErasedAccess<M, T, S>;
    FieldDesc d;
    d.key = key;
    d.key_length = static_cast<std::uint32_t>(key_entry_length(key));
    constexpr bool optional = detail::optional_member<M, S>();
    d.presence = optional ? Presence::Optional : Presence::Required;
    d.write_rule = optional ? WriteRule::OmitAbsent : WriteRule::Always;
    d.codec = static_cast<const Codec<T>*>(&codec);
    d.member = &detail::MemberOf<Member>::in;
    d.read = &Thunks::read;
    d.has_value = &Thunks::has_value;
    d.to_value = &Thunks::to_value;
    d.write = &Thunks::write;
    return Field<R>{d, &Thunks::clear};
}

// A field the record holds no member for, such as a kind every value of the
// record shares: its value is read with the codec and dropped, and written as
// the codec writes a default value (json::type_tag("run") writes "run",
// json::KindTextCodec{"paragraph"} "paragraph"). Required unless modified.
template <class R, class C>
constexpr Field<R> tag_field(std::string_view key, const C& codec) {
    using T = typename C::value_type;
    using Thunks = detail::TagThunks<T>;
    FieldDesc d;
    d.key = key;
    d.key_length = static_cast<std::uint32_t>(key_entry_length(key));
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
    using Thunks = detail::FlattenThunks<T>;
    FieldDesc d;
    d.codec = static_cast<const RecordCodecBase<T>*>(&record_codec);
    d.member = &detail::MemberOf<Member>::in;
    d.flat_shape = &Thunks::shape;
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
            if (f.flattened) object_only_ = flattened_ = true;
        // Insertion sort at compile time; string_view compares bytes unsigned.
        for (std::size_t i = 0; i < N; ++i) {
            std::size_t j = i;
            while (j > 0 && fields_[i].key < fields_[key_order_[j - 1]].key) {
                key_order_[j] = key_order_[j - 1];
                --j;
            }
            key_order_[j] = static_cast<std::uint16_t>(i);
        }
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

    // The same record with the field under the replacement's key read and
    // written through the replacement (its member, codec and presence).
    constexpr RecordCodec replacing(const Field<R>& replacement) const {
        RecordCodec copy = *this;
        copy.fields_[copy.index_of(replacement.desc.key)] = replacement.desc;
        return copy;
    }
    constexpr RecordCodec unwritten(std::string_view key) const {
        RecordCodec copy = *this;
        copy.fields_[copy.index_of(key)].write_rule = WriteRule::Never;
        return copy;
    }
    constexpr RecordCodec nulls_when_absent(std::initializer_list<std::string_view> except) const {
        RecordCodec copy = *this;
        for (auto& f : copy.fields_) {
            if (f.write_rule != WriteRule::OmitAbsent) continue;
            bool kept = false;
            for (auto key : except) kept = kept || f.key == key;
            if (!kept) f.write_rule = WriteRule::NullWhenAbsent;
        }
        return copy;
    }

    RecordShape shape() const override {
        return {prefix_, name_, fields_.data(), N, object_only_,
                flattened_ ? nullptr : key_order_.data()};
    }

    std::expected<void, Error> read(Source& source, R& out) const override {
        R record{};
        TDX_TRY_VOID(read_record(source, shape(), &record));
        out = std::move(record);
        return {};
    }
    std::expected<void, Error> read_fresh(Source& source, R& fresh) const override {
        return read_record(source, shape(), &fresh);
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
    // A key the record does not have stops the constant evaluation, so a
    // derived table naming a wrong key does not compile.
    static void no_such_key() {}
    constexpr std::size_t index_of(std::string_view key) const {
        for (std::size_t i = 0; i < N; ++i)
            if (!fields_[i].flattened && fields_[i].key == key) return i;
        no_such_key();
        return 0;
    }

    std::string_view prefix_;
    std::string_view name_;
    std::array<FieldDesc, N> fields_;
    std::array<std::uint16_t, N> key_order_{};
    bool object_only_ = false;
    bool flattened_ = false;
};

template <class R, class... F>
constexpr auto record(std::string_view name, Field<F>... fields) {
    static_assert((std::is_same_v<R, F> && ...), "every field must belong to the record");
    static_assert(sizeof...(F) <= MAX_RECORD_FIELDS);
    return RecordCodec<R, sizeof...(F)>("struct", name,
                                        std::array<FieldDesc, sizeof...(F)>{fields.desc...});
}

// ---- entry points

// Every entry point takes the depth of arrays and objects whose opening
// fails; one budget holds for the whole read, unions and flattened records
// included.

namespace detail {
// One value read fresh from an in-memory node: a `Node&` source consumes it,
// a `const Node&` one copies what it hands out.
template <class Node, class T>
std::expected<T, Error> read_node(Node& node, const Codec<T>& codec, std::size_t nesting_limit) {
    NodeSource<std::remove_const_t<Node>> source(node, Nesting{0, nesting_limit});
    T out{};
    TDX_TRY_VOID(codec.read_fresh(source, out));
    return out;
}
}  // namespace detail

// Value tree, consumed (strings are moved into the result).
template <class T>
std::expected<T, Error> read_value(Value&& value, const Codec<T>& codec,
                                   std::size_t nesting_limit = NESTING_BUDGET) {
    return detail::read_node(value, codec, nesting_limit);
}
// Value tree, left unchanged.
template <class T>
std::expected<T, Error> read_value(const Value& value, const Codec<T>& codec,
                                   std::size_t nesting_limit = NESTING_BUDGET) {
    return detail::read_node(value, codec, nesting_limit);
}
template <class T>
std::expected<T, Error> read_content(Content&& content, const Codec<T>& codec,
                                     std::size_t nesting_limit = NESTING_BUDGET) {
    return detail::read_node(content, codec, nesting_limit);
}
template <class T>
std::expected<T, Error> read_content(const Content& content, const Codec<T>& codec,
                                     std::size_t nesting_limit = NESTING_BUDGET) {
    return detail::read_node(content, codec, nesting_limit);
}
// One whole JSON text; errors carry their line and column.
template <class T>
std::expected<T, Error> read_text(std::string_view text, const Codec<T>& codec,
                                  std::size_t nesting_limit = NESTING_BUDGET) {
    TextSource source(text, Nesting{0, nesting_limit});
    T out{};
    TDX_TRY_VOID(codec.read_fresh(source, out));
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
