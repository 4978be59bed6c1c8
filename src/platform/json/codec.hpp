#pragma once
// How one C++ type meets JSON: read from any Source (value tree, buffered
// content, text), written to a value tree or to compact text. Scalars,
// lists, records (record.hpp) and unions (union.hpp) are all codecs, so they
// nest freely. Codecs are immutable constants, declared once per type.

#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/arena_string.hpp"
#include "platform/core/expected.hpp"
#include "platform/json/error.hpp"
#include "platform/json/source.hpp"
#include "platform/json/text_writer.hpp"
#include "platform/json/value.hpp"

namespace platform::json {

template <class T>
class Codec {
  public:
    using value_type = T;
    constexpr Codec() = default;
    virtual std::expected<void, Error> read(Source& source, T& out) const = 0;
    // Reads into a value just made as T{} that the caller drops if the read
    // fails, so a record or union may fill it in place instead of building
    // a copy and moving it over.
    virtual std::expected<void, Error> read_fresh(Source& source, T& fresh) const {
        return read(source, fresh);
    }
    virtual Value to_value(const T& value) const = 0;
    virtual void write(TextWriter& writer, const T& value) const = 0;
};

// Refusal helpers shared by the codecs: the error, placed where the source stands.
inline std::unexpected<Error> fail(const Source& source, Error error) {
    return std::unexpected(source.locate(std::move(error)));
}
inline std::unexpected<Error> fail_type(const Source& source, const Item& found,
                                        std::string_view expected) {
    return fail(source, invalid_type(found.describe(), expected));
}

// ---- scalars. Expecting texts: "f64", "a boolean", "a string", "u8", "u32",
// "u64", "usize", "i64"; integers refuse floats (even whole ones) as an
// invalid type and out-of-range integers as an invalid value.

struct F64Codec final : Codec<double> {
    std::expected<void, Error> read(Source& source, double& out) const override;
    Value to_value(const double& value) const override;  // null when not finite
    void write(TextWriter& writer, const double& value) const override;
};

struct BoolCodec final : Codec<bool> {
    std::expected<void, Error> read(Source& source, bool& out) const override;
    Value to_value(const bool& value) const override { return Value(value); }
    void write(TextWriter& writer, const bool& value) const override { writer.boolean(value); }
};

struct StringCodec final : Codec<std::string> {
    std::expected<void, Error> read(Source& source, std::string& out) const override;
    Value to_value(const std::string& value) const override { return Value(value); }
    void write(TextWriter& writer, const std::string& value) const override {
        writer.string(value);
    }
};

// An unsigned integer up to `max`, with its expecting text.
template <class T>
struct UnsignedCodec final : Codec<T> {
    std::string_view expecting;
    constexpr explicit UnsignedCodec(std::string_view e) : expecting(e) {}
    std::expected<void, Error> read(Source& source, T& out) const override;
    Value to_value(const T& value) const override {
        return Value(static_cast<std::uint64_t>(value));
    }
    void write(TextWriter& writer, const T& value) const override { writer.u64(value); }
};

struct I64Codec final : Codec<std::int64_t> {
    std::expected<void, Error> read(Source& source, std::int64_t& out) const override;
    Value to_value(const std::int64_t& value) const override { return Value(value); }
    void write(TextWriter& writer, const std::int64_t& value) const override { writer.i64(value); }
};

// A free JSON value, held as read (null included).
struct JsonValueCodec final : Codec<Value> {
    std::expected<void, Error> read(Source& source, Value& out) const override;
    Value to_value(const Value& value) const override { return value; }
    void write(TextWriter& writer, const Value& value) const override { writer.value(value); }
};

// A JSON number held in its kind (unsigned, negative, float): "a JSON number".
struct JsonNumberCodec final : Codec<Value> {
    std::expected<void, Error> read(Source& source, Value& out) const override;
    Value to_value(const Value& value) const override { return value; }
    void write(TextWriter& writer, const Value& value) const override { writer.value(value); }
};

// A text that must be one fixed word, such as the "type" a variant of an
// untagged union carries; any other text is an unknown variant.
struct WordCodec final : Codec<std::string> {
    std::string_view word;
    constexpr explicit WordCodec(std::string_view w) : word(w) {}
    std::expected<void, Error> read(Source& source, std::string& out) const override;
    Value to_value(const std::string&) const override { return Value(word); }
    void write(TextWriter& writer, const std::string&) const override { writer.string(word); }
};

// A record's stored kind: any text reads (only our writers produce this
// JSON), the fixed word is written.
struct KindTextCodec final : Codec<std::string> {
    std::string_view word;
    constexpr explicit KindTextCodec(std::string_view w) : word(w) {}
    std::expected<void, Error> read(Source& source, std::string& out) const override {
        return STR_READER.read(source, out);
    }
    Value to_value(const std::string&) const override { return Value(word); }
    void write(TextWriter& writer, const std::string&) const override { writer.string(word); }

