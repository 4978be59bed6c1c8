/*
 * Parses a VML `style` attribute of the form "key: value; key: value" into a VmlStyle.
 * parse_vml_style cuts the text on a character boundary, splits it at each ';' and at the first
 * ':', then trims and lowercases the key. Empty, overlong and refused keys are skipped, and each
 * value is cut before being passed to set. set uses index_, which maps a key to its position in
 * items_, so a repeated key keeps its place.
 */
#include "docx_parse/vml/vml_style.hpp"

#include "platform/core/ascii_case.hpp"
#include "platform/unicode/white_space.hpp"

namespace docx_parse::vml {
namespace {

bool is_refused_key(std::string_view key) {
    // Keys that would alias object internals in a script consumer of the
    // model's JSON form.
    return key == "__proto__" || key == "prototype" || key == "constructor";
}

}  // namespace

void VmlStyle::set(std::string key, std::string value) {
    // try_emplace stores the position the new item would take; a repeat finds the old position and
    // overwrites only its value, so "color:red;COLOR:blue" gives one item at position 0 holding
    // "blue".
    auto [it, fresh] = index_.try_emplace(key, items_.size());
    if (!fresh) {
        items_[it->second].second = std::move(value);
        return;
    }
    items_.emplace_back(std::move(key), std::move(value));
}

std::optional<std::string_view> VmlStyle::find(std::string_view key) const {
    auto it = index_.find(std::string(key));
    if (it == index_.end()) return std::nullopt;
    return std::string_view(items_[it->second].second);
}

std::string_view cut_utf8_bytes(std::string_view text, std::size_t max_bytes) {
    if (text.size() <= max_bytes) return text;
    std::size_t end = max_bytes;
    // Back off over continuation bytes so no character is split.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

VmlStyle parse_vml_style(std::optional<std::string_view> text) {
    VmlStyle style;
    if (!text) return style;
    std::string_view rest = cut_utf8_bytes(*text, MAX_STYLE_BYTES);
    // Each piece counts, even one without a colon, so at most 512 pieces are looked at and any
    // text after them is ignored.
    for (std::size_t examined = 0; examined < MAX_STYLE_DECLARATIONS; ++examined) {
        const std::size_t semicolon = rest.find(';');
        const std::string_view declaration = rest.substr(0, semicolon);
        // The first colon splits, so "a:b:c" gives key "a" and value "b:c".
        const std::size_t colon = declaration.find(':');
        if (colon != std::string_view::npos) {
            std::string key = platform::ascii_lowercase(
                platform::unicode::trim_unicode_space(declaration.substr(0, colon)));
            if (!key.empty() && key.size() <= MAX_STYLE_KEY_BYTES && !is_refused_key(key)) {
                std::string_view value =
                    platform::unicode::trim_unicode_space(declaration.substr(colon + 1));
                style.set(std::move(key),
                          std::string(cut_utf8_bytes(value, MAX_STYLE_VALUE_BYTES)));
            }
        }
        if (semicolon == std::string_view::npos) break;
        rest.remove_prefix(semicolon + 1);
    }
    return style;
}

}  // namespace docx_parse::vml
