/*
 * Reads a part's current bytes as editable UTF-8 and splices text into it without touching the
 * rest. The content-types part uses these helpers to gain `Override` elements for parts it does
 * not name yet. Decoding goes through the XML encoding reader first; UTF-8 sanitising is the
 * fallback.
 */
#include "docx_parse/save/text_patch.hpp"

#include <fmt/format.h>

#include "docx_parse/save/attribute_scan.hpp"
#include "docx_parse/serializer/xml_writer.hpp"
#include "platform/unicode/utf16_units.hpp"
#include "platform/xml/encoding.hpp"

namespace docx_parse::save {

std::optional<std::string> editable_part_text(std::string_view bytes) {
    auto text = platform::xml::xml_text_as_utf8(bytes);
    if (!text) return std::nullopt;
    // Decoding can succeed and still leave malformed UTF-8 in places the readers skip, so the text
    // is cleaned before it is edited.
    if (!platform::unicode::is_valid_utf8(*text)) return platform::unicode::sanitize_utf8(*text);
    return std::move(*text);
}

std::optional<std::string> current_part_text(const serializer::PartStore& store,
                                             std::string_view name) {
    auto bytes = store.current_part_bytes(name);
    if (!bytes) return std::nullopt;
    if (auto text = editable_part_text(*bytes)) return text;
    // This fallback means a package that has the part always yields some text, even when the bytes
    // cannot be decoded.
    return platform::unicode::sanitize_utf8(*bytes);
}

std::optional<std::string> insert_before_first(std::string_view text, std::string_view marker,
                                               std::string_view insertion) {
    const std::size_t at = text.find(marker);
    if (at == std::string_view::npos) return std::nullopt;
    std::string out;
    // The result is exactly the original text plus the insertion, so the buffer is reserved once.
    out.reserve(text.size() + insertion.size());
    out.append(text.substr(0, at)).append(insertion).append(text.substr(at));
    return out;
}

std::size_t tag_end(std::string_view text, std::size_t from) {
    // Holds the open quote character, or 0 outside quotes. For `a x="1>2">`, the '>' inside the
    // quotes is skipped and the final one is returned.
    char quote = 0;
    for (std::size_t at = from; at < text.size(); ++at) {
        const char c = text[at];
        if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return at;
        }
    }
    return std::string_view::npos;
}

void register_content_type_overrides(serializer::PartStore& store,
                                     std::span<const ContentTypeOverride> overrides) {
    if (overrides.empty()) return;
    auto text = current_part_text(store, CONTENT_TYPES_PART);
    if (!text) return;
    bool changed = false;
    for (const ContentTypeOverride& entry : overrides) {
        // The name is escaped so that it matches the escaped form found in the XML text.
        const std::string part_name = serializer::escape_xml(entry.part_name);
        const bool named = entry.named_anywhere ? text->find(part_name) != std::string::npos
                                                : has_attribute_value(*text, "PartName", part_name);
        if (named) continue;
        const std::string element = fmt::format("<Override PartName=\"{}\" ContentType=\"{}\"/>",
                                                part_name, entry.content_type);
        auto inserted = insert_before_first(*text, "</Types>", element);
        // A failed insertion leaves the text unchanged, so the marker is still missing and every
        // later entry would fail the same way. Stopping here keeps any overrides already added. A
        // repeated entry is found as named after its first insertion, so it is added once.
        if (!inserted) break;
        *text = std::move(*inserted);
        changed = true;
    }
    // The part is stored only when something was added, so an unchanged package keeps its bytes.
    if (changed) store.put_part(CONTENT_TYPES_PART, std::move(*text));
}

}  // namespace docx_parse::save
