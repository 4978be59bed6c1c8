#pragma once
// The writes that fill one story of an editing document: one list type for
// the seeded stories and for raw record edits. The seed makes RemoveRange
// (here DeleteRange), InsertText, InsertEmbed (here InsertRecord) and
// ItemRanges (here PutComment with empty author and date and a null body);
// the editing document applies the whole list.
//
// `RawEdit` is the editing document's name for `StoryWrite`.

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "docx_edit/seed/seed_records.hpp"
#include "docx_parse/model/text_formatting.hpp"
#include "platform/crdt/doc.hpp"

namespace docx_edit::seed {

namespace story_write {
struct InsertText {
    std::string text;
    platform::crdt::Attrs attributes;
    std::uint32_t offset = 0;
    // The text's UTF-16 length when its writer already knows it, so a long
    // text is not counted again; none counts it.
    std::optional<std::uint32_t> units;
};
struct DeleteRange {
    std::uint32_t start = 0;
    std::uint32_t length = 0;
};
struct FormatRange {
    platform::crdt::Attrs attributes;
    std::uint32_t start = 0;
    std::uint32_t length = 0;
};
struct InsertRecord {
    std::string kind;
    std::vector<std::pair<std::string, platform::crdt::Value>> fields;  // in key order
    platform::crdt::Attrs attributes;
    std::uint32_t offset = 0;
};
struct SetRecordField {
    std::string key;
    platform::crdt::Value value;
    std::uint32_t offset = 0;
};
struct PutComment {
    std::string id;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> anchors;
    std::string author;
    std::string date;
    platform::crdt::Value body;
};
struct RemoveComment {
    std::string id;
};
}  // namespace story_write

using StoryWrite =
    std::variant<story_write::InsertText, story_write::DeleteRange, story_write::FormatRange,
                 story_write::InsertRecord, story_write::SetRecordField, story_write::PutComment,
                 story_write::RemoveComment>;

struct StoryWrites {
    std::string story;
    std::vector<StoryWrite> writes;
    std::set<std::string> fonts;  // font names its formatting and records mention
};

// The write list of one seeded story: remove the placeholder mark, insert
// neighbouring texts of equal attributes as one, embed each record, then
// anchor each comment's ranges. Fails only on a number the editing document
// cannot hold.
std::expected<StoryWrites, std::string> build_story_writes(SeedStory story);

// Takes a piece of a story's write list; what it leaves in `piece.writes`
// is dropped.
using StoryWritesSink = std::function<void(StoryWrites& piece)>;

// The same list handed to `sink` in pieces as it is built, each of at
// least `piece_size` writes but the last, each ending at a record or at the
// story's end: applied one after the other they write what the whole list
// writes, while each piece is still in the cache and the next one reuses
// its memory. Returns the story's name and fonts, with no writes.
std::expected<StoryWrites, std::string> build_story_writes(SeedStory story,
                                                           const StoryWritesSink& sink,
                                                           std::size_t piece_size);

// The same, taking the story's items and comment ranges and leaving it its
// name (the pieces carry none); returns the fonts.
std::expected<std::set<std::string>, std::string> take_story_writes(SeedStory& story,
                                                                    const StoryWritesSink& sink,
                                                                    std::size_t piece_size);

// The members that name fonts: "fontFamily", "listMarkerFontFamily" and
// "markerFontFamily".
bool is_font_key(std::string_view key);
// Font names of one such member, given as a name or as a font object.
void collect_fonts_of_member(std::string_view key, const JsonValue& value,
                             std::set<std::string>& fonts);
// The same for every member of the value, at any depth.
void collect_fonts(const JsonValue& value, std::set<std::string>& fonts);
// The same read from a record: one font name, or a font's four script slots.
void collect_font_name(std::string_view name, std::set<std::string>& fonts);
void collect_fonts_of(const docx_parse::FontFamily& font, std::set<std::string>& fonts);

}  // namespace docx_edit::seed
