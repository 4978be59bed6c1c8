/*
 * Defines the codecs for paragraph formatting and its sub-records. The small records (tab stops,
 * explicit spacing, the frame and numbering properties) are defined first. PARAGRAPH_FORMATTING
 * nests them, together with borders, shading, text formatting and kept attributes from the
 * included codec files. numPr and numPrFromStyle share one numbering codec, and runProperties
 * carries a whole text formatting record.
 */
#include "docx_parse/model_json/paragraph_formatting_json.hpp"

#include "docx_parse/model_json/borders_json.hpp"
#include "docx_parse/model_json/change_stamps_json.hpp"
#include "docx_parse/model_json/color_json.hpp"
#include "docx_parse/model_json/text_formatting_json.hpp"

namespace docx_parse {

namespace json = platform::json;

// The position is a number, while alignment and leader stay as read strings. keptAttributes is the
// one extension entry, and the 4 in the type counts it too.
constinit const json::RecordCodec<TabStop, 4> TAB_STOP = json::record<TabStop>(
    "TabStop", json::field<&TabStop::position>("position", json::F64),
    json::field<&TabStop::alignment>("alignment", json::STR),
    json::field<&TabStop::leader>("leader", json::STR),
    json::field<&TabStop::keptAttributes>("keptAttributes", RAW_ATTRIBUTE).extension());

// Two flags, for before and after. They are kept apart from the spaceBefore and spaceAfter numbers
// of the formatting record.
constinit const json::RecordCodec<SpacingExplicit, 2> SPACING_EXPLICIT =
    json::record<SpacingExplicit>("SpacingExplicit",
                                  json::field<&SpacingExplicit::before>("before", json::BOOL),
                                  json::field<&SpacingExplicit::after>("after", json::BOOL));

using Frame = ParagraphFrame;
// Sizes and offsets are F64 numbers, while anchors, alignments and wrap are strings.
// extraAttributes holds raw attributes and is the only extension entry of the ten.
constinit const json::RecordCodec<Frame, 10> PARAGRAPH_FRAME = json::record<Frame>(
    "ParagraphFrame", json::field<&Frame::width>("width", json::F64),
    json::field<&Frame::height>("height", json::F64),
    json::field<&Frame::hAnchor>("hAnchor", json::STR),
    json::field<&Frame::vAnchor>("vAnchor", json::STR), json::field<&Frame::x>("x", json::F64),
    json::field<&Frame::y>("y", json::F64), json::field<&Frame::xAlign>("xAlign", json::STR),
    json::field<&Frame::yAlign>("yAlign", json::STR), json::field<&Frame::wrap>("wrap", json::STR),
    json::field<&Frame::extraAttributes>("extraAttributes", RAW_ATTRIBUTE).extension());

using Numbering = NumberingProperties;
// numId and ilvl are coded as F64 like the other numbers here, not with the integer codecs used
// elsewhere, such as U8 for compatibilityMode or U32 for sourceOrdinal.
constinit const json::RecordCodec<Numbering, 2> NUMBERING_PROPERTIES = json::record<Numbering>(
    "NumberingProperties", json::field<&Numbering::numId>("numId", json::F64),
    json::field<&Numbering::ilvl>("ilvl", json::F64));

using ParaFormat = ParagraphFormatting;
// Forty entries: 38 plain fields plus extraElements and keptAttributes, which are marked
// extension. Spacing and indents come in two forms, absolute F64 values and their Lines or Chars
// counterparts, and each form has its own key, so both can appear side by side. keptAttributes
// uses KEPT_ATTRIBUTES, whereas the sub-records above use RAW_ATTRIBUTE. Any added field changes
// the 40 here and in the header's declaration.
constinit const json::RecordCodec<ParaFormat, 40> PARAGRAPH_FORMATTING = json::record<ParaFormat>(
    "ParagraphFormatting", json::field<&ParaFormat::alignment>("alignment", json::STR),
    json::field<&ParaFormat::bidi>("bidi", json::BOOL),
    json::field<&ParaFormat::spaceBefore>("spaceBefore", json::F64),
    json::field<&ParaFormat::spaceAfter>("spaceAfter", json::F64),
    json::field<&ParaFormat::spaceBeforeLines>("spaceBeforeLines", json::F64),
    json::field<&ParaFormat::spaceAfterLines>("spaceAfterLines", json::F64),
    json::field<&ParaFormat::lineSpacing>("lineSpacing", json::F64),
    json::field<&ParaFormat::lineSpacingRule>("lineSpacingRule", json::STR),
    json::field<&ParaFormat::beforeAutospacing>("beforeAutospacing", json::BOOL),
    json::field<&ParaFormat::afterAutospacing>("afterAutospacing", json::BOOL),
    json::field<&ParaFormat::spacingExplicit>("spacingExplicit", SPACING_EXPLICIT),
    json::field<&ParaFormat::indentLeft>("indentLeft", json::F64),
    json::field<&ParaFormat::indentRight>("indentRight", json::F64),
    json::field<&ParaFormat::indentFirstLine>("indentFirstLine", json::F64),
    json::field<&ParaFormat::hangingIndent>("hangingIndent", json::BOOL),
    json::field<&ParaFormat::indentLeftChars>("indentLeftChars", json::F64),
    json::field<&ParaFormat::indentRightChars>("indentRightChars", json::F64),
    json::field<&ParaFormat::indentFirstLineChars>("indentFirstLineChars", json::F64),
    json::field<&ParaFormat::hangingIndentChars>("hangingIndentChars", json::BOOL),
    json::field<&ParaFormat::borders>("borders", BORDERS),
    json::field<&ParaFormat::shading>("shading", SHADING_PROPERTIES),
    json::field<&ParaFormat::tabs>("tabs", TAB_STOP),
    json::field<&ParaFormat::keepNext>("keepNext", json::BOOL),
    json::field<&ParaFormat::keepLines>("keepLines", json::BOOL),
    json::field<&ParaFormat::widowControl>("widowControl", json::BOOL),
    json::field<&ParaFormat::pageBreakBefore>("pageBreakBefore", json::BOOL),
    json::field<&ParaFormat::contextualSpacing>("contextualSpacing", json::BOOL),
    json::field<&ParaFormat::numPr>("numPr", NUMBERING_PROPERTIES),
    json::field<&ParaFormat::numPrFromStyle>("numPrFromStyle", NUMBERING_PROPERTIES),
    json::field<&ParaFormat::outlineLevel>("outlineLevel", json::F64),
    json::field<&ParaFormat::styleId>("styleId", json::STR),
    json::field<&ParaFormat::frame>("frame", PARAGRAPH_FRAME),
    json::field<&ParaFormat::suppressLineNumbers>("suppressLineNumbers", json::BOOL),
    json::field<&ParaFormat::suppressAutoHyphens>("suppressAutoHyphens", json::BOOL),
    json::field<&ParaFormat::snapToGrid>("snapToGrid", json::BOOL),
    json::field<&ParaFormat::autoSpaceDE>("autoSpaceDE", json::BOOL),
    json::field<&ParaFormat::autoSpaceDN>("autoSpaceDN", json::BOOL),
    json::field<&ParaFormat::runProperties>("runProperties", TEXT_FORMATTING),
    json::field<&ParaFormat::extraElements>("extraElements", json::STR).extension(),
    json::field<&ParaFormat::keptAttributes>("keptAttributes", KEPT_ATTRIBUTES).extension());

}  // namespace docx_parse
