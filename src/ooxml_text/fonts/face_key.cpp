/*
 * Builds a face lookup key: trims Unicode white space, lowercases with ICU's root locale so no
 * locale-specific case rules apply, and appends the bold and italic flags as "|0" or "|1".
 */
#include "ooxml_text/fonts/face_key.hpp"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "platform/unicode/white_space.hpp"

namespace ooxml_text {

std::string make_face_key(std::string_view family, bool bold, bool italic) {
    std::string_view trimmed = platform::unicode::trim_unicode_space(family);
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(
        icu::StringPiece(trimmed.data(), static_cast<std::int32_t>(trimmed.size())));
    std::string key;
    text.toLower(icu::Locale::getRoot()).toUTF8String(key);
    key += bold ? "|1" : "|0";
    key += italic ? "|1" : "|0";
    return key;
}

}  // namespace ooxml_text
