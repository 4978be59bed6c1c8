/*
 * Describes, as constant codecs, the JSON form of the style sheet model, built from the innermost
 * record outward: document defaults, latent-style defaults, a table style's conditional override,
 * a full style definition, and finally the sheet that holds them. Each codec is a json::record
 * that names its type and lists member-pointer fields, each with a JSON key and the codec for its
 * value. The paragraph, table and text formatting codecs are therefore reused here rather than
 * restated. Every object is constinit, so each is set up during constant initialization, before
 * any dynamic initializer in the program runs.
 */
#include "docx_parse/model_json/styles_json.hpp"

#include "docx_parse/model_json/paragraph_formatting_json.hpp"
#include "docx_parse/model_json/table_formatting_json.hpp"
#include "docx_parse/model_json/text_formatting_json.hpp"

namespace docx_parse {

namespace json = platform::json;

// The second template argument equals the number of fields listed. The header declares the same
// type, so adding a field means changing both places.
constinit const json::RecordCodec<DocDefaults, 2> DOC_DEFAULTS =
    json::record<DocDefaults>("DocDefaults", json::field<&DocDefaults::rPr>("rPr", TEXT_FORMATTING),
                              json::field<&DocDefaults::pPr>("pPr", PARAGRAPH_FORMATTING));

using Latent = LatentStyles;
// defUIPriority and count are F64 numbers, and the other four defaults are booleans.
constinit const json::RecordCodec<Latent, 6> LATENT_STYLES = json::record<Latent>(
    "LatentStyles", json::field<&Latent::defLockedState>("defLockedState", json::BOOL),
    json::field<&Latent::defUIPriority>("defUIPriority", json::F64),
    json::field<&Latent::defSemiHidden>("defSemiHidden", json::BOOL),
    json::field<&Latent::defUnhideWhenUsed>("defUnhideWhenUsed", json::BOOL),
    json::field<&Latent::defQFormat>("defQFormat", json::BOOL),
    json::field<&Latent::count>("count", json::F64));

using StyleOverride = TableStyleOverride;
constinit const json::RecordCodec<StyleOverride, 6> TABLE_STYLE_OVERRIDE =
    json::record<StyleOverride>("TableStyleOverride",
                                json::field<&StyleOverride::type>("type", json::STR),
                                json::field<&StyleOverride::pPr>("pPr", PARAGRAPH_FORMATTING),
                                json::field<&StyleOverride::rPr>("rPr", TEXT_FORMATTING),
                                json::field<&StyleOverride::tblPr>("tblPr", TABLE_FORMATTING),
                                json::field<&StyleOverride::trPr>("trPr", TABLE_ROW_FORMATTING),
                                json::field<&StyleOverride::tcPr>("tcPr", TABLE_CELL_FORMATTING));

using Style = StyleDefinition;
// Keys match the member names except for "default": its member is default_ because default is a
// C++ keyword, while the JSON key keeps the plain word. tblStylePr is given TABLE_STYLE_OVERRIDE
// from above, and the five formatting entries use the same codecs as the override record.
constinit const json::RecordCodec<Style, 19> STYLE_DEFINITION = json::record<Style>(
    "StyleDefinition", json::field<&Style::styleId>("styleId", json::STR),
    json::field<&Style::type>("type", json::STR), json::field<&Style::name>("name", json::STR),
    json::field<&Style::basedOn>("basedOn", json::STR),
    json::field<&Style::next>("next", json::STR), json::field<&Style::link>("link", json::STR),
    json::field<&Style::uiPriority>("uiPriority", json::F64),
    json::field<&Style::hidden>("hidden", json::BOOL),
    json::field<&Style::semiHidden>("semiHidden", json::BOOL),
    json::field<&Style::unhideWhenUsed>("unhideWhenUsed", json::BOOL),
    json::field<&Style::qFormat>("qFormat", json::BOOL),
    json::field<&Style::default_>("default", json::BOOL),
    json::field<&Style::personal>("personal", json::BOOL),
    json::field<&Style::pPr>("pPr", PARAGRAPH_FORMATTING),
    json::field<&Style::rPr>("rPr", TEXT_FORMATTING),
    json::field<&Style::tblPr>("tblPr", TABLE_FORMATTING),
    json::field<&Style::trPr>("trPr", TABLE_ROW_FORMATTING),
    json::field<&Style::tcPr>("tcPr", TABLE_CELL_FORMATTING),
    json::field<&Style::tblStylePr>("tblStylePr", TABLE_STYLE_OVERRIDE));

// The sheet nests the three codecs above: docDefaults uses DOC_DEFAULTS, latentStyles uses
// LATENT_STYLES, and styles is given the single-definition codec.
constinit const json::RecordCodec<StyleSheet, 3> STYLE_SHEET = json::record<StyleSheet>(
    "StyleSheet", json::field<&StyleSheet::docDefaults>("docDefaults", DOC_DEFAULTS),
    json::field<&StyleSheet::latentStyles>("latentStyles", LATENT_STYLES),
    json::field<&StyleSheet::styles>("styles", STYLE_DEFINITION));

}  // namespace docx_parse
