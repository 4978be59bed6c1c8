/*
 * Finds tags by byte offset in one pass: scan_xml_tags steps from '<' to '<', skips comments,
 * CDATA sections and processing instructions whole, and records every other tag with its name, raw
 * attribute value ranges and end or self-closing flags. NamespaceScopeWalker takes those tags in
 * order, enter then leave on each, and keeps one declaration list per open element for
 * effective_binding to search. apply_text_edits splices new text in at those offsets, copying
 * every byte outside the edited ranges as it was.
 */
#include "docx_parse/paragraph_identity/raw_tag_scanner.hpp"

#include <algorithm>

#include "platform/xml/pull_reader.hpp"

namespace docx_parse {

namespace {

constexpr std::size_t NPOS = std::string_view::npos;

// Reads the attributes of a start tag whose content spans [pos, end).
bool read_attributes(std::string_view text, std::size_t pos, std::size_t end,
                     std::vector<XmlAttributeSpan>& out) {
    // Fails when a name runs to `end` or a value lacks an opening or closing quote before it; a
    // '/' where a name would start ends the list, which passes over a self-closing slash.
    while (pos < end) {
        while (pos < end && is_tag_blank(text[pos])) ++pos;
        if (pos >= end || text[pos] == '/') return true;
        std::size_t name_begin = pos;
        while (pos < end && !is_tag_blank(text[pos]) && text[pos] != '=') ++pos;
        if (pos >= end) return false;
        std::string_view name = text.substr(name_begin, pos - name_begin);
        while (pos < end && text[pos] != '"' && text[pos] != '\'') ++pos;
        if (pos >= end) return false;
        char quote = text[pos];
        std::size_t close = text.find(quote, pos + 1);
        if (close == NPOS || close >= end) return false;
        out.push_back(XmlAttributeSpan{name, pos + 1, close});
        pos = close + 1;
    }
    return true;
}

}  // namespace

std::optional<std::vector<XmlTagSpan>> scan_xml_tags(std::string_view text) {
    std::vector<XmlTagSpan> tags;
    std::size_t pos = 0;
    for (;;) {
        std::size_t lt = text.find('<', pos);
        if (lt == NPOS) return tags;
        std::string_view rest = text.substr(lt);
        std::string_view skip_to;
        // These are matched before any tag search because their bodies may hold '>' or quotes that
        // would end find_tag_close early; an unterminated one fails the whole scan.
        if (rest.size() >= 4 && rest.starts_with("<!--")) {
            skip_to = "-->";
        } else if (rest.size() >= 9 && rest.starts_with("<![CDATA[")) {
            skip_to = "]]>";
        } else if (rest.size() >= 2 && rest.starts_with("<?")) {
            skip_to = "?>";
        }
        if (!skip_to.empty()) {
            std::size_t close = rest.find(skip_to);
            if (close == NPOS) return std::nullopt;
            pos = lt + close + skip_to.size();
            continue;
        }
        // The same quote-aware search the pull reader uses for tags.
        std::size_t gt = platform::xml::find_tag_close(text, lt + 1);
        if (gt == NPOS) return std::nullopt;
        pos = gt + 1;
        // Other '<!' declarations are stepped over without being listed.
        if (rest.starts_with("<!")) continue;

        XmlTagSpan tag;
        tag.start = lt;
        tag.end = gt + 1;
        tag.is_end = rest.size() >= 2 && rest[1] == '/';
        std::size_t content_begin = lt + (tag.is_end ? 2 : 1);
        std::string_view content = text.substr(content_begin, gt - content_begin);
        std::size_t name_end = 0;
        while (name_end < content.size() && !is_tag_blank(content[name_end]) &&
               content[name_end] != '/') {
            ++name_end;
        }
        tag.name = content.substr(0, name_end);
        if (!tag.is_end) {
            std::string_view trimmed = content;
            while (!trimmed.empty() && is_tag_blank(trimmed.back())) trimmed.remove_suffix(1);
            // Trailing blanks are trimmed first, so "<a />" and "<a/>" both count as self-closing.
            tag.self_closing = trimmed.ends_with('/');
            if (!read_attributes(text, content_begin + name_end, gt, tag.attributes)) {
                return std::nullopt;
            }
        }
        tags.push_back(std::move(tag));
    }
}

std::vector<NamespaceDeclaration> namespace_declarations(
    std::span<const XmlAttributeSpan> attributes, std::string_view text) {
    std::vector<NamespaceDeclaration> out;
    for (const XmlAttributeSpan& a : attributes) {
        // Only prefixed declarations are kept: a default "xmlns" and a bare "xmlns:" both fail
        // this test.
        if (a.name.size() <= 6 || !a.name.starts_with("xmlns:")) continue;
        out.push_back(NamespaceDeclaration{
            a.name.substr(6),
            trim_tag_blanks(text.substr(a.value_start, a.value_end - a.value_start))});
    }
    return out;
}

std::optional<std::string_view> effective_binding(const NamespaceScopes& scopes,
                                                  std::string_view prefix) {
    // Searching innermost first, and taking the first match within a scope, lets an inner
    // redeclaration hide an outer one.
    for (std::size_t i = scopes.size(); i-- > 0;) {
        for (const NamespaceDeclaration& d : scopes[i]) {
            if (d.prefix == prefix) return d.uri;
        }
    }
    return std::nullopt;
}

void NamespaceScopeWalker::enter(const XmlTagSpan& tag) {
    // Self-closing tags are pushed too, so their own declarations apply while they are handled;
    // leave pops them right after.
    if (!tag.is_end) scopes_.push_back(namespace_declarations(tag.attributes, text_));
}

void NamespaceScopeWalker::leave(const XmlTagSpan& tag) {
    if ((tag.is_end || tag.self_closing) && !scopes_.empty()) scopes_.pop_back();
}

std::optional<std::string> apply_text_edits(std::string_view text, std::vector<TextEdit> edits) {
    std::vector<std::size_t> order(edits.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Sorting indexes keeps each edit's given position for the tie-break: insertions "A" then "B"
    // at one offset come out as "BA".
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (edits[a].start != edits[b].start) return edits[a].start < edits[b].start;
        return a > b;
    });
    std::size_t size = text.size();
    // An upper bound: replaced ranges only shrink the result.
    for (const TextEdit& e : edits) size += e.text.size();
    std::string out;
    out.reserve(size);
    std::size_t pos = 0;
    for (std::size_t i : order) {
        const TextEdit& e = edits[i];
        // A start before the previous edit's end means overlap; on that or an inverted or
        // out-of-range edit nothing partial is returned.
        if (e.start < pos || e.start > e.end || e.end > text.size()) return std::nullopt;
        out.append(text.substr(pos, e.start - pos));
        out.append(e.text);
        pos = e.end;
    }
    out.append(text.substr(pos));
    return out;
}

std::string_view trim_tag_blanks(std::string_view s) {
    while (!s.empty() && is_tag_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_tag_blank(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace docx_parse