  private:
    static constexpr StringCodec STR_READER{};
};

// A number where a missing one is NaN, as a chart's data points: null reads
// as NaN, and NaN (like any non-finite number) is written as null.
struct F64OrNanCodec final : Codec<double> {
    std::expected<void, Error> read(Source& source, double& out) const override;
    Value to_value(const double& value) const override { return F64_WRITER.to_value(value); }
    void write(TextWriter& writer, const double& value) const override { writer.f64(value); }

  private:
    static constexpr F64Codec F64_WRITER{};
};

inline constexpr F64Codec F64;
inline constexpr F64OrNanCodec F64_OR_NAN;
inline constexpr BoolCodec BOOL;
inline constexpr StringCodec STR;
inline constexpr UnsignedCodec<std::uint8_t> U8{"u8"};
inline constexpr UnsignedCodec<std::uint16_t> U16{"u16"};
inline constexpr UnsignedCodec<std::uint32_t> U32{"u32"};
inline constexpr UnsignedCodec<std::uint64_t> U64{"u64"};
inline constexpr UnsignedCodec<std::uint64_t> USIZE{"usize"};
inline constexpr I64Codec I64;
inline constexpr JsonValueCodec JSON_VALUE;
inline constexpr JsonNumberCodec JSON_NUMBER;

// A text kept in the arena of a read (read from JSON, it goes to the heap
// unless a read's arena is open): "a string", as STR.
struct ArenaStringCodec final : Codec<ArenaString> {
    std::expected<void, Error> read(Source& source, ArenaString& out) const override {
        std::string text;
        TDX_TRY_VOID(STR.read(source, text));
        out = ArenaString(std::string_view(text));
        return {};
    }
    Value to_value(const ArenaString& value) const override { return Value(value.view()); }
    void write(TextWriter& writer, const ArenaString& value) const override {
        writer.string(value.view());
    }
};
inline constexpr ArenaStringCodec ARENA_STR;

extern template struct UnsignedCodec<std::uint8_t>;
extern template struct UnsignedCodec<std::uint16_t>;
extern template struct UnsignedCodec<std::uint32_t>;
extern template struct UnsignedCodec<std::uint64_t>;

// ---- lists: an array whose elements the element codec reads; "a sequence".

// Room reserved up front is capped so a long array cannot force one large
// allocation before its elements are read.
inline constexpr std::size_t LIST_RESERVE_BYTES = 1 << 20;

template <class T, class A>
std::expected<void, Error> read_list(Source& source, const Codec<T>& element,
                                     std::vector<T, A>& out) {
    auto item = TDX_TRY(source.next());
    if (item.kind != Kind::Array) return fail_type(source, item, "a sequence");
    std::vector<T, A> list;
    const std::size_t cap = LIST_RESERVE_BYTES / sizeof(T);
    const std::size_t hint = source.remaining_hint();
    list.reserve(hint < cap ? hint : cap);
    for (;;) {
        auto more = TDX_TRY(source.more_elements());
        if (!more) break;
        TDX_TRY_VOID(element.read_fresh(source, list.emplace_back()));
    }
    out = std::move(list);
    return {};
}

template <class T, class A>
Value list_to_value(const Codec<T>& element, const std::vector<T, A>& list) {
    Array array;
    array.reserve(list.size());
    for (const auto& e : list) array.push_back(element.to_value(e));
    return Value(std::move(array));
}

template <class T, class A>
void write_list(TextWriter& writer, const Codec<T>& element, const std::vector<T, A>& list) {
    writer.begin_array();
    for (const auto& e : list) element.write(writer, e);
    writer.end_array();
}

template <class T>
class ListCodec final : public Codec<std::vector<T>> {
  public:
    constexpr explicit ListCodec(const Codec<T>& element) : element_(&element) {}
    std::expected<void, Error> read(Source& source, std::vector<T>& out) const override {
        return read_list(source, *element_, out);
    }
    Value to_value(const std::vector<T>& value) const override {
        return list_to_value(*element_, value);
    }
    void write(TextWriter& writer, const std::vector<T>& value) const override {
        write_list(writer, *element_, value);
    }

