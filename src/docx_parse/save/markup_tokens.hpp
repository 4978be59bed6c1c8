#pragma once
// A lexical view of part text for the saves that patch the main part in
// place: tags with their byte spans, found without parsing, so every byte
// outside a replaced span stays exactly where it was. The text is assumed
// to be markup; nothing is decoded or checked beyond finding tag ends.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace docx_parse::save {

enum class MarkupTokenKind : std::uint8_t { StartTag, EmptyTag, EndTag, Other };

struct MarkupToken {
    std::size_t start = 0;  // the '<'
    std::size_t end = 0;    // just after the last byte
    MarkupTokenKind kind = MarkupTokenKind::Other;
};

// How constructs other than comments and CDATA sections end. With
// `Declarations`, "<?" runs to "?>" and "<!" to the next ">"; with
// `Tags`, both are tags that end at the first ">" outside quotes.
enum class MarkupRules : std::uint8_t { Declarations, Tags };

// The next token at or after `from`: comments, CDATA sections, processing
// instructions and declarations are `Other`; "</" starts an end tag; any
// other tag ends at the first ">" outside a quoted value and is empty when
// its last non-blank byte before ">" is "/". Text between tags is passed
// over. Nothing when no tag follows or one is not closed.
std::optional<MarkupToken> next_markup_token(std::string_view text, std::size_t from,
                                             MarkupRules rules = MarkupRules::Declarations);

struct ByteSpan {
    std::size_t start = 0;
    std::size_t end = 0;
    bool operator==(const ByteSpan&) const = default;
};

// Finds elements by their index path from the text's first element: each
// index counts the element children of the element before it. The text is
// tokenized once, and the children of an element are listed once when a
// path first steps through it, so many paths cost little more than one.
class ElementLocator {
  public:
    explicit ElementLocator(std::string_view text);

    // From the start of the element's start tag to the end of its end tag
    // (of its tag, when it is empty); nothing when the path leads nowhere or
    // the markup ends first.
    std::optional<ByteSpan> span(std::span<const std::uint32_t> path);

  private:
    // The token index that closes the element opened at `open`, or none.
    std::optional<std::size_t> closing(std::size_t open) const;
    const std::vector<std::size_t>& children(std::size_t open);

    std::vector<MarkupToken> tokens_;
    // For each start tag's token index, the index of its end tag.
    std::vector<std::size_t> closing_;
    std::optional<std::size_t> root_;
    std::unordered_map<std::size_t, std::vector<std::size_t>> children_;
};

std::optional<ByteSpan> element_span_by_path(std::string_view text,
                                             std::span<const std::uint32_t> path);

}  // namespace docx_parse::save
