#include "docx_layout/input/hyperlink_info.hpp"

namespace docx_layout {

namespace json = platform::json;

// The array form holds at least the first three members.
constinit const json::RecordCodec<HyperlinkInfo, 6> HYPERLINK_INFO = json::record<HyperlinkInfo>(
    "HyperlinkInfo", json::field<&HyperlinkInfo::href>("href", json::STR),
    json::field<&HyperlinkInfo::tooltip>("tooltip", json::STR),
    json::field<&HyperlinkInfo::no_default_style>("noDefaultStyle", json::BOOL),
    json::field<&HyperlinkInfo::target>("target", json::STR).left_off(),
    json::field<&HyperlinkInfo::history>("history", json::BOOL).left_off(),
    json::field<&HyperlinkInfo::doc_location>("docLocation", json::STR).left_off());

}  // namespace docx_layout
