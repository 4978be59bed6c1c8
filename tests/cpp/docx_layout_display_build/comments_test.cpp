// Comment state: status from the resolved ids, author entry and colour,
// thread texts and replies, resolved ranges dropped, active ranges tinted
// and revision marks coloured by their author.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display_build_fixture.hpp"
#include "docx_layout/display_build/display_build_seams.hpp"

#include <fmt/format.h>

namespace {

using namespace docx_layout;

// Builds a comment-range decoration tinted yellow and tagged with the given comment ids. The
// yellow is the colour a range keeps when no author colour applies.
Primitive commented(std::vector<std::string> ids, DecorationKind deco = DecorationKind::CommentRange) {
    DecorationPrimitive range{.deco = deco, .color = "#ffff00"};
    range.metadata.comment_ids = std::move(ids);
    return {std::move(range)};
}

// Copies the list, applies a comment state built from the resolved ids, authors and threads, and
// returns the result, so each case starts fresh.
std::vector<Primitive> applied(std::vector<Primitive> list, const std::vector<std::int64_t>& resolved,
                               const std::vector<CommentAuthorIn>& authors = {},
                               const std::vector<CommentThreadIn>& threads = {}) {
    const CommentState state(resolved, authors, threads);
    apply_comment_state(list, state);
    return list;
}

TEST(CommentState, StatusFromResolvedIds) {
    struct Case {
        std::vector<std::string> ids;
        std::vector<std::int64_t> resolved;
        bool kept;
    };
    // A range is dropped only when every one of its ids parses as a whole integer that is in the
    // resolved set. A single leading sign is allowed, as with "+7" and "-3". Ids such as "7a",
    // "-", "", "+-7", or a value too large for 64 bits never match. One unresolved id ("8"), an
    // empty id list, or an empty resolved set keeps the range.
    const Case cases[] = {
        {{"7"}, {7}, false},      {{"+7"}, {7}, false},      {{"-3"}, {-3}, false},
        {{"7", "8"}, {7}, true},  {{"7a"}, {7}, true},       {{"-"}, {7}, true},
        {{""}, {7}, true},        {{"+-7"}, {-7}, true},     {{}, {7}, true},
        {{"7"}, {}, true},        {{"99999999999999999999"}, {7}, true},
    };
    for (const Case& c : cases) {
        const std::vector<Primitive> out = applied({commented(c.ids)}, c.resolved);
        // The first id is streamed, or nothing when there are none, so a failure names the case.
        ASSERT_EQ(out.size(), c.kept ? 1u : 0u) << (c.ids.empty() ? "" : c.ids[0]);
        if (c.kept) {
            // Every range that is kept is marked active.
            EXPECT_EQ(out[0].metadata().comment->status, "active");
        }
    }
    // A resolved text run stays, marked resolved; lines are left alone.
    Primitive text{TextRunPrimitive{}};
    text.metadata().comment_ids = std::vector<std::string>{"7"};
    Primitive line{LinePrimitive{}};
    line.metadata().comment_ids = std::vector<std::string>{"7"};
    // Text runs are not removed when resolved. Lines get no comment metadata at all.
    const std::vector<Primitive> out = applied({text, line}, {7});
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].metadata().comment->status, "resolved");
    EXPECT_FALSE(out[1].metadata().comment);
}

TEST(CommentState, AuthorColourAndThread) {
    // A palette index picks a fixed colour, an explicit colour wins over the index, and an empty
    // entry falls back to "#c67c00".
    EXPECT_EQ(comment_author_color({.palette_index = 9}), "#1565c0");
    EXPECT_EQ(comment_author_color({.palette_index = 7}), "#455a64");
    EXPECT_EQ(comment_author_color({.palette_index = 2, .color = "red"}), "red");
    EXPECT_EQ(comment_author_color({}), "#c67c00");

    // The text is 600 ASCII bytes plus one four-byte character, so it must be cut down to 512
    // bytes.
    CommentThreadIn thread{.id = 7, .author_id = "a-thread", .author_name = "Ann",
                           .text = std::string(600, 'x') + "\xF0\x9F\x98\x80"};
    for (int i = 0; i < 20; ++i) thread.replies.push_back({.text = "r" + std::to_string(i)});
    const std::vector<CommentAuthorIn> authors{{.id = "9", .color = "#1565c0"},
                                               {.id = "7", .palette_index = 4}};
    // The id "x" matches nothing. The id "7" matches both the thread and the author entry with id
    // "7", which carries palette index 4.
    std::vector<Primitive> out = applied({commented({"x", "7"})}, {}, authors, {thread});
    ASSERT_EQ(out.size(), 1u);
    const CommentMetadata& comment = *out[0].metadata().comment;
    // The author entry matched by the comment id takes priority over the thread's own author id.
    EXPECT_EQ(comment.author_id, "7");
    EXPECT_EQ(comment.palette_index, 4u);
    EXPECT_EQ(comment.color, "#ad1457");
    EXPECT_EQ(comment.author_name, "Ann");
    EXPECT_EQ(comment.text->size(), 512u);
    // The reply count reports all 20 replies, but only the first 16 are copied, in order.
    EXPECT_EQ(comment.reply_count, 20u);
    ASSERT_EQ(comment.replies.size(), 16u);
    EXPECT_EQ(comment.replies[15].text, "r15");
    // The range's yellow becomes the author colour at 0.15 alpha: #ad1457 gives 173, 20, 87.
    EXPECT_EQ(std::get<DecorationPrimitive>(out[0].kind).color, "rgba(173, 20, 87, 0.15)");

    // A single author matching nothing still gives its colour; a colour that
    // is not six hex digits is used as it stands.
    out = applied({commented({"1"}), commented({"2"})}, {}, {{.color = "teal"}}, {thread});
    EXPECT_EQ(std::get<DecorationPrimitive>(out[0].kind).color, "teal");
    EXPECT_FALSE(out[0].metadata().comment->author_name);
    out = applied({commented({"1"})}, {}, {{.color = "1565C0"}});
    // Six hex digits without a leading "#", in upper case, are still converted: 15 gives 21, 65
    // gives 101, C0 gives 192.
    EXPECT_EQ(std::get<DecorationPrimitive>(out[0].kind).color, "rgba(21, 101, 192, 0.15)");
    // The thread's author id stands in when the entry has none.
    out = applied({commented({"7"})}, {}, {}, {thread});
    EXPECT_EQ(out[0].metadata().comment->author_id, "a-thread");
    EXPECT_EQ(std::get<DecorationPrimitive>(out[0].kind).color, "#ffff00");
}

