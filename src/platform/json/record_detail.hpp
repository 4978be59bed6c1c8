#pragma once
// The machinery behind record.hpp: the type-erased field description the
// engine walks, the engine's entry points, and the thunks that reach a
// member through its holder. Nothing here is written by hand in a table.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/json/codec.hpp"
#include "platform/json/member_holder.hpp"
#include "platform/json/text_writer.hpp"

namespace platform::json {

enum class Presence : std::uint8_t { Required, Optional, LeftOff, Defaulted };
enum class WriteRule : std::uint8_t { Always, OmitAbsent, NullWhenAbsent, OmitEmpty, OmitFalse, Never };

inline constexpr std::size_t MAX_RECORD_FIELDS = 256;

struct FieldDesc;

// The description the engine walks.
struct RecordShape {
    std::string_view prefix;  // "struct"
    std::string_view name;
    const FieldDesc* fields = nullptr;
    std::size_t count = 0;
    bool object_only = false;
    // The fields in ascending byte order of their keys, so a value tree's
    // object is written by appending; null when a flattened field's keys
    // interleave with the record's own.
    const std::uint16_t* key_order = nullptr;

    std::string expecting() const;           // "struct R"
    std::string expecting_elements() const;  // "struct R with N elements"
    // The fields of the array form: all but the extensions.
    std::size_t array_count() const;
};

struct FieldDesc {
    std::string_view key;
    // key_entry_length(key), counted once when the table is made, so that a
    // size count does not read the key again for every record; 0 where not
    // counted (a flattened field has no key).
    std::uint32_t key_length = 0;
    Presence presence = Presence::Required;
    WriteRule write_rule = WriteRule::Always;
    const void* codec = nullptr;
    // Where the field's member lives in a record; null for a field with no
    // member (a tag). The thunks below take that member, not the record, so
    // that every field of one member type and codec type shares them: only
    // this accessor is made per field.
    void* (*member)(void* record) = nullptr;
    std::expected<void, Error> (*read)(const void* codec, Source& source, void* member) = nullptr;
    // Whether the member holds something: an engaged holder, a non-empty
    // list, a true flag; always true for other members.
    bool (*has_value)(const void* member) = nullptr;
    Value (*to_value)(const void* codec, const void* member) = nullptr;
    void (*write)(const void* codec, TextWriter& writer, const void* member) = nullptr;
    // Set for a flattened record: its shape (the member is the nested record).
    RecordShape (*flat_shape)(const void* codec) = nullptr;
    bool flattened = false;
    // Added by this system to a record whose forms are fixed elsewhere:
    // read from and written to objects only, never part of the array form.
    bool extension = false;
    // Set for a field whose missing value is the member's empty value rather
    // than the struct's own default: it puts that value in place.
    void (*clear)(void* member) = nullptr;

    void* in(void* record) const { return member != nullptr ? member(record) : nullptr; }
    const void* in(const void* record) const { return in(const_cast<void*>(record)); }
};

// The engine, shared by every record.
std::expected<void, Error> read_record(Source& source, const RecordShape& shape, void* record);
void record_to_object(const RecordShape& shape, const void* record, Object& out);
// The same with the object sized to the fields written: record_to_object
// leaves room for the tag a union writes after them, which a value held
// long should not carry. The nested values keep their room.
void record_to_sized_object(const RecordShape& shape, const void* record, Object& out);
void write_record_entries(TextWriter& writer, const RecordShape& shape, const void* record);
// For a reader that takes a few fields of a record without writing the rest:
// the field under the key (a flattened record's keys are not looked into),
// or null; and one field's value as writing the record gives it, none where
// the writing leaves the field out.
const FieldDesc* field_of(const RecordShape& shape, std::string_view key);
std::optional<Value> field_to_value(const FieldDesc& field, const void* record);

template <class R>
class RecordCodecBase : public Codec<R> {
  public:
    virtual RecordShape shape() const = 0;
};

namespace detail {

template <class M>
struct member_pointer_traits;
template <class R, class M>
struct member_pointer_traits<M R::*> {
    using record = R;
    using member = M;
};

// How a member of type M meets a codec of T: the value itself, a list of
// values, or a holder (member_holder.hpp) of either.
enum class Shape { Plain, List, Held, HeldList };

// A list of T in any allocator's storage.
template <class M, class T>
inline constexpr bool is_list_of = false;
template <class T, class A>
inline constexpr bool is_list_of<std::vector<T, A>, T> = true;

template <class M, class T>
constexpr Shape shape_of() {
    if constexpr (std::is_same_v<M, T>) {
        return Shape::Plain;
    } else if constexpr (is_list_of<M, T>) {
        return Shape::List;
    } else if constexpr (HolderMember<M>) {
        using V = typename MemberHolder<M>::value_type;
        static_assert(std::is_same_v<V, T> || std::is_same_v<V, std::vector<T>>,
                      "member type does not fit the codec");
        return std::is_same_v<V, T> ? Shape::Held : Shape::HeldList;
    } else {
        static_assert(sizeof(M) == 0, "member type does not fit the codec");
    }
}

template <class M, Shape S>
constexpr bool optional_member() {
    if constexpr (S == Shape::Held || S == Shape::HeldList)
        return MemberHolder<M>::optional;
    else
        return false;
}

template <class M, class T, Shape S>
struct MemberAccess {
    static std::expected<void, Error> read(const Codec<T>& c, Source& source, M& m) {
        if constexpr (S == Shape::Plain) {
            // The record holding m is fresh and reads each field once.
            return c.read_fresh(source, m);
        } else if constexpr (S == Shape::List) {
            return read_list(source, c, m);
        } else {
            using H = MemberHolder<M>;
            if constexpr (H::optional) {
                if (TDX_TRY(source.take_null())) {
                    m = M{};
                    return {};
                }
            }
            typename H::value_type value{};
            if constexpr (S == Shape::Held)
                TDX_TRY_VOID(c.read_fresh(source, value));
            else
                TDX_TRY_VOID(read_list(source, c, value));
            m = H::make(std::move(value));
            return {};
        }
    }

