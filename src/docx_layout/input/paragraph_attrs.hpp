#pragma once
// The attributes of a paragraph block that pagination and the display-list
// build use: spacing, indents, keep and break rules, borders, tabs, the list
// marker, the document grid and default font. Every one is optional, and
// absent differs from false, zero or empty; nothing is converted or
// defaulted here but the horizontal rules, which are empty when missing.

#include <optional>
#include <string>
#include <vector>

#include "platform/core/boxed.hpp"
#include "platform/json/record.hpp"
#include "platform/json/value.hpp"

namespace docx_layout {

// Only "before" and "after" (px) take part in layout; pagination may set
// either to 0 between paragraphs of one style with contextual spacing.
struct ParagraphSpacing {
    std::optional<double> before_lines;
    std::optional<double> after_lines;
    std::optional<double> before;
    std::optional<double> after;
    std::optional<double> line;
    std::optional<std::string> line_unit;
    std::optional<std::string> line_rule;
    bool operator==(const ParagraphSpacing&) const = default;
};

// Whether the space before and after was set on the paragraph itself.
struct SpacingExplicit {
    std::optional<bool> before;
    std::optional<bool> after;
    bool operator==(const SpacingExplicit&) const = default;
};

struct ParagraphIndent {
    std::optional<double> left;
    std::optional<double> right;
    std::optional<double> first_line;
    std::optional<double> hanging;
    bool operator==(const ParagraphIndent&) const = default;
};

struct BorderStyle {
    std::optional<std::string> color;
    std::optional<std::string> style;  // "none" and "nil" draw nothing
    std::optional<double> width;       // px
    std::optional<double> space;
    bool operator==(const BorderStyle&) const = default;
};

struct ParagraphBorders {
    std::optional<BorderStyle> top;
    std::optional<BorderStyle> bottom;
    std::optional<BorderStyle> left;
    std::optional<BorderStyle> right;
    std::optional<BorderStyle> between;
    std::optional<BorderStyle> bar;
    bool operator==(const ParagraphBorders&) const = default;
};

struct ListNumPr {
    std::optional<double> num_id;
    std::optional<double> ilvl;
    bool operator==(const ListNumPr&) const = default;
};

struct TabStop {
    std::string val;  // "clear" stops are passed over
    double pos = 0;   // twips, not px
    std::optional<std::string> leader;
    bool operator==(const TabStop&) const = default;
};

struct HorizontalRule {
    std::optional<double> width;          // px
    std::optional<double> width_percent;  // of the available width; wins over width
    double height = 0;
    std::string alignment;
    bool no_shade = false;
    std::string color;
    double pm_start = 0;
    double pm_end = 0;
    bool operator==(const HorizontalRule&) const = default;
};

struct ParagraphAttrs {
    std::vector<HorizontalRule> horizontal_rules;
    std::optional<std::string> alignment;
    std::optional<ParagraphSpacing> spacing;
    std::optional<SpacingExplicit> spacing_explicit;
    std::optional<ParagraphIndent> indent;
    std::optional<bool> keep_next;
    std::optional<bool> keep_lines;
    std::optional<bool> widow_control;  // absent counts as on
    std::optional<bool> page_break_before;
    std::optional<bool> page_break_before_run;  // acts as page_break_before
    std::optional<std::string> style_id;
    // Replaces style_id where styles are compared, when present and not empty.
    std::optional<std::string> effective_style_id;
    std::optional<bool> contextual_spacing;
    std::optional<bool> bidi;
    platform::Boxed<ParagraphBorders> borders;
    std::optional<std::string> shading;
    std::optional<std::vector<TabStop>> tabs;  // present and empty differs from absent
    std::optional<ListNumPr> num_pr;
    std::optional<std::string> list_marker;
    std::optional<bool> list_is_bullet;
    std::optional<bool> list_marker_hidden;
    std::optional<std::string> list_marker_font_family;
    std::optional<double> list_marker_font_size;
    std::optional<bool> list_marker_bold;
    std::optional<bool> list_marker_italic;
    std::optional<std::string> list_marker_color;
    std::optional<std::string> list_marker_suffix;
    std::optional<std::string> list_marker_revision;
    std::optional<double> default_tab_stop_twips;
    std::optional<double> default_font_size;
    std::optional<std::string> default_font_family;
    std::optional<bool> suppress_empty_paragraph_height;
    std::optional<bool> snap_to_grid;
    std::optional<bool> auto_space_de;
    std::optional<bool> auto_space_dn;
    std::optional<double> doc_grid_pitch_px;
    std::optional<platform::json::Value> p_pr_ins;
    std::optional<platform::json::Value> p_pr_del;
    bool operator==(const ParagraphAttrs&) const = default;
};

extern const platform::json::RecordCodec<ParagraphSpacing, 7> PARAGRAPH_SPACING;
extern const platform::json::RecordCodec<SpacingExplicit, 2> SPACING_EXPLICIT;
extern const platform::json::RecordCodec<ParagraphIndent, 4> PARAGRAPH_INDENT;
extern const platform::json::RecordCodec<BorderStyle, 4> BORDER_STYLE;
extern const platform::json::RecordCodec<ParagraphBorders, 6> PARAGRAPH_BORDERS;
extern const platform::json::RecordCodec<ListNumPr, 2> LIST_NUM_PR;
extern const platform::json::RecordCodec<TabStop, 3> TAB_STOP;
extern const platform::json::RecordCodec<HorizontalRule, 8> HORIZONTAL_RULE;
extern const platform::json::RecordCodec<ParagraphAttrs, 38> PARAGRAPH_ATTRS;

}  // namespace docx_layout
