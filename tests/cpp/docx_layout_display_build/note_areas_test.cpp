// Note areas: the area's top and separator, notes spread over columns and
// stacked by the height they take, group ids, and the listed notes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "display_build_fixture.hpp"
#include "furniture_support.hpp"

namespace {

using namespace docx_layout;
using namespace docx_layout::display_build_fixture;
using docx_layout::furniture_test::primitive_json;

// Builds one letter page (816 by 1056, 96 margins) holding one note area given as JSON text.
// Returns that area, or a default NoteRegion when the build yields no page or area, so assertions
// fail on fields instead of indexing an empty list.
NoteRegion one_area(std::string_view area) {
    const DisplayList list = build(fmt::format(
        R"({{"layout": {{"pages": [{{"size": {{"w": 816, "h": 1056}},
            "margins": {{"top": 96, "right": 96, "bottom": 96, "left": 96}},
            "noteAreas": [{}]}}]}}}})",
        area));
    if (list.pages.empty() || list.pages[0].note_areas.empty()) return {};
    return list.pages[0].note_areas[0];
}

// A note of one picture `block_height` high.
std::string note(std::string_view fields, double block_height) {
    // The doubled braces are fmt escapes. fields is pasted after the measures array, so it must be
    // empty or begin with a comma.
    return fmt::format(
        R"({{"blocks": [{{"kind": "image", "id": 1, "src": "p"}}],
            "measures": [{{"kind": "image", "width": 5, "height": {}}}] {}}})",
        block_height, fields);
}

// Every primitive in the region is read as an image; std::get throws on any other kind, which
// fails the test. Each entry reads "x,y group" with "-" for no group id.
std::vector<std::string> placed(const NoteRegion& region) {
    std::vector<std::string> out;
    for (const Primitive& p : region.primitives) {
        const auto& image = std::get<ImagePrimitive>(p.kind);
        out.push_back(fmt::format("{},{} {}", image.x.to_double(), image.y.to_double(),
                                  image.metadata.group_id ? *image.metadata.group_id : "-"));
    }
    return out;
}

// Worked numbers: the page text ends at 1056 − 96 = 960, and the area of height 120 starts at 840,
// where the separator lies. Notes begin 12 below it, at 852. The first note takes 50, so the next
// starts at 902; that one's 70 high block outweighs its height 50, giving 972 for the third. Only
// the note with an id gets a group id, prefixed "footnote".
TEST(NoteAreas, SeparatorAndNotesBelowTheAreaTop) {
    const NoteRegion region = one_area(
        R"({"height": 120, "notes": [)" + note(R"(, "id": 3, "height": 50)", 30) + "," +
        note(R"(, "height": 50)", 70) + "," + note("", 0) + "]}");
    ASSERT_EQ(region.separator_primitives.size(), 1u);
    EXPECT_EQ(primitive_json(region.separator_primitives[0]),
              R"({"kind":"line","x1":96,"y1":840,"x2":304,"y2":840,"strokeWidth":1,)"
              R"("color":"#000000","role":"separator"})");
    // No "y" in the input leaves the area's y unset.
    EXPECT_FALSE(region.y);
    EXPECT_EQ(region.height, DisplayNumber(120));
    // A note takes its height or its blocks' if taller.
    EXPECT_EQ(placed(region),
              (std::vector<std::string>{"96,852 footnote-3", "96,902 -", "96,972 -"}));
    EXPECT_EQ(region.note_ids, std::vector<std::int64_t>{3});
}

// Starting at y 500, notes begin at 512. With two columns, notes 1 and 2 stack in the first (512,
// 552) and note 4 restarts at 512 at x 420. The "endnote" kind changes the group prefix.
TEST(NoteAreas, NotesSpreadOverColumns) {
    const NoteRegion region = one_area(
        R"({"kind": "endnote", "y": 500, "columns": 2, "notes": [)" +
        note(R"(, "id": 1, "height": 40)", 40) + "," + note(R"(, "id": 2, "height": 40)", 40) +
        "," + note(R"(, "id": 4, "height": 40)", 40) + "]}");
    EXPECT_EQ(region.columns, 2u);
    EXPECT_EQ(region.kind, "endnote");
    EXPECT_EQ(placed(region), (std::vector<std::string>{"96,512 endnote-1", "96,552 endnote-2",
                                                        "420,512 endnote-4"}));
    // One note never spreads.
    const NoteRegion single =
        one_area(R"({"y": 500, "columns": 3, "notes": [)" + note("", 40) + "]}");
    EXPECT_EQ(placed(single), std::vector<std::string>{"96,512 -"});
}

// The 100-character label is kept as its first 64 characters. The entry with only id 6 is not
// among the three listed notes, yet its id is still collected in note_ids.
TEST(NoteAreas, ListedNotesAndLabels) {
    const std::string long_label(100, 'x');
    const NoteRegion region = one_area(
        R"({"y": 0, "notes": [{"displayLabel": "*"}, {"id": 5, "anchorDocStart": 7},
            {"id": 6}, {"displayLabel": ")" + long_label + R"("}]})");
    ASSERT_EQ(region.notes.size(), 3u);
    EXPECT_EQ(region.notes[0].label, "*");
    EXPECT_FALSE(region.notes[0].id);
    EXPECT_EQ(region.notes[1].id, 5);
    EXPECT_EQ(region.notes[1].anchor_doc_start, 7);
    EXPECT_EQ(region.notes[2].label->size(), 64u);
    EXPECT_EQ(region.note_ids, (std::vector<std::int64_t>{5, 6}));
}

}  // namespace
