#pragma once
// A page's placed fragments as the build input carries them, tagged by
// "kind" (a word: fragments are read from the value tree only). Every record
// opens with the block's identifier and the fragment's box; the identifier is
// the only required field, so ["chart"] names what it lacks. Counts refuse
// floats and negatives ("usize"), positions take signed integers ("i64"); the
// build input arrives with whole floats made integers, so only fractional
// values are refused there.

#include <cstdint>
#include <optional>
#include <variant>

#include "docx_layout/wire/wire_tags.hpp"
#include "platform/json/record.hpp"
#include "platform/json/union.hpp"
#include "platform/json/value.hpp"

namespace docx_layout {

struct ParagraphFragmentIn {
    platform::json::Value block_id;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    std::uint64_t from_line = 0;
    std::uint64_t to_line = 0;  // one past the last line shown
    std::optional<std::int64_t> pm_start;
    std::optional<std::int64_t> pm_end;
    std::optional<bool> carried_from_prev;
    std::optional<bool> carried_to_next;
    bool operator==(const ParagraphFragmentIn&) const = default;
};

struct TableFragmentIn {
    platform::json::Value block_id;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    std::uint64_t row_start = 0;
    std::uint64_t row_end = 0;  // one past the last row
    std::optional<double> clip_top;
    std::optional<double> clip_bottom;
    std::optional<std::uint64_t> header_row_count;
    std::optional<bool> carried_from_prev;
    std::optional<bool> carried_to_next;
    bool operator==(const TableFragmentIn&) const = default;
};

struct ImageFragmentIn {
    platform::json::Value block_id;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    std::optional<std::int64_t> pm_start;
    std::optional<std::int64_t> pm_end;
    bool operator==(const ImageFragmentIn&) const = default;
};

struct TextBoxFragmentIn {
    platform::json::Value block_id;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    std::optional<std::int64_t> pm_start;
    std::optional<std::int64_t> pm_end;
    std::optional<bool> is_floating;
    std::optional<std::int64_t> z_index;
    bool operator==(const TextBoxFragmentIn&) const = default;
};

struct ShapeFragmentIn {
    platform::json::Value block_id;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    std::optional<std::int64_t> doc_start;
    std::optional<std::int64_t> doc_end;
    std::optional<std::int64_t> pm_start;
    std::optional<std::int64_t> pm_end;
    std::optional<bool> is_anchored;
    std::optional<std::int64_t> z_index;
    bool operator==(const ShapeFragmentIn&) const = default;
};

struct ChartFragmentIn {
    platform::json::Value block_id;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    std::optional<std::int64_t> doc_start;
    std::optional<std::int64_t> doc_end;
    std::optional<std::int64_t> pm_start;
    std::optional<std::int64_t> pm_end;
    bool operator==(const ChartFragmentIn&) const = default;
};

using FragmentInKind = std::variant<ParagraphFragmentIn, TableFragmentIn, ImageFragmentIn,
                                    TextBoxFragmentIn, ShapeFragmentIn, ChartFragmentIn, Unsupported>;

struct FragmentIn {
    FragmentInKind kind;
    bool operator==(const FragmentIn&) const = default;
};

using FragmentInKindCodec =
    platform::json::UnionCodec<FragmentInKind, std::variant_size_v<FragmentInKind>>;
using FragmentInCodec = platform::json::MemberUnionCodec<&FragmentIn::kind, FragmentInKindCodec>;

extern const FragmentInKindCodec FRAGMENT_IN_KINDS;
extern const FragmentInCodec FRAGMENT_IN;

}  // namespace docx_layout
