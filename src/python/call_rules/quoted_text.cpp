#include "python/call_rules/quoted_text.hpp"

#include <unicode/uchar.h>

#include <fmt/format.h>

namespace python_call_rules {

namespace {

bool is_printable(UChar32 c) {
    // The ASCII space is the only space separator kept as is; the others, such as the no-break
    // space, fall under U_SPACE_SEPARATOR and are escaped.
    if (c == U' ') return true;
    switch (u_charType(c)) {
        case U_CONTROL_CHAR:
        case U_FORMAT_CHAR:
        case U_SURROGATE:
        case U_PRIVATE_USE_CHAR:
        case U_UNASSIGNED:
        case U_LINE_SEPARATOR:
        case U_PARAGRAPH_SEPARATOR:
        case U_SPACE_SEPARATOR:
            return false;
        default:
            return true;
    }
}

// Decodes one scalar value at `i` and advances past it. A malformed sequence
// yields U+FFFD and advances one byte, so a text of any length is walked
// without ever reading past its end.
UChar32 next_scalar(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    std::size_t extra = 0;
    UChar32 value = 0;
    UChar32 minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, value = lead & 0x07, minimum = 0x10000;
    } else {
        ++i;
        return 0xFFFD;
    }
    // There are too few bytes left for the sequence. For example, lead 0xE2 with one byte after it
    // leaves size - i = 2, which is not above extra = 2.
    if (text.size() - i <= extra) {
        ++i;
        return 0xFFFD;
    }
    for (std::size_t k = 1; k <= extra; ++k) {
        unsigned char next = byte(i + k);
        if ((next & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        value = (value << 6) | (next & 0x3F);
    }
    // Rejects overlong forms (C0 80 decodes to 0, below the minimum 0x80), values past U+10FFFF
    // and surrogate halves.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += extra + 1;
    return value;
}

}  // namespace

std::string quoted_text(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size() + 2);
    out.push_back('"');
    std::size_t i = 0;
    while (i < utf8.size()) {
        std::size_t start = i;
        UChar32 c = next_scalar(utf8, i);
        switch (c) {
            case U'"':
                out += "\\\"";
                // continue goes straight to the next scalar, so the printable check below never
                // sees these characters.
                continue;
            case U'\\':
                out += "\\\\";
                continue;
            case U'\t':
                out += "\\t";
                continue;
            case U'\r':
                out += "\\r";
                continue;
            case U'\n':
                out += "\\n";
                continue;
            case U'\0':
                out += "\\0";
                continue;
            default:
                break;
        }
        if (!is_printable(c) || u_hasBinaryProperty(c, UCHAR_GRAPHEME_EXTEND)) {
            out += fmt::format("\\u{{{:x}}}", static_cast<uint32_t>(c));
        } else if (c == 0xFFFD && i - start == 1 &&
                   static_cast<unsigned char>(utf8[start]) >= 0x80) {
            // A single undecodable high byte is written as the encoded U+FFFD. A real U+FFFD in
            // the input spans three bytes and is copied by the branch below.
            out += "\uFFFD";
        } else {
            out.append(utf8.substr(start, i - start));
        }
    }
    out.push_back('"');
    return out;
}

}  // namespace python_call_rules
