#pragma once
// The JSON form of a content control's properties (28 fields, only the
// control's type required) and of the records they hold: list entries, the
// date, the checkbox glyphs, the gallery, the control's state and its data
// binding.

#include "docx_parse/model/sdt_properties.hpp"
#include "platform/json/record.hpp"

namespace docx_parse {

extern const platform::json::RecordCodec<SdtListItem, 2> SDT_LIST_ITEM;
extern const platform::json::RecordCodec<SdtDateState, 5> SDT_DATE_STATE;
extern const platform::json::RecordCodec<SdtCheckboxGlyph, 2> SDT_CHECKBOX_GLYPH;
extern const platform::json::RecordCodec<SdtGalleryState, 3> SDT_GALLERY_STATE;
extern const platform::json::RecordCodec<SdtControlState, 6> SDT_CONTROL_STATE;
extern const platform::json::RecordCodec<SdtDataBinding, 3> SDT_DATA_BINDING;
extern const platform::json::RecordCodec<SdtProperties, 29> SDT_PROPERTIES;

}  // namespace docx_parse
