#pragma once
// Reads and edits part text without re-serialising it: a scanner that lists
// markup tags with byte positions, the namespace scopes that follow them, and
// a splicer for byte-range replacements. Every byte an edit does not touch
// survives as written.
//
// The scanner is not an XML parser: it decodes nothing and checks only what
// it needs to find tags and quoted attribute values.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "docx_parse/xml/namespaces.hpp"

namespace docx_parse {

struct XmlAttributeSpan {
    std::string_view name;        // as written
    std::size_t value_start = 0;  // between the quotes, raw
    std::size_t value_end = 0;
};

struct XmlTagSpan {
    std::string_view name;
    std::vector<XmlAttributeSpan> attributes;  // empty for an end tag
    std::size_t start = 0;                     // the '<'
    std::size_t end = 0;                       // just after the '>'
    bool is_end = false;
    bool self_closing = false;
};

// Tags in document order; none when a comment, CDATA section, processing
// instruction or tag is not closed, or an attribute is malformed.
std::optional<std::vector<XmlTagSpan>> scan_xml_tags(std::string_view text);

// The "xmlns:" declarations of a start tag in attribute order, URIs trimmed.
std::vector<NamespaceDeclaration> namespace_declarations(
    std::span<const XmlAttributeSpan> attributes, std::string_view text);

// One list of declarations per open element, innermost last.
using NamespaceScopes = std::vector<std::vector<NamespaceDeclaration>>;

// The blanks the scanner skips between a tag's parts: tab, line feed, form
// feed, carriage return, space.
constexpr bool is_tag_blank(char c) {
    return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}

// A text without those blanks around it.
std::string_view trim_tag_blanks(std::string_view text);

// The effective URI of a prefix: innermost scope first, each in attribute
// order.
std::optional<std::string_view> effective_binding(const NamespaceScopes& scopes,
                                                  std::string_view prefix);

// Follows the scopes along a tag walk: push before handling a start tag,
// pop after a self-closing one or an end tag.
class NamespaceScopeWalker {
  public:
    explicit NamespaceScopeWalker(std::string_view text) : text_(text) {}
    void enter(const XmlTagSpan& tag);
    void leave(const XmlTagSpan& tag);
    const NamespaceScopes& scopes() const { return scopes_; }

  private:
    std::string_view text_;
    NamespaceScopes scopes_;
};

struct TextEdit {
    std::size_t start = 0;
    std::size_t end = 0;
    std::string text;
};

// Applies edits sorted by start (of equal starts, the one given later
// first). None when edits overlap or fall outside the text.
std::optional<std::string> apply_text_edits(std::string_view text, std::vector<TextEdit> edits);

}  // namespace docx_parse
