/*
 * Tests reading a note area with its separator and notes through read_back, comparing the
 * written-back text or the refusal.
 */
#include "docx_layout/wire/note_area_in.hpp"

#include <gtest/gtest.h>

#include "wire_read_support.hpp"

namespace docx_layout {
namespace {

using wire_test::read_back;
using wire_test::WireCase;

TEST(NoteAreaIn, AreasWithSeparatorAndNotes) {
    // notes is the only member always written. y and height come back as floats and columns as an
    // integer, and the unread pageIndex and placement are dropped. The separator is read as a note
    // item, so it gains empty blocks and measures, and note blocks are read under their kind tag
    // with paragraph defaults. In array form the positions run kind, y, height, columns,
    // sectionId, separator, notes; an eighth is refused. A null separator reads as absent.
    const WireCase cases[] = {
        {"{}", R"({"notes":[]})"},
        {"[]", R"({"notes":[]})"},
        {R"({"y":900,"height":120,"columns":1,"notes":[],"pageIndex":3,"placement":{}})",
         R"({"y":900.0,"height":120.0,"columns":1,"notes":[]})"},
        {R"({"kind":"endnote","separator":{"height":1},"notes":[{"id":3,"displayLabel":"1","blocks":[{"kind":"paragraph","id":"p"}]}]})",
         R"({"kind":"endnote","separator":{"blocks":[],"measures":[],"height":1.0},"notes":[{"id":3,"blocks":[{"kind":"paragraph","sdtGroups":[],"id":"p","runs":[]}],"measures":[],"displayLabel":"1"}]})"},
        {R"(["footnote",1,2,3,"s",null,[]])",
         R"({"kind":"footnote","y":1.0,"height":2.0,"columns":3,"sectionId":"s","notes":[]})"},
        {R"([null,null,null,null,null,null,[],1])",
         "error: invalid length 8, expected fewer elements in array"},
        {R"({"separator":null})", R"({"notes":[]})"},
        {R"({"separator":5})", "error: invalid type: integer `5`, expected struct NoteItemIn"},
        {R"({"notes":null})", "error: invalid type: null, expected a sequence"},
        {R"({"columns":-1})", "error: invalid value: integer `-1`, expected u64"},
        {R"({"columns":2.5})", "error: invalid type: floating point `2.5`, expected u64"},
        {R"({"notes":[{"blocks":{}}]})", "error: invalid type: map, expected a sequence"},
        {"5", "error: invalid type: integer `5`, expected struct NoteAreaIn"},
    };
    for (const auto& c : cases) EXPECT_EQ(read_back(c.input, NOTE_AREA_IN), c.expected) << c.input;
}

}  // namespace
}  // namespace docx_layout
