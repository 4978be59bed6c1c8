#pragma once
// The small readers the projections share over editing-document values:
// whether an attribute is on, the formatting marks and link of a run, the
// tracked-change facts of an "ins" or "del" value, the UTF-16 split of a
// text, and the joining of neighbouring text inlines the export cannot tell
// apart.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "docx_edit/structured/export_content.hpp"
#include "platform/crdt/value.hpp"

namespace docx_edit::walk {

using platform::crdt::Attrs;
using platform::crdt::Value;
using platform::crdt::ValueMap;

// Lookups by exact key; a null or undefined value counts as absent.
const Value* find_attribute(const Attrs& attributes, std::string_view key);
const Value* find_entry(const ValueMap& map, std::string_view key);
const Value* find_present(const Attrs& attributes, std::string_view key);
const Value* find_present(const ValueMap& map, std::string_view key);
std::optional<std::string> text_entry(const ValueMap& map, std::string_view key);

// Absent, null and undefined are off; a boolean is itself; a number or a
// big integer is on unless 0 (NaN is on); a map is its "enabled" boolean,
// on without one; strings, bytes and arrays are on.
bool attribute_enabled(const Value* value);

// The marks of a run's attributes in their fixed order: bold, italic,
// underline {style}, strike, subscript, superscript, hidden.
std::vector<FormattingMark> chunk_formatting_marks(const Attrs& attributes);
// The same for a paragraph-level map, where subscript and superscript come
// from "vertAlign".
std::vector<FormattingMark> formatting_marks(const ValueMap& attributes);

// A non-empty string, or a map with a non-empty "href" (and "tooltip" as
// its title); anything else gives no link.
std::optional<Link> link_from_attribute(const Value* value);

// Tracked-change facts: id, author and date read from the value (or its
// "info" map); with move keys, a kind of moveTo or moveFrom when the set
// holds "ins"/"del", id, author and date joined by U+0001.
Revision read_revision_info(const Value* value, bool insertion,
                            const std::set<std::string, std::less<>>* move_keys);

// The head ends at the first character boundary at or after `count` UTF-16
// code units.
std::pair<std::string_view, std::string_view> split_utf16(std::string_view text,
                                                          std::uint64_t count);
// UTF-16 code units of a UTF-8 text.
std::uint64_t utf16_length(std::string_view text);

// Neighbouring text inlines with equal marks, link, revisions and adjoining
// anchors joined into one.
std::vector<Inline> coalesce_text_inlines(std::vector<Inline> inlines);

// "{}|{}|{}" and "{}|{}": the ids offered to inline content controls.
std::string inline_control_key(std::string_view story, std::string_view para_id,
                               std::uint64_t number);
std::string indexed_key(std::string_view text, std::uint64_t number);

// A number, a big integer as a float, or a text that reads whole as a
// decimal floating-point number; anything else none.
std::optional<double> value_number(const Value* value);

// What charging an inline costs beyond its text: its frame in the export.
inline constexpr std::uint64_t INLINE_FRAME_ESTIMATE = 48;

// A text, or none when it is empty.
std::optional<std::string> non_empty(std::optional<std::string> text);

// Whether a block embed of this kind opens a region of its own: tables,
// block controls, page and column breaks.
bool opens_region(std::string_view kind);

// A number for diagnostic texts: 3 for 3.0, 2.5, NaN, inf.
std::string number_text(double value);

}  // namespace docx_edit::walk
