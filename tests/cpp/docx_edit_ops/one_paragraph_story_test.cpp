/*
 * Checks that `build_one_paragraph_story` and `edit_story` together create a one-paragraph "body"
 * story and rewrite its text. The tests also check which transaction origins an update observer
 * sees, what goes into the paragraph's embed, tracked and untracked results, and the errors
 * returned for a missing story, an index past the end and a second build. Each test starts from a
 * fresh `EditingDoc`, so nothing carries over between cases. Story contents are compared through
 * `story_picture` strings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docx_edit/replace_text/one_paragraph_story.hpp"
#include "docx_edit_ops/story_builder.hpp"

using docx_edit::EditContext;
using docx_edit::EditingDoc;
using docx_edit::EditOrigin;
using docx_edit::TextAddress;
using platform::crdt::Value;
using tdx_test::story_picture;

namespace {

// Author and timestamp are fixed, so only the tracked flag and the origin differ between calls.
// Untracked is the default.
EditContext context_from(EditOrigin origin, bool tracked = false) {
    return EditContext{"A", "2026-12-13T00:00:00Z", tracked, origin};
}

}  // namespace

TEST(OneParagraphStory, SetUpIsLocalAndTheEditCarriesTheCallersOrigin) {
    // Each origin gets its own document and observer, so `seen` holds only the two transactions of
    // that pass.
    for (EditOrigin origin :
         {EditOrigin::Local, EditOrigin::Agent, EditOrigin::Remote, EditOrigin::System}) {
        EditingDoc doc;
        std::vector<platform::crdt::Origin> seen;
        // The subscription must stay alive through the edit, or the second update would go
        // unrecorded. The callback appends to `seen` by reference.
        auto subscription = doc.doc().observe_update(
            [&](const platform::crdt::UpdateEvent& event) { seen.push_back(event.origin); });
        ASSERT_TRUE(
            docx_edit::build_one_paragraph_story(doc, "0000ABCD", "Hello", {"Heading1", "center"}));
        // The 5 spans the five characters of "Hello", which the picture below shows replaced
        // entirely by "World".
        auto edit = docx_edit::edit_story(doc, context_from(origin), 5, "World");
        ASSERT_TRUE(edit);
        // The build is always tagged Local, whatever origin the edit uses. Only the edit's
        // transaction carries the caller's origin.
        EXPECT_EQ(seen, (std::vector<platform::crdt::Origin>{
                            docx_edit::transaction_origin(EditOrigin::Local, 1),
                            docx_edit::transaction_origin(origin, 1)}));

        auto story = *doc.story_text("body");
        EXPECT_EQ(story_picture(story), "World[0000ABCD]");
        auto mark = story.embeds().at(0);
        // The embed holds exactly these keys in this order; the last two come from the build
        // options passed above.
        EXPECT_EQ(mark.keys(),
                  (std::vector<std::string>{"_kind", "paraId", "pStyle", "alignment"}));
        EXPECT_EQ(*mark.get_value("pStyle"), Value("Heading1"));
        EXPECT_EQ(*mark.get_value("alignment"), Value("center"));
    }
}

// With no text the build records no paragraph ID. The embed also lacks an "ooxmlParaId" key, yet
// the picture still shows the ID given to the build.
TEST(OneParagraphStory, AnEmptyParagraphAllocatesNoId) {
    EditingDoc doc;
    ASSERT_TRUE(docx_edit::build_one_paragraph_story(doc, "0000ABCD", "", {}));
    auto edit = docx_edit::edit_story(doc, context_from(EditOrigin::Local), 0, "x");
    ASSERT_TRUE(edit);
    // Inserting one character at 0 puts the range end at offset 1.
    EXPECT_EQ(edit->range.second, (TextAddress{"body", "0000ABCD", 1}));
    EXPECT_EQ(doc.paragraph_ids().size(), 0u);
    auto story = *doc.story_text("body");
    EXPECT_EQ(story_picture(story), "x[0000ABCD]");
    EXPECT_FALSE(story.embeds().at(0).contains("ooxmlParaId"));
}

TEST(OneParagraphStory, TrackedEditKeepsTheOldTextMarkedDeleted) {
    EditingDoc doc;
    ASSERT_TRUE(docx_edit::build_one_paragraph_story(doc, "0000ABCD", "Hello", {}));
    // Passing true makes the edit tracked; the context is otherwise the same as the untracked
    // case.
    auto edit = docx_edit::edit_story(doc, context_from(EditOrigin::Local, true), 5, "World");
    ASSERT_TRUE(edit);
    // The one tracked edit reports a single revision ID "1:0". Its range ends at 5, after "World"
    // only, because the deleted "Hello" follows it.
    EXPECT_EQ(edit->revision_ids, std::vector<std::string>{"1:0"});
    EXPECT_EQ(edit->range.second.offset, 5u);
    EXPECT_EQ(story_picture(*doc.story_text("body")), "World{ins}Hello{del}[0000ABCD]");
}

// Failures come back as error values, not exceptions. A document with no story yields an EditOp
// error naming the story.
TEST(OneParagraphStory, StoryAndBoundsFailures) {
    EditingDoc empty;
    auto no_story = docx_edit::edit_story(empty, context_from(EditOrigin::Local), 0, "x");
    ASSERT_FALSE(no_story);
    EXPECT_NE(no_story.error().get_if<docx_edit::EngineError::EditOp>(), nullptr);
    EXPECT_EQ(no_story.error().message(), "story body was not found");

    EditingDoc doc;
    ASSERT_TRUE(docx_edit::build_one_paragraph_story(doc, "0000ABCD", "Hello", {}));
    auto beyond = docx_edit::edit_story(doc, context_from(EditOrigin::Local), 10, "x");
    ASSERT_FALSE(beyond);
    // "Hello" has 5 characters but the reported length is 6, so the story length counts one place
    // beyond the text.
    EXPECT_EQ(beyond.error().message(), "index 10 is outside the story length 6");
    // Building the same story twice is refused rather than merged, even with different text.
    auto again = docx_edit::build_one_paragraph_story(doc, "0000ABCD", "", {});
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error().message(), "story body already exists");
}
