/*
 * Splits markup text into tag tokens with byte offsets, and finds an element's byte span from a
 * path of child indexes. next_markup_token classes each construct by its opening bytes.
 * ElementLocator runs it from offset zero to the end, pairs each end tag with the innermost open
 * start tag, and takes the first element as root. span walks a path down from that root, listing
 * an element's children only when the path reaches it, and caches each list.
 */
#include "docx_parse/save/markup_tokens.hpp"

#include "docx_parse/save/attribute_scan.hpp"
#include "platform/xml/pull_reader.hpp"

namespace docx_parse::save {

namespace {

constexpr std::size_t NPOS = std::string_view::npos;

// The search for the closing text starts two bytes past the '<'. An unclosed construct gives
// nothing, and that also ends the caller's scan.
std::optional<MarkupToken> other_until(std::string_view text, std::size_t start,
                                       std::string_view close) {
    const std::size_t found = text.find(close, start + 2);
    if (found == NPOS) return std::nullopt;
    return MarkupToken{start, found + close.size(), MarkupTokenKind::Other};
}

}  // namespace

std::optional<MarkupToken> next_markup_token(std::string_view text, std::size_t from,
                                             MarkupRules rules) {
    const std::size_t lt = text.find('<', from);
    if (lt == NPOS) return std::nullopt;
    const std::string_view rest = text.substr(lt);
    if (rest.starts_with("<!--")) return other_until(text, lt, "-->");
    if (rest.starts_with("<![CDATA[")) return other_until(text, lt, "]]>");
    const bool declarations = rules == MarkupRules::Declarations;
    if (declarations && rest.starts_with("<?")) return other_until(text, lt, "?>");
    if (declarations && rest.starts_with("<!")) return other_until(text, lt, ">");
    // Under Declarations, an end tag runs to the first '>' with no quote handling. Under Tags it
    // falls through to the quote-aware search below.
    if (declarations && rest.starts_with("</")) {
        const std::size_t gt = text.find('>', lt + 2);
        if (gt == NPOS) return std::nullopt;
        return MarkupToken{lt, gt + 1, MarkupTokenKind::EndTag};
    }
    const std::size_t gt = platform::xml::find_tag_close(text, lt + 1);
    if (gt == NPOS) return std::nullopt;
    MarkupToken token{lt, gt + 1, MarkupTokenKind::StartTag};
    if (rest.starts_with("<?") || rest.starts_with("<!")) {
        token.kind = MarkupTokenKind::Other;
    } else if (rest.starts_with("</")) {
        token.kind = MarkupTokenKind::EndTag;
    } else {
        // Blanks before '>' are skipped, so "<a x='1'/ >" is still empty. The loop stops at lt +
        // 1, so the read never leaves the tag.
        std::size_t last = gt;
        while (last > lt + 1 && is_xml_blank(text[last - 1])) --last;
        if (text[last - 1] == '/') token.kind = MarkupTokenKind::EmptyTag;
    }
    return token;
}

ElementLocator::ElementLocator(std::string_view text) {
    // Start tags still waiting for their end tag. An end tag closes the top one whatever its name.
    // An end tag with none open stays a token but pairs with nothing.
    std::vector<std::size_t> open;
    for (auto token = next_markup_token(text, 0); token;
         token = next_markup_token(text, token->end)) {
        const std::size_t index = tokens_.size();
        tokens_.push_back(*token);
        closing_.push_back(NPOS);
        if (token->kind == MarkupTokenKind::Other) continue;
        if (!root_) {
            // The first element decides: markup that opens with an end tag
            // has no root.
            if (token->kind == MarkupTokenKind::EndTag) break;
            root_ = index;
        }
        if (token->kind == MarkupTokenKind::StartTag) {
            open.push_back(index);
        } else if (token->kind == MarkupTokenKind::EndTag && !open.empty()) {
            closing_[open.back()] = index;
            open.pop_back();
        }
    }
}

std::optional<std::size_t> ElementLocator::closing(std::size_t open) const {
    if (closing_[open] == NPOS) return std::nullopt;
    return closing_[open];
}

const std::vector<std::size_t>& ElementLocator::children(std::size_t open) {
    // try_emplace leaves an existing list alone, so each list is built once. References into an
    // unordered_map survive later insertions, so the returned list stays valid across further
    // calls.
    auto [found, inserted] = children_.try_emplace(open);
    if (!inserted) return found->second;
    std::vector<std::size_t>& list = found->second;
    // Walks siblings by jumping from each child start tag past its paired end tag. Example: for
    // tokens <r>,<a/>,<b>,<c/>,</b>,</r>, children(0) is {1, 2}: 1 is empty, 2 jumps to 5, and the
    // end tag there stops the walk.
    for (std::size_t i = open + 1; i < tokens_.size();) {
        const MarkupTokenKind kind = tokens_[i].kind;
        if (kind == MarkupTokenKind::EndTag) break;
        if (kind == MarkupTokenKind::Other) {
            ++i;
            continue;
        }
        list.push_back(i);
        if (kind == MarkupTokenKind::EmptyTag) {
            ++i;
            continue;
        }
        const auto close = closing(i);
        if (!close) break;
        i = *close + 1;
    }
    return list;
}

std::optional<ByteSpan> ElementLocator::span(std::span<const std::uint32_t> path) {
    if (!root_) return std::nullopt;
    std::size_t current = *root_;
    for (std::uint32_t index : path) {
        // An empty tag has no children, so a path that goes on past it fails. An empty path gives
        // the root's own span.
        if (tokens_[current].kind == MarkupTokenKind::EmptyTag) return std::nullopt;
        const std::vector<std::size_t>& list = children(current);
        if (index >= list.size()) return std::nullopt;
        current = list[index];
    }
    const MarkupToken& start = tokens_[current];
    if (start.kind == MarkupTokenKind::EmptyTag) return ByteSpan{start.start, start.end};
    const auto close = closing(current);
    if (!close) return std::nullopt;
    return ByteSpan{start.start, tokens_[*close].end};
}

std::optional<ByteSpan> element_span_by_path(std::string_view text,
                                             std::span<const std::uint32_t> path) {
    // Builds a fresh locator, so every call tokenizes the whole text again.
    return ElementLocator(text).span(path);
}

}  // namespace docx_parse::save
