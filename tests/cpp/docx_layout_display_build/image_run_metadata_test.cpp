/*
 * Tests the helpers that turn an image run's fields into primitive metadata. Link text is filtered
 * by scheme before it can become an href, and rotation and flips are read from a CSS-style
 * transform string. set_image_run_metadata combines these with hyperlink, content frame, border
 * and revision fields onto a primitive whose own box it leaves at zero. rotate_cell_box turns a
 * box into the frame of a rotated table cell.
 */
#include "docx_layout/display_build/image_run_metadata.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "docx_layout/wire/image_run_in.hpp"
#include "furniture_support.hpp"

namespace docx_layout {
namespace {

using furniture_test::primitive_json;
using furniture_test::read_wire;

// Schemes are matched regardless of case, so HTTP passes and JavaScript is refused. Control and
// blank characters before or inside a scheme do not hide it. Text with no scheme before its first
// slash, or that starts with a colon, passes as given, keeping its spacing.
TEST(LinkTargets, OnlyHarmlessSchemesPass) {
    struct Case {
        std::string_view href;
        std::optional<std::string_view> kept;  // the text passed on, or no link
    } cases[] = {
        {"https://example.com/a?b", "https://example.com/a?b"},
        {"HTTP://EXAMPLE.COM", "HTTP://EXAMPLE.COM"},
        {"mailto:a@b.c", "mailto:a@b.c"},
        {"tel:+441234", "tel:+441234"},
        {"ftp://host/file", "ftp://host/file"},
        {"#bookmark", "#bookmark"},
        {"report.docx", "report.docx"},
        {"dir/a:b", "dir/a:b"},
        {":colon-first", ":colon-first"},
        {"  https://x", "  https://x"},  // kept as given, not as cleaned
        {" java\tscript:x", std::nullopt},
        {"java\nscript:alert(1)", std::nullopt},
        {"\x01javascript:x", std::nullopt},
        {"JavaScript:x", std::nullopt},
        {"data:text/html,x", std::nullopt},
        {"file:///etc/passwd", std::nullopt},
        {"vbscript:x", std::nullopt},
        {"sms:123", std::nullopt},
        {" \t \t", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        auto result = safe_link_target(c.href);
        EXPECT_EQ(result.has_value(), c.kept.has_value()) << c.href;
        if (result && c.kept) {
            EXPECT_EQ(*result, *c.kept) << c.href;
        }
    }
}

// Angles are reduced into 0 to 360, so -45 gives 315 and 450 gives 90. Only the first rotate
// counts, and radians, non-numbers and overflowing values give 0.
TEST(Transforms, RotationAndFlipsReadTheWayTheyAreWritten) {
    struct Rotation {
        const char* text;
        double angle;
    } rotations[] = {
        {"rotate(30deg)", 30},
        {"rotate( 30deg)", 30},
        {"rotate(-45deg)", 315},
        {"rotate(-90deg)", 270},
        {"rotate(450deg)", 90},
        {"rotate(360deg)", 0},
        {"translate(5px) rotate(90deg) rotate(10deg)", 90},
        {"rotate(1.57rad)", 0},
        {"rotate(abc deg)", 0},
        {"rotate(1e999deg)", 0},
        {"scale(2)", 0},
    };
    for (const auto& c : rotations) {
        std::string text = c.text;
        EXPECT_DOUBLE_EQ(rotation_from_transform(&text), c.angle) << c.text;
    }
    EXPECT_EQ(rotation_from_transform(nullptr), 0);

    // A flip needs -1 written inside scaleX or scaleY, with spaces allowed around it and before
    // the axis letter. -1.0, a two-argument scale and lowercase scalex do not count.
    struct Flip {
        const char* text;
        bool x, y;
    } flips[] = {
        {"scaleX(-1)", true, false},
        {"scale X(-1)", true, false},
        {"rotate(10deg) scaleY( -1 )", false, true},
        {"scaleX(-1.0)", false, false},
        {"scale(-1, 1)", false, false},
        {"scalex(-1)", false, false},
    };
    for (const auto& c : flips) {
        std::string text = c.text;
        EXPECT_EQ(transform_has_flip(&text, FlipAxis::X), c.x) << c.text;
        EXPECT_EQ(transform_has_flip(&text, FlipAxis::Y), c.y) << c.text;
    }
    EXPECT_FALSE(transform_has_flip(nullptr, FlipAxis::X));
}

// Writes only metadata for a run at (x, y) and serializes it, so the primitive's own box stays at
// zero.
std::string image_run_metadata_json(std::string_view run_json, double x, double y) {
    ImagePrimitive image{.rel_id = "r"};
    set_image_run_metadata(image.metadata, read_wire<ImageRunIn>(run_json, IMAGE_RUN_IN), x, y);
    return primitive_json(Primitive{image});
}

TEST(ImageRunMetadata, LinksFlipsFrameAndRevision) {
    constexpr auto box = R"({"kind":"image","relId":"r","x":0,"y":0,"w":0,"h":0,)";
    struct Case {
        const char* run;
        const char* expected;
    } cases[] = {
        {R"({"src":"a","width":60,"height":40})", R"("flipH":false,"flipV":false})"},
        // A hyperlink without href falls back to hlinkHref, filtered alike;
        // its tooltip is written twice.
        {R"({"src":"a","width":60,"height":40,"hlinkHref":"javascript:x","hyperlink":{"tooltip":"t","history":true}})",
         R"("tooltip":"t","linkTitle":"t","linkHistory":true,"flipH":false,"flipV":false})"},
        {R"({"src":"a","width":60,"height":40,"hlinkHref":"https://h","hyperlink":{"target":"_blank"}})",
         R"("href":"https://h","linkTarget":"_blank","flipH":false,"flipV":false})"},
        {R"x({"src":"a","width":60,"height":40,"transform":"scaleY(-1)","flipH":true,"rotationBounds":{"offsetX":10,"offsetY":-5},"shapeType":"rect","outline":{"w":1}})x",
         R"("flipH":true,"flipV":true,"shapeType":"rect","contentFrame":{"x":110,"y":195,"w":60,"h":40},"border":{"w":1}})"},
        // Inserted wins over deleted; the id is written in its shortest form.
        {R"({"src":"a","width":1,"height":1,"isInsertion":true,"isDeletion":true,"changeRevisionId":12.0,"changeAuthor":"Ann"})",
         R"("revision":{"author":"Ann","date":"","revisionId":"12","kind":"ins"},"flipH":false,"flipV":false})"},
        {R"({"src":"a","width":1,"height":1,"isDeletion":true,"changeRevisionId":12.5})",
         R"("revision":{"author":"","date":"","revisionId":"12.5","kind":"del"},"flipH":false,"flipV":false})"},
    };
    // With x 100 and y 200, rotationBounds offsets of 10 and -5 put the content frame at 110, 195,
    // sized 60 by 40 from the run. A revision id of 12.0 prints as 12, and a missing author or
    // date is written empty.
    for (const auto& c : cases)
        EXPECT_EQ(image_run_metadata_json(c.run, 100, 200), std::string(box) + c.expected) << c.run;
}

TEST(ImageRunMetadata, TurnedCellBoxes) {
    CellBox cell{.x = 100, .y = 100, .width = 50, .height = 200};
    CellBox box{.x = 0, .y = 0, .width = 40, .height = 20};
    // Turned 90 degrees, the 40 by 20 box becomes 20 by 40, placed at 100 + 50 - 20 = 130 against
    // the cell's right edge and at its top, 100. Turned -90 degrees, it lands at x 100 and y 100 +
    // 200 - 40 = 260.
    EXPECT_EQ(rotate_cell_box(box, 90, cell), (CellBox{130, 100, 20, 40}));
    // Bottom to top: the box's top-left lands at the cell's bottom-left.
    EXPECT_EQ(rotate_cell_box(box, -90, cell), (CellBox{100, 260, 20, 40}));
}

}  // namespace
}  // namespace docx_layout
