#include "docx_layout/wire/sdt_group_in.hpp"

namespace docx_layout {

namespace json = platform::json;

// No field is required: an empty object is a group with two empty texts,
// but the two texts refuse null.
constinit const json::RecordCodec<SdtGroupIn, 8> SDT_GROUP_IN = json::record<SdtGroupIn>(
    "SdtGroupIn", json::field<&SdtGroupIn::id>("id", json::STR).defaulted(),
    json::field<&SdtGroupIn::sdt_type>("sdtType", json::STR).defaulted(),
    json::field<&SdtGroupIn::tag>("tag", json::STR).left_off(),
    json::field<&SdtGroupIn::alias>("alias", json::STR).left_off(),
    json::field<&SdtGroupIn::lock>("lock", json::STR).left_off(),
    json::field<&SdtGroupIn::checked>("checked", json::BOOL).left_off(),
    json::field<&SdtGroupIn::bound>("bound", json::BOOL).left_off(),
    json::field<&SdtGroupIn::repeating_item>("repeatingItem", json::BOOL).left_off());

}  // namespace docx_layout
