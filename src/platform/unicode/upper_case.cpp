/*
 * Upper-case mapping of UTF-8 text under ICU's root locale, and the count of characters that
 * mapping yields. The count is summed one scalar at a time, so the mapped text is never built.
 */
#include "platform/unicode/upper_case.hpp"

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
        // Each scalar from U+00B5 up is mapped on its own and its result's code points counted: ß
        // adds 2, for SS.
        icu::UnicodeString one(static_cast<UChar32>(c));
        count += static_cast<std::uint64_t>(one.toUpper(icu::Locale::getRoot()).countChar32());
    }
    return count;
}

std::string upper_case(std::string_view text) {
    std::string out;
    // The whole text is converted to UTF-16, mapped there, and written back as UTF-8 into out.
    icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())))
        .toUpper(icu::Locale::getRoot())
        .toUTF8String(out);
    return out;
}

}  // namespace platform::unicode
