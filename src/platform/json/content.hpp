#pragma once
// Buffered content: a parsed JSON value held for a second reading, as a union
// reader needs it while it looks for its tag or tries its alternatives. Unlike
// the value tree, a map keeps its entries in input order, repeats included, so
// a record read from it still reports a repeated key.

#include <cstdint>
#include <expected>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/json/error.hpp"
#include "platform/json/value.hpp"

namespace platform::json {

struct ContentEntry;

class Content {
  public:
    using Sequence = std::vector<Content>;
    using Map = std::vector<ContentEntry>;
    using Storage = std::variant<std::nullptr_t, bool, std::uint64_t, std::int64_t, double,
                                 std::string, Sequence, Map>;

    // Defined below ContentEntry: building the variant needs Map's element
    // type complete, and some compilers check that where the body stands.
    Content();
    Content(std::nullptr_t);
    Content(bool b);
    Content(std::uint64_t v);
    Content(std::int64_t v);  // callers pass negative integers only
    Content(double v);
    Content(std::string s);
    Content(Sequence s);
    Content(Map m);

    Kind kind() const { return static_cast<Kind>(data_.index()); }
    Storage& storage() { return data_; }
    const Storage& storage() const { return data_; }

    const std::string& as_string() const { return std::get<std::string>(data_); }
    const Sequence& as_sequence() const { return std::get<Sequence>(data_); }
    Sequence& as_sequence() { return std::get<Sequence>(data_); }
    const Map& as_map() const { return std::get<Map>(data_); }
    Map& as_map() { return std::get<Map>(data_); }

    friend bool operator==(const Content& a, const Content& b);

  private:
    Storage data_;
};

struct ContentEntry {
    std::string key;
    Content value;
    friend bool operator==(const ContentEntry& a, const ContentEntry& b) = default;
};

inline Content::Content() : data_(nullptr) {}
inline Content::Content(std::nullptr_t) : data_(nullptr) {}
inline Content::Content(bool b) : data_(b) {}
inline Content::Content(std::uint64_t v) : data_(v) {}
inline Content::Content(std::int64_t v) : data_(v) {}
inline Content::Content(double v) : data_(v) {}
inline Content::Content(std::string s) : data_(std::move(s)) {}
inline Content::Content(Sequence s) : data_(std::move(s)) {}
inline Content::Content(Map m) : data_(std::move(m)) {}

// Moves a value tree into content (object members in key order).
Content to_content(Value&& value);
Content to_content(const Value& value);
// The same, failing with "recursion limit exceeded" when the value nests
// `levels` arrays and objects or more.
std::expected<Content, Error> to_content_within(Value&& value, std::size_t levels);
std::expected<Content, Error> to_content_within(const Value& value, std::size_t levels);
// Moves content into a value tree: maps become objects, a repeated key keeping
// its last value.
Value to_value(Content&& content);
Value to_value(const Content& content);

}  // namespace platform::json
