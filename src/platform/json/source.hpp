#pragma once
// A pull cursor over one JSON input, the one interface through which record
// readers walk every flavour of input: the value tree, buffered content, and
// JSON text read straight into records. The flavours differ only where the
// cursor says so: how a too-long array is refused, whether a union tag may be
// an index, and whether errors carry a text position.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/content.hpp"
#include "platform/json/error.hpp"
#include "platform/json/value.hpp"

namespace platform::json {

// Opening this many nested arrays and objects fails with "recursion limit
// exceeded", unless a read is given a limit of its own.
inline constexpr std::size_t NESTING_BUDGET = 128;

// How deep a read stands in arrays and objects, and the depth whose opening
// fails. One read carries one budget: the sources made for a union's trials
// or a flattened record's entries start where their parent stands, so nested
// unions are bounded like any other nesting.
struct Nesting {
    std::size_t depth = 0;
    std::size_t limit = NESTING_BUDGET;

    // Whether one more array or object may open where the read stands.
    constexpr bool can_open() const { return depth + 1 < limit; }
};

enum class Flavour : std::uint8_t {
    Tree,     // a value tree, read directly
    Content,  // buffered content
    Text,     // JSON text, read straight into records
};

// One value as met by Source::next. Containers are entered, not held.
struct Item {
    Kind kind = Kind::Null;
    bool boolean = false;
    std::uint64_t unsigned_value = 0;
    std::int64_t negative_value = 0;
    double float_value = 0;
    std::string text;

    // The found part of "invalid type: {}, expected {}".
    std::string describe() const;
    bool is_number() const { return kind >= Kind::Unsigned && kind <= Kind::Float; }
    double to_double() const;
};

class Source {
  public:
    virtual ~Source() = default;

    virtual Flavour flavour() const = 0;
    // Where this source stands, for a source that reads part of its input again.
    virtual Nesting nesting() const = 0;

    // Takes the next value. A scalar is consumed whole; an array or object is
    // entered, and its elements or entries are then walked with
    // more_elements or next_key until they report the end.
    virtual std::expected<Item, Error> next() = 0;
    // Inside an entered array: whether another element follows. At the end
    // the array is left and false returned.
    virtual std::expected<bool, Error> more_elements() = 0;
    // Inside an entered object: the next key, its value left pending for
    // next/skip/take_*. At the end the object is left and nullopt returned.
    // The view stays valid until the next call on the source.
    virtual std::expected<std::optional<std::string_view>, Error> next_key() = 0;
    // Consumes the next value when it is null.
    virtual std::expected<bool, Error> take_null() = 0;
    // Consumes the next value unread.
    virtual std::expected<void, Error> skip() = 0;
    // The next value, left in place, when this source holds it as buffered
    // content already: readers that try it several ways read it where it is
    // and then skip it, instead of copying it once per level of nesting.
    virtual const Content* borrow_content() { return nullptr; }
    // The next value whole, as buffered content or as a value tree.
    virtual std::expected<Content, Error> take_content() = 0;
    virtual std::expected<Value, Error> take_value() = 0;
    // Elements still to come in the entered array, when known (0 otherwise).
    virtual std::size_t remaining_hint() const = 0;
    // The refusal of an array that goes on after a record's last field,
    // `fields` being the record's field count.
    virtual Error too_long(std::size_t fields) = 0;
    // Gives an error the position the source has reached, when it has one.
    virtual Error locate(Error error) const = 0;
};

}  // namespace platform::json
