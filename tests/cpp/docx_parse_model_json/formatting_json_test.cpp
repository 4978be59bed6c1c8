// Colours, shadings, underlines, stamps, raw attributes, borders and run
// formatting in their JSON form: the messages of each reader flavour, the
// writers' key orders, and round trips of generated records.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "docx_parse/model_json/borders_json.hpp"
#include "docx_parse/model_json/change_stamps_json.hpp"
#include "docx_parse/model_json/color_json.hpp"
#include "docx_parse/model_json/text_effects_json.hpp"
#include "docx_parse/model_json/text_formatting_json.hpp"
#include "docx_parse_model_json/model_json_support.hpp"

namespace docx_parse {
namespace {

namespace json = platform::json;
using json_test::read_via;
using json_test::Via;

using model_json_test::nulls;

TEST(FormattingJson, ReaderMessagesInEveryFlavour) {
    // Each case sets exactly one codec pointer. tree is the message every flavour gives unless a
    // flavour has its own override.
    struct Case {
        std::string input;
        const json::Codec<ColorValue>* color = nullptr;
        const json::Codec<Borders>* borders = nullptr;
        const json::Codec<BorderSpec>* border = nullptr;
        const json::Codec<TextFormatting>* run = nullptr;
        const json::Codec<TextFill>* fill = nullptr;
        const json::Codec<TrackedChangeInfo>* stamp = nullptr;
        const char* tree;
        const char* buffered = nullptr;  // where buffered content and text differ from the tree
        const char* text = nullptr;      // where text differs from buffered content
    };
    const Case cases[] = {
        {.input = R"(["FF0000",null,null,null,false])", .color = &COLOR_VALUE, .tree = "ok"},
        {.input = R"(["FF0000",null,null,null])",
         .color = &COLOR_VALUE,
         .tree = "invalid length 4, expected struct ColorValue with 9 elements"},
        {.input = nulls(10),
         .color = &COLOR_VALUE,
         .tree = "invalid length 10, expected fewer elements in array",
         .buffered = "invalid length 10, expected 9 elements in sequence",
         .text = "trailing characters"},
        {.input = "{}", .border = &BORDER_SPEC, .tree = "missing field `style`"},
        {.input = R"({"style":null})",
         .border = &BORDER_SPEC,
         .tree = "invalid type: null, expected a string"},
        {.input = R"({"left":1})",
         .borders = &BORDERS,
         .tree = "invalid type: integer `1`, expected struct BorderSpec"},
        {.input = R"({"top":null,"top":{"style":"single"}})",
         .borders = &BORDERS,
         .tree = "ok",  // the tree keeps the last of a repeated key
         .buffered = "duplicate field `top`"},
        {.input = nulls(11),
         .borders = &BORDERS,
         .tree = "invalid length 11, expected struct Borders with 12 elements"},
        {.input = nulls(32),
         .run = &TEXT_FORMATTING,
         .tree = "invalid length 32, expected struct TextFormatting with 33 elements"},
        {.input = R"({"bold":1})",
         .run = &TEXT_FORMATTING,
         .tree = "invalid type: integer `1`, expected a boolean"},
        {.input = R"({"fontSize":"24"})",
         .run = &TEXT_FORMATTING,
         .tree = R"(invalid type: string "24", expected f64)"},
        {.input = R"({"highlight":{"rgb":"FF0000"}})",
         .run = &TEXT_FORMATTING,
         .tree = "invalid type: map, expected a string"},
        {.input = R"({"underline":{"color":{"rgb":"FF0000"}}})",
         .run = &TEXT_FORMATTING,
         .tree = "missing field `style`"},
        {.input = R"({"fontFamily":[]})",
         .run = &TEXT_FORMATTING,
         .tree = "invalid length 0, expected struct FontFamily with 9 elements"},
        {.input = "true",
         .run = &TEXT_FORMATTING,
         .tree = "invalid type: boolean `true`, expected struct TextFormatting"},
        {.input = R"({"stops":[null]})",
         .fill = &TEXT_FILL,
         .tree = "invalid type: null, expected struct TextGradientStop"},
        {.input = R"({"stops":"x"})",
         .fill = &TEXT_FILL,
         .tree = R"(invalid type: string "x", expected a sequence)"},
        {.input = R"({"stops":[[0.5]]})",
         .fill = &TEXT_FILL,
         .tree = "invalid length 1, expected struct TextGradientStop with 2 elements"},
        {.input = R"({"author":"A"})", .stamp = &TRACKED_CHANGE_INFO, .tree = "missing field `id`"},
        {.input = R"({"id":3,"author":"A","date":null})",
         .stamp = &TRACKED_CHANGE_INFO,
         .tree = "ok"},
    };
    for (const Case& c : cases) {
        for (const Via via : json_test::ALL_VIAS) {
            // A non-tree flavour takes buffered when it is given, and text overrides that for the
            // text flavour. For example, with nulls(10) on colours the tree gives "fewer elements
            // in array", buffered content gives "9 elements in sequence" and text gives "trailing
            // characters".
            std::string expected = via != Via::Tree && c.buffered ? c.buffered : c.tree;
            if (via == Via::Text && c.text) expected = c.text;
            std::string got;
            // Only the codec whose pointer is set runs. If several were set, the last check here
            // would decide got.
            if (c.color) got = read_via(via, c.input, *c.color);
            if (c.borders) got = read_via(via, c.input, *c.borders);
            if (c.border) got = read_via(via, c.input, *c.border);
            if (c.run) got = read_via(via, c.input, *c.run);
            if (c.fill) got = read_via(via, c.input, *c.fill);
            if (c.stamp) got = read_via(via, c.input, *c.stamp);
            EXPECT_EQ(got, expected) << c.input << " via " << json_test::via_name(via);
        }
    }
}

TEST(FormattingJson, ReadValuesAsTheModelHoldsThem) {
    for (const Via via : json_test::ALL_VIAS) {
        // The run is declared inside the loop, so each flavour starts from an empty record.
        TextFormatting run;
        // The unknown "x" member is ignored, and the integer 24 reads as the double 24.0.
        ASSERT_EQ(read_via(via, R"({"bold":true,"fontSize":24,"vertAlign":"sup","x":[1]})",
                           TEXT_FORMATTING, &run),
                  "ok");
        EXPECT_EQ(run.bold, true);
        EXPECT_EQ(run.fontSize, 24.0);
        EXPECT_EQ(run.vertAlign, "sup");

        // Position 27 is the legacy shadow flag, 28 the text effects.
        std::string positions = "[";
        // The loop writes 33 elements, the full length of the array form.
        for (int i = 0; i < 33; ++i) {
            if (i) positions += ",";
            positions += i == 27 ? "true" : i == 28 ? R"({"shadow":{"blurRadius":4}})" : "null";
        }
        positions += "]";
        ASSERT_EQ(read_via(via, positions, TEXT_FORMATTING, &run), "ok");
        EXPECT_EQ(run.shadow, true);
        ASSERT_TRUE(run.modernEffects);
        EXPECT_EQ(run.modernEffects->shadow->blurRadius, 4.0);
        // Reading again replaces the whole record: the bold set by the first read is gone.
        EXPECT_FALSE(run.bold);

        // Nulls read as absent, so the record ends up with nothing set.
        ASSERT_EQ(read_via(via, R"({"fontFamily":null,"underline":null})", TEXT_FORMATTING, &run),
                  "ok");
        EXPECT_TRUE(run.empty());

        TextFill fill;
        // A null stops list reads as absent, while an empty array reads as a present, empty list.
        ASSERT_EQ(read_via(via, R"({"stops":null})", TEXT_FILL, &fill), "ok");
        EXPECT_FALSE(fill.stops);
        ASSERT_EQ(read_via(via, R"({"stops":[]})", TEXT_FILL, &fill), "ok");
        ASSERT_TRUE(fill.stops);
        EXPECT_TRUE(fill.stops->empty());

        TrackedChangeInfo stamp;
        ASSERT_EQ(read_via(via, R"({"id":3,"author":"A"})", TRACKED_CHANGE_INFO, &stamp), "ok");
        // The id is held as a double, so the integer 3 reads as 3.0.
        EXPECT_EQ(stamp.id, 3.0);
    }
}

TEST(FormattingJson, WritersKeepDeclaredOrderInTextAndByteOrderInTheTree) {
    TextFormatting run;
    // The fields are set in a different order from the declared one, which shows the text writer
    // ignores the order of assignment.
    run.underline = UnderlineValue{"single", {}};
    run.bold = true;
    run.styleId = "Strong";
    run.color = ColorValue{};
    run.color->auto_ = true;
    // The text follows the declared order: bold, underline, color, styleId. The auto_ field is
    // written under the key "auto".
    EXPECT_EQ(json::to_text(run, TEXT_FORMATTING),
              R"({"bold":true,"underline":{"style":"single"},"color":{"auto":true},)"
              R"("styleId":"Strong"})");
    // The tree holds its keys in byte order, so the same run written through the tree lists color
    // and styleId before underline.
    EXPECT_EQ(json::to_text(json::to_value(run, TEXT_FORMATTING)),
              R"({"bold":true,"color":{"auto":true},"styleId":"Strong",)"
              R"("underline":{"style":"single"}})");

    // A NaN number is written as null and reads back absent.
    ColorValue color;
    color.luminanceModulation = NAN;
    EXPECT_EQ(json::to_text(color, COLOR_VALUE), R"({"luminanceModulation":null})");
    // Reading from the tree also gives the NaN back as absent.
    auto back = json::read_value(json::to_value(color, COLOR_VALUE), COLOR_VALUE);
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->luminanceModulation);

