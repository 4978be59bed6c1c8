/*
 * Defines the codecs for tracked formatting changes. The run change has its own record, with a
 * fixed type tag, a PropertyChangeInfo stamp, text formatting on both sides and kept attributes.
 * The paragraph, table, row and cell changes come from one constexpr template. That template
 * stores type as free text with a TRACKED_CHANGE_INFO stamp and takes the codec to use for both
 * the previous and the current formatting.
 */
#include "docx_parse/model_json/property_changes_json.hpp"

#include "docx_parse/model_json/change_stamps_json.hpp"
#include "docx_parse/model_json/paragraph_formatting_json.hpp"
#include "docx_parse/model_json/table_formatting_json.hpp"
#include "docx_parse/model_json/text_formatting_json.hpp"
#include "platform/json/union.hpp"

namespace docx_parse {

namespace json = platform::json;

namespace {

// The fixed tag from RunPropertyChange::type, which the run change record writes under type.
constinit const json::TypeTagCodec RUN_PROPERTY_CHANGE_TAG =
    json::type_tag(RunPropertyChange::type);

// The four changes that store their kind share one shape.
template <class Change, class Formatting>
constexpr json::RecordCodec<Change, 4> stored_kind_change(std::string_view name,
                                                          const Formatting& formatting) {
    // Change is named at each call, while Formatting is deduced from the codec argument. Because
    // the function is constexpr, its result can initialize the constinit codecs below.
    return json::record<Change>(
        name, json::field<&Change::type>("type", json::STR),
        json::field<&Change::info>("info", TRACKED_CHANGE_INFO),
        json::field<&Change::previousFormatting>("previousFormatting", formatting),
        json::field<&Change::currentFormatting>("currentFormatting", formatting));
}

}  // namespace

using Info = PropertyChangeInfo;
// id is an F64 and rsid is a string. Only the run change uses this stamp; the other four changes
// use TRACKED_CHANGE_INFO.
constinit const json::RecordCodec<Info, 4> PROPERTY_CHANGE_INFO = json::record<Info>(
    "PropertyChangeInfo", json::field<&Info::id>("id", json::F64),
    json::field<&Info::author>("author", json::STR), json::field<&Info::date>("date", json::STR),
    json::field<&Info::rsid>("rsid", json::STR));

using RunChange = RunPropertyChange;
// Five entries: the tag, the stamp, both formattings, and keptAttributes as an extension. The
// stored-kind changes have no kept attributes.
constinit const json::RecordCodec<RunChange, 5> RUN_PROPERTY_CHANGE = json::record<RunChange>(
    "RunPropertyChange", json::tag_field<RunChange>("type", RUN_PROPERTY_CHANGE_TAG),
    json::field<&RunChange::info>("info", PROPERTY_CHANGE_INFO),
    json::field<&RunChange::previousFormatting>("previousFormatting", TEXT_FORMATTING),
    json::field<&RunChange::currentFormatting>("currentFormatting", TEXT_FORMATTING),
    json::field<&RunChange::keptAttributes>("keptAttributes", RAW_ATTRIBUTE).extension());

// Each of the four passes the formatting codec of its own element: paragraph, table, table row or
// table cell.
constinit const json::RecordCodec<ParagraphPropertyChange, 4> PARAGRAPH_PROPERTY_CHANGE =
    stored_kind_change<ParagraphPropertyChange>("ParagraphPropertyChange", PARAGRAPH_FORMATTING);
constinit const json::RecordCodec<TablePropertyChange, 4> TABLE_PROPERTY_CHANGE =
    stored_kind_change<TablePropertyChange>("TablePropertyChange", TABLE_FORMATTING);
constinit const json::RecordCodec<TableRowPropertyChange, 4> TABLE_ROW_PROPERTY_CHANGE =
    stored_kind_change<TableRowPropertyChange>("TableRowPropertyChange", TABLE_ROW_FORMATTING);
constinit const json::RecordCodec<TableCellPropertyChange, 4> TABLE_CELL_PROPERTY_CHANGE =
    stored_kind_change<TableCellPropertyChange>("TableCellPropertyChange", TABLE_CELL_FORMATTING);

}  // namespace docx_parse
