// A closed set's word that keeps any other word: known words become the
// enumeration, others stay text, and every word is written back as read.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/open_name.hpp"
#include "platform/json/open_name_codec.hpp"
#include "support/json_flavours.hpp"

namespace {

namespace json = platform::json;
using json_test::read_via;
using json_test::Via;

enum class Side : std::uint8_t { Left, Right };
constexpr std::array<std::string_view, 2> SIDE_NAMES{"left", "right"};
using SideName = platform::OpenName<Side, SIDE_NAMES>;
constinit const json::OpenNameCodec<SideName> SIDE_NAME;

TEST(OpenName, KnownWordsBecomeValuesOthersStayText) {
    struct Case {
        const char* json;
        std::optional<Side> known;  // none: kept as text
        const char* written;        // the text written back, or the refusal
    };
    const Case cases[] = {
        {R"("right")", Side::Right, R"("right")"},
        {R"("left")", Side::Left, R"("left")"},
        {R"("Right")", std::nullopt, R"("Right")"},  // words match case-sensitively
        {R"("")", std::nullopt, R"("")"},            // the empty word is a word too
        {R"("middle")", std::nullopt, R"("middle")"},
        {"1", std::nullopt, "invalid type: integer `1`, expected a string"},
        {"null", std::nullopt, "invalid type: null, expected a string"},
    };
    for (const Via via : json_test::ALL_VIAS)
        for (const Case& c : cases) {
            SideName read;
            const std::string outcome = read_via(via, c.json, SIDE_NAME, &read);
            if (outcome != "ok") {
                EXPECT_EQ(outcome, c.written) << c.json << " via " << json_test::via_name(via);
                continue;
            }
            EXPECT_EQ(read.known(), c.known) << c.json;
            EXPECT_EQ(read.is_other(), !c.known) << c.json;
            EXPECT_EQ(json::to_text(read, SIDE_NAME), c.written) << c.json;
            EXPECT_EQ(json::to_text(SIDE_NAME.to_value(read)), c.written) << c.json;
        }
}

TEST(OpenName, EqualExactlyWhenTheWordsAre) {
    EXPECT_EQ(SideName("right"), Side::Right);
    EXPECT_EQ(SideName(Side::Right), SideName("right"));
    EXPECT_EQ(SideName(), Side::Left);
    // A kept word never equals a value, not even the first one it sits beside.
    EXPECT_NE(SideName("middle"), Side::Left);
    EXPECT_NE(SideName("middle"), SideName(Side::Left));
    EXPECT_NE(SideName(""), SideName(Side::Left));
    EXPECT_EQ(SideName("middle"), SideName(std::string("middle")));
    EXPECT_EQ(SideName("middle").text(), "middle");
    EXPECT_EQ(SideName::name(Side::Right), "right");
    EXPECT_EQ(platform::text_of(std::optional<SideName>()), std::nullopt);
    EXPECT_EQ(platform::text_of(std::optional<SideName>(Side::Right)), "right");
}

}  // namespace
