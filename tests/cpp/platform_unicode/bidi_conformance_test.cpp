// The bidi resolver against the Unicode conformance data. The data's levels
// are taken after the line rule that resets separators and trailing white
// space to the paragraph level; the resolver stops before that rule, so the
// test applies it to the resolved levels before comparing. The resolver is
// always given the paragraph level: lines that ask for it to be found from
// the first strong character get the level the data says was found.

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/unicode/bidi_class.hpp"
#include "platform/unicode/bidi_levels.hpp"

namespace {

using platform::unicode::bidi_class;
using platform::unicode::BidiClass;
using platform::unicode::resolve_bidi_levels;

constexpr const char* CONFORMANCE_FILE = "/usr/share/unicode/BidiCharacterTest.txt";

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> out;
    for (auto part : split(text, ' '))
        if (!part.empty()) out.push_back(part);
    return out;
}

bool is_removed(BidiClass c) {
    return c == BidiClass::LRE || c == BidiClass::LRO || c == BidiClass::RLE ||
           c == BidiClass::RLO || c == BidiClass::PDF || c == BidiClass::BN;
}

bool resets_before_separator(BidiClass c) {
    return c == BidiClass::WS || c == BidiClass::FSI || c == BidiClass::LRI ||
           c == BidiClass::RLI || c == BidiClass::PDI || is_removed(c);
}

// Resolves every paragraph of the line at `level`, then resets segment and
// paragraph separators and the white space before them or at the line end.
std::vector<std::uint8_t> line_levels(const std::vector<char32_t>& text, std::uint8_t level) {
    std::vector<std::uint8_t> levels;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (bidi_class(text[i]) != BidiClass::B && i + 1 != text.size()) continue;
        std::vector<char32_t> paragraph(text.begin() + start, text.begin() + i + 1);
        auto resolved = resolve_bidi_levels(paragraph, level);
        levels.insert(levels.end(), resolved.begin(), resolved.end());
        start = i + 1;
    }
    bool trailing = true;
    for (std::size_t i = text.size(); i-- > 0;) {
        BidiClass c = bidi_class(text[i]);
        if (c == BidiClass::S || c == BidiClass::B) {
            levels[i] = level;
            trailing = true;
        } else if (trailing && resets_before_separator(c)) {
            levels[i] = level;
        } else {
            trailing = false;
        }
    }
    return levels;
}

TEST(BidiConformance, EveryLineOfTheCharacterTestResolvesItsLevels) {
    std::ifstream file(CONFORMANCE_FILE);
    if (!file) GTEST_SKIP() << CONFORMANCE_FILE << " is absent (Debian package unicode-data)";
    std::string line;
    std::size_t checked = 0, failed = 0, line_number = 0;
    while (std::getline(file, line)) {
        ++line_number;
        if (line.empty() || line[0] == '#') continue;
        auto fields = split(line, ';');
        ASSERT_GE(fields.size(), 4u) << "line " << line_number;
        std::vector<char32_t> text;
        for (auto hex : words(fields[0])) {
            std::uint32_t value = 0;
            std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
            text.push_back(value);
        }
        std::uint8_t level = fields[2] == "1" ? 1 : 0;
        auto expected = words(fields[3]);
        ASSERT_EQ(expected.size(), text.size()) << "line " << line_number;
        auto actual = line_levels(text, level);
        ++checked;
        bool ok = true;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (expected[i] == "x") continue;
            if (std::to_string(actual[i]) != expected[i]) ok = false;
        }
        if (ok) continue;
        if (++failed <= 10) {
            std::string got;
            for (auto l : actual) got += std::to_string(l) + " ";
            ADD_FAILURE() << "line " << line_number << ": " << line << "\n  got " << got;
        }
    }
    EXPECT_GT(checked, 90000u);
    EXPECT_EQ(failed, 0u) << "of " << checked << " lines";
}

}  // namespace
