/*
 * Formats numbers by spreadsheet number format codes, or returns nothing so callers fall back to
 * the default texts. A section is picked by the value's sign, then its brackets are settled and
 * exponent or date and time letters refuse the code. The literal text before and after the digits
 * is split off, and the digits are built from the placeholder pattern. Grouping, sign and percent
 * are added last.
 */
#include "ooxml_drawingml/chart/scale/number_format.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/core/ascii_case.hpp"
#include "platform/core/utf8.hpp"

namespace ooxml_drawingml::chart {

namespace {

// Wider zero padding than this is refused rather than built.
constexpr std::size_t MAX_ZERO_PADDING = 65535;
constexpr std::size_t MAX_DECIMALS = 9;

// Bracketed colour names, matched ignoring ASCII case, are dropped from the section.
constexpr std::array<std::string_view, 8> COLOUR_NAMES = {
    "black", "blue", "cyan", "green", "magenta", "red", "white", "yellow"};

// Moves `pos` past the character that an escape at `pos - 1` protects.
void skip_escaped(std::string_view text, std::size_t& pos) {
    // Skips one whole scalar, so an escaped multi-byte character is never split; an escape at the
    // end of the text skips nothing.
    if (pos < text.size()) platform::next_scalar(text, pos);
}

// Sections split at ';' outside quotes and escapes.
std::vector<std::string_view> format_sections(std::string_view code) {
    std::vector<std::string_view> sections;
    bool quoted = false;
    std::size_t start = 0;
    // For example, 0;"a;b" splits into 0 and "a;b". A trailing ';' leaves an empty last section,
    // and there is always at least one section.
    for (std::size_t i = 0; i < code.size();) {
        const char c = code[i++];
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && (c == '\\' || c == '_' || c == '*')) {
            skip_escaped(code, i);
        } else if (!quoted && c == ';') {
            sections.push_back(code.substr(start, i - 1 - start));
            start = i;
        }
    }
    sections.push_back(code.substr(start));
    return sections;
}

// The section with its brackets judged: currency text kept as escaped
// literals, colours dropped; anything else makes the code unsupported.
std::optional<std::string> resolve_brackets(std::string_view section) {
    std::string working;
    std::size_t pos = 0;
    while (true) {
        const std::size_t open = section.find('[', pos);
        if (open == std::string_view::npos) break;
        working.append(section.substr(pos, open - pos));
        const std::size_t close = section.find(']', open + 1);
        if (close == std::string_view::npos) return std::nullopt;
        const std::string_view content = section.substr(open + 1, close - open - 1);
        if (content.starts_with('$')) {
            // Currency text runs from after '$' up to the first '-': [$abc-def] keeps abc, and
            // without a '-' the rest of the bracket is kept.
            const std::string_view literal = content.substr(1, content.find('-', 1) - 1);
            for (std::size_t i = 0; i < literal.size();) {
                const std::size_t from = i;
                platform::next_scalar(literal, i);
                // Each scalar is escaped so that later steps read currency letters or digits as
                // literal text, never as placeholders.
                working.push_back('\\');
                working.append(literal.substr(from, i - from));
            }
        } else if (std::ranges::none_of(COLOUR_NAMES,
                                        [&](std::string_view name) {
                                            return platform::equals_ignoring_ascii_case(content,
                                                                                        name);
                                        }) &&
                   !platform::starts_with_ignoring_ascii_case(content, "color")) {
            // Anything else in brackets, such as a condition, makes the whole code unsupported.
            return std::nullopt;
        }
        pos = close + 1;
    }
    working.append(section.substr(pos));
    return working;
}

bool uses_unsupported_letters(std::string_view working) {
    // Any of these letters anywhere in the section, or "m/", refuses the code.
    return working.find_first_of("Eedhsy") != std::string_view::npos ||
           working.find("m/") != std::string_view::npos;
}

struct DigitPattern {
    std::string integer;
    std::optional<std::string> decimal;  // absent without a decimal point
};

DigitPattern digit_pattern(std::string_view working) {
    DigitPattern pattern;
    for (std::size_t i = 0; i < working.size();) {
        const char c = working[i++];
        if (c == '"') {
            const std::size_t end = working.find('"', i);
            i = end == std::string_view::npos ? working.size() : end + 1;
        } else if (c == '\\' || c == '_' || c == '*') {
            // For example, #,##0.00 gives integer ###0 and decimal 00. Separators, literals and
            // any second '.' add nothing.
            skip_escaped(working, i);
        } else if (c == '#' || c == '0' || c == '?') {
            (pattern.decimal ? *pattern.decimal : pattern.integer).push_back(c);
        } else if (c == '.' && !pattern.decimal) {
            pattern.decimal.emplace();
        }
    }
    return pattern;
}

// The digits of a whole, non-negative double.
std::string whole_digits(double whole) {
    if (whole < 9.2e18) return fmt::format("{}", static_cast<std::uint64_t>(whole));
    return fmt::format("{:.0f}", whole);
}

// |value| with the digits the pattern asks for, trailing zeros shown,
// blanked or dropped as their placeholders say; nothing when the number
// cannot be written (too large, or zero padding past its limit).
std::optional<std::string> number_text(double magnitude, const DigitPattern& pattern) {
    const std::size_t decimals =
        pattern.decimal ? std::min(pattern.decimal->size(), MAX_DECIMALS) : 0;
    const double scaled = std::round(magnitude * std::pow(10.0, static_cast<double>(decimals)));
    // A finite value can still overflow here; "inf" is no label.
    if (!std::isfinite(scaled)) return std::nullopt;
    std::string digits = whole_digits(scaled);
    // Leading zeros make room for one integer digit: 0.05 with two decimals scales to 5, which
    // becomes 005, so integer 0 and fraction 05.
    if (digits.size() <= decimals) digits.insert(0, decimals + 1 - digits.size(), '0');
    std::string integer = digits.substr(0, digits.size() - decimals);
    std::string fraction = digits.substr(digits.size() - decimals);

    const std::size_t zeros = static_cast<std::size_t>(std::ranges::count(pattern.integer, '0'));
    if (zeros > MAX_ZERO_PADDING) return std::nullopt;
    // A lone 0 integer disappears when no '0' placeholder asks for it, so 0.05 with #.## gives
    // .05. Zero placeholders pad: 7 with 000 gives 007.
    if (integer == "0" && zeros == 0) {
        integer.clear();
    } else if (integer.size() < zeros) {
        integer.insert(0, zeros - integer.size(), '0');
    }
    if (!pattern.decimal) return integer;
    // Trailing zero digits are blanked under '?' and dropped under '#', until a '0' placeholder or
    // a non-zero digit stops them. So 1.5 gives 1.50 with 0.00, 1.5 with 0.0#, "1.5 " with 0.0?,
    // and 2 gives "2." with 0.##.
    for (std::size_t j = fraction.size(); j-- > 0;) {
        if (fraction[j] != '0') break;
        const char placeholder = (*pattern.decimal)[j];
        if (placeholder == '?') {
            fraction[j] = ' ';
        } else if (placeholder == '#') {
            fraction.erase(j, 1);
        } else {
            break;
        }
    }
    return integer + "." + fraction;
}

}  // namespace

