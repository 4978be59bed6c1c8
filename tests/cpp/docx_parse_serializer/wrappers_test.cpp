#include "docx_parse/serializer/wrappers.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docx_parse/model/wrapper_spans.hpp"

namespace docx_parse::serializer {
namespace {

WrapperSpan span(std::uint32_t first, std::uint32_t count, std::uint32_t level,
                 std::string name = "w:smartTag") {
    return WrapperSpan{first, count, level, std::move(name), {}, {}, {}};
}

// Items are written as "<i/>" after what the wrapper writer puts before
// each one.
std::string write(const std::vector<WrapperSpan>& spans, std::size_t items) {
    WrapperWriter writer(spans, items);
    std::string out;
    for (std::size_t i = 0;; ++i) {
        auto done = writer.before(i, out);
        EXPECT_TRUE(done) << done.error().message();
        if (i == items) break;
        out += "<i/>";
    }
    return out;
}

// Nesting follows the levels, so empty wrappers at one place are told
// apart; spans that do not fit are left out and the output stays well
// nested whatever the spans say.
TEST(WrapperWriter, OpensAndClosesAroundTheItems) {
    struct Case {
        std::vector<WrapperSpan> spans;
        std::size_t items;
        std::string_view result;
    };
    const Case cases[] = {
        {{span(1, 2, 0)}, 4, "<i/><w:smartTag><i/><i/></w:smartTag><i/>"},
        {{span(0, 2, 0), span(0, 1, 1, "w:dir")},
         2,
         "<w:smartTag><w:dir><i/></w:dir><i/></w:smartTag>"},
        {{span(0, 0, 0), span(0, 0, 0, "w:bdo")}, 0, "<w:smartTag></w:smartTag><w:bdo></w:bdo>"},
        {{span(0, 0, 0), span(0, 0, 1, "w:bdo")}, 0, "<w:smartTag><w:bdo></w:bdo></w:smartTag>"},
        {{span(0, 1, 0), span(1, 0, 0, "w:bdo")},
         1,
         "<w:smartTag><i/></w:smartTag><w:bdo></w:bdo>"},
        // Past the end, out of order, deeper than the spans around it.
        {{span(0, 3, 0)}, 2, "<i/><i/>"},
        {{span(1, 1, 0), span(0, 1, 0, "w:dir")}, 2, "<i/><w:smartTag><i/></w:smartTag>"},
        {{span(0, 1, 2)}, 1, "<i/>"},
        // A child reaching past its parent keeps the parent open: nesting
        // wins over the spans.
        {{span(0, 1, 0), span(0, 2, 1, "w:dir")},
         2,
         "<w:smartTag><w:dir><i/><i/></w:dir></w:smartTag>"},
    };
    for (const Case& c : cases) EXPECT_EQ(write(c.spans, c.items), c.result);
}

TEST(WrapperWriter, WritesAttributesPropertiesAndContentElement) {
    WrapperSpan control = span(0, 1, 0, "w:sdt");
    control.attributes = {{"w:x", "a\"b"}};
    control.properties = "<w:sdtPr><w:tag w:val=\"t\"/></w:sdtPr>";
    control.content = "w:sdtContent";
    EXPECT_EQ(write({control}, 1),
              "<w:sdt w:x=\"a&quot;b\"><w:sdtPr><w:tag w:val=\"t\"/></w:sdtPr><w:sdtContent><i/>"
              "</w:sdtContent></w:sdt>");
}

TEST(WrapperWriter, DamagedWrapperFailsTheWrite) {
    for (WrapperSpan bad :
         {span(0, 1, 0, "w:smartTag a=\"1\""), span(0, 1, 0, ""), span(0, 1, 0, "w:smartTag")}) {
        if (bad.name == "w:smartTag") bad.properties = "</w:smartTag><w:smartTag>";
        std::vector<WrapperSpan> spans{bad};
        WrapperWriter writer(spans, 1);
        std::string out;
        EXPECT_FALSE(writer.before(0, out)) << bad.name;
    }
}

// Removing items keeps each span over the items it held that stay; a span
// left with none stays where they were.
TEST(WrapperSpans, FollowRemovedItems) {
    std::vector<int> items{0, 1, 2, 3, 4};
    std::vector<WrapperSpan> spans{span(1, 3, 0), span(2, 1, 1), span(4, 1, 0)};
    erase_items_keeping_spans(items, spans, [](int item) { return item == 2 || item == 4; });
    EXPECT_EQ(items, (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(spans[0].first, 1u);
    EXPECT_EQ(spans[0].count, 2u);
    EXPECT_EQ(spans[1].first, 2u);
    EXPECT_EQ(spans[1].count, 0u);
    EXPECT_EQ(spans[2].first, 3u);
    EXPECT_EQ(spans[2].count, 0u);

    std::vector<WrapperSpan> rewritten{span(0, 5, 0), span(1, 2, 1), span(0, 5, 1)};
    fit_wrapper_spans_to_rewrite(rewritten, 5, 1);
    ASSERT_EQ(rewritten.size(), 2u);
    EXPECT_EQ(rewritten[1].level, 1u);
    EXPECT_EQ(rewritten[1].count, 1u);
}

}  // namespace
}  // namespace docx_parse::serializer
