#pragma once
// Names matched once, when a tree is built: every element and attribute
// carries the id of its local name in the table of names the readers ask for
// (known_names.hpp), so a query compares two integers instead of scanning a
// qualified name. A name outside the table has the id OTHER_NAME and is
// compared by its text; looking one up never allocates.
//
// A query names what it looks for with an XmlName. From a string literal the
// id is found while compiling; from any other string, by one hash lookup.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/xml/known_names.hpp"

namespace platform::xml {

using NameId = std::uint16_t;
inline constexpr NameId OTHER_NAME = 0;

namespace detail {

consteval NameId find_known_name(std::string_view text) {
    std::size_t low = 0;
    std::size_t high = std::size(KNOWN_NAMES);
    while (low < high) {
        std::size_t middle = low + (high - low) / 2;
        if (KNOWN_NAMES[middle] < text) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    if (low < std::size(KNOWN_NAMES) && KNOWN_NAMES[low] == text)
        return static_cast<NameId>(low + 1);
    return OTHER_NAME;
}

}  // namespace detail

// The id of a listed name, else OTHER_NAME.
NameId name_id(std::string_view text);

// The id of a name that must be listed, for constant contexts such as case
// labels; an unlisted name does not compile.
consteval NameId known_name(std::string_view text) {
    const NameId id = detail::find_known_name(text);
    if (id == OTHER_NAME) throw "the name is not in known_names.hpp";
    return id;
}

// What a tree keeps of a qualified name: where its local name starts (just
// past the first ':', or 0) and that local name's id.
struct NameParts {
    std::uint32_t local_start = 0;
    NameId local_id = OTHER_NAME;
};

NameParts name_parts(std::string_view qualified_name);

// name_parts() remembered for the short names a part repeats: markup uses a
// few dozen names thousands of times each. Fixed size, so a part with
// millions of distinct names costs lookups, never memory.
class NamePartsMemo {
  public:
    NameParts parts_of(std::string_view qualified_name);

  private:
    struct Slot {
        std::uint64_t head = 0;
        std::uint64_t tail = 0;
        std::uint32_t size = 0;  // 0: empty
        NameParts parts;
    };
    Slot slots_[256];
};

// A name a query looks for: its text and its id.
class XmlName {
  public:
    template <std::size_t N>
    consteval XmlName(const char (&text)[N])  // NOLINT(google-explicit-constructor)
        : text_(text), id_(detail::find_known_name(text_)) {}
    // A template so that a string literal still takes the constant path.
    template <class P>
    requires std::is_same_v<P, const char*> XmlName(P text)  // NOLINT
        : XmlName(std::string_view(text)) {}
    XmlName(std::string_view text)  // NOLINT(google-explicit-constructor)
        : text_(text), id_(name_id(text)) {}
    XmlName(const std::string& text)  // NOLINT(google-explicit-constructor)
        : XmlName(std::string_view(text)) {}

    constexpr std::string_view text() const { return text_; }
    constexpr NameId id() const { return id_; }

    // Whether a name part with this id and text is this name; the text is
    // only read for names outside the table.
    bool matches(NameId id, std::string_view text) const {
        if (id_ != OTHER_NAME) return id == id_;
        return id == OTHER_NAME && text == text_;
    }

  private:
    std::string_view text_;
    NameId id_;
};

}  // namespace platform::xml
