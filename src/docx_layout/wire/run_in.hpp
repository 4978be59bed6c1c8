#pragma once
// A paragraph's runs as the build input carries them, tagged by "kind" and
// kept in order: the typeset lines index into the list, so nothing is
// merged or dropped, an unknown kind included (it reads as Unsupported).
// Text, tab and field runs carry the run attributes in their own object
// and so read from objects only; line breaks and leaders take arrays too.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "docx_layout/wire/image_run_in.hpp"
#include "docx_layout/wire/run_attrs_in.hpp"
#include "docx_layout/wire/wire_tags.hpp"
#include "platform/core/boxed.hpp"
#include "platform/json/record.hpp"
#include "platform/json/union.hpp"

namespace docx_layout {

// The glyphs that fill a tab's width.
struct LeaderGlyphIn {
    std::optional<std::string> glyph;
    std::optional<std::uint64_t> count;
    std::optional<double> advance;
    std::optional<std::string> font;
    std::optional<double> font_size;
    std::optional<std::string> color;
    bool operator==(const LeaderGlyphIn&) const = default;
};

struct TextRunIn {
    std::string text;  // empty when missing; typeset lines count UTF-16 offsets into it
    std::optional<std::int64_t> pm_start;
    std::optional<std::int64_t> pm_end;
    RunAttrsIn attrs;
    bool operator==(const TextRunIn&) const = default;
};

struct TabRunIn {
    std::optional<std::int64_t> pm_start;
    std::optional<std::int64_t> pm_end;
    std::optional<double> width;  // px, as the caller measured it
    platform::Boxed<LeaderGlyphIn> leader_glyphs;
    RunAttrsIn attrs;
    bool operator==(const TabRunIn&) const = default;
};

struct LineBreakRunIn {
    std::optional<std::int64_t> pm_start;
    std::optional<std::int64_t> pm_end;
    bool operator==(const LineBreakRunIn&) const = default;
};

// A field whose shown text may depend on the page ("PAGE", "NUMPAGES").
struct FieldRunIn {
    std::optional<std::string> field_type;
    std::optional<std::string> raw_type;
    std::optional<std::string> instruction;
    std::optional<std::string> fallback;
    std::optional<std::int64_t> pm_start;
    std::optional<std::int64_t> pm_end;
    RunAttrsIn attrs;
    bool operator==(const FieldRunIn&) const = default;
};

// The kinds in their order: a buffered run's kind may be its position.
using RunInKind =
    std::variant<TextRunIn, TabRunIn, ImageRunIn, LineBreakRunIn, FieldRunIn, Unsupported>;

struct RunIn {
    RunInKind kind;
    bool operator==(const RunIn&) const = default;
};

using RunInKindCodec = platform::json::UnionCodec<RunInKind, std::variant_size_v<RunInKind>>;
using RunInCodec = platform::json::MemberUnionCodec<&RunIn::kind, RunInKindCodec>;

extern const platform::json::RecordCodec<LeaderGlyphIn, 6> LEADER_GLYPH_IN;
extern const platform::json::RecordCodec<TextRunIn, 4> TEXT_RUN_IN;
extern const platform::json::RecordCodec<TabRunIn, 5> TAB_RUN_IN;
extern const platform::json::RecordCodec<LineBreakRunIn, 2> LINE_BREAK_RUN_IN;
extern const platform::json::RecordCodec<FieldRunIn, 7> FIELD_RUN_IN;
extern const RunInKindCodec RUN_IN_KINDS;
extern const RunInCodec RUN_IN;

}  // namespace docx_layout