  private:
    const Codec<T>* element_;
};

template <class T>
constexpr ListCodec<T> list_of(const Codec<T>& element) {
    return ListCodec<T>(element);
}

// ---- a record written as its value tree: members of every object in key
// order, as a free JSON value would be written, and read from any order.
// For stored forms that have always held a record as a free value.

template <class T>
class KeySortedCodec final : public Codec<T> {
  public:
    constexpr explicit KeySortedCodec(const Codec<T>& inner) : inner_(&inner) {}
    std::expected<void, Error> read(Source& source, T& out) const override {
        return inner_->read(source, out);
    }
    std::expected<void, Error> read_fresh(Source& source, T& fresh) const override {
        return inner_->read_fresh(source, fresh);
    }
    Value to_value(const T& value) const override { return inner_->to_value(value); }
    void write(TextWriter& writer, const T& value) const override {
        writer.value(inner_->to_value(value));
    }

  private:
    const Codec<T>* inner_;
};

template <class T>
constexpr KeySortedCodec<T> key_sorted(const Codec<T>& inner) {
    return KeySortedCodec<T>(inner);
}

// ---- values that may be null where null is no refusal, as the entries of
// a list that keep their place while holding nothing: null reads as none,
// and none is written as null.

template <class T>
class NullableCodec final : public Codec<std::optional<T>> {
  public:
    constexpr explicit NullableCodec(const Codec<T>& inner) : inner_(&inner) {}
    std::expected<void, Error> read(Source& source, std::optional<T>& out) const override {
        if (TDX_TRY(source.take_null())) {
            out.reset();
            return {};
        }
        T value{};
        TDX_TRY_VOID(inner_->read_fresh(source, value));
        out = std::move(value);
        return {};
    }
    Value to_value(const std::optional<T>& value) const override {
        return value ? inner_->to_value(*value) : Value();
    }
    void write(TextWriter& writer, const std::optional<T>& value) const override {
        if (value)
            inner_->write(writer, *value);
        else
            writer.null();
    }

  private:
    const Codec<T>* inner_;
};

template <class T>
constexpr NullableCodec<T> nullable(const Codec<T>& inner) {
    return NullableCodec<T>(inner);
}

// ---- maps from texts to values: an object, each value read by the codec;
// "a map". A key given twice keeps its last value. Written in key order.

template <class T>
class MapCodec final : public Codec<std::map<std::string, T, std::less<>>> {
  public:
    using Map = std::map<std::string, T, std::less<>>;
    constexpr explicit MapCodec(const Codec<T>& element) : element_(&element) {}

    std::expected<void, Error> read(Source& source, Map& out) const override {
        auto item = TDX_TRY(source.next());
        if (item.kind != Kind::Object) return fail_type(source, item, "a map");
        Map map;
        for (;;) {
            auto key = TDX_TRY(source.next_key());
            if (!key) break;
            std::string owned(*key);
            T value{};
            TDX_TRY_VOID(element_->read_fresh(source, value));
            map.insert_or_assign(std::move(owned), std::move(value));
        }
        out = std::move(map);
        return {};
    }
    Value to_value(const Map& map) const override {
        Object object;
        object.reserve(map.size());
        for (const auto& [k, v] : map) object.append_sorted(k, element_->to_value(v));
        return Value(std::move(object));
    }
    void write(TextWriter& writer, const Map& map) const override {
        writer.begin_object();
        for (const auto& [k, v] : map) {
            writer.key(k);
            element_->write(writer, v);
        }
        writer.end_object();
    }

  private:
    const Codec<T>* element_;
};

template <class T>
constexpr MapCodec<T> map_of(const Codec<T>& element) {
    return MapCodec<T>(element);
}

}  // namespace platform::json
