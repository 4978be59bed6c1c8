/*
 * Decides whether a hyperlink target may be written and builds the destination to write.
 * safe_link_target repeats decoding_pass until the text stops changing, for at most
 * MAX_LINK_DECODING_PASSES passes. Each pass drops blanks and controls, decodes character
 * references, decodes percent escapes and then sanitizes the UTF-8. The settled text must be
 * non-empty and start with an allowed scheme or "#". The written destination is built from the
 * href as given, not from the decoded text. named_character_reference is the table lookup that
 * decode_references uses.
 */
#include "docx_edit/markdown/link_target.hpp"

#include <array>
#include <charconv>
#include <cstdint>

#include "platform/core/ascii_case.hpp"
#include "platform/core/utf8.hpp"
#include "platform/unicode/utf16_units.hpp"

namespace docx_edit::markdown {
namespace {

struct NamedCharacter {
    std::string_view name;
    char32_t character;
};

// The whole table: no other name is a reference here.
constexpr std::array<NamedCharacter, 40> NAMED_CHARACTERS{{
    {"lt", U'<'},     {"gt", U'>'},        {"tab", U'\t'},   {"amp", U'&'},    {"sol", U'/'},
    {"num", U'#'},    {"ast", U'*'},       {"hat", U'^'},    {"lsqb", U'['},   {"rsqb", U']'},
    {"lcub", U'{'},   {"rcub", U'}'},      {"dash", U'-'},   {"semi", U';'},   {"excl", U'!'},
    {"bsol", U'\\'},  {"nbsp", U'\u00A0'}, {"lpar", U'('},   {"rpar", U')'},   {"apos", U'\''},
    {"plus", U'+'},   {"quot", U'"'},      {"vert", U'|'},   {"colon", U':'},  {"quest", U'?'},
    {"comma", U','},  {"grave", U'`'},     {"percnt", U'%'}, {"period", U'.'}, {"hyphen", U'-'},
    {"commat", U'@'}, {"equals", U'='},    {"lowbar", U'_'}, {"dollar", U'$'}, {"verbar", U'|'},
    {"lbrack", U'['}, {"rbrack", U']'},    {"lbrace", U'{'}, {"rbrace", U'}'}, {"newline", U'\n'},
}};

using platform::is_ascii_alnum;

// -1 marks a non-digit, which is the same convention the hex check at the digit loop relies on.
int decimal_value(char c) {
    return c >= '0' && c <= '9' ? c - '0' : -1;
}

// Below 0x21 covers space and the C0 controls. 0x7F to 0x9F covers DEL and the C1 controls.
bool is_blank_or_control(char32_t c) {
    return c < 0x21 || (c >= 0x7F && c <= 0x9F);
}

// Whole scalars are dropped and everything else is copied byte for byte. For example, "ht tp:"
// becomes "http:", so a blank cannot split a scheme past the check.
std::string drop_blanks_and_controls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        if (!is_blank_or_control(platform::next_scalar(text, pos)))
            out.append(text.substr(start, pos - start));
    }
    return out;
}

// "&#" and its digits at `i`: the character, written to `out`, and the
// bytes consumed; 0 when no digit follows.
std::size_t numeric_reference(std::string_view text, std::size_t i, std::string& out) {
    std::size_t p = i + 2;
    // An "x" or "X" right after "&#" selects hex digits.
    const bool hex = p < text.size() && (text[p] == 'x' || text[p] == 'X');
    if (hex) ++p;
    const std::size_t digits_start = p;
    std::uint64_t value = 0;
    bool overflow = false;
    while (p < text.size()) {
        const int digit = hex ? platform::ascii_hex_value(text[p]) : decimal_value(text[p]);
        if (digit < 0) break;
        value = value * (hex ? 16 : 10) + static_cast<std::uint64_t>(digit);
        // Overflow is sticky. Clamping to 2^32 keeps the next multiply and add far below 2^64, so
        // no later digit can wrap the value.
        overflow |= value > UINT32_MAX;
        if (overflow) value = UINT32_MAX + 1ull;
        ++p;
    }
    // A "&#" or "&#x" with no digit after it returns 0. The caller then copies the "&" literally.
    if (p == digits_start) return 0;
    // Overflow, values above 0x10FFFF and surrogates become U+FFFD. For example, "&#x3A;" appends
    // ":" and consumes 6 bytes, including the optional ";".
    const bool scalar = !overflow && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF);
    platform::append_utf8(out, scalar ? static_cast<char32_t>(value) : U'\uFFFD');
    if (p < text.size() && text[p] == ';') ++p;
    return p - i;
}

