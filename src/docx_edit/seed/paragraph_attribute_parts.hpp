#pragma once
// The parts of the paragraph-mark attribute map, each written by its own
// file: list marker keys, formatting keys, bookmark positions.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "docx_edit/seed/attribute_values.hpp"
#include "docx_edit/seed/seed_item.hpp"
#include "docx_edit/seed/style_context.hpp"
#include "docx_parse/model/paragraph.hpp"

namespace docx_parse {
struct ParagraphContent;
}

namespace docx_edit::seed {

// One member more for a map built at once; a later key replaces an earlier.
inline void put_member(platform::json::Members& out, std::string_view key, JsonValue value) {
    out.push_back(platform::json::Member{std::string(key), std::move(value)});
}

// Every key a paragraph mark's attribute map may hold, in the byte order of
// an object's keys.
inline constexpr std::string_view PARAGRAPH_KEYS[] = {
    "_originalFormatting",
    "_originalRunBoundaries",
    "_sectionProperties",
    "afterAutospacing",
    "alignment",
    "autoSpaceDE",
    "autoSpaceDN",
    "beforeAutospacing",
    "bidi",
    "bookmarks",
    "borders",
    "contextualSpacing",
    "defaultTextFormatting",
    "hangingIndent",
    "indentFirstLine",
    "indentLeft",
    "indentRight",
    "keepLines",
    "keepNext",
    "lineSpacing",
    "lineSpacingRule",
    "listAbstractNumId",
    "listIsBullet",
    "listLevelNumFmts",
    "listMarker",
    "listMarkerBold",
    "listMarkerColor",
    "listMarkerFontFamily",
    "listMarkerFontSize",
    "listMarkerHidden",
    "listMarkerItalic",
    "listMarkerSuffix",
    "listNumFmt",
    "listStartOverride",
    "numPr",
    "numPrFromStyle",
    "outlineLevel",
    "pPrChange",
    "pPrDel",
    "pPrIns",
    "pStyle",
    "pageBreakBefore",
    "pageBreakBeforeRun",
    "paraId",
    "renderedPageBreakBefore",
    "sectPr",
    "sectionBreakType",
    "shading",
    "snapToGrid",
    "spaceAfter",
    "spaceAfterLines",
    "spaceBefore",
    "spaceBeforeLines",
    "spacingExplicit",
    "styleId",
    "tabs",
    "textId",
    "widowControl",
};

// The slot of a key; a key the list lacks does not compile.
consteval std::uint8_t paragraph_key(std::string_view key) {
    for (std::size_t i = 0; i < std::size(PARAGRAPH_KEYS); ++i)
        if (PARAGRAPH_KEYS[i] == key) return static_cast<std::uint8_t>(i);
    throw "not a paragraph-mark key";
}

// A paragraph mark's attribute map as it is written: one slot a key, so a
// later write of a key replaces an earlier one, and the map comes out in
// key order without being sorted.
class ParagraphKeys {
  public:
    void put(std::uint8_t key, JsonValue value) { slots_[key] = std::move(value); }
    // Every key written, nulls kept.
    AttributeMap take();
    // The map as the paragraph mark's record carries it: the identity keys
    // left to the paragraph seeding, nulls dropped, the rest in attribute
    // form, "styleId" written as "pStyle" and "_sectionProperties" as
    // "sectPr".
    AttributeMap take_mark_record();

  private:
    std::array<std::optional<JsonValue>, std::size(PARAGRAPH_KEYS)> slots_;
};

// What the paragraph's own data says, located once per paragraph: read from
// its JSON form, or from its record, whose formatting is written in its JSON
// form once; each value as the paragraph's JSON form would hold it. The
// record and the JSON form must outlive it.
class ParagraphSources {
  public:
    explicit ParagraphSources(const JsonValue& paragraph);
    explicit ParagraphSources(const docx_parse::Paragraph& paragraph);
    // Its members point into the formatting it may hold.
    ParagraphSources(const ParagraphSources&) = delete;
    ParagraphSources& operator=(const ParagraphSources&) = delete;

    // The paragraph's own value of a formatting key (one of the mark's keys
    // that its formatting states under the same name), or none.
    std::optional<JsonValue> own(std::uint8_t key) const {
        return own_[key] ? std::optional<JsonValue>(*own_[key]) : std::nullopt;
    }
    // The same from the list rendering (its indents).
    std::optional<JsonValue> listed(std::uint8_t key) const;
    // The paragraph mark's own run properties, or null.
    const JsonValue* run_properties() const { return member(formatting_, "runProperties"); }
    // Their character style.
    std::optional<std::string_view> run_style_id() const;
    // The formatting written from the record, taken: what is read above is
    // then gone, so it is taken last.
    std::optional<JsonValue> take_formatting_value() { return std::move(formatting_value_); }

    std::optional<std::string_view> style_id;
    // The effective first-line indent and its hanging flag.
    std::optional<JsonValue> first_line;
    std::optional<JsonValue> hanging;

  private:
    void locate_own();
    void locate_first_line();

    const JsonValue* formatting_ = nullptr;      // the "formatting" object, or none
    const JsonValue* list_rendering_ = nullptr;  // "listRendering" with members, or none
    const docx_parse::ParagraphFormatting* formatting_record_ = nullptr;
    const docx_parse::ListRendering* list_record_ = nullptr;
    std::optional<JsonValue> formatting_value_;  // written from the record
    // The formatting's member under each key, or null.
    std::array<const JsonValue*, std::size(PARAGRAPH_KEYS)> own_{};
};

// The thirteen "list..." keys in attribute form, left out where the list
// rendering gives nothing.
void write_list_marker_keys(ParagraphKeys& out, const JsonValue* list_rendering);
void write_list_marker_keys(ParagraphKeys& out, const docx_parse::ListRendering* list_rendering);

// Alignment, spacing, indents and the other formatting keys, nulls kept.
void write_paragraph_formatting_keys(ParagraphKeys& out, const ParagraphSources& sources,
                                     const StyleContext& styles);

// A top-level bookmark element and its index in the paragraph's content:
// its JSON form, or its record when the paragraph is seeded from records.
struct PlacedBookmark {
    std::size_t index = 0;
    const JsonValue* element = nullptr;
    const docx_parse::ParagraphContent* record = nullptr;
};

// The "bookmarks" list of the top-level bookmark elements, when any: those
// of the paragraph's "content", or the ones given (ascending indices) for a
// paragraph without it.
void write_bookmark_positions(platform::json::Members& out, const JsonValue& paragraph,
                              std::span<const SeedItem> pieces,
                              std::span<const std::uint32_t> piece_counts,
                              std::span<const PlacedBookmark> given = {});
// The same for the bookmark elements given alone.
void write_bookmark_positions(platform::json::Members& out, std::span<const SeedItem> pieces,
                              std::span<const std::uint32_t> piece_counts,
                              std::span<const PlacedBookmark> given);

}  // namespace docx_edit::seed
