/*
 * Defines the JSON codecs for a paragraph's attributes. Each record codec maps members to
 * camelCase keys, using a primitive codec or another record codec, and its count argument equals
 * the number of fields listed. The order of the fields sets the written key order and the position
 * of each value in the array form. PARAGRAPH_ATTRS builds the whole attribute set from the smaller
 * records defined above it. It also reads every horizontal rule with HORIZONTAL_RULE and every tab
 * stop with TAB_STOP, and keeps the tracked insertion and deletion values as raw JSON.
 */
#include "docx_layout/input/paragraph_attrs.hpp"

namespace docx_layout {

namespace json = platform::json;

// Seven fields, each kept as read. The line-based and direct spacing are separate keys, so
// {"beforeLines": 1, "before": 12} keeps both values, and nothing here picks one over the other.
// The keys "lineUnit" and "lineRule" take any string, and no set of allowed values is checked at
// this point.
constinit const json::RecordCodec<ParagraphSpacing, 7> PARAGRAPH_SPACING =
    json::record<ParagraphSpacing>(
        "ParagraphSpacing", json::field<&ParagraphSpacing::before_lines>("beforeLines", json::F64),
        json::field<&ParagraphSpacing::after_lines>("afterLines", json::F64),
        json::field<&ParagraphSpacing::before>("before", json::F64),
        json::field<&ParagraphSpacing::after>("after", json::F64),
        json::field<&ParagraphSpacing::line>("line", json::F64),
        json::field<&ParagraphSpacing::line_unit>("lineUnit", json::STR),
        json::field<&ParagraphSpacing::line_rule>("lineRule", json::STR));

// Two flags that sit beside the spacing record and are read on their own. A flag here carries no
// amount; the amount lives in "before" or "after" of the spacing record.
constinit const json::RecordCodec<SpacingExplicit, 2> SPACING_EXPLICIT =
    json::record<SpacingExplicit>("SpacingExplicit",
                                  json::field<&SpacingExplicit::before>("before", json::BOOL),
                                  json::field<&SpacingExplicit::after>("after", json::BOOL));

// Four distances read as doubles with no conversion. "firstLine" and "hanging" may both be
// present, and both are kept as given; no sign or unit is applied here.
constinit const json::RecordCodec<ParagraphIndent, 4> PARAGRAPH_INDENT =
    json::record<ParagraphIndent>("ParagraphIndent",
                                  json::field<&ParagraphIndent::left>("left", json::F64),
                                  json::field<&ParagraphIndent::right>("right", json::F64),
                                  json::field<&ParagraphIndent::first_line>("firstLine", json::F64),
                                  json::field<&ParagraphIndent::hanging>("hanging", json::F64));

// The record for one border side. "style" takes any string, and "width" and "space" are plain
// doubles. PARAGRAPH_BORDERS reuses this codec for all six sides, so any change to these fields
// changes the format of every side at once.
constinit const json::RecordCodec<BorderStyle, 4> BORDER_STYLE =
    json::record<BorderStyle>("BorderStyle", json::field<&BorderStyle::color>("color", json::STR),
                              json::field<&BorderStyle::style>("style", json::STR),
                              json::field<&BorderStyle::width>("width", json::F64),
                              json::field<&BorderStyle::space>("space", json::F64));

// Six optional sides, all read with BORDER_STYLE. A side that is left out stays absent instead of
// becoming an empty style, so code that draws borders must tell a missing side from one whose
// style is "none".
constinit const json::RecordCodec<ParagraphBorders, 6> PARAGRAPH_BORDERS =
    json::record<ParagraphBorders>("ParagraphBorders",
                                   json::field<&ParagraphBorders::top>("top", BORDER_STYLE),
                                   json::field<&ParagraphBorders::bottom>("bottom", BORDER_STYLE),
                                   json::field<&ParagraphBorders::left>("left", BORDER_STYLE),
                                   json::field<&ParagraphBorders::right>("right", BORDER_STYLE),
                                   json::field<&ParagraphBorders::between>("between", BORDER_STYLE),
                                   json::field<&ParagraphBorders::bar>("bar", BORDER_STYLE));

// Both values are read as doubles, not integers. An "ilvl" of 1.5 therefore reads unrounded, and
// any check for whole numbers falls to the code that uses the list.
constinit const json::RecordCodec<ListNumPr, 2> LIST_NUM_PR =
    json::record<ListNumPr>("ListNumPr", json::field<&ListNumPr::num_id>("numId", json::F64),
                            json::field<&ListNumPr::ilvl>("ilvl", json::F64));

// No unit conversion takes place here. A "pos" of 720 stays 720 twips, which is 48 px at 96 px per
// inch, since 15 twips make one px. "leader" is optional, while "val" and "pos" fill plain
// members.
constinit const json::RecordCodec<TabStop, 3> TAB_STOP =
    json::record<TabStop>("TabStop", json::field<&TabStop::val>("val", json::STR),
                          json::field<&TabStop::pos>("pos", json::F64),
                          json::field<&TabStop::leader>("leader", json::STR));

// A rule is written whole: an absent width is written null, and reads back
// absent.
constinit const json::RecordCodec<HorizontalRule, 8> HORIZONTAL_RULE = json::record<HorizontalRule>(
    "HorizontalRule", json::field<&HorizontalRule::width>("width", json::F64).null_when_absent(),
    json::field<&HorizontalRule::width_percent>("widthPercent", json::F64).null_when_absent(),
    json::field<&HorizontalRule::height>("height", json::F64),
    json::field<&HorizontalRule::alignment>("alignment", json::STR),
    json::field<&HorizontalRule::no_shade>("noShade", json::BOOL),
    json::field<&HorizontalRule::color>("color", json::STR),
    json::field<&HorizontalRule::pm_start>("pmStart", json::F64),
    json::field<&HorizontalRule::pm_end>("pmEnd", json::F64));

// The horizontal rules are empty when missing and refuse null (the array
// form still needs them in first place); they are written only when there
// are some. The tabs are written whenever present, an empty list included.

constinit const json::RecordCodec<ParagraphAttrs, 38> PARAGRAPH_ATTRS =
    json::record<ParagraphAttrs>(
        "ParagraphAttrs",
        json::field<&ParagraphAttrs::horizontal_rules>("horizontalRules", HORIZONTAL_RULE)
            .defaulted()
            .omit_empty(),
        json::field<&ParagraphAttrs::alignment>("alignment", json::STR),
        json::field<&ParagraphAttrs::spacing>("spacing", PARAGRAPH_SPACING),
        json::field<&ParagraphAttrs::spacing_explicit>("spacingExplicit", SPACING_EXPLICIT),
        json::field<&ParagraphAttrs::indent>("indent", PARAGRAPH_INDENT),
        json::field<&ParagraphAttrs::keep_next>("keepNext", json::BOOL),
        json::field<&ParagraphAttrs::keep_lines>("keepLines", json::BOOL),
        json::field<&ParagraphAttrs::widow_control>("widowControl", json::BOOL),
        json::field<&ParagraphAttrs::page_break_before>("pageBreakBefore", json::BOOL),
        json::field<&ParagraphAttrs::page_break_before_run>("pageBreakBeforeRun", json::BOOL),
        json::field<&ParagraphAttrs::style_id>("styleId", json::STR),
        json::field<&ParagraphAttrs::effective_style_id>("effectiveStyleId", json::STR),
        json::field<&ParagraphAttrs::contextual_spacing>("contextualSpacing", json::BOOL),
        json::field<&ParagraphAttrs::bidi>("bidi", json::BOOL),
        json::field<&ParagraphAttrs::borders>("borders", PARAGRAPH_BORDERS),
        json::field<&ParagraphAttrs::shading>("shading", json::STR),
        json::field<&ParagraphAttrs::tabs>("tabs", TAB_STOP),
        json::field<&ParagraphAttrs::num_pr>("numPr", LIST_NUM_PR),
        json::field<&ParagraphAttrs::list_marker>("listMarker", json::STR),
        json::field<&ParagraphAttrs::list_is_bullet>("listIsBullet", json::BOOL),
        json::field<&ParagraphAttrs::list_marker_hidden>("listMarkerHidden", json::BOOL),
        json::field<&ParagraphAttrs::list_marker_font_family>("listMarkerFontFamily", json::STR),
        json::field<&ParagraphAttrs::list_marker_font_size>("listMarkerFontSize", json::F64),
        json::field<&ParagraphAttrs::list_marker_bold>("listMarkerBold", json::BOOL),
        json::field<&ParagraphAttrs::list_marker_italic>("listMarkerItalic", json::BOOL),
        json::field<&ParagraphAttrs::list_marker_color>("listMarkerColor", json::STR),
        json::field<&ParagraphAttrs::list_marker_suffix>("listMarkerSuffix", json::STR),
        json::field<&ParagraphAttrs::list_marker_revision>("listMarkerRevision", json::STR),
        json::field<&ParagraphAttrs::default_tab_stop_twips>("defaultTabStopTwips", json::F64),
        json::field<&ParagraphAttrs::default_font_size>("defaultFontSize", json::F64),
        json::field<&ParagraphAttrs::default_font_family>("defaultFontFamily", json::STR),
        json::field<&ParagraphAttrs::suppress_empty_paragraph_height>(
            "suppressEmptyParagraphHeight", json::BOOL),
        json::field<&ParagraphAttrs::snap_to_grid>("snapToGrid", json::BOOL),
        json::field<&ParagraphAttrs::auto_space_de>("autoSpaceDE", json::BOOL),
        json::field<&ParagraphAttrs::auto_space_dn>("autoSpaceDN", json::BOOL),
        json::field<&ParagraphAttrs::doc_grid_pitch_px>("docGridPitchPx", json::F64),
        json::field<&ParagraphAttrs::p_pr_ins>("pPrIns", json::JSON_VALUE),
        json::field<&ParagraphAttrs::p_pr_del>("pPrDel", json::JSON_VALUE));

}  // namespace docx_layout
