/*
 * Escapes text for Markdown and HTML output. The byte-level escapers share escape_bytes, which
 * looks each byte up in a 256-entry table built at compile time from a replacement list and writes
 * every line break as one space. escape_text adds Markdown rules for "&" and a trailing "!".
 * escape_line_start and escape_line_starts keep a line from opening a code block, list, heading or
 * rule. escape_comment keeps "--" out of HTML comment text. note_label builds a label from a note
 * id using ICU character properties.
 */
#include "docx_edit/markdown/escaping.hpp"

#include <unicode/uchar.h>

#include <array>

#include "platform/core/ascii_case.hpp"
#include "platform/core/utf8.hpp"
#include "platform/unicode/white_space.hpp"

namespace docx_edit::markdown {
namespace {

using platform::is_ascii_alnum;
using platform::is_ascii_digit;

// The bytes of the line break (LF, CR, U+2028, U+2029) that starts at `i`,
// or 0: every escaper writes one space for it.
std::size_t line_break_length(std::string_view text, std::size_t i) {
    const char c = text[i];
    if (c == '\n' || c == '\r') return 1;
    // U+2028 and U+2029 are E2 80 A8 and E2 80 A9 in UTF-8; the bound check ensures both following
    // bytes exist.
    if (c == '\xe2' && i + 2 < text.size() && text[i + 1] == '\x80' &&
        (text[i + 2] == '\xa8' || text[i + 2] == '\xa9'))
        return 3;
    return 0;
}

// What a byte is written as; empty for a byte copied as it is.
using Replacements = std::array<std::string_view, 256>;

struct Replacement {
    char byte;
    std::string_view text;
};

template <std::size_t N>
constexpr Replacements replacements(const Replacement (&list)[N]) {
    Replacements table{};
    // Casting to unsigned char lets bytes above 0x7F index slots 128 to 255; unlisted slots stay
    // empty.
    for (const auto& r : list) table[static_cast<unsigned char>(r.byte)] = r.text;
    return table;
}

constexpr Replacement MARKDOWN_TEXT_LIST[] = {
    {'\\', "\\\\"}, {'*', "\\*"}, {'<', "\\<"}, {'>', "\\>"}, {'[', "\\["},
    {']', "\\]"},   {'_', "\\_"}, {'`', "\\`"}, {'|', "\\|"}, {'~', "\\~"}};
constexpr Replacement HTML_TEXT_LIST[] = {{'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}};
constexpr Replacement HTML_ATTRIBUTE_LIST[] = {
    {'"', "&quot;"}, {'&', "&amp;"}, {'\'', "&#39;"}, {'<', "&lt;"}, {'>', "&gt;"}};
constexpr Replacement LINK_TITLE_LIST[] = {
    {'"', "\\\""}, {'&', "\\&"}, {'<', "\\<"}, {'>', "\\>"}, {'\\', "\\\\"}};

constexpr Replacements MARKDOWN_TEXT = replacements(MARKDOWN_TEXT_LIST);
constexpr Replacements HTML_TEXT = replacements(HTML_TEXT_LIST);
constexpr Replacements HTML_ATTRIBUTE = replacements(HTML_ATTRIBUTE_LIST);
constexpr Replacements LINK_TITLE = replacements(LINK_TITLE_LIST);

// Copies the text, each line break as one space and each byte the table
// names as its replacement.
std::string escape_bytes(std::string_view text, const Replacements& table) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t n = line_break_length(text, i); n > 0) {
            out.push_back(' ');
            i += n;
            continue;
        }
        // No list names a byte of 0x80 or above, so multi-byte UTF-8 sequences pass through
        // unchanged.
        const std::string_view replacement = table[static_cast<unsigned char>(text[i])];
        if (replacement.empty())
            out.push_back(text[i]);
        else
            out.append(replacement);
        ++i;
    }
    return out;
}

bool is_label_character(char32_t c) {
    // Only ASCII letters and digits count below 0x80, so "_" or "." in an id becomes "-".
    if (c < 0x80) return is_ascii_alnum(static_cast<char>(c));
    const auto scalar = static_cast<UChar32>(c);
    if (u_hasBinaryProperty(scalar, UCHAR_ALPHABETIC)) return true;
    const auto category = u_charType(scalar);
    return category == U_DECIMAL_DIGIT_NUMBER || category == U_LETTER_NUMBER ||
           category == U_OTHER_NUMBER;
}

std::string with_backslash_at(std::string_view line, std::size_t at) {
    std::string out;
    out.reserve(line.size() + 1);
    out.append(line.substr(0, at));
    out.push_back('\\');
    out.append(line.substr(at));
    return out;
}

}  // namespace

