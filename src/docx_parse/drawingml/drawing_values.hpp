#pragma once
// Small readers every DrawingML reader shares: the bounded descendant
// search, the flag rule, and numbers within the readers' magnitude bound.

#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/xml/element.hpp"

namespace docx_parse::drawingml {

using platform::xml::XmlElement;
using platform::xml::XmlNode;

// Descendants are searched at most this many levels below the start.
inline constexpr int DESCENDANT_LEVELS = 33;
// A number of larger magnitude counts as unusable.
inline constexpr double MAX_DRAWING_NUMBER = 1e12;
// Angles are written in 60000ths of a degree, percentages in 100000ths.
inline constexpr double ANGLE_UNITS = 60000;
inline constexpr double PERCENT_UNITS = 100000;

// A computed number, absent when it overflowed: the model holds no number its
// JSON form would write as null and then refuse.
inline std::optional<double> finite_number(double value) {
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// The first element below `element` (not itself) that `match` accepts,
// depth first in document order (an element before its children), at most
// `levels` levels down. Iterative, whatever the depth.
template <class Match>
const XmlElement* find_descendant_if(const XmlElement* element, int levels, Match&& match) {
    if (element == nullptr) return nullptr;
    struct Frame {
        std::span<const XmlNode> children;
        std::size_t next = 0;
        int level = 1;
    };
    std::vector<Frame> stack{{element->children()}};
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next == top.children.size()) {
            stack.pop_back();
            continue;
        }
        const XmlElement* child = top.children[top.next++].element();
        if (child == nullptr) continue;
        if (match(*child)) return child;
        if (top.level < levels) stack.push_back({child->children(), 0, top.level + 1});
    }
    return nullptr;
}

// The first element below `element` (not itself) whose local name is
// `local`, at most 33 levels down (or `levels`).
const XmlElement* find_descendant_by_local_name(const XmlElement* element, std::string_view local,
                                                int levels = DESCENDANT_LEVELS);

// "1", "true", "on" give true; "0", "false", "off" false; anything else,
// a missing attribute or a missing element nothing. Exact and case-sensitive.
std::optional<bool> read_bool_attribute(const XmlElement* element, std::string_view name);

// The exactly named attribute read with parse_leading_number, kept when
// finite and of magnitude at most 10^12.
std::optional<double> drawing_number(const XmlElement* element, std::string_view name);

// The exactly named attribute read with parse_leading_number, unbounded.
std::optional<double> leading_number(const XmlElement* element, std::string_view name);

// An angle attribute in degrees (parse_leading_number ÷ 60000), unbounded.
std::optional<double> angle_degrees(const XmlElement* element, std::string_view name);

// The first attribute whose local name is `local`, whatever its prefix.
std::optional<std::string_view> attribute_by_local_name(const XmlElement& element,
                                                        std::string_view local);

// The exactly named attribute copied, when present.
std::optional<std::string> copied_attribute(const XmlElement* element, std::string_view name);

// The stored name the attribute's value maps to; nothing for a missing
// attribute or a value the map does not list.
using NameMapping = std::pair<std::string_view, std::string_view>;
std::optional<std::string> mapped_attribute(const XmlElement& element, std::string_view name,
                                            std::initializer_list<NameMapping> mapping);
// The attribute copied when it is exactly one of `allowed`.
std::optional<std::string> attribute_one_of(const XmlElement& element, std::string_view name,
                                            std::initializer_list<std::string_view> allowed);

// The whole text as a decimal number (optional sign, fraction, exponent),
// not trimmed; nothing unless it all reads and is finite.
std::optional<double> whole_decimal(std::string_view text);

// True when the exactly named attribute is exactly "1".
bool attribute_is_one(const XmlElement* element, std::string_view name);

// The first child named exactly `qualified` (prefix included), or the
// first child whose local name is `local`; null for a missing parent.
const XmlElement* child_named(const XmlElement* parent, std::string_view qualified);
const XmlElement* child_local(const XmlElement* parent, std::string_view local);
// True when any element child has that exact name, or that local name.
bool has_child_named(const XmlElement* parent, std::string_view qualified);
bool has_child_local(const XmlElement* parent, std::string_view local);

}  // namespace docx_parse::drawingml
