#pragma once
// The attribute map of a paragraph-mark record: the paragraph's identity,
// numbering and list marker, its formatting (inherited from its style when
// the document has styles), section, page-break and revision facts, its
// bookmarks and its run boundaries.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "docx_edit/seed/attribute_values.hpp"
#include "docx_edit/seed/content_tests.hpp"
#include "docx_edit/seed/paragraph_attribute_parts.hpp"
#include "docx_edit/seed/seed_item.hpp"
#include "docx_edit/seed/style_context.hpp"

namespace docx_edit::seed {

// `pieces` are the paragraph's seeded pieces in content order and
// `piece_counts` one count per element of its "content" array (how many
// pieces it made). Keys whose source is missing are pruned, except the
// formatting keys, which keep their nulls for the caller to drop. A caller
// that read the content from the records gives its flags and its bookmark
// elements, and the paragraph without its content.
AttributeMap paragraph_attributes(const JsonValue& paragraph, const StyleContext& styles,
                                  std::span<const SeedItem> pieces,
                                  std::span<const std::uint32_t> piece_counts,
                                  std::optional<std::vector<JsonValue>> run_boundaries,
                                  const ContentFlags* content_flags = nullptr,
                                  std::span<const PlacedBookmark> bookmarks = {});

// The same keys before they are taken: take_mark_record() gives the map as
// the paragraph mark's record carries it.
ParagraphKeys paragraph_keys(const JsonValue& paragraph, const StyleContext& styles,
                             std::span<const SeedItem> pieces,
                             std::span<const std::uint32_t> piece_counts,
                             std::optional<std::vector<JsonValue>> run_boundaries,
                             const ContentFlags* content_flags = nullptr,
                             std::span<const PlacedBookmark> bookmarks = {});

// The same keys read from the paragraph's record, with its content's flags
// and its bookmark elements.
ParagraphKeys paragraph_keys(const docx_parse::Paragraph& paragraph, const StyleContext& styles,
                             std::span<const SeedItem> pieces,
                             std::span<const std::uint32_t> piece_counts,
                             std::optional<std::vector<JsonValue>> run_boundaries,
                             const ContentFlags& content_flags,
                             std::span<const PlacedBookmark> bookmarks);

// A paragraph's property changes as its JSON form holds them.
JsonValue paragraph_property_changes_value(
    std::span<const docx_parse::ParagraphPropertyChange> changes);

}  // namespace docx_edit::seed
