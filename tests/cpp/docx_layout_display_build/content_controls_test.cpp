/*
 * Stamps content-control attributes onto display primitives from a start index onward. The
 * innermost group becomes each primitive's own control, and the full list of groups,
 * depth-numbered from 1, becomes its path. The test checks which primitives are left alone: those
 * before the start index, lines, and ones already carrying a control. It also checks that a stale
 * path is replaced, and that an empty group list changes nothing.
 */
#include "docx_layout/display_build/content_controls.hpp"

#include <gtest/gtest.h>

#include "furniture_support.hpp"

namespace docx_layout {
namespace {

using furniture_test::primitives_json;
using furniture_test::read_wire;

TEST(ContentControls, InnermostControlAndPathOnEveryPrimitiveButLines) {
    auto groups = read_wire<std::vector<SdtGroupIn>>(
        R"([{"id":"outer","sdtType":"richText","tag":"t","alias":"a","lock":"sdtLocked","checked":false,"bound":true,"repeatingItem":true},
            {"id":"inner","sdtType":"text"}])",
        platform::json::ListCodec<SdtGroupIn>(SDT_GROUP_IN));

    std::vector<Primitive> primitives;
    // Index 0 comes before the start index of 1, so this rect gets nothing.
    primitives.push_back(Primitive{RectPrimitive{.fill = "before"}});  // not in the range
    primitives.push_back(Primitive{RectPrimitive{.fill = "own"}});
    // A nested block stamped its own control first; it is kept.
    primitives.back().metadata().sdt =
        SdtAttrs{.group_id = "nested", .sdt_type = "text", .depth = 3};
    primitives.push_back(Primitive{LinePrimitive{.color = "border"}});
    primitives.push_back(Primitive{RectPrimitive{.fill = "tagged"}});
    primitives.back().metadata().sdt_path = {SdtAttrs{.group_id = "stale"}};
    // The outer group gets depth 1 and the inner group depth 2. Optional fields such as tag,
    // alias, lock and the flags are written only where the group has them.
    tag_content_controls(primitives, 1, groups);

    // The "own" rect shows no path at all, so a primitive that already has a control is skipped
    // entirely, not merged.
    EXPECT_EQ(
        primitives_json(primitives),
        R"({"kind":"rect","x":0,"y":0,"w":0,"h":0,"fill":"before"})"
        "\n"
        R"({"kind":"rect","x":0,"y":0,"w":0,"h":0,"fill":"own","sdt":{"groupId":"nested","sdtType":"text","depth":3}})"
        "\n"
        R"({"kind":"line","x1":0,"y1":0,"x2":0,"y2":0,"strokeWidth":0,"color":"border"})"
        "\n"
        R"({"kind":"rect","x":0,"y":0,"w":0,"h":0,"fill":"tagged","sdt":{"groupId":"inner","sdtType":"text","depth":2},"sdtPath":[{"groupId":"outer","sdtType":"richText","depth":1,"tag":"t","alias":"a","lock":"sdtLocked","checked":false,"bound":true,"repeatingItem":true},{"groupId":"inner","sdtType":"text","depth":2}]})"
        "\n");

    // No groups: nothing changes.
    std::vector<Primitive> untouched = {Primitive{RectPrimitive{.fill = "x"}}};
    tag_content_controls(untouched, 0, {});
    EXPECT_FALSE(untouched[0].metadata().sdt);
}

}  // namespace
}  // namespace docx_layout
