/*
 * Defines the JSON codecs for a content control's properties and for the small records nested
 * inside them. Each record codec gives its JSON type name, then pairs each member pointer with a
 * key and the codec for its value: STR for text, BOOL for flags, F64 for numbers, or another
 * record codec for nested data. SDT_PROPERTIES at the end combines the six nested codecs with
 * TEXT_FORMATTING, COLOR_VALUE and KEPT_ATTRIBUTES from the included headers. In every codec here,
 * the second template argument equals the number of field entries listed, for example 2 for a list
 * entry.
 */
#include "docx_parse/model_json/sdt_properties_json.hpp"

#include "docx_parse/model_json/change_stamps_json.hpp"
#include "docx_parse/model_json/color_json.hpp"
#include "docx_parse/model_json/text_formatting_json.hpp"

namespace docx_parse {

namespace json = platform::json;

using Item = SdtListItem;
// Both parts of a list entry, the text shown and the value stored, are plain strings.
constinit const json::RecordCodec<Item, 2> SDT_LIST_ITEM =
    json::record<Item>("SdtListItem", json::field<&Item::displayText>("displayText", json::STR),
                       json::field<&Item::value>("value", json::STR));

using Date = SdtDateState;
// Every date member, fullDate included, is carried as a JSON string, so this codec keeps the date
// as it was given.
constinit const json::RecordCodec<Date, 5> SDT_DATE_STATE =
    json::record<Date>("SdtDateState", json::field<&Date::fullDate>("fullDate", json::STR),
                       json::field<&Date::format>("format", json::STR),
                       json::field<&Date::language>("language", json::STR),
                       json::field<&Date::calendar>("calendar", json::STR),
                       json::field<&Date::storageFormat>("storageFormat", json::STR));

using Glyph = SdtCheckboxGlyph;
// SDT_PROPERTIES uses this codec twice, for checkedState and uncheckedState, so both glyphs have
// the same shape: a value string and a font string.
constinit const json::RecordCodec<Glyph, 2> SDT_CHECKBOX_GLYPH =
    json::record<Glyph>("SdtCheckboxGlyph", json::field<&Glyph::value>("value", json::STR),
                        json::field<&Glyph::font>("font", json::STR));

using Gallery = SdtGalleryState;
// unique is the only flag; gallery and category stay text.
constinit const json::RecordCodec<Gallery, 3> SDT_GALLERY_STATE =
    json::record<Gallery>("SdtGalleryState", json::field<&Gallery::gallery>("gallery", json::STR),
                          json::field<&Gallery::category>("category", json::STR),
                          json::field<&Gallery::unique>("unique", json::BOOL));

using State = SdtControlState;
// selectedIndex uses F64 like every other number in this file, so an index is written as an
// ordinary JSON number. placeholder here is a flag, while the SdtProperties member of the same
// name is text.
constinit const json::RecordCodec<State, 6> SDT_CONTROL_STATE =
    json::record<State>("SdtControlState", json::field<&State::value>("value", json::STR),
                        json::field<&State::checked>("checked", json::BOOL),
                        json::field<&State::selectedIndex>("selectedIndex", json::F64),
                        json::field<&State::selectedValue>("selectedValue", json::STR),
                        json::field<&State::enabled>("enabled", json::BOOL),
                        json::field<&State::placeholder>("placeholder", json::BOOL));

using Binding = SdtDataBinding;
// All three binding parts, prefixMappings included, are single strings.
constinit const json::RecordCodec<Binding, 3> SDT_DATA_BINDING =
    json::record<Binding>("SdtDataBinding", json::field<&Binding::xpath>("xpath", json::STR),
                          json::field<&Binding::storeItemID>("storeItemID", json::STR),
                          json::field<&Binding::prefixMappings>("prefixMappings", json::STR));

using Sdt = SdtProperties;
// Of the twenty-nine entries, only the last one, keptAttributes, is marked as an extension.
// listItems is given SDT_LIST_ITEM, the codec for a single entry. id, label and tabIndex are
// numbers read through F64.
constinit const json::RecordCodec<Sdt, 29> SDT_PROPERTIES = json::record<Sdt>(
    "SdtProperties", json::field<&Sdt::sdtType>("sdtType", json::STR),
    json::field<&Sdt::id>("id", json::F64), json::field<&Sdt::alias>("alias", json::STR),
    json::field<&Sdt::tag>("tag", json::STR), json::field<&Sdt::lock>("lock", json::STR),
    json::field<&Sdt::placeholder>("placeholder", json::STR),
    json::field<&Sdt::showingPlaceholder>("showingPlaceholder", json::BOOL),
    json::field<&Sdt::dateFormat>("dateFormat", json::STR),
    json::field<&Sdt::listItems>("listItems", SDT_LIST_ITEM),
    json::field<&Sdt::checked>("checked", json::BOOL),
    json::field<&Sdt::runProperties>("runProperties", TEXT_FORMATTING),
    json::field<&Sdt::temporary>("temporary", json::BOOL),
    json::field<&Sdt::label>("label", json::F64),
    json::field<&Sdt::tabIndex>("tabIndex", json::F64),
    json::field<&Sdt::multiLine>("multiLine", json::BOOL),
    json::field<&Sdt::dateState>("dateState", SDT_DATE_STATE),
    json::field<&Sdt::listLastValue>("listLastValue", json::STR),
    json::field<&Sdt::checkedState>("checkedState", SDT_CHECKBOX_GLYPH),
    json::field<&Sdt::uncheckedState>("uncheckedState", SDT_CHECKBOX_GLYPH),
    json::field<&Sdt::gallery>("gallery", SDT_GALLERY_STATE),
    json::field<&Sdt::appearance>("appearance", json::STR),
    json::field<&Sdt::color>("color", COLOR_VALUE),
    json::field<&Sdt::controlState>("controlState", SDT_CONTROL_STATE),
    json::field<&Sdt::repeatingSection>("repeatingSection", json::BOOL),
    json::field<&Sdt::repeatingSectionItem>("repeatingSectionItem", json::BOOL),
    json::field<&Sdt::dataBinding>("dataBinding", SDT_DATA_BINDING),
    json::field<&Sdt::rawPropertiesXml>("rawPropertiesXml", json::STR),
    json::field<&Sdt::rawEndPropertiesXml>("rawEndPropertiesXml", json::STR),
    json::field<&Sdt::keptAttributes>("keptAttributes", KEPT_ATTRIBUTES).extension());

}  // namespace docx_parse
