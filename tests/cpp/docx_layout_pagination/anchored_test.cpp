// Anchored objects: positions resolved against the page, its margins, the
// column and the paragraph, and the stacking order of what floats.

#include "docx_layout/pagination/place.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "pagination_fixture.hpp"
#include "platform/json/text_reader.hpp"

namespace docx_layout {
namespace {

using namespace pagination_fixture;  // NOLINT(google-build-using-namespace)

// Used as an offset that cannot be placed, so the alignment takes over.
constexpr double NOT_FINITE = std::numeric_limits<double>::infinity();

// A letter page of 816 × 1056 with 96 margins on every side. The column starts at the left margin
// and is 816 − 2·96 = 624 wide, and the cursor is at y 300. `odd` chooses which side counts as
// inside.
AnchorFrame letter_frame(bool odd) {
    return AnchorFrame{.page_width = 816,
                       .page_height = 1056,
                       .left = 96,
                       .right = 96,
                       .top = 96,
                       .bottom = 96,
                       .column_x = 96,
                       .cursor_y = 300,
                       .column_width = 624,
                       .remaining_height = 400,
                       .odd_page = odd};
}

AxisPosition axis(std::optional<std::string> relative_to, std::optional<std::string> align,
                  std::optional<double> offset = std::nullopt) {
    return AxisPosition{
        .align = std::move(align), .pos_offset = offset, .relative_to = std::move(relative_to)};
}

// Worked values for the 200 × 50 object. The margin centre is 96 + (624 − 200)/2 = 308. Page right
// is 816 − 200 = 616, and bottom or right vertically is 1056 − 50 = 1006. Outside and the column's
// right are 96 + 624 − 200 = 520 on odd and even pages alike. The inside margin gives 0 on an odd
// page and 616 on an even one. An unknown vertical band falls back to the cursor at 300.
TEST(AnchorPosition, AxesAgainstTheirBands) {
    struct Case {
        const char* name;
        AxisPosition axis;
        bool horizontal;
        bool odd;
        double expected;  // for an object 200 wide and 50 high
    };
    const Case cases[] = {
        {"page offset", axis("page", std::nullopt, 100), true, true, 100},
        {"margin centre", axis("margin", "center"), true, true, 308},
        {"bottom margin, bottom", axis("bottomMargin", "bottom"), false, true, 1006},
        {"inside margin on an odd page", axis("insideMargin", "inside"), true, true, 0},
        {"inside margin on an even page", axis("insideMargin", "inside"), true, false, 616},
        {"outside on an odd page", axis("margin", "outside"), true, true, 520},
        {"outside on an even page", axis("margin", "outside"), true, false, 520},
        {"unknown band is the column", axis("character", "right"), true, true, 520},
        {"unknown band is the paragraph", axis("line", std::nullopt), false, true, 300},
        {"non-finite offset gives way to the alignment", axis("page", "right", NOT_FINITE), true,
         true, 616},
        {"right works vertically", axis("page", "right"), false, true, 1006},
        {"left is the start", axis("margin", "left"), true, true, 96},
    };
    for (const auto& c : cases) {
        // Width and height are passed separately, and only the one along the axis affects the
        // result.
        EXPECT_EQ(resolve_anchor_axis(letter_frame(c.odd), 200, 50, &c.axis, c.horizontal),
                  c.expected)
            << c.name;
    }
}

TEST(AnchorPosition, SimplePositionAndNoAnchor) {
    const AnchorFrame frame = letter_frame(true);
    // With no position, the object sits at the column's x of 96 and the cursor's y of 300.
    EXPECT_EQ(resolve_anchor_position(nullptr, frame, 10, 10), (AnchorPoint{96, 300}));
    ImageRunPosition simple;
    simple.use_simple_pos = true;
    simple.simple_pos = *platform::json::parse_value(R"({"x":10})");
    simple.horizontal = axis("page", std::nullopt, 500);
    // The simple position gives only x, so x is 10 and the page offset of 500 is not used. y stays
    // at the cursor.
    EXPECT_EQ(resolve_anchor_position(&simple, frame, 10, 10), (AnchorPoint{10, 300}));
    simple.simple_pos = platform::json::Value(5.0);
    // When simple_pos is a number rather than an object, the horizontal axis decides instead,
    // giving the page offset of 500.
    EXPECT_EQ(resolve_anchor_position(&simple, frame, 10, 10), (AnchorPoint{500, 300}));
}

// A 200 × 50 rectangle shape with its measure. Doubled braces are literal braces for fmt, and
// `members` goes after height.
std::string shape(std::string_view members) {
    return fmt::format(
        R"({{"block":{{"kind":"shape","id":"s","shapeType":"rect","geometryPath":[],"children":[],"width":200,"height":50{}}},"measure":{{"kind":"shape","width":200,"height":50}}}})",
        members);
}

// z_index defaults to 1. A relativeHeight of 0 also gives 1, one past 32 bits is capped at
// 2147483647, and behindDoc gives -1 whatever the relativeHeight. The x of 308 is the margin
// centre worked out above.
TEST(AnchoredFlow, ShapesFloatWithTheirStacking) {
    struct Case {
        const char* name;
        std::string members;
        double x;
        double z_index;
    };
    const std::string centred =
        R"("position":{"horizontal":{"relativeTo":"margin","align":"center"}})";
    const Case cases[] = {
        {"centred on the margin", "," + centred, 308, 1},
        {"relative height beyond 32 bits", "," + centred + R"(,"relativeHeight":5000000000)", 308,
         2147483647},
        {"relative height 0", "," + centred + R"(,"relativeHeight":0)", 308, 1},
        {"behind the text", "," + centred + R"(,"relativeHeight":7,"behindDoc":true)", 308, -1},
    };
    for (const auto& c : cases) {
        const Layout layout = lay_out(envelope({paragraph("p", 1, 20), shape(c.members)}));
        // Fragment 0 is the paragraph, so the shape is fragment 1.
        const auto& fragment = std::get<ShapeFragment>(layout.pages.at(0).fragments.at(1).kind);
        EXPECT_EQ(fragment.head.x, c.x) << c.name;
        // 116 is the 96 top margin plus 20.
        EXPECT_EQ(fragment.head.y, 116) << c.name;  // the paragraph band starts at the cursor
        EXPECT_EQ(fragment.z_index, c.z_index) << c.name;
        EXPECT_EQ(fragment.is_anchored, true) << c.name;
    }
    // Without a position the shape is in the flow.
    const Layout inline_shape = lay_out(envelope({paragraph("p", 1, 20), shape("")}));
    const auto& fragment = std::get<ShapeFragment>(inline_shape.pages.at(0).fragments.at(1).kind);
    EXPECT_EQ(fragment.is_anchored, std::nullopt);
    EXPECT_EQ(fragment.z_index, std::nullopt);
    EXPECT_EQ(fragment.head.y, 116);
}

std::string image(std::string_view anchor) {
    return fmt::format(
        R"({{"block":{{"kind":"image","id":"i","src":"","width":100,"height":40{}}},"measure":{{"kind":"image","width":100,"height":40}}}})",
        anchor);
}

TEST(AnchoredFlow, ImagesAnchoredOrInline) {
    const std::string p = paragraph("p", 1, 20);
    // Takes the last fragment on the first page, which these envelopes end with the image.
    const auto image_at = [](const Layout& layout) {
        return std::get<ImageFragment>(layout.pages.at(0).fragments.back().kind);
    };
    const auto offsets = image_at(lay_out(envelope(
        {p,
         image(R"(,"anchor":{"isAnchored":true,"offsetH":30,"offsetV":40,"relativeHeight":3})")})));
    // The offsets are used as they are, from the page's origin, and relativeHeight 3 becomes the
    // z_index.
    EXPECT_EQ(offsets.head.x, 30);
    EXPECT_EQ(offsets.head.y, 40);
    EXPECT_EQ(offsets.z_index, 3);
    // Kept clear of the paragraph it would overlap.
    const auto clear = image_at(lay_out(envelope(
        {p,
         image(
             R"(,"anchor":{"isAnchored":true,"offsetH":96,"offsetV":100,"allowOverlap":false})")})));
    // allowOverlap false moves it from y 100 down to 116, below the paragraph.
    EXPECT_EQ(clear.head.y, 116);
    const auto flowing =
        image_at(lay_out(envelope({p, image(R"(,"anchor":{"isAnchored":false})")})));
    EXPECT_EQ(flowing.head.y, 116);
    // An image that is not anchored has no is_anchored value, rather than false.
    EXPECT_EQ(flowing.is_anchored, std::nullopt);
}

// wrapType is matched case-sensitively, so "TopAndBottom" does not float. "none" does not float
// either. "behind" floats with z -1, and displayMode "float" floats with no wrapType.
TEST(AnchoredFlow, TextBoxesFloatByWrapType) {
    const auto box = [](std::string_view members) {
        return fmt::format(
            R"({{"block":{{"kind":"textBox","id":"t","width":100,"content":[]{}}},"measure":{{"kind":"textBox","width":100,"height":30,"innerMeasures":[]}}}})",
            members);
    };
    struct Case {
        std::string members;
        std::optional<bool> floating;
        std::optional<double> z_index;
    };
    const Case cases[] = {
        {R"(,"wrapType":"none")", std::nullopt, std::nullopt},
        {R"(,"wrapType":"topAndBottom")", true, 1.0},
        {R"(,"wrapType":"TopAndBottom")", std::nullopt, std::nullopt},
        {R"(,"wrapType":"behind")", true, -1.0},
        {R"(,"displayMode":"float")", true, 1.0},
    };
    for (const auto& c : cases) {
        // The box is the only block, so it is fragment 0.
        const Layout layout = lay_out(envelope({box(c.members)}));
        const auto& fragment = std::get<TextBoxFragment>(layout.pages.at(0).fragments.at(0).kind);
        EXPECT_EQ(fragment.is_floating, c.floating) << c.members;
        EXPECT_EQ(fragment.z_index, c.z_index) << c.members;
    }
}

}  // namespace
}  // namespace docx_layout