    // A present shading with nothing set is kept apart from no shading.
    run = TextFormatting{};
    run.shading = ShadingProperties{};
    EXPECT_EQ(json::to_text(run, TEXT_FORMATTING), R"({"shading":{}})");
    EXPECT_EQ(json::to_text(TextFormatting{}, TEXT_FORMATTING), "{}");
}

TEST(FormattingJson, GeneratedRecordsRoundTripThroughEveryForm) {
    // A single filler seeded with a fixed number runs through 200 passes, so each pass continues
    // its sequence instead of being reseeded. ASSERT stops at the first failure and reports the
    // pass index.
    model_json_test::RecordFiller filler(20261213);
    for (int i = 0; i < 200; ++i) {
        TextFormatting run;
        filler.fill(run);
        ASSERT_EQ(model_json_test::round_trip(run, TEXT_FORMATTING), "ok") << i;
        Borders borders;
        filler.fill(borders);
        ASSERT_EQ(model_json_test::round_trip(borders, BORDERS), "ok") << i;
        TableStructuralChangeInfo change;
        filler.fill(change);
        ASSERT_EQ(model_json_test::round_trip(change, TABLE_STRUCTURAL_CHANGE_INFO), "ok") << i;
        RawAttribute attribute;
        filler.fill(attribute);
        ASSERT_EQ(model_json_test::round_trip(attribute, RAW_ATTRIBUTE), "ok") << i;
    }
}

}  // namespace
}  // namespace docx_parse
