#pragma once
// Markup the model does not represent, kept verbatim so a save loses
// nothing.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace docx_parse {

struct RawInlineXml {
    static constexpr std::string_view type = "rawXml";
    std::string xml;
    std::optional<std::uint32_t> sourceOrdinal;

    bool operator==(const RawInlineXml&) const = default;
};

// Markup a record keeps as written among its own list of children (a
// table's rows, a row's cells): it stands before child `before` of that
// list, or after the last one when `before` is the list's size.
struct PlacedRawXml {
    std::uint32_t before = 0;
    std::string xml;
    // The innermost of the list's wrappers it stands in, counted from 1 in
    // the list's wrapper spans, or 0 when it stands in none: markup and
    // wrappers can share a place between two children. Left out, it stands
    // inside every wrapper that opens at its place.
    std::optional<std::uint32_t> insideWrapper;

    bool operator==(const PlacedRawXml&) const = default;
};

// An attribute of an element that a reader keeps without interpreting.
struct RawAttribute {
    std::string name;  // qualified name as written
    std::string value;

    bool operator==(const RawAttribute&) const = default;
};

// Attributes of one property element that its record does not hold as
// written: names the reader does not read, and values the record cannot
// state as they stand (an on/off word other than the writer's, a value its
// reader refuses). A save puts them on the element it writes in the
// record's place, the written text taking the place of the record's.
struct KeptAttributes {
    // The element's local name in the main vocabulary, its qualified name
    // as written in any other.
    std::string element;
    std::vector<RawAttribute> attributes;

    bool operator==(const KeptAttributes&) const = default;
};

// A wrapper element that stood around a stretch of a record's list of
// children: a smart tag or custom XML element around runs, a direction
// override around runs, a content control or custom XML element around
// rows or cells. Readers look through wrappers, so the wrapped children are
// read as the list's own; the span lets a save put the wrapper back around
// items [first, first + count). Spans are listed outer first, each after
// the span that encloses it.
struct WrapperSpan {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    std::uint32_t level = 0;  // how many spans of the list enclose this one
    std::string name;         // qualified name as written
    std::vector<RawAttribute> attributes;
    std::string properties;  // its property elements, as written
    // The element between the wrapper and the items, for a content control
    // its `w:sdtContent`.
    std::optional<std::string> content;

    bool operator==(const WrapperSpan&) const = default;
};

}  // namespace docx_parse