    static bool has_value(const M& m) {
        if constexpr (S == Shape::Held || S == Shape::HeldList)
            return MemberHolder<M>::engaged(m);
        else if constexpr (S == Shape::List)
            return !m.empty();
        else if constexpr (std::is_same_v<M, bool>)
            return m;
        else if constexpr (requires { m.empty(); })
            return !m.empty();  // only asked under .omit_empty()
        else
            return true;
    }

    static Value to_value(const Codec<T>& c, const M& m) {
        if constexpr (S == Shape::Plain) {
            return c.to_value(m);
        } else if constexpr (S == Shape::List) {
            return list_to_value(c, m);
        } else {
            using H = MemberHolder<M>;
            if (!H::engaged(m)) return Value();
            if constexpr (S == Shape::Held)
                return c.to_value(H::get(m));
            else
                return list_to_value(c, H::get(m));
        }
    }

    static void write(const Codec<T>& c, TextWriter& writer, const M& m) {
        if constexpr (S == Shape::Plain) {
            c.write(writer, m);
        } else if constexpr (S == Shape::List) {
            write_list(writer, c, m);
        } else {
            using H = MemberHolder<M>;
            if (!H::engaged(m))
                writer.null();
            else if constexpr (S == Shape::Held)
                c.write(writer, H::get(m));
            else
                write_list(writer, c, H::get(m));
        }
    }
};

// The access thunks of one member type and codec type, shared by every
// field that pairs them.
template <class M, class T, Shape S>
struct ErasedAccess {
    using Access = MemberAccess<M, T, S>;

    static std::expected<void, Error> read(const void* codec, Source& source, void* member) {
        return Access::read(*static_cast<const Codec<T>*>(codec), source, *static_cast<M*>(member));
    }
    static bool has_value(const void* member) {
        return Access::has_value(*static_cast<const M*>(member));
    }
    static Value to_value(const void* codec, const void* member) {
        return Access::to_value(*static_cast<const Codec<T>*>(codec),
                                *static_cast<const M*>(member));
    }
    static void write(const void* codec, TextWriter& writer, const void* member) {
        Access::write(*static_cast<const Codec<T>*>(codec), writer,
                      *static_cast<const M*>(member));
    }
    static void clear(void* member) { *static_cast<M*>(member) = M{}; }
};

template <auto Member>
struct MemberOf {
    using R = typename member_pointer_traits<decltype(Member)>::record;
    static void* in(void* record) { return &(static_cast<R*>(record)->*Member); }
};

// A field with no member: read and dropped, written as the codec writes a
// default value.
template <class T>
struct TagThunks {
    static std::expected<void, Error> read(const void* codec, Source& source, void*) {
        T ignored{};
        return static_cast<const Codec<T>*>(codec)->read(source, ignored);
    }
    static bool has_value(const void*) { return true; }
    static Value to_value(const void* codec, const void*) {
        return static_cast<const Codec<T>*>(codec)->to_value(T{});
    }
    static void write(const void* codec, TextWriter& writer, const void*) {
        static_cast<const Codec<T>*>(codec)->write(writer, T{});
    }
};

// A slot (a variant's alternative, a keyed entry's value) holding the codec's
// value itself or a holder of it (member_holder.hpp), as a block list holds
// each paragraph shared.
template <class A, class T>
struct HeldAccess {
    static_assert(std::is_same_v<A, T>, "slot type does not fit the codec");
    static const T& get(const A& a) { return a; }
    static A make(T&& t) { return std::move(t); }
};
template <class A, class T>
    requires(!std::is_same_v<A, T> && HolderMember<A>)
struct HeldAccess<A, T> {
    using H = MemberHolder<A>;
    static_assert(std::is_same_v<typename H::value_type, T>, "slot type does not fit the codec");
    static const T& get(const A& a) { return H::get(a); }
    static A make(T&& t) { return H::make(std::move(t)); }
};

template <class T>
struct FlattenThunks {
    static RecordShape shape(const void* codec) {
        return static_cast<const RecordCodecBase<T>*>(codec)->shape();
    }
};

}  // namespace detail
}  // namespace platform::json
