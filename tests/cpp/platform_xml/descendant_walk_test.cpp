/*
 * Checks walk_descendants on two trees built with XmlTreeBuilder. The callback's Descend result
 * chooses whether the walk goes into an element, skips its children, or ends the whole walk. The
 * tests check visiting order, the returned stopped flag and the max_depth cap, which counts levels
 * below the root.
 */
#include "platform/xml/descendant_walk.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/xml/tree_builder.hpp"

namespace platform::xml {
namespace {

// <r>a<b>t<c><d/></c></b><e/></r>
XmlTree sample() {
    // Every start_element is closed by its own end_element before finish, so the calls mirror the
    // tree in the comment above.
    XmlTreeBuilder b;
    b.start_element("r");
    b.start_element("a");
    b.end_element();
    b.start_element("b");
    b.add_text("t");
    b.start_element("c");
    b.start_element("d");
    b.end_element();
    b.end_element();
    b.end_element();
    b.start_element("e");
    b.end_element();
    b.end_element();
    return b.finish();
}

TEST(DescendantWalk, OrderSkipsStopsAndDepthCap) {
    struct Case {
        const char* name;
        std::size_t max_depth;
        std::string_view over;  // local name whose children are passed over
        std::string_view stop;  // local name that ends the walk
        std::string visited;
        bool stopped;
    };
    // With depth 1 only the root's children a, b and e are visited, and depth 2 adds t and c but
    // not d. Stopping at d still records d, skips e and returns true. Passing over b records b but
    // none of t, c or d.
    const Case cases[] = {
        {"document order, text included", 16, "", "", "abtcde", false},
        {"children of b passed over", 16, "b", "", "abe", false},
        {"stop at d", 16, "", "d", "abtcd", true},
        {"one level", 1, "", "", "abe", false},
        {"two levels", 2, "", "", "abtce", false},
        {"no levels", 0, "", "", "", false},
    };
    const XmlTree tree = sample();
    for (const Case& c : cases) {
        std::string visited;
        const bool stopped = walk_descendants(*tree.root(), c.max_depth, [&](const XmlNode& node) {
            if (!node.is_element()) {
                visited += node.text();
                return Descend::Into;
            }
            std::string_view local = node.as_element().local_name();
            visited += local;
            if (local == c.stop) return Descend::Stop;
            return local == c.over ? Descend::Over : Descend::Into;
        });
        EXPECT_EQ(visited, c.visited) << c.name;
        EXPECT_EQ(stopped, c.stopped) << c.name;
    }
}

// Deeper than the levels the walk keeps without allocating: order and the
// depth cap hold on both sides of that line.
TEST(DescendantWalk, DeepChainKeepsOrderAndCap) {
    constexpr int LEVELS = 40;
    XmlTreeBuilder b;
    b.start_element("root");
    // Each e(i) holds t(i) and then e(i+1). The second loop closes one e per step and adds
    // after(i) as the next sibling of e(i).
    for (int i = 0; i < LEVELS; ++i) {
        b.start_element("e" + std::to_string(i));
        b.add_text("t" + std::to_string(i));
    }
    for (int i = 0; i < LEVELS; ++i) {
        b.end_element();
        b.start_element("after" + std::to_string(LEVELS - 1 - i));
        b.end_element();
    }
    b.end_element();
    const XmlTree tree = b.finish();
    for (std::size_t cap : {std::size_t{3}, std::size_t{9}, std::size_t{17}, std::size_t{100}}) {
        std::string visited;
        walk_descendants(*tree.root(), cap, [&](const XmlNode& node) {
            visited += node.is_element() ? std::string(node.as_element().name()) : std::string(node.text());
            visited += ' ';
            return Descend::Into;
        });
        // e(k) and after(k) sit k + 1 levels below the root, t(k) one more.
        const int levels = static_cast<int>(std::min<std::size_t>(cap, LEVELS));
        std::string expected;
        for (int k = 0; k < levels; ++k) {
            expected += "e" + std::to_string(k) + " ";
            // With cap 3, for example: e0, e1 and e2 sit at levels 1 to 3, t0 and t1 at levels 2
            // and 3 fit, and t2 at level 4 does not.
            if (k + 2 <= static_cast<int>(cap)) expected += "t" + std::to_string(k) + " ";
        }
        for (int k = levels - 1; k >= 0; --k) expected += "after" + std::to_string(k) + " ";
        EXPECT_EQ(visited, expected) << cap;
    }
}

}  // namespace
}  // namespace platform::xml