std::optional<std::string> format_number_with_code(std::string_view code, double value) {
    if (!std::isfinite(value) || code.empty()) return std::nullopt;
    const std::vector<std::string_view> sections = format_sections(code);
    std::size_t chosen = 0;
    // One section serves all values and two split negatives off. Three or more choose negative,
    // zero or positive, and a fourth is never chosen.
    if (sections.size() == 2 && value < 0) chosen = 1;
    if (sections.size() >= 3) chosen = value < 0 ? 1 : value == 0 ? 2 : 0;
    const std::string_view section = sections[chosen];
    // General formats the signed value, so a General negative section still shows its minus.
    if (platform::equals_ignoring_ascii_case(section, "General")) {
        return default_number_text(value);
    }
    const auto working = resolve_brackets(section);
    if (!working || uses_unsupported_letters(*working)) return std::nullopt;
    auto [prefix, suffix] = split_literal_affixes(*working);
    // A section with no digit placeholders is its own text: "n/a" gives n/a.
    if (working->find_first_of("#0?") == std::string::npos) return prefix + suffix;

    const DigitPattern pattern = digit_pattern(*working);
    // Any '%' scales the value by 100 and adds one '%' at the very end, since the affixes leave it
    // out: 0.256 with 0.0% gives 25.6%.
    const bool percent = working->find('%') != std::string::npos;
    if (percent) value *= 100;
    auto number = number_text(std::abs(value), pattern);
    if (!number) return std::nullopt;
    if (working->find(',') != std::string::npos) number = group_thousands(*number);

    std::string out;
    // A minus is written only for the first section and only when a non-zero digit shows, so
    // -0.001 with 0.00 gives 0.00. A negative section writes no minus itself: 0;(0) turns -5 into
    // (5).
    if (chosen == 0 && value < 0 && number->find_first_not_of("0.,") != std::string::npos) {
        out.push_back('-');
    }
    out += prefix;
    out += *number;
    out += suffix;
    if (percent) out.push_back('%');
    return out;
}

