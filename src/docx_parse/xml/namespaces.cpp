#include "docx_parse/xml/namespaces.hpp"

#include <array>

#include "platform/xml/queries.hpp"

namespace docx_parse {

namespace {

constexpr std::array<StandardNamespace, 21> STANDARD{{
    {"w", "http://schemas.openxmlformats.org/wordprocessingml/2006/main"},
    {"r", "http://schemas.openxmlformats.org/officeDocument/2006/relationships"},
    {"m", "http://schemas.openxmlformats.org/officeDocument/2006/math"},
    {"v", "urn:schemas-microsoft-com:vml"},
    {"o", "urn:schemas-microsoft-com:office:office"},
    {"mc", "http://schemas.openxmlformats.org/markup-compatibility/2006"},
    {"wp", "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"},
    {"w10", "urn:schemas-microsoft-com:office:word"},
    {"w14", W14_NAMESPACE},
    {"w15", "http://schemas.microsoft.com/office/word/2012/wordml"},
    {"w16", "http://schemas.microsoft.com/office/word/2018/wordml"},
    {"wne", "http://schemas.microsoft.com/office/word/2006/wordml"},
    {"wpc", "http://schemas.microsoft.com/office/word/2010/wordprocessingCanvas"},
    {"wpg", "http://schemas.microsoft.com/office/word/2010/wordprocessingGroup"},
    {"wps", "http://schemas.microsoft.com/office/word/2010/wordprocessingShape"},
    {"wp14", "http://schemas.microsoft.com/office/word/2010/wordprocessingDrawing"},
    {"w16se", "http://schemas.microsoft.com/office/word/2015/wordml/symex"},
    {"w16cid", "http://schemas.microsoft.com/office/word/2016/wordml/cid"},
    {"w16cex", "http://schemas.microsoft.com/office/word/2018/wordml/cex"},
    {"w16sdtdh", "http://schemas.microsoft.com/office/word/2020/wordml/sdtdatahash"},
    {"xml", std::nullopt},
}};

constexpr std::array<std::string_view, 26> NON_CAPTURED{
    "w",   "r",    "m",     "o",     "v",      "a",      "mc",       "wp",       "pic",
    "w10", "w14",  "w15",   "w16",   "wne",    "wpc",    "wpg",      "wpi",      "wps",
    "xml", "wp14", "w16du", "w16se", "w16cex", "w16cid", "w16sdtdh", "w16sdtfl",
};

constexpr std::string_view MAIN_STRICT = "http://purl.oclc.org/ooxml/wordprocessingml/main";

}  // namespace

bool is_wordprocessingml_namespace(std::string_view uri) {
    return uri == STANDARD[0].uri || uri == MAIN_STRICT;
}

std::span<const StandardNamespace> standard_namespaces() {
    return STANDARD;
}

bool is_standard_prefix(std::string_view prefix) {
    for (const auto& ns : STANDARD) {
        if (ns.prefix == prefix) return true;
    }
    return false;
}

bool is_rebound_extension_prefix(std::string_view prefix, std::string_view uri) {
    for (const auto& ns : STANDARD)
        if (ns.prefix == prefix)
            return ns.uri && ns.uri->starts_with("http://schemas.microsoft.com/") && *ns.uri != uri;
    return false;
}

bool is_standard_declaration(std::string_view prefix, std::string_view uri) {
    for (const auto& ns : STANDARD) {
        if (ns.prefix == prefix) return ns.uri && *ns.uri == uri;
    }
    return false;
}

bool is_non_captured_prefix(std::string_view prefix) {
    for (std::string_view p : NON_CAPTURED) {
        if (p == prefix) return true;
    }
    return false;
}

bool is_captured_element_name(std::string_view qualified_name) {
    auto prefix = platform::xml::prefix_of(qualified_name);
    return !prefix || !is_non_captured_prefix(*prefix);
}

std::vector<XmlAttribute> collect_custom_root_bindings(std::span<const XmlAttribute> attributes) {
    std::vector<XmlAttribute> out;
    for (const XmlAttribute& a : attributes) {
        if (a.name == "xmlns") continue;
        if (a.name.starts_with("xmlns:") && is_standard_prefix(a.name.substr(6)) &&
            !is_rebound_extension_prefix(a.name.substr(6), a.value))
            continue;
        out.push_back(a);
    }
    return out;
}

std::vector<XmlAttribute> collect_extra_paragraph_attributes(
    std::span<const XmlAttribute> attributes, std::optional<std::string_view> para_id_attribute) {
    std::vector<XmlAttribute> out;
    for (const XmlAttribute& a : attributes) {
        if (a.name == "w:textId" || a.name == "w14:textId") continue;
        if (para_id_attribute && a.name == *para_id_attribute) continue;
        out.push_back(a);
    }
    return out;
}

std::optional<NamespaceDeclaration> find_w14_binding(
    std::span<const std::vector<NamespaceDeclaration>> scopes,
    const NamespaceDeclaration& declaration) {
    if (declaration.uri != W14_NAMESPACE) return std::nullopt;
    for (std::size_t i = scopes.size(); i-- > 0;) {
        for (const NamespaceDeclaration& d : scopes[i]) {
            if (d.prefix != declaration.prefix) continue;
            if (d.uri == W14_NAMESPACE) return declaration;
            return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace docx_parse
