// The content-control snapshot as written, and the query with its refusal of
// unknown keys.

#include <gtest/gtest.h>

#include "docx_edit/structured/content_control_records.hpp"

using namespace docx_edit;

// Every key of a control is written even when unset, as null or false, and placement defaults to
// inline; the snapshot closes with complete and an empty diagnostics list.
TEST(ContentControlRecords, InfoWritesEveryKey) {
    ContentControlInfo info{"body|P1#0", std::nullopt, "richText"};
    info.anchor = Anchor{ControlAnchor{"body", "body|P1#0"}};
    info.value = UnavailableControlValue{ValueUnavailableReason::TrackedRevisions};
    // The three flags come out in this order as content, control and known inside effectiveLock.
    info.effective_lock = {true, false, true};
    // Stories are written in the order given, each as its lowercase name, and the last argument
    // false is written as complete false.
    ContentControlSnapshot snapshot{{StoryCategory::Body, StoryCategory::Comments}, {info}, false};
    EXPECT_EQ(
        snapshot.to_json(),
        R"({"schemaVersion":1,"anchorScope":"snapshot","includedStories":["body","comments"],)"
        R"("controls":[{"controlId":"body|P1#0","ooxmlId":null,"controlType":"richText",)"
        R"("tag":null,"alias":null,"lock":null,"showingPlaceholder":false,"dataBound":false,)"
        R"("placement":"inline","anchor":{"kind":"control","story":"body",)"
        R"("controlId":"body|P1#0"},"parentControlId":null,"value":{"kind":"unavailable",)"
        R"("reason":"tracked-revisions"},"multiLine":null,"effectiveLock":{"content":true,)"
        R"("control":false,"known":true}}],"complete":false,"diagnostics":[]})");

    // After the value changes to text, the record alone is written and searched rather than
    // compared whole; multiLine, now false instead of null, follows the value directly.
    info.value = TextControlValue{"x"};
    info.multi_line = false;
    info.placement = ControlPlacement::Block;
    platform::json::TextWriter writer;
    info.write_json(writer);
    EXPECT_NE(writer.text().find(R"("placement":"block")"), std::string_view::npos);
    EXPECT_NE(writer.text().find(R"("value":{"kind":"text","text":"x"},"multiLine":false)"),
              std::string_view::npos);

    // A default snapshot has no stories or controls and counts as complete.
    EXPECT_EQ(ContentControlSnapshot{}.to_json(),
              R"({"schemaVersion":1,"anchorScope":"snapshot","includedStories":[],)"
              R"("controls":[],"complete":true,"diagnostics":[]})");
}

// A query is read from an object whose kind may come before or after its one field, or from a
// two-element array of kind then value; whitespace around the text and an empty alias are both
// accepted.
TEST(ContentControlRecords, Query) {
    struct Read {
        const char* text;
        ContentControlQuery expected;
    };
    const Read reads[] = {
        {R"({"tag":"x","kind":"tag"})", {ControlTagQuery{"x"}}},
        {R"(["tag","x"])", {ControlTagQuery{"x"}}},
        {R"( {"kind":"id","controlId":"body|P1#0"} )", {ControlIdQuery{"body|P1#0"}}},
        {R"({"kind":"ooxmlId","ooxmlId":"12"})", {ControlOoxmlIdQuery{"12"}}},
        {R"({"kind":"alias","alias":""})", {ControlAliasQuery{""}}},
    };
    for (const auto& r : reads) {
        auto query = ContentControlQuery::deserialize(r.text);
        ASSERT_TRUE(query.has_value()) << r.text << ": " << query.error().message();
        EXPECT_EQ(*query, r.expected) << r.text;
    }

    struct Refusal {
        const char* text;
        const char* message;
    };
    // Each message ends with where reading stopped: field errors point at the closing brace, so
    // the 11-character {"tag":"x"} reports column 11, while an unknown kind points at the end of
    // its string and trailing text at its first character, column 26 in the last case.
    const Refusal refusals[] = {
        {R"({"kind":"id","controlId":"c","tag":"x"})",
         "unknown field `tag`, expected `controlId` at line 1 column 39"},
        {R"({"kind":"name","name":"x"})",
         "unknown variant `name`, expected one of `id`, `tag`, `ooxmlId`, `alias` at line 1 column "
         "14"},
        {R"({"kind":"tag"})", "missing field `tag` at line 1 column 14"},
        {R"({"tag":"x"})", "missing field `kind` at line 1 column 11"},
        {R"({"kind":"alias","alias":3})",
         "invalid type: integer `3`, expected a string at line 1 column 26"},
        {R"({"kind":"tag","tag":"x","tag":"y"})", "duplicate field `tag` at line 1 column 34"},
        {R"({"kind":"tag","tag":"x"} x)", "trailing characters at line 1 column 26"},
    };
    for (const auto& r : refusals) {
        auto query = ContentControlQuery::deserialize(r.text);
        ASSERT_FALSE(query.has_value()) << r.text;
        EXPECT_EQ(query.error().message(), r.message) << r.text;
    }
}
