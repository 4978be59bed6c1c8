#include "docx_parse/model_json/paragraph_formatting_json.hpp"

#include "docx_parse/model_json/borders_json.hpp"
#include "docx_parse/model_json/change_stamps_json.hpp"
#include "docx_parse/model_json/color_json.hpp"
#include "docx_parse/model_json/text_formatting_json.hpp"

namespace docx_parse {

namespace json = platform::json;

constinit const json::RecordCodec<TabStop, 3> TAB_STOP =
    json::record<TabStop>("TabStop", json::field<&TabStop::position>("position", json::F64),
                          json::field<&TabStop::alignment>("alignment", json::STR),
                          json::field<&TabStop::leader>("leader", json::STR));

constinit const json::RecordCodec<SpacingExplicit, 2> SPACING_EXPLICIT =
    json::record<SpacingExplicit>("SpacingExplicit",
                                  json::field<&SpacingExplicit::before>("before", json::BOOL),
                                  json::field<&SpacingExplicit::after>("after", json::BOOL));

using Frame = ParagraphFrame;
constinit const json::RecordCodec<Frame, 10> PARAGRAPH_FRAME = json::record<Frame>(
    "ParagraphFrame", json::field<&Frame::width>("width", json::F64),
    json::field<&Frame::height>("height", json::F64),
    json::field<&Frame::hAnchor>("hAnchor", json::STR),
    json::field<&Frame::vAnchor>("vAnchor", json::STR), json::field<&Frame::x>("x", json::F64),
    json::field<&Frame::y>("y", json::F64), json::field<&Frame::xAlign>("xAlign", json::STR),
    json::field<&Frame::yAlign>("yAlign", json::STR), json::field<&Frame::wrap>("wrap", json::STR),
    json::field<&Frame::extraAttributes>("extraAttributes", RAW_ATTRIBUTE).extension());

using Numbering = NumberingProperties;
constinit const json::RecordCodec<Numbering, 2> NUMBERING_PROPERTIES = json::record<Numbering>(
    "NumberingProperties", json::field<&Numbering::numId>("numId", json::F64),
    json::field<&Numbering::ilvl>("ilvl", json::F64));

using Para = ParagraphFormatting;
constinit const json::RecordCodec<Para, 39> PARAGRAPH_FORMATTING =
    json::record<Para>("ParagraphFormatting", json::field<&Para::alignment>("alignment", json::STR),
                       json::field<&Para::bidi>("bidi", json::BOOL),
                       json::field<&Para::spaceBefore>("spaceBefore", json::F64),
                       json::field<&Para::spaceAfter>("spaceAfter", json::F64),
                       json::field<&Para::spaceBeforeLines>("spaceBeforeLines", json::F64),
                       json::field<&Para::spaceAfterLines>("spaceAfterLines", json::F64),
                       json::field<&Para::lineSpacing>("lineSpacing", json::F64),
                       json::field<&Para::lineSpacingRule>("lineSpacingRule", json::STR),
                       json::field<&Para::beforeAutospacing>("beforeAutospacing", json::BOOL),
                       json::field<&Para::afterAutospacing>("afterAutospacing", json::BOOL),
                       json::field<&Para::spacingExplicit>("spacingExplicit", SPACING_EXPLICIT),
                       json::field<&Para::indentLeft>("indentLeft", json::F64),
                       json::field<&Para::indentRight>("indentRight", json::F64),
                       json::field<&Para::indentFirstLine>("indentFirstLine", json::F64),
                       json::field<&Para::hangingIndent>("hangingIndent", json::BOOL),
                       json::field<&Para::indentLeftChars>("indentLeftChars", json::F64),
                       json::field<&Para::indentRightChars>("indentRightChars", json::F64),
                       json::field<&Para::indentFirstLineChars>("indentFirstLineChars", json::F64),
                       json::field<&Para::hangingIndentChars>("hangingIndentChars", json::BOOL),
                       json::field<&Para::borders>("borders", BORDERS),
                       json::field<&Para::shading>("shading", SHADING_PROPERTIES),
                       json::field<&Para::tabs>("tabs", TAB_STOP),
                       json::field<&Para::keepNext>("keepNext", json::BOOL),
                       json::field<&Para::keepLines>("keepLines", json::BOOL),
                       json::field<&Para::widowControl>("widowControl", json::BOOL),
                       json::field<&Para::pageBreakBefore>("pageBreakBefore", json::BOOL),
                       json::field<&Para::contextualSpacing>("contextualSpacing", json::BOOL),
                       json::field<&Para::numPr>("numPr", NUMBERING_PROPERTIES),
                       json::field<&Para::numPrFromStyle>("numPrFromStyle", NUMBERING_PROPERTIES),
                       json::field<&Para::outlineLevel>("outlineLevel", json::F64),
                       json::field<&Para::styleId>("styleId", json::STR),
                       json::field<&Para::frame>("frame", PARAGRAPH_FRAME),
                       json::field<&Para::suppressLineNumbers>("suppressLineNumbers", json::BOOL),
                       json::field<&Para::suppressAutoHyphens>("suppressAutoHyphens", json::BOOL),
                       json::field<&Para::snapToGrid>("snapToGrid", json::BOOL),
                       json::field<&Para::autoSpaceDE>("autoSpaceDE", json::BOOL),
                       json::field<&Para::autoSpaceDN>("autoSpaceDN", json::BOOL),
                       json::field<&Para::runProperties>("runProperties", TEXT_FORMATTING),
                       json::field<&Para::extraElements>("extraElements", json::STR).extension());

}  // namespace docx_parse