std::string default_number_text(double value) {
    // Whole-looking values and any magnitude of 100 or more become integers, and others get one
    // decimal: 150.7 gives 151, 3.004 gives 3 and 3.27 gives 3.3.
    if (std::abs(value) >= 100 || std::abs(value - std::trunc(value)) < 0.01) {
        return fmt::format("{:.0f}", value);
    }
    return fmt::format("{:.1f}", value);
}

std::string default_percent_text(double fraction) {
    double percent = fraction * 100;
    const double whole = std::round(percent);
    // Snaps floating noise: 0.29 * 100 is 28.999999999999996, which would otherwise print as 29.0
    // rather than 29.
    if (std::abs(percent - whole) <= 1e-6) percent = whole;
    return default_number_text(percent) + "%";
}

std::pair<std::string, std::string> split_literal_affixes(std::string_view section) {
    std::string prefix, suffix;
    // Literal text goes to the prefix until the first placeholder, '%', ',' or '.', and to the
    // suffix after it. For example, "Total: "0 kg gives the prefix Total: and the suffix kg with
    // its leading space.
    std::string* out = &prefix;
    for (std::size_t i = 0; i < section.size();) {
        const char c = section[i++];
        if (c == '"') {
            const std::size_t end = section.find('"', i);
            const std::size_t stop = end == std::string_view::npos ? section.size() : end;
            out->append(section.substr(i, stop - i));
            i = end == std::string_view::npos ? section.size() : end + 1;
        } else if (c == '\\') {
            const std::size_t from = i;
            skip_escaped(section, i);
            out->append(section.substr(from, i - from));
        } else if (c == '_' || c == '*') {
            // Both the marker and the character it governs are left out of the affixes.
            skip_escaped(section, i);
        } else if (std::string_view("#%,.0?").find(c) != std::string_view::npos) {
            out = &suffix;
        } else {
            out->push_back(c);
        }
    }
    return {std::move(prefix), std::move(suffix)};
}

std::string group_thousands(std::string_view number) {
    const std::size_t dot = number.find('.');
    const std::string_view integer = number.substr(0, dot);
    std::string out;
    out.reserve(number.size() + integer.size() / 3);
    for (std::size_t k = 0; k < integer.size(); ++k) {
        // A comma goes before each digit that has a multiple of three integer digits after it:
        // 1234567.5 becomes 1,234,567.5.
        if (k > 0 && (integer.size() - k) % 3 == 0) out.push_back(',');
        out.push_back(integer[k]);
    }
    if (dot != std::string_view::npos) out.append(number.substr(dot));
    return out;
}

}  // namespace ooxml_drawingml::chart
