/*
 * Holds one fixed prefix-to-URI table and builds the `xmlns` declaration texts of the part roots
 * from it. Two prefix lists choose from the table: a shorter one for the block roots and a longer
 * one for the notes and comments roots. Each full declaration text is built on first use, then
 * kept in a function-local static for the rest of the process. Lookups scan the table in order,
 * comparing prefixes exactly.
 */
#include "docx_parse/serializer/namespaces.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "docx_parse/xml/namespaces.hpp"

namespace docx_parse::serializer {

namespace {

// Adjacent string literals join at compile time, so each table entry below is one constant URI.
// Both macros are undefined right after the table.
#define TDX_OOXML "http://schemas.openxmlformats.org"
#define TDX_OFFICE "http://schemas.microsoft.com"

constexpr std::array<std::pair<std::string_view, std::string_view>, 36> BINDINGS{{
    {"wpc", TDX_OFFICE "/office/word/2010/wordprocessingCanvas"},
    {"cx", TDX_OFFICE "/office/drawing/2014/chartex"},
    {"cx1", TDX_OFFICE "/office/drawing/2015/9/8/chartex"},
    {"cx2", TDX_OFFICE "/office/drawing/2015/10/21/chartex"},
    {"cx3", TDX_OFFICE "/office/drawing/2016/5/9/chartex"},
    {"cx4", TDX_OFFICE "/office/drawing/2016/5/10/chartex"},
    {"cx5", TDX_OFFICE "/office/drawing/2016/5/11/chartex"},
    {"cx6", TDX_OFFICE "/office/drawing/2016/5/12/chartex"},
    {"cx7", TDX_OFFICE "/office/drawing/2016/5/13/chartex"},
    {"cx8", TDX_OFFICE "/office/drawing/2016/5/14/chartex"},
    {"mc", TDX_OOXML "/markup-compatibility/2006"},
    {"aink", TDX_OFFICE "/office/drawing/2016/ink"},
    {"am3d", TDX_OFFICE "/office/drawing/2017/model3d"},
    {"o", "urn:schemas-microsoft-com:office:office"},
    {"oel", TDX_OFFICE "/office/2019/extlst"},
    {"r", TDX_OOXML "/officeDocument/2006/relationships"},
    {"m", TDX_OOXML "/officeDocument/2006/math"},
    {"v", "urn:schemas-microsoft-com:vml"},
    {"wp14", TDX_OFFICE "/office/word/2010/wordprocessingDrawing"},
    {"wp", TDX_OOXML "/drawingml/2006/wordprocessingDrawing"},
    {"w10", "urn:schemas-microsoft-com:office:word"},
    {"w", TDX_OOXML "/wordprocessingml/2006/main"},
    {"w14", W14_NAMESPACE},
    {"w15", TDX_OFFICE "/office/word/2012/wordml"},
    {"w16cex", TDX_OFFICE "/office/word/2018/wordml/cex"},
    {"w16cid", TDX_OFFICE "/office/word/2016/wordml/cid"},
    {"w16", TDX_OFFICE "/office/word/2018/wordml"},
    {"w16du", TDX_OFFICE "/office/word/2023/wordml/word16du"},
    {"w16sdtdh", TDX_OFFICE "/office/word/2020/wordml/sdtdatahash"},
    {"w16sdtfl", TDX_OFFICE "/office/word/2024/wordml/sdtformatlock"},
    {"w16se", TDX_OFFICE "/office/word/2015/wordml/symex"},
    {"wpg", TDX_OFFICE "/office/word/2010/wordprocessingGroup"},
    {"wpi", TDX_OFFICE "/office/word/2010/wordprocessingInk"},
    {"wne", TDX_OFFICE "/office/word/2006/wordml"},
    {"wps", TDX_OFFICE "/office/word/2010/wordprocessingShape"},
    {"s11", "urn:frondelix:serializer-fragment"},
}};

#undef TDX_OOXML
#undef TDX_OFFICE

}  // namespace

// Linear scan of the table; a prefix that is not listed yields an empty view.
std::string_view namespace_uri(std::string_view prefix) {
    for (const auto& [name, uri] : BINDINGS)
        if (name == prefix) return uri;
    return {};
}

std::string namespace_declarations(std::initializer_list<std::string_view> prefixes) {
    std::string out;
    // A guess of 64 bytes per declaration, so a typical list is built without regrowing.
    out.reserve(prefixes.size() * 64);
    for (std::string_view prefix : prefixes) {
        out.append(" xmlns:")
            .append(prefix)
            .append("=\"")
            .append(namespace_uri(prefix))
            .append("\"");
    }
    return out;
}

// The 20 prefixes declared on every block root; each one has an entry in the table.
constexpr std::string_view BLOCK_ROOT_PREFIXES[] = {
    "wpc", "mc",  "o",     "r",      "m",   "v",      "wp14",     "wp",  "w10", "w",
    "w14", "w15", "w16se", "w16cid", "w16", "w16cex", "w16sdtdh", "wne", "wpg", "wps"};

const std::string& block_root_declarations() {
    // Initialised once, on first call; later calls return the same text.
    static const std::string text = [] {
        std::string out;
        for (std::string_view prefix : BLOCK_ROOT_PREFIXES) out += namespace_declarations({prefix});
        return out;
    }();
    return text;
}

// Example: own bindings that hold `xmlns:w14` produce the block declarations without w14, and the
// part's own w14 binding is written instead.
std::string block_root_declarations_beside(std::span<const RawAttribute> own_bindings) {
    auto declared_by_part = [&](std::string_view prefix) {
        return std::ranges::any_of(own_bindings, [&](const RawAttribute& binding) {
            return binding.name.starts_with("xmlns:") &&
                   std::string_view(binding.name).substr(6) == prefix;
        });
    };
    // When the part declares none of the standard prefixes, the cached text is returned, at the
    // cost of one copy.
    if (!std::ranges::any_of(BLOCK_ROOT_PREFIXES, declared_by_part))
        return block_root_declarations();
    std::string out;
    for (std::string_view prefix : BLOCK_ROOT_PREFIXES)
        if (!declared_by_part(prefix)) out += namespace_declarations({prefix});
    return out;
}

// Every prefix the notes and comments roots declare.
constexpr std::array<std::string_view, 35> FULL_ROOT_PREFIXES = {
    "wpc",   "cx",       "cx1",      "cx2",   "cx3", "cx4", "cx5",    "cx6",    "cx7",
    "cx8",   "mc",       "aink",     "am3d",  "o",   "oel", "r",      "m",      "v",
    "wp14",  "wp",       "w10",      "w",     "w14", "w15", "w16cex", "w16cid", "w16",
    "w16du", "w16sdtdh", "w16sdtfl", "w16se", "wpg", "wpi", "wne",    "wps"};

// Built once, on first call, like the block declarations, but from the 35-prefix list.
const std::string& full_root_declarations() {
    static const std::string text = [] {
        std::string out;
        for (std::string_view prefix : FULL_ROOT_PREFIXES) out += namespace_declarations({prefix});
        return out;
    }();
    return text;
}

// True only when `prefix` is in the full list and `uri` equals its table entry byte for byte. The
// URI is not trimmed first.
bool full_root_declares(std::string_view prefix, std::string_view uri) {
    for (std::string_view declared : FULL_ROOT_PREFIXES)
        if (declared == prefix) return namespace_uri(prefix) == uri;
    return false;
}

}  // namespace docx_parse::serializer
