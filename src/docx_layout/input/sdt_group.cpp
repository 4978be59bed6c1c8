#include "docx_layout/input/sdt_group.hpp"

namespace docx_layout {

namespace json = platform::json;

// The array form holds at least the first eight members; the last four may
// be left off.
constinit const json::RecordCodec<SdtGroup, 12> SDT_GROUP = json::record<SdtGroup>(
    "SdtGroup", json::field<&SdtGroup::id>("id", json::STR),
    json::field<&SdtGroup::sdt_type>("sdtType", json::STR),
    json::field<&SdtGroup::tag>("tag", json::STR),
    json::field<&SdtGroup::alias>("alias", json::STR),
    json::field<&SdtGroup::lock>("lock", json::STR),
    json::field<&SdtGroup::checked>("checked", json::BOOL),
    json::field<&SdtGroup::bound>("bound", json::BOOL),
    json::field<&SdtGroup::repeating_item>("repeatingItem", json::BOOL),
    json::field<&SdtGroup::control_id>("controlId", json::I64).left_off(),
    json::field<&SdtGroup::pos>("pos", json::I64).left_off(),
    json::field<&SdtGroup::control_state>("controlState", json::JSON_VALUE).left_off(),
    json::field<&SdtGroup::properties>("properties", json::JSON_VALUE).left_off());

}  // namespace docx_layout