TEST(CommentState, RevisionMarksTakeTheirAuthorsColour) {
    Primitive underline{DecorationPrimitive{.deco = DecorationKind::Underline, .color = "#2e7d32"}};
    underline.metadata().revision = Revision{.author = "Bob"};
    Primitive strike{DecorationPrimitive{.deco = DecorationKind::Strike, .color = "#c62828"}};
    strike.metadata().revision = Revision{.author = "nobody"};
    // Bob's entry has no id and is matched by name. With no colour and no palette index, it gives
    // the fallback "#c67c00". The strike's author "nobody" matches no entry, so it keeps its own
    // red.
    const std::vector<Primitive> out =
        applied({underline, strike}, {}, {{.id = "x", .name = "Al"}, {.name = "Bob"}});
    EXPECT_EQ(std::get<DecorationPrimitive>(out[0].kind).color, "#c67c00");
    EXPECT_EQ(std::get<DecorationPrimitive>(out[1].kind).color, "#c62828");
}

TEST(CommentState, ResolvedRangesLeaveBodyHeaderAndNotes) {
    // The braces are doubled for fmt, and {0} becomes the block id. The body, the header and the
    // note each hold one run tagged with comment 7.
    constexpr auto paragraph = R"({{"block": {{"kind": "paragraph", "id": "{0}", "runs": [
        {{"kind": "text", "text": "A", "commentIds": [7]}}]}}, "measure": {{"kind": "paragraph",
        "totalHeight": 20, "lines": [{{"headRun": 0, "headChar": 0, "tailRun": 0, "tailChar": 1,
        "width": 8, "ascent": 15, "descent": 5, "lineHeight": 20}}]}}}})";
    const std::string body = fmt::format(paragraph, "p");
    const std::string header = fmt::format(paragraph, "h");
    const std::string note = R"({"blocks": [{"kind": "paragraph", "id": "n", "runs": [
        {"kind": "text", "text": "N", "commentIds": [7]}]}], "measures": [{"kind": "paragraph",
        "totalHeight": 20, "lines": [{"headRun": 0, "headChar": 0, "tailRun": 0, "tailChar": 1,
        "width": 8, "ascent": 15, "descent": 5, "lineHeight": 20}]}]})";
    // The build input places one paragraph on the page, the same paragraph in a header variant,
    // and the note in a note area, with the resolved ids given as JSON number text.
    const auto built = [&](std::string_view resolved) {
        return display_build_fixture::build(fmt::format(
            R"({{"resolvedCommentIds": [{}], "measured": [{}],
                "headersFooters": {{"variants": [{{"kind": "header", "rId": "h1", "measured": [{}]}}]}},
                "layout": {{"pages": [{{"size": {{"w": 400, "h": 400}},
                    "fragments": [{{"kind": "paragraph", "blockId": "p", "toLine": 1}}],
                    "noteAreas": [{{"y": 300, "notes": [{}]}}]}}]}}}})",
            resolved, body, header, note));
    };
    // Counts only comment-range decorations; other decorations and primitives are ignored.
    const auto ranges = [](const std::vector<Primitive>& list) {
        int count = 0;
        for (const Primitive& p : list)
            if (const auto* deco = std::get_if<DecorationPrimitive>(&p.kind))
                count += deco->deco == DecorationKind::CommentRange;
        return count;
    };
    // Resolving comment 8 leaves comment 7 active, so each of the three areas keeps its single
    // range.
    const DisplayList active = built("8");
    ASSERT_EQ(active.pages.size(), 1u);
    ASSERT_TRUE(active.pages[0].header);
    EXPECT_EQ(ranges(active.pages[0].primitives), 1);
    EXPECT_EQ(ranges(active.pages[0].header->primitives), 1);
    EXPECT_EQ(ranges(active.pages[0].note_areas[0].primitives), 1);

    // Resolving 7 removes the ranges from the body, the header and the note area alike.
    const DisplayList resolved = built("7");
    const DisplayPage& page = resolved.pages[0];
    EXPECT_EQ(ranges(page.primitives), 0);
    EXPECT_EQ(ranges(page.header->primitives), 0);
    EXPECT_EQ(ranges(page.note_areas[0].primitives), 0);
    // The header's text runs survive the resolution and are marked resolved, as in the body.
    for (const Primitive& p : page.header->primitives)
        if (std::holds_alternative<TextRunPrimitive>(p.kind)) {
            EXPECT_EQ(p.metadata().comment->status, "resolved");
        }
}

}  // namespace
