#pragma once
// A paragraph's attributes as drawing reads them from the build input: 22
// of the 38 the layout input holds. The keep rules, style ids, numbering
// and grid settings are written into the input too, and skipped here.
// Lengths are px, but tab-stop positions stay as the layout input gives
// them.

#include <optional>
#include <string>
#include <vector>

#include "docx_layout/display_list/revision_metadata.hpp"
#include "docx_layout/input/paragraph_attrs.hpp"
#include "docx_layout/wire/border_edge_in.hpp"
#include "docx_layout/wire/revision_info_in.hpp"
#include "platform/core/boxed.hpp"
#include "platform/json/record.hpp"

namespace docx_layout {

// What remains of the space around the paragraph after pagination.
struct SpacingIn {
    std::optional<double> before;
    std::optional<double> after;
    bool operator==(const SpacingIn&) const = default;
};

using IndentIn = ParagraphIndent;

struct TabStopIn {
    std::optional<std::string> val;
    std::optional<double> pos;
    std::optional<std::string> leader;
    bool operator==(const TabStopIn&) const = default;
};

struct ParaAttrsIn {
    // The layout input's own rule record; empty when missing, null refused.
    std::vector<HorizontalRule> horizontal_rules;
    std::optional<std::string> alignment;
    std::optional<SpacingIn> spacing;
    std::optional<bool> bidi;
    std::optional<std::string> shading;
    std::optional<IndentIn> indent;
    platform::Boxed<ParaBordersIn> borders;
    std::optional<std::string> list_marker;
    std::optional<bool> list_marker_hidden;
    std::optional<std::string> list_marker_font_family;
    std::optional<double> list_marker_font_size;
    std::optional<bool> list_marker_bold;
    std::optional<bool> list_marker_italic;
    std::optional<std::string> list_marker_color;
    std::optional<RevisionKind> list_marker_revision;
    std::optional<std::string> default_font_family;
    std::optional<double> default_font_size;  // points
    std::optional<std::vector<TabStopIn>> tabs;  // present and empty differs from absent
    platform::Boxed<RevisionInfoIn> p_pr_ins;
    platform::Boxed<RevisionInfoIn> p_pr_del;
    std::optional<bool> auto_space_de;
    std::optional<bool> auto_space_dn;
    bool operator==(const ParaAttrsIn&) const = default;
};

extern const platform::json::RecordCodec<SpacingIn, 2> SPACING_IN;
extern const platform::json::RecordCodec<IndentIn, 4> INDENT_IN;
extern const platform::json::RecordCodec<TabStopIn, 3> TAB_STOP_IN;
extern const platform::json::RecordCodec<ParaAttrsIn, 22> PARA_ATTRS_IN;

}  // namespace docx_layout
