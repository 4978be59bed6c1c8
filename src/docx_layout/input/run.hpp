#pragma once
// A paragraph's content, one run at a time in logical order, tagged by
// "kind". The typeset lines name runs by their index in the paragraph, so
// the reader keeps the list exactly as given: nothing is merged, split or
// dropped, unsupported runs included (pagination refuses those). Text, tab
// and field runs read from objects only; their attributes stand beside
// their own keys and share one check for repeated keys.

#include <optional>
#include <string>
#include <variant>

#include "docx_layout/input/image_run.hpp"
#include "docx_layout/input/run_attrs.hpp"
#include "platform/core/boxed.hpp"
#include "platform/json/record.hpp"
#include "platform/json/union.hpp"
#include "platform/json/value.hpp"

namespace docx_layout {

struct TextRun {
    RunAttrs attrs;
    std::string text;  // typeset lines count UTF-16 offsets into it
    std::optional<double> pm_start;
    std::optional<double> pm_end;
    platform::Boxed<platform::json::Value> inline_sdt_widget;
    bool operator==(const TextRun&) const = default;
};

struct TabRun {
    RunAttrs attrs;
    std::optional<double> pm_start;
    std::optional<double> pm_end;
    std::optional<double> width;  // px, as the caller measured it
    platform::Boxed<platform::json::Value> leader_glyphs;
    bool operator==(const TabRun&) const = default;
};

struct LineBreakRun {
    std::optional<double> pm_start;
    std::optional<double> pm_end;
    bool operator==(const LineBreakRun&) const = default;
};

// A field whose shown text may depend on the page ("PAGE", "NUMPAGES").
struct FieldRun {
    RunAttrs attrs;
    std::string field_type;
    platform::Boxed<std::string> raw_type;
    platform::Boxed<std::string> instruction;
    platform::Boxed<std::string> fallback;  // shown for a field that is not computed
    std::optional<double> pm_start;
    std::optional<double> pm_end;
    bool operator==(const FieldRun&) const = default;
};

struct UnsupportedRun {
    bool operator==(const UnsupportedRun&) const = default;
};

using RunKind = std::variant<TextRun, TabRun, ImageRun, LineBreakRun, FieldRun, UnsupportedRun>;

struct Run {
    RunKind kind;
    bool operator==(const Run&) const = default;
};

using RunKindCodec = platform::json::UnionCodec<RunKind, 6>;
using RunCodec = platform::json::MemberUnionCodec<&Run::kind, RunKindCodec>;

extern const platform::json::RecordCodec<TextRun, 5> TEXT_RUN;
extern const platform::json::RecordCodec<TabRun, 5> TAB_RUN;
extern const platform::json::RecordCodec<LineBreakRun, 2> LINE_BREAK_RUN;
extern const platform::json::RecordCodec<FieldRun, 7> FIELD_RUN;
extern const RunKindCodec RUN_KINDS;
extern const RunCodec RUN;

}  // namespace docx_layout
