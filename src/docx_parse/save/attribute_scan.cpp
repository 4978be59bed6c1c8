#include "docx_parse/save/attribute_scan.hpp"

#include <charconv>
#include <cstdint>

#include "platform/xml/pull_reader.hpp"

namespace docx_parse::save {

namespace {

// The value span when an attribute `name` starts exactly at `at`.
std::optional<AttributeSpan> attribute_at(std::string_view text, std::size_t at,
                                          std::string_view name) {
    if (at == 0 || !is_xml_blank(text[at - 1])) return std::nullopt;
    std::size_t cursor = at + name.size();
    while (cursor < text.size() && is_xml_blank(text[cursor])) ++cursor;
    if (cursor >= text.size() || text[cursor] != '=') return std::nullopt;
    ++cursor;
    while (cursor < text.size() && is_xml_blank(text[cursor])) ++cursor;
    if (cursor >= text.size() || (text[cursor] != '"' && text[cursor] != '\'')) return std::nullopt;
    const std::size_t end = text.find(text[cursor], cursor + 1);
    if (end == std::string_view::npos) return std::nullopt;
    return AttributeSpan{cursor + 1, end};
}

// The code point a numeric reference body ("#65", "#x41", "#+65") names.
std::optional<char32_t> numeric_reference(std::string_view body) {
    if (body.size() < 2 || body[0] != '#') return std::nullopt;
    body.remove_prefix(1);
    int base = 10;
    if (body[0] == 'x') {
        base = 16;
        body.remove_prefix(1);
    }
    if (!body.empty() && body[0] == '+') body.remove_prefix(1);
    if (body.empty()) return std::nullopt;
    std::uint32_t value = 0;
    auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), value, base);
    if (error != std::errc() || end != body.data() + body.size()) return std::nullopt;
    if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
    return static_cast<char32_t>(value);
}

}  // namespace

std::optional<AttributeSpan> find_attribute(std::string_view text, std::string_view name,
                                            std::size_t from) {
    for (std::size_t at = text.find(name, from); at != std::string_view::npos;
         at = text.find(name, at + 1))
        if (auto span = attribute_at(text, at, name)) return span;
    return std::nullopt;
}

bool has_attribute_value(std::string_view text, std::string_view name, std::string_view value) {
    bool found = false;
    for_each_attribute(text, name, [&](std::string_view raw) { found = found || raw == value; });
    return found;
}

std::string unescape_attribute_value(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    std::size_t cursor = 0;
    while (cursor < raw.size()) {
        const std::size_t amp = raw.find('&', cursor);
        if (amp == std::string_view::npos) break;
        const std::size_t semicolon = raw.find(';', amp + 1);
        if (semicolon == std::string_view::npos) break;
        out.append(raw.substr(cursor, amp - cursor));
        const std::string_view body = raw.substr(amp + 1, semicolon - amp - 1);
        if (body == "quot")
            out += '"';
        else if (body == "apos")
            out += '\'';
        else if (body == "amp")
            out += '&';
        else if (body == "lt")
            out += '<';
        else if (body == "gt")
            out += '>';
        else if (auto code = numeric_reference(body))
            platform::xml::append_utf8(*code, out);
        else
            out.append(raw.substr(amp, semicolon + 1 - amp));
        cursor = semicolon + 1;
    }
    out.append(raw.substr(cursor));
    return out;
}

}  // namespace docx_parse::save
