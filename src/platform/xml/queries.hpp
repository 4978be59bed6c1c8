#pragma once
// Value readers that all part readers share: name splitting, on/off toggles,
// leading numbers and twips measures.

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/xml/element.hpp"

namespace platform::xml {

// The part after the first ':', or the whole name.
std::string_view local_name(std::string_view qualified_name);
// The part before the first ':', or none.
std::optional<std::string_view> prefix_of(std::string_view qualified_name);

// A WordprocessingML toggle read from w:val: absent means on; exactly "0",
// "off" or "false" mean off; anything else means on.
bool read_on_off_val(const XmlElement& element);

// Whether the text is empty or holds only Unicode White_Space characters.
bool is_white_space_only(std::string_view text);

// The byte length of the Unicode White_Space character that starts the UTF-8
// text, or 0 when it starts with anything else.
std::size_t white_space_length(std::string_view text);

// Leading white space, one optional sign, the longest run of ASCII digits;
// the rest is ignored. None without a digit or when not finite.
std::optional<double> parse_leading_number(std::string_view text);

// A bare number of twips or a universal measure (mm, cm, in, pt, pc, pi)
// converted to twips.
std::optional<double> parse_twips_measure(std::string_view text, bool allow_negative);

// w:id of a bookmark end, or 0.
double read_bookmark_end_id(const XmlElement& element);

// The element's own source ordinal, else the first one in a depth-first walk
// of its descendants in document order. Iterative.
std::optional<std::uint32_t> find_source_ordinal(const XmlElement& element);

}  // namespace platform::xml
