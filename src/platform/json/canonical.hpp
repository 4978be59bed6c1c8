#pragma once
// Canonical JSON: one byte-exact text per content. Object keys sorted by
// bytes, no blanks, numbers in the ECMAScript form, repeated keys and
// non-finite numbers refused, and tagged forms for ordered maps ("$map"),
// byte strings ("$binary") and UTC dates ("$date").

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/json/value.hpp"

namespace platform::json {

class CanonicalValue;

using CanonicalMembers = std::vector<std::pair<std::string, CanonicalValue>>;

struct CanonicalObject {
    CanonicalMembers members;  // insertion order; written sorted by key
};
struct CanonicalMap {
    CanonicalMembers members;  // insertion order, kept in the text
};
struct CanonicalBinary {
    std::vector<std::uint8_t> bytes;
};
struct CanonicalDate {
    std::string text;  // "YYYY-MM-DDTHH:MM:SS.mmmZ"
};

class CanonicalValue {
  public:
    enum class Kind : std::uint8_t { Null, Bool, String, Number, Array, Object, Map, Binary, Date };
    using Array = std::vector<CanonicalValue>;
    using Storage = std::variant<std::nullptr_t, bool, std::string, double, Array, CanonicalObject,
                                 CanonicalMap, CanonicalBinary, CanonicalDate>;

    CanonicalValue() : data_(nullptr) {}
    CanonicalValue(std::nullptr_t) : data_(nullptr) {}
    CanonicalValue(bool b) : data_(b) {}
    CanonicalValue(std::string s) : data_(std::move(s)) {}
    CanonicalValue(const char* s) : data_(std::string(s)) {}
    CanonicalValue(double n) : data_(n) {}
    CanonicalValue(Array a) : data_(std::move(a)) {}
    CanonicalValue(CanonicalObject o) : data_(std::move(o)) {}
    CanonicalValue(CanonicalMap m) : data_(std::move(m)) {}
    CanonicalValue(CanonicalBinary b) : data_(std::move(b)) {}
    CanonicalValue(CanonicalDate d) : data_(std::move(d)) {}

    Kind kind() const { return static_cast<Kind>(data_.index()); }
    const Storage& storage() const { return data_; }
    Storage& storage() { return data_; }

    // Defined below the alternatives' own ==, which comparing the variant
    // needs in sight.
    friend bool operator==(const CanonicalValue& a, const CanonicalValue& b);

  private:
    Storage data_;
};

inline bool operator==(const CanonicalObject& a, const CanonicalObject& b) {
    return a.members == b.members;
}
inline bool operator==(const CanonicalMap& a, const CanonicalMap& b) {
    return a.members == b.members;
}
inline bool operator==(const CanonicalBinary& a, const CanonicalBinary& b) {
    return a.bytes == b.bytes;
}
inline bool operator==(const CanonicalDate& a, const CanonicalDate& b) {
    return a.text == b.text;
}
inline bool operator==(const CanonicalValue& a, const CanonicalValue& b) {
    return a.storage() == b.storage();
}

struct CanonicalJsonError {
    enum class Kind : std::uint8_t {
        DuplicateObjectKey,
        DuplicateMapKey,
        NonFiniteNumber,
        NonUtcDate,
        Serialization,
    };
    Kind kind;
    std::string payload;  // the key, the date text or the message

    // "canonical object contains duplicate key {}", ... with keys and dates
    // quoted, the serialization message plain.
    std::string message() const;
};

// The value tree's content as a canonical value: every number a float,
// objects as Object (never Map) in the tree's key order.
std::expected<CanonicalValue, CanonicalJsonError> canonical_value_from_json(const Value& value);

// Appends the canonical text; on failure the caller discards the buffer.
std::expected<void, CanonicalJsonError> write_canonical_json(const CanonicalValue& value,
                                                             std::string& out);
void write_canonical_string(std::string_view text, std::string& out);

inline constexpr std::string_view CANONICAL_DOCUMENT_HEADER = "docx-document-canonical-v1";

// The header, a line feed, the canonical text and a line feed.
std::expected<std::string, CanonicalJsonError> canonical_document_text(const CanonicalValue& value);
// SHA-256 of the document text as 64 lower-case hex digits.
std::expected<std::string, CanonicalJsonError> canonical_fingerprint(const CanonicalValue& value);

// A text as error messages quote it: in double quotes, \" \\ \t \r \n \0
// escaped, other unprintable characters as \u{hex}.
std::string quote_for_message(std::string_view text);

}  // namespace platform::json