std::string escape_text(std::string_view text) {
    // No table here replaces "&", so it reaches the pass below unchanged. That pass adds a
    // backslash only before "&" followed by a letter, digit or "#": "a&b" becomes "a\&b", while "a
    // & b" stays as it is.
    const std::string escaped = escape_bytes(text, MARKDOWN_TEXT);
    std::string out;
    out.reserve(escaped.size() + 2);
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        // An "&" stays bare unless it could start a character reference.
        if (escaped[i] == '&' && i + 1 < escaped.size() &&
            (is_ascii_alnum(escaped[i + 1]) || escaped[i + 1] == '#'))
            out.push_back('\\');
        out.push_back(escaped[i]);
    }
    // A final "!" gets a backslash before it: "Hi!" becomes "Hi\!".
    if (!out.empty() && out.back() == '!') out.insert(out.size() - 1, 1, '\\');
    return out;
}

std::string escape_line_start(std::string_view line) {
    if (line.empty()) return std::string(line);
    std::size_t spaces = 0;
    while (spaces < line.size() && spaces < 4 && line[spaces] == ' ') ++spaces;
    // Four spaces, or a tab after fewer, indent the line into a code block.
    if (spaces == 4 || (spaces < line.size() && line[spaces] == '\t'))
        return with_backslash_at(line, 0);
    // Markers may stand after up to three spaces and still count.
    const std::string_view rest = line.substr(spaces);
    if (rest.empty()) return std::string(line);
    // An ordered-list marker is 1 to 9 digits, then "." or ")", then a space or tab. The backslash
    // goes before the delimiter: "12. x" becomes "12\. x". Ten digits, or "1." with nothing after
    // it, are left alone.
    std::size_t digits = 0;
    while (digits < rest.size() && digits < 10 && is_ascii_digit(rest[digits])) ++digits;
    if (digits >= 1 && digits <= 9 && digits + 1 < rest.size() &&
        (rest[digits] == '.' || rest[digits] == ')') &&
        (rest[digits + 1] == ' ' || rest[digits + 1] == '\t'))
        return with_backslash_at(line, spaces + digits);
    const char first = rest.front();
    // These four characters are escaped at the start whatever follows: "  # x" becomes "  \# x".
    if (first == '-' || first == '=' || first == '#' || first == '+')
        return with_backslash_at(line, spaces);
    return std::string(line);
}

std::string escape_line_starts(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (;;) {
        // Each piece between HARD_BREAKs is treated as a line; a text without one is a single
        // line.
        const std::size_t cut = text.find(HARD_BREAK);
        out += escape_line_start(text.substr(0, cut));
        if (cut == std::string_view::npos) return out;
        out += HARD_BREAK;
        text.remove_prefix(cut + HARD_BREAK.size());
    }
}

std::string escape_html_text(std::string_view text) {
    return escape_bytes(text, HTML_TEXT);
}

std::string escape_html_attribute(std::string_view text) {
    return escape_bytes(text, HTML_ATTRIBUTE);
}

std::string escape_link_title(std::string_view text) {
    return escape_bytes(text, LINK_TITLE);
}

std::string escape_comment(std::string_view text) {
    std::string out = escape_html_text(text);
    while (out.find("--") != std::string::npos) out = replace_all(out, "--", "- -");
    return out;
}

std::string note_label(std::string_view note_id) {
    std::string out;
    out.reserve(note_id.size());
    for (std::size_t pos = 0; pos < note_id.size();) {
        const std::size_t start = pos;
        // next_scalar moves pos past one whole scalar, so a scalar is either copied with all its
        // bytes or replaced by a single "-": "a.1" becomes "a-1".
        const char32_t c = platform::next_scalar(note_id, pos);
        if (is_label_character(c))
            out.append(note_id.substr(start, pos - start));
        else
            out.push_back('-');
    }
    return out;
}

std::size_t leading_white_space(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t next = pos;
        // The result is a byte count, taken up to the first scalar that is not a Unicode space.
        if (!platform::unicode::is_unicode_space(platform::next_scalar(text, next))) break;
        pos = next;
    }
    return pos;
}

std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    for (;;) {
        // When nothing is found, at is npos, so substr appends the rest of the text and the loop
        // returns.
        const std::size_t at = text.find(from);
        out.append(text.substr(0, at));
        if (at == std::string_view::npos) return out;
        out.append(to);
        text.remove_prefix(at + from.size());
    }
}

}  // namespace docx_edit::markdown
