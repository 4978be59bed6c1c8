/*
 * Defines the JSON codecs for numbering definitions and for a paragraph's list marker. Levels
 * carry paragraph and text formatting through the shared codecs, plus a legacy record of their
 * own. Abstract numberings list levels. Numbering instances list overrides, and each override may
 * hold a whole level again. NUMBERING_DEFINITIONS joins both lists, while LIST_RENDERING stands
 * apart as a flat record of one marker.
 */
#include "docx_parse/model_json/numbering_json.hpp"

#include "docx_parse/model_json/color_json.hpp"
#include "docx_parse/model_json/paragraph_formatting_json.hpp"
#include "docx_parse/model_json/text_formatting_json.hpp"

namespace docx_parse {

namespace json = platform::json;

using Legacy = LegacyLevel;
// Nested in each level under "legacy": a flag and two doubles.
constinit const json::RecordCodec<Legacy, 3> LEGACY_LEVEL =
    json::record<Legacy>("LegacyLevel", json::field<&Legacy::legacy>("legacy", json::BOOL),
                         json::field<&Legacy::legacySpace>("legacySpace", json::F64),
                         json::field<&Legacy::legacyIndent>("legacyIndent", json::F64));

using Level = ListLevel;
// ilvl, start and lvlRestart are doubles. pPr and rPr reuse the paragraph and text formatting
// codecs, so a level's formatting has the same JSON form as a paragraph's or a run's.
constinit const json::RecordCodec<Level, 11> LIST_LEVEL =
    json::record<Level>("ListLevel", json::field<&Level::ilvl>("ilvl", json::F64),
                        json::field<&Level::start>("start", json::F64),
                        json::field<&Level::numFmt>("numFmt", json::STR),
                        json::field<&Level::lvlText>("lvlText", json::STR),
                        json::field<&Level::lvlJc>("lvlJc", json::STR),
                        json::field<&Level::suffix>("suffix", json::STR),
                        json::field<&Level::pPr>("pPr", PARAGRAPH_FORMATTING),
                        json::field<&Level::rPr>("rPr", TEXT_FORMATTING),
                        json::field<&Level::lvlRestart>("lvlRestart", json::F64),
                        json::field<&Level::isLgl>("isLgl", json::BOOL),
                        json::field<&Level::legacy>("legacy", LEGACY_LEVEL));

using Abstract = AbstractNumbering;
// levels reuses LIST_LEVEL, the same codec an override uses under "lvl"; numStyleLink and
// styleLink are plain strings.
constinit const json::RecordCodec<Abstract, 6> ABSTRACT_NUMBERING = json::record<Abstract>(
    "AbstractNumbering", json::field<&Abstract::abstractNumId>("abstractNumId", json::F64),
    json::field<&Abstract::multiLevelType>("multiLevelType", json::STR),
    json::field<&Abstract::numStyleLink>("numStyleLink", json::STR),
    json::field<&Abstract::styleLink>("styleLink", json::STR),
    json::field<&Abstract::levels>("levels", LIST_LEVEL),
    json::field<&Abstract::name>("name", json::STR));

using Override = LevelOverride;
// The level member is written under the key "lvl", not its member name. startOverride and level
// sit side by side, and neither is required.
constinit const json::RecordCodec<Override, 3> LEVEL_OVERRIDE =
    json::record<Override>("LevelOverride", json::field<&Override::ilvl>("ilvl", json::F64),
                           json::field<&Override::startOverride>("startOverride", json::F64),
                           json::field<&Override::level>("lvl", LIST_LEVEL));

using Instance = NumberingInstance;
// numId and abstractNumId are plain doubles; nothing here checks that abstractNumId names an
// abstract numbering listed in the same definitions.
constinit const json::RecordCodec<Instance, 3> NUMBERING_INSTANCE = json::record<Instance>(
    "NumberingInstance", json::field<&Instance::numId>("numId", json::F64),
    json::field<&Instance::abstractNumId>("abstractNumId", json::F64),
    json::field<&Instance::levelOverrides>("levelOverrides", LEVEL_OVERRIDE));

using Definitions = NumberingDefinitions;
constinit const json::RecordCodec<Definitions, 2> NUMBERING_DEFINITIONS = json::record<Definitions>(
    "NumberingDefinitions",
    json::field<&Definitions::abstractNums>("abstractNums", ABSTRACT_NUMBERING),
    json::field<&Definitions::nums>("nums", NUMBERING_INSTANCE));

using Marker = ListRendering;
// Eighteen entries. markerColor is the only one using a non-scalar codec; the rest are strings,
// doubles and flags covering the marker text, its font, its numbering ids and its indents.
constinit const json::RecordCodec<Marker, 18> LIST_RENDERING =
    json::record<Marker>("ListRendering", json::field<&Marker::marker>("marker", json::STR),
                         json::field<&Marker::level>("level", json::F64),
                         json::field<&Marker::numId>("numId", json::F64),
                         json::field<&Marker::isBullet>("isBullet", json::BOOL),
                         json::field<&Marker::numFmt>("numFmt", json::STR),
                         json::field<&Marker::markerHidden>("markerHidden", json::BOOL),
                         json::field<&Marker::markerFontFamily>("markerFontFamily", json::STR),
                         json::field<&Marker::markerFontSize>("markerFontSize", json::F64),
                         json::field<&Marker::markerBold>("markerBold", json::BOOL),
                         json::field<&Marker::markerItalic>("markerItalic", json::BOOL),
                         json::field<&Marker::markerColor>("markerColor", COLOR_VALUE),
                         json::field<&Marker::markerSuffix>("markerSuffix", json::STR),
                         json::field<&Marker::levelNumFmts>("levelNumFmts", json::STR),
                         json::field<&Marker::abstractNumId>("abstractNumId", json::F64),
                         json::field<&Marker::startOverride>("startOverride", json::F64),
                         json::field<&Marker::indentLeft>("indentLeft", json::F64),
                         json::field<&Marker::indentFirstLine>("indentFirstLine", json::F64),
                         json::field<&Marker::hangingIndent>("hangingIndent", json::BOOL));

}  // namespace docx_parse
