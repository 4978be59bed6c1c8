/*
 * Checks the metadata any primitive can carry as flat keys beside its kind's own fields, and the
 * small records that metadata holds. Reading through the tagged primitive codec shows how each key
 * is matched, typed and ordered. Writing from built values shows that a key owned by both the kind
 * and the metadata appears once, with the kind's value. The last tests read each metadata record
 * alone and look up widget fields by name.
 */
#include "docx_layout/display_list/primitive_metadata.hpp"

#include <gtest/gtest.h>

#include "docx_layout/display_list/primitive.hpp"
#include "record_test_support.hpp"

namespace docx_layout {
namespace {

using testing::read_then_write;
using testing::ReadCase;

// The rect's own keys with its kind tag but without braces, so rect_with can append metadata keys
// to the same object.
constexpr const char* RECT = R"("kind":"rect","x":1,"y":2,"w":3,"h":4,"fill":"red")";

std::string rect_with(std::string_view metadata) {
    return std::string("{") + RECT + "," + std::string(metadata) + "}";
}

// Metadata keys come after the rect's fields in table order, not input order; for example,
// docStart is written before lang. An empty commentIds is kept, while a null commentIds, an empty
// sdtPath or effects and a null border are left out; sdtPath and effects still refuse null.
TEST(PrimitiveMetadata, FlattenedKeysFollowTheKindsInTableOrder) {
    // fillPaint is held as a free value whose nested keys come back sorted, with its inner null
    // kept. docStart takes signed integers and blockId any number, but fromLine refuses negatives,
    // bidiLevel stops below 256 and docStart refuses 4.0. A duplicate key fails even when its
    // second value is null.
    const ReadCase cases[] = {
        {rect_with(R"("lang":"de","docStart":4)"), rect_with(R"("docStart":4,"lang":"de")")},
        {rect_with(R"("commentIds":[])"), rect_with(R"("commentIds":[])")},
        {rect_with(R"("commentIds":null,"sdtPath":[],"effects":[],"border":null)"),
         std::string("{") + RECT + "}"},
        {rect_with(R"("sdtPath":null)"), "error: invalid type: null, expected a sequence"},
        {rect_with(R"("effects":null)"), "error: invalid type: null, expected a sequence"},
        {rect_with(R"("fillPaint":{"z":1,"a":{"y":2.0,"b":null}})"),
         rect_with(R"("fillPaint":{"a":{"b":null,"y":2.0},"z":1})")},
        {rect_with(R"("effects":[1,null])"), rect_with(R"("effects":[1,null])")},
        {rect_with(R"("docStart":-5,"blockId":7.5)"), rect_with(R"("docStart":-5,"blockId":7.5)")},
        {rect_with(R"("fromLine":-1)"), "error: invalid value: integer `-1`, expected u64"},
        {rect_with(R"("bidiLevel":256)"), "error: invalid value: integer `256`, expected u8"},
        {rect_with(R"("docStart":4.0)"), "error: invalid type: floating point `4.0`, expected i64"},
        {rect_with(R"("href":"a","href":null)"), "error: duplicate field `href`"},
        {rect_with(R"("unknown":{"deep":[1]},"listMarkerRevision":{"del":null})"),
         rect_with(R"("listMarkerRevision":"del")")},
        {rect_with(R"("style":"dashDot","flipH":false,"opacity":0.5)"),
         rect_with(R"("style":"dashDot","opacity":0.5,"flipH":false)")},
        {rect_with(R"("opacity":1,"opacity":2)"), "error: duplicate field `opacity`"},
        // A line's own opacity claims the key before the metadata sees it.
        {R"({"kind":"line","x1":0,"y1":0,"x2":1,"y2":1,"strokeWidth":1,"color":"red","lang":"x","opacity":0.5})",
         R"({"kind":"line","x1":0,"y1":0,"x2":1,"y2":1,"strokeWidth":1,"color":"red","opacity":0.5,"lang":"x"})"},
        {R"({"kind":"image","relId":"r","x":0,"y":0,"w":1,"h":1,"decorative":true,"decorative":false})",
         "error: duplicate field `decorative`"},
        {R"({"kind":"text","text":"a","x":1,"baselineY":2,"width":3,"font":"f","color":"c","leaderGlyphs":{"count":40,"glyph":"."},"paraId":"P1"})",
         R"({"kind":"text","text":"a","x":1,"baselineY":2,"width":3,"font":"f","color":"c","paraId":"P1","leaderGlyphs":{"glyph":".","count":40}})"},
    };
    // In the image case the kind's own decorative and the metadata's decorative compete for one
    // key, so giving it twice is refused.
    for (const auto& c : cases)
        EXPECT_EQ(read_then_write(c.input, PRIMITIVE), c.expected) << c.input;
}

TEST(PrimitiveMetadata, NothingGivenIsNothingHeld) {
    // A rect with no metadata keys must equal default metadata, so reading adds no empty lists or
    // defaults of its own.
    auto primitive = Primitive::read_json(std::string("{") + RECT + "}");
    ASSERT_TRUE(primitive) << primitive.error().message();
    EXPECT_EQ(std::get<RectPrimitive>(primitive->kind).metadata, PrimitiveMetadata{});
}

TEST(PrimitiveMetadata, DoubledKeysAreWrittenOnce) {
    // The line's own opacity 0.5 and its metadata opacity 0.25 share one key, and only 0.5 is
    // written.
    LinePrimitive line;
    line.color = "red";
    line.opacity = DisplayNumber(0.5);
    line.metadata.opacity = DisplayNumber(0.25);
    ImagePrimitive image;
    image.rel_id = "r";
    image.metadata.opacity = DisplayNumber(0.25);  // alone it reads back as the image's own
    // The image's own decorative true wins over the metadata's false. The metadata opacity, which
    // the image leaves unset, is written after decorative.
    image.decorative = true;
    image.metadata.decorative = false;
    ShapePrimitive shape;
    // The metadata decorative false is written, but read back it becomes the shape's own false,
    // which is not written, so the rewrite loses the key.
    shape.metadata.decorative = false;
    // Written, then written again after reading back: a metadata value
    // alone comes back as the kind's own.
    struct Case {
        Primitive primitive;
        const char* written;
        const char* rewritten;
    };
    const Case cases[] = {
        {{line},
         R"({"kind":"line","x1":0,"y1":0,"x2":0,"y2":0,"strokeWidth":0,"color":"red","opacity":0.5})",
         R"({"kind":"line","x1":0,"y1":0,"x2":0,"y2":0,"strokeWidth":0,"color":"red","opacity":0.5})"},
        {{image},
         R"({"kind":"image","relId":"r","x":0,"y":0,"w":0,"h":0,"decorative":true,"opacity":0.25})",
         R"({"kind":"image","relId":"r","x":0,"y":0,"w":0,"h":0,"opacity":0.25,"decorative":true})"},
        {{shape},
         R"({"kind":"shape","x":0,"y":0,"w":0,"h":0,"geometryPath":[],"decorative":false})",
         R"({"kind":"shape","x":0,"y":0,"w":0,"h":0,"geometryPath":[]})"},
    };
    // Each case writes the built value, reads that text back and writes again. For the image, the
    // second write moves opacity before decorative.
    for (const auto& c : cases) {
        const std::string text = platform::json::to_text(c.primitive, PRIMITIVE);
        EXPECT_EQ(text, c.written);
        auto back = Primitive::read_json(text);
        ASSERT_TRUE(back) << back.error().message();
        EXPECT_EQ(platform::json::to_text(*back, PRIMITIVE), c.rewritten);
    }
    // The value-tree writer keeps the same rule as the text writer: the line's opacity key holds
    // 0.5, not the metadata's 0.25.
    EXPECT_EQ(platform::json::to_value(Primitive{line}, PRIMITIVE)
                  .as_object()
                  .find("opacity")
                  ->to_double(),
              0.5);
}

// Each case names the reader lambda for one metadata record. Lambdas without captures convert to
// the plain function pointer in Case.
TEST(MetadataRecords, ReadRulesAndMessages) {
    struct Case {
        std::string input;
        std::string expected;
        std::string (*read)(std::string_view);
    };
    auto cell = [](std::string_view t) { return read_then_write(t, TABLE_CELL_REF); };
    auto table = [](std::string_view t) { return read_then_write(t, TABLE_METADATA); };
    auto sdt = [](std::string_view t) { return read_then_write(t, SDT_ATTRS); };
    auto widget = [](std::string_view t) { return read_then_write(t, INLINE_SDT_WIDGET); };
    auto revision = [](std::string_view t) { return read_then_write(t, REVISION); };
    auto structural = [](std::string_view t) { return read_then_write(t, STRUCTURAL_REVISION); };
    auto comment = [](std::string_view t) { return read_then_write(t, COMMENT_METADATA); };
    auto leader = [](std::string_view t) { return read_then_write(t, LEADER_GLYPHS); };
    auto slice = [](std::string_view t) { return read_then_write(t, HIGHLIGHT_SLICE); };
    auto group = [](std::string_view t) { return read_then_write(t, CLIP_GROUP); };
    auto note = [](std::string_view t) { return read_then_write(t, NOTE_REF_METADATA); };
    auto chart = [](std::string_view t) { return read_then_write(t, CHART_A11Y); };
    // The tail of the message for an unknown structural-revision scope. Scope names match case
    // exactly, so Row is refused.
    const char* scopes = "expected one of `pmark`, `table`, `row`, `cell`";
    // TableCellRef writes row, col, rowSpan, colSpan, continuation and drops the null cellId. Its
    // array form has fourteen positions, of which the first four are required, and row refuses 1.0
    // as u64. InlineSdtWidgetAttrs needs four positions, up to pos, and pos is an i64, so 2^63 is
    // refused. A revision kind comes as a string or a single-key map.
    const Case cases[] = {
        {R"({"colSpan":2,"row":0,"col":1,"rowSpan":1,"continuation":false,"cellId":null})",
         R"({"row":0,"col":1,"rowSpan":1,"colSpan":2,"continuation":false})", cell},
        {"[0,1,1]", "error: invalid length 3, expected struct TableCellRef with 14 elements", cell},
        {R"({"row":0,"headerIds":[]})", "error: missing field `col`", cell},
        {R"({"row":1.0,"col":0,"rowSpan":1,"colSpan":1})",
         "error: invalid type: floating point `1.0`, expected u64", cell},
        {R"([0,0,1,1,null,null,null,null,null,null])",
         "error: invalid type: null, expected a sequence", cell},
        {R"(["t",0,1,3,2,0])",
         R"({"tableId":"t","rowStart":0,"rowEnd":1,"rowCount":3,"columnCount":2,"headerRowCount":0})",
         table},
        {R"(["g","richText"])", R"({"groupId":"g","sdtType":"richText"})", sdt},
        {R"({"groupId":"g"})", "error: missing field `sdtType`", sdt},
        {R"(["checkbox",null,"g"])",
         "error: invalid length 3, expected struct InlineSdtWidgetAttrs with 14 elements", widget},
        {R"(["checkbox",null,"g",-5])", R"({"kind":"checkbox","groupId":"g","pos":-5})", widget},
        {R"({"kind":"k","groupId":"g","pos":9223372036854775808})",
         "error: invalid value: integer `9223372036854775808`, expected i64", widget},
        {R"({"kind":"k","groupId":"g","pos":1,"listItems":[{},{"displayText":"A"}]})",
         R"({"kind":"k","groupId":"g","pos":1,"listItems":[{},{"displayText":"A"}]})", widget},
        {R"({"kind":"k","groupId":"g","pos":1,"listItems":null})",
         "error: invalid type: null, expected a sequence", widget},
        {R"(["a","d","r",{"ins":null}])",
         R"({"author":"a","date":"d","revisionId":"r","kind":"ins"})", revision},
        {R"({"author":"a","revisionId":"r","kind":"del"})", "error: missing field `date`",
         revision},
        {R"(["a","d","r",0])", "error: invalid type: integer `0`, expected string or map",
         revision},
        {R"(["a","d","r",{"ins":null,"del":null}])",
         "error: invalid value: map, expected map with a single key", revision},
        {R"(["a","d","r","move"])", "error: unknown variant `move`, expected `ins` or `del`",
         revision},
        {R"({"scope":"row","author":"a","revisionId":"r","kind":"merge","rowIndex":3})",
         R"({"scope":"row","author":"a","revisionId":"r","kind":"merge","rowIndex":3})",
         structural},
        {R"({"scope":"Row","author":"a","revisionId":"r","kind":"merge"})",
         std::string("error: unknown variant `Row`, ") + scopes, structural},
        {R"({"id":1,"status":"active"})", R"({"status":"active"})", comment},
        {R"(["resolved"])", R"({"status":"resolved"})", comment},
        {R"({"replies":[["Ann"]],"replyCount":3,"selected":false})",
         R"({"selected":false,"replyCount":3,"replies":[{"authorName":"Ann"}]})", comment},
        {R"({"paletteIndex":-1})", "error: invalid value: integer `-1`, expected u64", comment},
        {R"({"count":3.0})", "error: invalid type: floating point `3.0`, expected u64", leader},
        {R"({"count":-1})", "error: invalid value: integer `-1`, expected u64", leader},
        {R"({"rtl":false})", R"({"rtl":false})", leader},
        {R"({"includesTrailingWhitespace":true,"sourceEnd":9,"sourceStart":4})",
         R"({"sourceStart":4,"sourceEnd":9,"includesTrailingWhitespace":true})", slice},
        {R"({"opacity":1,"clip":[10,20]})", R"({"clip":{"x":10,"y":20},"opacity":1})", group},
        {R"({"opacity":"half"})", R"(error: invalid type: string "half", expected a JSON number)",
         group},
        {R"({"id":-1,"kind":"footnote"})", R"({"kind":"footnote","id":-1})", note},
        {R"(["Sales"])", R"({"label":"Sales"})", chart},
        {"[]", "error: invalid length 0, expected struct ChartA11yAttrs with 1 elements", chart},
        {"{}", "error: missing field `label`", chart},
    };
    // CommentMetadata does not keep an id key, reads a one-element array as status and replies as
    // authorName arrays, and writes selected, replyCount, replies in that order. The leader count
    // is an unsigned integer but may be absent. A clip array fills x and y, and ChartA11yAttrs
    // needs its one label.
    for (const auto& c : cases) EXPECT_EQ(c.read(c.input), c.expected) << c.input;
}

TEST(MetadataRecords, WidgetKeysMatchExactly) {
    // Lookup gives a field's position in the fourteen-position array form. Names match case
    // exactly, and locked at 13 is the last position.
    EXPECT_EQ(inline_sdt_widget_field("kind"), 0u);
    EXPECT_EQ(inline_sdt_widget_field("listItems"), 10u);
    EXPECT_EQ(inline_sdt_widget_field("locked"), 13u);
    EXPECT_EQ(inline_sdt_widget_field("Locked"), std::nullopt);
    EXPECT_EQ(inline_sdt_widget_field(""), std::nullopt);
}

}  // namespace
}  // namespace docx_layout
