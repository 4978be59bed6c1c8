#pragma once
// The standard namespace table of WordprocessingML packages, and the rules
// built on it: which namespace declarations a writer supplies itself, which
// prefixes the model reads (and so never keeps as raw markup), which
// attributes of a paragraph the model takes, and how a paraId prefix is
// bound.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xml/element.hpp"

namespace docx_parse {

using platform::xml::XmlAttribute;

inline constexpr std::string_view W14_NAMESPACE =
    "http://schemas.microsoft.com/office/word/2010/wordml";

// Whether `uri` is the WordprocessingML main namespace, in its transitional
// or its strict form.
bool is_wordprocessingml_namespace(std::string_view uri);

struct StandardNamespace {
    std::string_view prefix;
    std::optional<std::string_view> uri;  // none for "xml"
};

// Twenty-one prefixes.
std::span<const StandardNamespace> standard_namespaces();
bool is_standard_prefix(std::string_view prefix);
// The prefix is standard and the URI is its canonical one, byte for byte.
bool is_standard_declaration(std::string_view prefix, std::string_view uri);

// Elements under these prefixes are read by the model's own readers and are
// never captured as raw markup. Compared with the prefix as written.
bool is_non_captured_prefix(std::string_view prefix);
// True when an element of this name would be kept as raw markup.
bool is_captured_element_name(std::string_view qualified_name);

// Both collections return views into the element, in source order; the model
// copies them into its own attribute records.

// A root's attributes minus "xmlns" and the declarations of standard
// prefixes, whatever URI they bind, except a Word extension prefix bound to
// another URI than its own (w15 to a pre-release namespace, say): markup
// kept as written still uses it, so it keeps its binding.
// Whether `prefix` is a standard Word extension prefix (w14, w15, wps...)
// bound to a URI other than its standard one.
bool is_rebound_extension_prefix(std::string_view prefix, std::string_view uri);

std::vector<XmlAttribute> collect_custom_root_bindings(std::span<const XmlAttribute> attributes);
// A paragraph's attributes minus "w:textId", "w14:textId" and, when given,
// the accepted paraId attribute.
std::vector<XmlAttribute> collect_extra_paragraph_attributes(
    std::span<const XmlAttribute> attributes,
    std::optional<std::string_view> para_id_attribute = std::nullopt);

// One "xmlns:prefix" declaration as written.
struct NamespaceDeclaration {
    std::string_view prefix;
    std::string_view uri;
    bool operator==(const NamespaceDeclaration&) const = default;
};

// Returns the declaration when it binds the w14 URI and the innermost
// declaration of its prefix in the scopes (innermost scope last) binds it too.
std::optional<NamespaceDeclaration> find_w14_binding(
    std::span<const std::vector<NamespaceDeclaration>> scopes,
    const NamespaceDeclaration& declaration);

}  // namespace docx_parse