// Copies the text byte by byte and decodes numeric and named references. A name may be given
// without ";". For example, "&ampx" has a run of 4, "ampx" fails, and "amp" matches, giving "&x".
std::string decode_references(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] != '&') {
            out.push_back(text[i++]);
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '#') {
            if (const std::size_t n = numeric_reference(text, i, out); n > 0) {
                i += n;
                continue;
            }
        } else {
            std::size_t run = 0;
            while (i + 1 + run < text.size() && run < 7 && is_ascii_alnum(text[i + 1 + run])) ++run;
            if (auto named = named_character_reference(text.substr(i + 1), run)) {
                platform::append_utf8(out, named->character);
                i += 1 + named->length;
                if (i < text.size() && text[i] == ';') ++i;
                continue;
            }
        }
        // An "&" that starts no recognised reference is copied as it is.
        out.push_back(text[i++]);
    }
    return out;
}

std::string decode_percent_escapes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Needs two bytes after "%". A "%" near the end, or one followed by non-hex bytes, is
        // copied as it is.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int byte = platform::ascii_hex_byte(text[i + 1], text[i + 2]);
            if (byte >= 0) {
                // The decoded byte may not be valid UTF-8 on its own. The pass sanitizes the
                // result afterwards.
                out.push_back(static_cast<char>(byte));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

// One pass undoes one layer of encoding. For example, "%2526" becomes "%26", then "&", and a third
// pass leaves "&" unchanged.
std::string decoding_pass(std::string_view text) {
    return platform::unicode::sanitize_utf8(
        decode_percent_escapes(decode_references(drop_blanks_and_controls(text))));
}

// ASCII case is ignored, so "HTTPS:" passes. "#" is an anchor inside the document.
bool starts_with_allowed_scheme(std::string_view decoded) {
    const std::string text = platform::ascii_lowercase(decoded);
    return text.starts_with('#') || text.starts_with("http:") || text.starts_with("https:") ||
           text.starts_with("mailto:");
}

// Unicode space characters outside is_blank_or_control. destination percent-encodes them too.
bool is_other_white_space(char32_t c) {
    return c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
           c == 0x202F || c == 0x205F || c == 0x3000;
}

// Built from the href as given. The listed ASCII characters get fixed escapes, and blanks,
// controls and other white space are percent-encoded byte by byte from their UTF-8. For example,
// "a b(c)" gives "a%20b%28c%29" and U+00A0 gives "%C2%A0".
std::string destination(std::string_view href) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(href.size() + 8);
    for (std::size_t pos = 0; pos < href.size();) {
        const std::size_t start = pos;
        const char32_t c = platform::next_scalar(href, pos);
        switch (c) {
            case U'(':
                out += "%28";
                continue;
            case U')':
                out += "%29";
                continue;
            case U'<':
                out += "%3C";
                continue;
            case U'>':
                out += "%3E";
                continue;
            case U'\\':
                out += "%5C";
                continue;
            case U'|':
                out += "%7C";
                continue;
            default:
                break;
        }
        if (is_blank_or_control(c) || is_other_white_space(c)) {
            for (std::size_t b = start; b < pos; ++b) {
                const auto byte = static_cast<unsigned char>(href[b]);
                out.push_back('%');
                out.push_back(HEX[byte >> 4]);
                out.push_back(HEX[byte & 15]);
            }
            continue;
        }
        out.append(href.substr(start, pos - start));
    }
    return out;
}

}  // namespace

std::optional<NamedReference> named_character_reference(std::string_view text,
                                                        std::size_t max_length) {
    // Lengths are tried from the longest down to 2, so the first match is the longest one. A
    // max_length below 2 finds nothing.
    for (std::size_t length = std::min(max_length, text.size()); length >= 2; --length) {
        const std::string_view name = text.substr(0, length);
        for (const auto& entry : NAMED_CHARACTERS)
            if (entry.name.size() == length &&
                platform::equals_ignoring_ascii_case(entry.name, name))
                return NamedReference{entry.character, length};
    }
    return std::nullopt;
}

// Refused when the text still changes after every pass, or when the settled text is empty or
// starts with no allowed scheme. For example, "#top" settles on the first pass and is written as
// "#top".
std::optional<std::string> safe_link_target(std::string_view href) {
    std::string current(href);
    for (int pass = 0; pass < MAX_LINK_DECODING_PASSES; ++pass) {
        std::string next = decoding_pass(current);
        if (next == current) {
            if (next.empty() || !starts_with_allowed_scheme(next)) return std::nullopt;
            return destination(href);
        }
        current = std::move(next);
    }
    return std::nullopt;
}

}  // namespace docx_edit::markdown
