/*
 * Binds the paragraph-attribute records to their JSON keys: PARA_ATTRS_IN nests SPACING_IN,
 * INDENT_IN and TAB_STOP_IN with the rule, border, revision-kind and revision-info codecs from the
 * included headers. Each codec lists its fields in the order an array form gives them, so
 * reordering the fields changes how arrays are read. Every field of the three small records is
 * left_off, so each may be missing or null and then stays unset.
 */
#include "docx_layout/wire/para_attrs_in.hpp"

namespace docx_layout {

namespace json = platform::json;

// Either side may be absent on its own: {"before": 6} sets before to 6 and leaves after unset
// rather than 0.
constinit const json::RecordCodec<SpacingIn, 2> SPACING_IN = json::record<SpacingIn>(
    "SpacingIn", json::field<&SpacingIn::before>("before", json::F64).left_off(),
    json::field<&SpacingIn::after>("after", json::F64).left_off());

// IndentIn is the layout input's ParagraphIndent, so this codec fills that type directly;
// firstLine and hanging are separate keys, each kept only when given.
constinit const json::RecordCodec<IndentIn, 4> INDENT_IN = json::record<IndentIn>(
    "IndentIn", json::field<&IndentIn::left>("left", json::F64).left_off(),
    json::field<&IndentIn::right>("right", json::F64).left_off(),
    json::field<&IndentIn::first_line>("firstLine", json::F64).left_off(),
    json::field<&IndentIn::hanging>("hanging", json::F64).left_off());

// In array form the entries run val, pos, leader, so ["left", 720] sets val and pos and leaves
// leader unset.
constinit const json::RecordCodec<TabStopIn, 3> TAB_STOP_IN =
    json::record<TabStopIn>("TabStopIn", json::field<&TabStopIn::val>("val", json::STR).left_off(),
                            json::field<&TabStopIn::pos>("pos", json::F64).left_off(),
                            json::field<&TabStopIn::leader>("leader", json::STR).left_off());

// Every field but the rules may be missing or null, so {} and [] are both
// attributes with nothing set.
constinit const json::RecordCodec<ParaAttrsIn, 22> PARA_ATTRS_IN = json::record<ParaAttrsIn>(
    "ParaAttrsIn",
    json::field<&ParaAttrsIn::horizontal_rules>("horizontalRules", HORIZONTAL_RULE).defaulted(),
    json::field<&ParaAttrsIn::alignment>("alignment", json::STR).left_off(),
    json::field<&ParaAttrsIn::spacing>("spacing", SPACING_IN).left_off(),
    json::field<&ParaAttrsIn::bidi>("bidi", json::BOOL).left_off(),
    json::field<&ParaAttrsIn::shading>("shading", json::STR).left_off(),
    json::field<&ParaAttrsIn::indent>("indent", INDENT_IN).left_off(),
    json::field<&ParaAttrsIn::borders>("borders", PARA_BORDERS_IN).left_off(),
    json::field<&ParaAttrsIn::list_marker>("listMarker", json::STR).left_off(),
    json::field<&ParaAttrsIn::list_marker_hidden>("listMarkerHidden", json::BOOL).left_off(),
    json::field<&ParaAttrsIn::list_marker_font_family>("listMarkerFontFamily", json::STR)
        .left_off(),
    json::field<&ParaAttrsIn::list_marker_font_size>("listMarkerFontSize", json::F64).left_off(),
    json::field<&ParaAttrsIn::list_marker_bold>("listMarkerBold", json::BOOL).left_off(),
    json::field<&ParaAttrsIn::list_marker_italic>("listMarkerItalic", json::BOOL).left_off(),
    json::field<&ParaAttrsIn::list_marker_color>("listMarkerColor", json::STR).left_off(),
    json::field<&ParaAttrsIn::list_marker_revision>("listMarkerRevision", REVISION_KIND).left_off(),
    json::field<&ParaAttrsIn::default_font_family>("defaultFontFamily", json::STR).left_off(),
    json::field<&ParaAttrsIn::default_font_size>("defaultFontSize", json::F64).left_off(),
    json::field<&ParaAttrsIn::tabs>("tabs", TAB_STOP_IN).left_off(),
    json::field<&ParaAttrsIn::p_pr_ins>("pPrIns", REVISION_INFO_IN).left_off(),
    json::field<&ParaAttrsIn::p_pr_del>("pPrDel", REVISION_INFO_IN).left_off(),
    json::field<&ParaAttrsIn::auto_space_de>("autoSpaceDE", json::BOOL).left_off(),
    json::field<&ParaAttrsIn::auto_space_dn>("autoSpaceDN", json::BOOL).left_off());

}  // namespace docx_layout
