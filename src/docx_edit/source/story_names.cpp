#include "docx_edit/source/story_names.hpp"

#include <array>

#include "platform/core/ascii_case.hpp"

namespace docx_edit::source {
namespace {

// Digits from `at`; the position after them, or `at` when there are none.
std::size_t skip_digits(std::string_view text, std::size_t at) {
    while (at < text.size() && platform::is_ascii_digit(text[at])) ++at;
    return at;
}

// Whether a seeding suffix, ":t{n}:r{row}c{col}" or ":sdt{n}", starts at
// `at` and ends at the end of the name or before the next ":".
bool suffix_at(std::string_view name, std::size_t at) {
    auto ends_part = [&](std::size_t end) { return end == name.size() || name[end] == ':'; };
    const std::string_view rest = name.substr(at);
    if (rest.starts_with(":sdt")) {
        const std::size_t end = skip_digits(name, at + 4);
        return end > at + 4 && ends_part(end);
    }
    if (!rest.starts_with(":t")) return false;
    std::size_t p = skip_digits(name, at + 2);
    if (p == at + 2 || name.substr(p, 2) != ":r") return false;
    const std::size_t row = p + 2;
    p = skip_digits(name, row);
    if (p == row || p >= name.size() || name[p] != 'c') return false;
    const std::size_t column = p + 1;
    p = skip_digits(name, column);
    return p > column && ends_part(p);
}

// Where the search for a suffix starts: past "body", or past a known
// prefix and the first character of the id.
std::size_t search_start(std::string_view story) {
    static constexpr std::array<std::string_view, 4> PREFIXES{"fn:", "en:", "comment:", "hf:"};
    if (story.starts_with("body")) return 4;
    for (const std::string_view prefix : PREFIXES)
        if (story.starts_with(prefix)) return prefix.size() + 1;
    return 1;
}

}  // namespace

std::string_view base_story_name(std::string_view story) {
    for (std::size_t at = story.find(':', search_start(story)); at != std::string_view::npos;
         at = story.find(':', at + 1))
        if (suffix_at(story, at)) return story.substr(0, at);
    return story;
}

std::optional<std::string_view> source_key_suffix(std::string_view story) {
    const std::size_t at = story.rfind(":r");
    if (at == std::string_view::npos) return std::nullopt;
    const std::string_view rest = story.substr(at + 2);
    const std::size_t c = rest.find('c');
    if (c == std::string_view::npos || c == 0 || c + 1 == rest.size()) return std::nullopt;
    for (std::size_t i = 0; i < rest.size(); ++i)
        if (i != c && !platform::is_ascii_digit(rest[i])) return std::nullopt;
    return story.substr(0, at);
}

}  // namespace docx_edit::source
