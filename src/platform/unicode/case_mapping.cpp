/*
 * Upper- and lower-case mappings of UTF-8 text under ICU's root locale, plus a count of the
 * characters in the upper-case form. The count maps each scalar on its own and sums the lengths,
 * so it never builds the whole upper-case string. The mappings convert the full text to UTF-16 and
 * back. The one exception is all-ASCII input to lower_case, which is lowered byte by byte.
 */
#include "platform/unicode/case_mapping.hpp"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "platform/core/utf8.hpp"

namespace platform::unicode {

std::uint64_t upper_case_count(std::string_view text) {
    std::uint64_t count = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = platform::next_scalar(text, pos);
        // Below U+00B5 every character maps to exactly one.
        if (c < 0xB5) {
            ++count;
            continue;
        }
        // A scalar at or above U+00B5 is mapped alone and its result's code points are counted, so
        // ß adds 2 for its SS.
        icu::UnicodeString one(static_cast<UChar32>(c));
        count += static_cast<std::uint64_t>(one.toUpper(icu::Locale::getRoot()).countChar32());
    }
    return count;
}

namespace {

// ICU's StringPiece takes an int32_t length, hence the cast.
icu::UnicodeString case_mapping_text(std::string_view text) {
    return icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
}

}  // namespace

std::string upper_case(std::string_view text) {
    std::string out;
    case_mapping_text(text).toUpper(icu::Locale::getRoot()).toUTF8String(out);
    return out;
}

std::string lower_case(std::string_view text) {
    // ASCII, the usual family name, needs no round trip through UTF-16.
    bool ascii = true;
    // A single byte with its high bit set sends the whole text through ICU.
    for (const char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) {
        std::string out(text);
        for (char& c : out)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return out;
    }
    std::string out;
    case_mapping_text(text).toLower(icu::Locale::getRoot()).toUTF8String(out);
    return out;
}

}  // namespace platform::unicode
