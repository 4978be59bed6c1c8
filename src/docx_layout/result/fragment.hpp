#pragma once
// A placed piece of one block on a page, tagged by "kind": where it sits,
// which block it comes from, and what of the block it shows (lines of a
// paragraph, rows of a table). Positions and counts set by pagination are
// floats, so 2 is written 2.0.

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "docx_layout/input/block_id.hpp"
#include "docx_layout/result/resolved_line.hpp"
#include "platform/json/record.hpp"
#include "platform/json/union.hpp"

namespace docx_layout {

// What every fragment begins with.
struct FragmentHead {
    BlockId block_id;
    double x = 0;
    double y = 0;
    double width = 0;
    std::optional<double> pm_start;
    std::optional<double> pm_end;
    bool operator==(const FragmentHead&) const = default;
};

struct ParagraphFragment {
    FragmentHead head;
    std::uint64_t from_line = 0;
    std::uint64_t to_line = 0;
    double height = 0;
    std::optional<bool> carried_from_prev;
    std::optional<bool> carried_to_next;
    std::optional<std::vector<ResolvedLine>> resolved_lines;
    bool operator==(const ParagraphFragment&) const = default;
};

struct TableFragment {
    FragmentHead head;
    std::uint64_t row_start = 0;
    std::uint64_t row_end = 0;
    double height = 0;
    std::optional<bool> is_floating;
    std::optional<bool> carried_from_prev;
    std::optional<bool> carried_to_next;
    std::optional<double> header_row_count;
    std::optional<double> clip_top;
    std::optional<double> clip_bottom;
    bool operator==(const TableFragment&) const = default;
};

struct ImageFragment {
    FragmentHead head;
    double height = 0;
    std::optional<bool> is_anchored;
    std::optional<double> z_index;
    bool operator==(const ImageFragment&) const = default;
};

struct ShapeFragment {
    FragmentHead head;
    double height = 0;
    std::optional<double> doc_start;
    std::optional<double> doc_end;
    std::optional<bool> is_anchored;
    std::optional<double> z_index;
    bool operator==(const ShapeFragment&) const = default;
};

struct ChartFragment {
    FragmentHead head;
    double height = 0;
    std::optional<double> doc_start;
    std::optional<double> doc_end;
    std::optional<bool> is_anchored;
    std::optional<double> z_index;
    bool operator==(const ChartFragment&) const = default;
};

struct TextBoxFragment {
    FragmentHead head;
    double height = 0;
    std::optional<bool> is_floating;
    std::optional<double> z_index;
    bool operator==(const TextBoxFragment&) const = default;
};

using FragmentKind = std::variant<ParagraphFragment, TableFragment, ImageFragment, ShapeFragment,
                                  ChartFragment, TextBoxFragment>;

struct Fragment {
    FragmentKind kind;
    bool operator==(const Fragment&) const = default;
};

using FragmentKindCodec = platform::json::UnionCodec<FragmentKind, 6>;
using FragmentCodec = platform::json::MemberUnionCodec<&Fragment::kind, FragmentKindCodec>;

extern const platform::json::RecordCodec<FragmentHead, 6> FRAGMENT_HEAD;
extern const FragmentKindCodec FRAGMENT_KINDS;
extern const FragmentCodec FRAGMENT;
// As the display-list build input carries them: without resolved lines.
extern const FragmentKindCodec RESIDENT_FRAGMENT_KINDS;
extern const FragmentCodec RESIDENT_FRAGMENT;

}  // namespace docx_layout
