#pragma once
// Attributes of the parts the save edits as text (relationships, content
// types), found without parsing: a name that follows a blank, then blanks,
// '=', blanks and a value in either quote. Values are the raw text between
// the quotes, entities not decoded. Relationship spans, the next free
// relationship number and every "is it already there" test use this one
// scanner, so a single-quoted value counts wherever a double-quoted one does.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace docx_parse::save {

struct AttributeSpan {
    std::size_t start = 0;  // first byte of the value
    std::size_t end = 0;    // its closing quote
};

// XML's white space between attributes: tab, line feed, carriage return,
// space.
constexpr bool is_xml_blank(char c) {
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

// The first attribute `name` whose name starts at or after `from`.
std::optional<AttributeSpan> find_attribute(std::string_view text, std::string_view name,
                                            std::size_t from = 0);

// Calls `visit(value)` for every attribute `name` in the text, in order.
template <class Visit>
void for_each_attribute(std::string_view text, std::string_view name, Visit&& visit) {
    for (auto span = find_attribute(text, name); span;
         span = find_attribute(text, name, span->end + 1))
        visit(text.substr(span->start, span->end - span->start));
}

// True when some attribute `name` has exactly the raw value `value`.
bool has_attribute_value(std::string_view text, std::string_view name, std::string_view value);

// The raw value with the five predefined entities and numeric character
// references decoded; a reference that names no Unicode scalar, or any other
// name, stays as written.
std::string unescape_attribute_value(std::string_view raw);

}  // namespace docx_parse::save
