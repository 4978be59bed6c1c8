/*
 * Parses a CSS font shorthand by first splitting it on Unicode white space into byte ranges. The
 * first token ending in "px" is the size. Every token before it must be a known style, weight or
 * variant word, or a numeric weight. The family comes from the text after the size token.
 * CssFontCache stores each parsed result under its exact text until its entry or key-byte limit is
 * reached; after that, results are still returned but not stored.
 */
#include "docx_raster/fonts/css_font.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "ooxml_text/fonts/face_key.hpp"
#include "platform/core/expected.hpp"
#include "platform/core/utf8.hpp"
#include "platform/unicode/white_space.hpp"

namespace docx_raster {
namespace {

using platform::unicode::is_unicode_space;
using platform::unicode::trim_unicode_space;

// Byte offsets into the shorthand, end exclusive.
struct Token {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// next_scalar advances `pos` over one UTF-8 scalar, so boundaries fall at scalar starts. For
// example, "a  b" gives {0,1} and {3,4}.
std::vector<Token> split_tokens(std::string_view text) {
    std::vector<Token> tokens;
    std::size_t pos = 0;
    std::size_t begin = 0;
    bool in_token = false;
    while (pos < text.size()) {
        const std::size_t at = pos;
        const bool space = is_unicode_space(platform::next_scalar(text, pos));
        if (space && in_token) tokens.push_back({begin, at});
        if (!space && !in_token) begin = at;
        in_token = !space;
    }
    if (in_token) tokens.push_back({begin, text.size()});
    return tokens;
}

// Any token ending in "px" qualifies, so "bigpx" is taken as the size and then refused when its
// number fails to parse.
bool is_size_token(std::string_view token) {
    return token.size() >= 2 && token.ends_with("px");
}

// Decimal notation with an optional sign; the words for infinity and
// not-a-number read but are refused as not finite by the caller.
std::optional<float> parse_decimal_float(std::string_view text) {
    // from_chars refuses a leading '+', so one is removed here. A second sign after it, as in
    // "+-1" or "++1", is refused. A leading '-' is left for from_chars.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('+') || text.starts_with('-')) return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    float value = 0.0f;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Only plain digits with at most one leading '+' are accepted. The loop stops as soon as the value
// passes 65535, so the accumulator cannot overflow.
std::optional<std::uint16_t> parse_weight_digits(std::string_view token) {
    if (token == "+" || token == "-") return std::nullopt;
    if (token.starts_with('+')) token.remove_prefix(1);
    if (token.empty()) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : token) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
        if (value > 65535) return std::nullopt;
    }
    return static_cast<std::uint16_t>(value);
}

bool is_quote(char c) {
    return c == '"' || c == '\'';
}

// Scans to the first comma outside quotes. A quote stays open until the same quote character
// appears again, so "'Times, New', serif" yields Times, New. Without any comma, the whole list is
// the first family.
std::string_view first_family(std::string_view list) {
    char open = 0;
    std::size_t end = list.size();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const char c = list[i];
        if (open != 0) {
            if (c == open) open = 0;
            continue;
        }
        if (is_quote(c)) {
            open = c;
            continue;
        }
        if (c == ',') {
            end = i;
            break;
        }
    }
    // Every leading and trailing quote character is stripped, then white space is trimmed again in
    // case it sat inside the quotes.
    std::string_view family = trim_unicode_space(list.substr(0, end));
    while (!family.empty() && is_quote(family.front())) family.remove_prefix(1);
    while (!family.empty() && is_quote(family.back())) family.remove_suffix(1);
    return trim_unicode_space(family);
}

}  // namespace

std::expected<CssFont, RasterError> parse_css_font(std::string_view text) {
    const std::vector<Token> tokens = split_tokens(text);
    auto token_text = [&](const Token& token) {
        return text.substr(token.begin, token.end - token.begin);
    };
    std::size_t size_index = 0;
    while (size_index < tokens.size() && !is_size_token(token_text(tokens[size_index])))
        ++size_index;
    if (size_index == tokens.size())
        return std::unexpected(RasterError::refusal("unsupported CSS font shorthand: {}", text));

    const std::string_view size_token = token_text(tokens[size_index]);
    const auto size = parse_decimal_float(size_token.substr(0, size_token.size() - 2));
    // `!(*size > 0.0f)` also refuses NaN, and the finiteness test refuses infinity.
    if (!size || !std::isfinite(*size) || !(*size > 0.0f))
        return std::unexpected(RasterError::refusal("unsupported CSS font size: {}", size_token));

    CssFont font;
    font.size = *size;
    // Only tokens before the size are flags or weights. Anything unrecognised there refuses the
    // whole shorthand.
    for (std::size_t i = 0; i < size_index; ++i) {
        const std::string_view token = token_text(tokens[i]);
        if (token == "normal") continue;
        if (token == "italic" || token == "oblique") {
            font.italic = true;
            continue;
        }
        if (token == "bold" || token == "bolder") {
            font.bold = true;
            continue;
        }
        if (token == "small-caps") {
            font.small_caps = true;
            continue;
        }
        const auto weight = parse_weight_digits(token);
        if (!weight)
            return std::unexpected(RasterError::refusal("unsupported CSS font token: {}", token));
        if (*weight < 1 || *weight > 1000)
            return std::unexpected(RasterError::refusal("unsupported CSS font weight: {}", token));
        // The last weight or bold word wins: "bold 400 12px A" ends up not bold, while "400 bold
        // 12px A" ends up bold.
        font.bold = *weight >= 600;
    }

    // Everything after the size token is the family list, so "italic 12px Calibri, sans-serif"
    // gives Calibri.
    const std::string_view family =
        first_family(trim_unicode_space(text.substr(tokens[size_index].end)));
    if (family.empty())
        return std::unexpected(RasterError::refusal("CSS font shorthand has no family: {}", text));
    font.family = std::string(family);
    // small_caps does not enter the face key; only family, bold and italic do.
    font.face_key = ooxml_text::make_face_key(font.family, font.bold, font.italic);
    return font;
}

std::expected<std::shared_ptr<const CssFont>, RasterError> CssFontCache::resolve(
    std::string_view text) {
    // A hit returns the stored font without reparsing.
    if (auto hit = entries_.find(text); hit != entries_.end()) return hit->second;
    // A shorthand that fails to parse is not stored, so it is parsed again at its next use.
    auto font = std::make_shared<const CssFont>(TDX_TRY(parse_css_font(text)));
    // Both limits are checked before storing. The 257th distinct text, or one that would push the
    // key bytes past 65,536, is parsed and returned but never kept.
    if (entries_.size() < CSS_FONT_CACHE_MAX_ENTRIES &&
        key_bytes_ + text.size() <= CSS_FONT_CACHE_MAX_KEY_BYTES) {
        entries_.emplace(std::string(text), font);
        key_bytes_ += text.size();
    }
    return font;
}

}  // namespace docx_raster
