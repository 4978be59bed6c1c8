#pragma once
// Parts the save edits as text rather than rewriting: their current bytes
// read leniently, and insertions that leave every other byte in place.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "docx_parse/serializer/part_store.hpp"

namespace docx_parse::save {

// A part's bytes as UTF-8 text to edit and store again: a part in another
// encoding the readers take (UTF-16, a legacy code page) decoded, its
// declaration then naming UTF-8; in a UTF-8 part, a malformed sequence
// (which the readers leave alone only where no text is read, in comments
// and processing instructions) replaced by U+FFFD. Nothing when the bytes
// cannot be decoded.
std::optional<std::string> editable_part_text(std::string_view bytes);

// The part's current text as `editable_part_text` gives it, or, for bytes
// it cannot decode, with each malformed sequence replaced by U+FFFD;
// nothing when the package has no such part.
std::optional<std::string> current_part_text(const serializer::PartStore& store,
                                             std::string_view name);

// The text with `insertion` placed right before the first `marker`; nothing
// when the marker does not occur.
std::optional<std::string> insert_before_first(std::string_view text, std::string_view marker,
                                               std::string_view insertion);

// The position of the '>' that ends the tag whose name starts at `from`,
// skipping quoted values; npos when the tag never ends.
std::size_t tag_end(std::string_view text, std::size_t from);

inline constexpr std::string_view CONTENT_TYPES_PART = "[Content_Types].xml";

struct ContentTypeOverride {
    std::string part_name;  // with the leading "/", not escaped
    std::string_view content_type;
    // The part counts as named when its name occurs anywhere in the text,
    // not only as a `PartName` value.
    bool named_anywhere = false;
};

// Adds an `Override` for every part the content types do not name yet, in
// order, and stores the part when anything was added. A package without
// content types, or whose text lacks "</Types>", is left as it is.
void register_content_type_overrides(serializer::PartStore& store,
                                     std::span<const ContentTypeOverride> overrides);

}  // namespace docx_parse::save
