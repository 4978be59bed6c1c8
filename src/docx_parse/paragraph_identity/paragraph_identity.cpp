/*
 * Reads and writes paragraph identifiers directly in a part's XML text. It works on tag spans from
 * scan_xml_tags, so every byte outside the edits stays as written. scan_paragraph_ids lists each
 * w:p start tag in order, with its ordinal, its tag offsets, the w:id of the enclosing comment,
 * footnote or endnote, and its decoded paraId. stamp_paragraph_ids takes ordinal-to-id assignments
 * in that same numbering. For each assigned paragraph it replaces the value of an existing paraId
 * or inserts a new attribute, and it adds root declarations when an insert needs them. Both
 * functions call the walker's enter before and leave after each tag, so prefix lookups see the
 * scopes in force at that tag.
 */
#include "docx_parse/paragraph_identity/paragraph_identity.hpp"

#include <fmt/format.h>

#include "docx_parse/paragraph_identity/raw_tag_scanner.hpp"
#include "docx_parse/xml/namespaces.hpp"
#include "platform/unicode/utf16_units.hpp"
#include "platform/xml/pull_reader.hpp"

namespace docx_parse {

namespace {

// Paragraph tags are matched by this literal qualified name, not by namespace.
constexpr std::string_view PARAGRAPH = "w:p";

// The raw value text, still escaped. Callers decode it when they need the value.
std::string_view value_of(std::string_view text, const XmlAttributeSpan& a) {
    return text.substr(a.value_start, a.value_end - a.value_start);
}

// Returns the first attribute with exactly this qualified name, or null.
const XmlAttributeSpan* attribute_named(std::span<const XmlAttributeSpan> attributes,
                                        std::string_view name) {
    for (const XmlAttributeSpan& a : attributes) {
        if (a.name == name) return &a;
    }
    return nullptr;
}

// The w:id of these elements becomes the container_id of the paragraphs inside them.
bool is_container(std::string_view name) {
    return name == "w:comment" || name == "w:footnote" || name == "w:endnote";
}

// The attribute text to insert into a paragraph tag that has no paraId, and
// whether the root must then declare w14.
std::pair<std::string, bool> inserted_para_id(const XmlTagSpan& tag, const NamespaceScopes& scopes,
                                              std::string_view id) {
    // There are four cases, taken in order. If w14 is unbound, w14:paraId is written and root
    // declarations are requested. If w14 is bound to W14_NAMESPACE, w14:paraId is written as it
    // is. If w14 is bound elsewhere, another prefix still effectively bound to W14_NAMESPACE is
    // reused. Failing all of these, a fresh w14pN prefix is declared on the paragraph tag itself,
    // and root edits are still requested.
    auto w14 = effective_binding(scopes, "w14");
    if (!w14) return {fmt::format(" w14:paraId=\"{}\"", id), true};
    if (*w14 == W14_NAMESPACE) return {fmt::format(" w14:paraId=\"{}\"", id), false};
    for (std::size_t i = scopes.size(); i-- > 0;) {
        for (const NamespaceDeclaration& d : scopes[i]) {
            // The effective_binding check skips a declaration whose prefix is rebound to another
            // namespace in a scope nearer the paragraph.
            if (d.uri == W14_NAMESPACE && effective_binding(scopes, d.prefix) == W14_NAMESPACE) {
                return {fmt::format(" {}:paraId=\"{}\"", d.prefix, id), false};
            }
        }
    }
    // A prefix is taken if any scope declares it or any attribute of this tag uses it. For
    // example, with w14p0 declared the fresh prefix becomes w14p1.
    auto taken = [&](std::string_view prefix) {
        for (const auto& scope : scopes) {
            for (const NamespaceDeclaration& d : scope) {
                if (d.prefix == prefix) return true;
            }
        }
        for (const XmlAttributeSpan& a : tag.attributes) {
            if (a.name.substr(0, a.name.find(':')) == prefix) return true;
        }
        return false;
    };
    // At most one candidate per attribute or declaration is taken, so the
    // search ends.
    for (std::size_t n = 0;; ++n) {
        std::string prefix = fmt::format("w14p{}", n);
        if (taken(prefix)) continue;
        return {fmt::format(" xmlns:{0}=\"{1}\" {0}:paraId=\"{2}\"", prefix, W14_NAMESPACE, id),
                true};
    }
}

// Declarations and the ignorable entry the root needs for w14 attributes;
// false when the root binds w14 or mc to something else.
bool add_root_edits(std::string_view text, const XmlTagSpan& root, std::vector<TextEdit>& edits) {
    std::span<const XmlAttributeSpan> attributes = root.attributes;
    // When the root already declares w14, no edit is made: the result is true if the URI is right,
    // and false, refusing the stamp, if it is not.
    if (const XmlAttributeSpan* w14 = attribute_named(attributes, "xmlns:w14")) {
        return trim_tag_blanks(value_of(text, *w14)) == W14_NAMESPACE;
    }
    std::string insert = fmt::format(" xmlns:w14=\"{}\"", W14_NAMESPACE);
    if (const XmlAttributeSpan* ignorable = attribute_named(attributes, "mc:Ignorable")) {
        std::string_view value = value_of(text, *ignorable);
        // Splits the Ignorable list on XML whitespace and looks for a "w14" token. "w14x w14"
        // matches at its second token, and "w14x" alone does not.
        bool listed = false;
        std::size_t pos = 0;
        while (pos <= value.size() && !listed) {
            std::size_t stop = value.find_first_of("\t\n\f\r ", pos);
            if (stop == std::string_view::npos) stop = value.size();
            listed = value.substr(pos, stop - pos) == "w14";
            pos = stop + 1;
        }
        // Appended at the end of the existing value text, so the quotes stay where they are.
        if (!listed) edits.push_back(TextEdit{ignorable->value_end, ignorable->value_end, " w14"});
    } else if (const XmlAttributeSpan* mc = attribute_named(attributes, "xmlns:mc")) {
        // If mc were bound to another namespace, an added mc:Ignorable would not mean what it
        // should, so the stamp is refused.
        if (trim_tag_blanks(value_of(text, *mc)) != MARKUP_COMPATIBILITY_NAMESPACE) return false;
        insert += " mc:Ignorable=\"w14\"";
    } else {
        insert +=
            fmt::format(" xmlns:mc=\"{}\" mc:Ignorable=\"w14\"", MARKUP_COMPATIBILITY_NAMESPACE);
    }
    // Inserts just before the root's '>', or before its "/>" when it is self-closing, with end
    // taken as one past the '>'.
    std::size_t at = root.end - 1 - (root.self_closing ? 1 : 0);
    edits.push_back(TextEdit{at, at, std::move(insert)});
    return true;
}

}  // namespace

// Returns an owned string because the decoded view may point into scratch, which ends with this
// call.
std::optional<std::string> decode_attribute_value(std::string_view raw) {
    std::string scratch;
    auto decoded = platform::xml::unescape(raw, scratch);
    if (!decoded) return std::nullopt;
    return std::string(*decoded);
}

std::optional<std::pair<std::size_t, std::size_t>> find_para_id_attribute(
    std::span<const XmlAttributeSpan> attributes, const NamespaceScopes& scopes) {
    // A prefixed paraId whose prefix resolves to W14_NAMESPACE wins at once, and one whose prefix
    // resolves elsewhere is never chosen. An unbound w14:paraId is kept as a fallback while the
    // search goes on. A bare paraId is not considered here.
    std::string_view chosen;
    for (const XmlAttributeSpan& a : attributes) {
        std::size_t colon = a.name.find(':');
        if (colon == std::string_view::npos || a.name.substr(colon + 1) != "paraId") continue;
        auto binding = effective_binding(scopes, a.name.substr(0, colon));
        if (binding) {
            if (*binding == W14_NAMESPACE) {
                chosen = a.name;
                break;
            }
            continue;
        }
        if (a.name == "w14:paraId" && chosen.empty()) chosen = a.name;
    }
    if (chosen.empty()) return std::nullopt;
    // The chosen name is looked up again to get the value offsets of its first occurrence.
    const XmlAttributeSpan* first = attribute_named(attributes, chosen);
    return std::pair{first->value_start, first->value_end};
}

std::optional<std::vector<ParagraphIdSpan>> scan_paragraph_ids(std::string_view text) {
    auto tags = scan_xml_tags(text);
    if (!tags) return std::nullopt;
    std::vector<ParagraphIdSpan> out;
    // A stack of the open containers' decoded w:id, none when the attribute is missing or fails to
    // decode. A self-closing container is never pushed, because it has no end tag to pop it.
    std::vector<std::optional<std::string>> containers;
    NamespaceScopeWalker walker(text);
    for (const XmlTagSpan& tag : *tags) {
        walker.enter(tag);
        if (is_container(tag.name)) {
            if (tag.is_end) {
                if (!containers.empty()) containers.pop_back();
            } else if (!tag.self_closing) {
                const XmlAttributeSpan* id = attribute_named(tag.attributes, "w:id");
                containers.push_back(id ? decode_attribute_value(value_of(text, *id))
                                        : std::nullopt);
            }
        } else if (!tag.is_end && tag.name == PARAGRAPH) {
            ParagraphIdSpan span;
            // Ordinals count every w:p start tag, self-closing ones included, in the same way
            // stamp_paragraph_ids counts them.
            span.ordinal = static_cast<std::uint32_t>(out.size());
            span.tag_start = tag.start;
            span.tag_end = tag.end;
            if (!containers.empty()) span.container_id = containers.back();
            // The order of preference is a namespace-checked paraId, then a bare paraId, then
            // w:paraId.
            if (auto range = find_para_id_attribute(tag.attributes, walker.scopes())) {
                span.para_id =
                    decode_attribute_value(text.substr(range->first, range->second - range->first));
            } else if (const XmlAttributeSpan* bare = attribute_named(tag.attributes, "paraId")) {
                span.para_id = decode_attribute_value(value_of(text, *bare));
            } else if (const XmlAttributeSpan* w = attribute_named(tag.attributes, "w:paraId")) {
                span.para_id = decode_attribute_value(value_of(text, *w));
            }
            out.push_back(std::move(span));
        }
        walker.leave(tag);
    }
    return out;
}

std::optional<std::string> stamp_paragraph_ids(
    std::string_view text, const std::map<std::uint32_t, std::string>& assignments,
    bool allow_root_changes) {
    auto tags = scan_xml_tags(text);
    if (!tags) return std::nullopt;
    std::vector<TextEdit> edits;
    bool root_change_wanted = false;
    // 64-bit, so the count cannot wrap. Ordinals above UINT32_MAX match no assignment.
    std::uint64_t counter = 0;
    NamespaceScopeWalker walker(text);
    for (const XmlTagSpan& tag : *tags) {
        walker.enter(tag);
        if (!tag.is_end && tag.name == PARAGRAPH) {
            auto assigned = counter <= UINT32_MAX
                                ? assignments.find(static_cast<std::uint32_t>(counter))
                                : assignments.end();
            if (assigned != assignments.end()) {
                if (auto range = find_para_id_attribute(tag.attributes, walker.scopes())) {
                    edits.push_back(TextEdit{range->first, range->second, assigned->second});
                } else {
                    auto [insert, wants_root] =
                        inserted_para_id(tag, walker.scopes(), assigned->second);
                    root_change_wanted = root_change_wanted || wants_root;
                    // Placed just after "<w:p", so the new attribute becomes the first in the tag.
                    std::size_t at = tag.start + PARAGRAPH.size() + 1;
                    edits.push_back(TextEdit{at, at, std::move(insert)});
                }
            }
            ++counter;
        }
        walker.leave(tag);
    }
    // An assignment to an ordinal past the last paragraph refuses the whole stamp. For example,
    // keys {0, 5} with five paragraphs give none.
    if (!assignments.empty() && assignments.rbegin()->first >= counter) return std::nullopt;

    // The first start tag is taken as the root that receives any declarations.
    const XmlTagSpan* root = nullptr;
    for (const XmlTagSpan& tag : *tags) {
        if (!tag.is_end) {
            root = &tag;
            break;
        }
    }
    if (root == nullptr) return std::nullopt;
    // When root changes are not allowed, the inserts that asked for them are still written and the
    // root is left as it is.
    if (allow_root_changes && root_change_wanted && !add_root_edits(text, *root, edits)) {
        return std::nullopt;
    }
    return apply_text_edits(text, std::move(edits));
}

std::optional<std::string> apply_paragraph_ids_to_part(
    std::string_view bytes, std::span<const std::pair<std::uint32_t, std::string>> ids) {
    // Invalid UTF-8 is refused before any scanning.
    if (!platform::unicode::is_valid_utf8(bytes)) return std::nullopt;
    std::map<std::uint32_t, std::string> assignments;
    // If an ordinal appears more than once, the last id given for it is kept.
    for (const auto& [ordinal, id] : ids) assignments[ordinal] = id;
    return stamp_paragraph_ids(bytes, assignments, true);
}

}  // namespace docx_parse
