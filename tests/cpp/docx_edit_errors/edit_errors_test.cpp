/*
 * Tests the numeric kind and display message of both error types, and the conversion from
 * EditingDocError to EditOpError. Each case pairs an error value with the tag that kind() must
 * return and the exact text of message(). The conversion cases show payloads passing through while
 * tags switch to EditOpError's numbering. Some kinds merge: both decoder failures become an
 * invalid update, and CannotMergeFinal becomes a final-paragraph error with story and offset
 * joined by a colon.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "docx_edit/errors/edit_op_error.hpp"

namespace docx_edit {
namespace {

// The tag that kind() should return and the full text that message() should return for one error
// value.
struct TextCase {
    std::uint32_t tag;
    std::string text;
};

// Tags here run 0 to 8, then 11 for ManagedProperty. The two decoder failures are checked below by
// suffix rather than by full text.
TEST(EditingDocError, DisplayTexts) {
    using D = EditingDocError;
    std::vector<std::pair<D, TextCase>> cases{
        {D::StoryExists{"body"}, {0, "story body already exists"}},
        {D::StoryNotFound{"body"}, {1, "story body was not found"}},
        {D::CommentNotFound{"7"}, {2, "comment 7 was not found"}},
        {D::ParagraphNotFound{"0000002A"}, {3, "paragraph 0000002A was not found"}},
        {D::InvalidRange{5, 2}, {4, "invalid range 5..2"}},
        {D::IndexOutOfStory{9, 4}, {5, "index 9 is outside the story length 4"}},
        {D::MissingPilcrow{"body", 3}, {6, "expected a pilcrow embed at body:3"}},
        {D::CannotMergeFinal{"body", 12}, {7, "cannot merge the final paragraph at body:12"}},
        {D::InvalidComment{"no author"}, {8, "invalid comment: no author"}},
        {D::ManagedProperty{"paraId"}, {11, "paragraph property paraId is managed by the schema"}},
    };
    for (auto& [error, expected] : cases) {
        EXPECT_EQ(error.kind(), expected.tag);
        EXPECT_EQ(error.message(), expected.text);
    }
    // Both decoder failures end in a colon, a blank and the decoder's message.
    EXPECT_TRUE(D(D::InvalidStateVector{"eof"}).message().ends_with(": eof"));
    EXPECT_TRUE(D(D::InvalidUpdate{"eof"}).message().ends_with(": eof"));
    // Given the same decoder message, the two decoder failures still read differently.
    EXPECT_NE(D(D::InvalidStateVector{"eof"}).message(), D(D::InvalidUpdate{"eof"}).message());
}

// The cases cover tags 0 to 26. EditOpError numbers StoryNotFound before StoryExists, the reverse
// of EditingDocError.
TEST(EditOpError, DisplayTexts) {
    using E = EditOpError;
    // InvalidUpdate's expected text is taken from EditingDocError's own message, so the two must
    // match word for word. UnstorableCharacter{0xC, 4} prints as U+000C at offset 4.
    std::vector<std::pair<E, TextCase>> cases{
        {E::StoryNotFound{"body"}, {0, "story body was not found"}},
        {E::StoryExists{"body"}, {1, "story body already exists"}},
        {E::ParagraphNotFound{"P"}, {2, "paragraph P was not found"}},
        {E::EmbedNotFound{"e1"}, {3, "embed e1 was not found"}},
        {E::CommentNotFound{"4"}, {4, "comment 4 was not found"}},
        {E::TrackedChangeNotFound{"r9"}, {5, "tracked change r9 was not found"}},
        {E::StyleNotDefined{"Heading1"}, {6, "style Heading1 is not defined"}},
        {E::SearchTextNotFound{"abc"}, {7, "search text abc was not found"}},
        // The count is stored first but shown second.
        {E::SearchTextAmbiguous{3, "abc"},
         {8, "search text abc occurs 3 times; narrow the search"}},
        {E::EmptyRange{}, {9, "the range is empty"}},
        {E::InvalidRange{1, 0}, {10, "invalid range 1..0"}},
        {E::IndexOutOfStory{4, 2}, {11, "index 4 is outside the story length 2"}},
        {E::MissingPilcrow{"fn1", 0}, {12, "expected a pilcrow embed at fn1:0"}},
        {E::FinalParagraph{"body:12"},
         {13, "paragraph body:12 is the final paragraph of its story"}},
        {E::FirstParagraph{"P"}, {14, "paragraph P is the first paragraph of its story"}},
        {E::OverlapsTrackedChange{}, {15, "the range overlaps a tracked change"}},
        {E::NotTopLevel{}, {16, "the target is not top-level content of its story"}},
        {E::LockedControl{}, {17, "the target is inside a locked content control"}},
        {E::BreakInInsertedText{}, {18, "inserted text may not contain paragraph or line breaks"}},
        {E::ManagedProperty{"k"}, {19, "paragraph property k is managed by the schema"}},
        {E::InvalidFormatValue{"x"}, {20, "invalid format value: x"}},
        {E::TableNotFound{2, "body"}, {21, "table 2 was not found in story body"}},
        {E::InvalidTable{"x"}, {22, "invalid table: x"}},
        {E::InvalidComment{"x"}, {23, "invalid comment: x"}},
        {E::InvalidUpdate{"x"},
         {24, EditingDocError(EditingDocError::InvalidUpdate{"x"}).message()}},
        {E::TextControlContent{},
         {25,
          "a text content control holds its text as content; fill it "
          "with setContentControlText"}},
        {E::UnstorableCharacter{0xC, 4},
         {26, "character U+000C at offset 4 of the inserted text cannot be stored in a document"}},
    };
    for (auto& [error, expected] : cases) {
        EXPECT_EQ(error.kind(), expected.tag);
        EXPECT_EQ(error.message(), expected.text);
    }
}

// Conversion keeps the payload and its text but takes EditOpError's tag. For example, StoryExists
// moves from 0 to 1, and CannotMergeFinal{"body", 12} becomes tag 13 naming paragraph body:12.
TEST(EditOpError, FromEditingDocErrorKeepsPayloads) {
    using D = EditingDocError;
    struct Case {
        D from;
        std::uint32_t tag;
        std::string text;
    };
    std::vector<Case> cases{
        {D::StoryExists{"body"}, 1, "story body already exists"},
        {D::StoryNotFound{"body"}, 0, "story body was not found"},
        {D::CommentNotFound{"3"}, 4, "comment 3 was not found"},
        {D::ParagraphNotFound{"P"}, 2, "paragraph P was not found"},
        {D::InvalidRange{2, 1}, 10, "invalid range 2..1"},
        {D::IndexOutOfStory{8, 3}, 11, "index 8 is outside the story length 3"},
        {D::MissingPilcrow{"body", 4}, 12, "expected a pilcrow embed at body:4"},
        {D::CannotMergeFinal{"body", 12}, 13,
         "paragraph body:12 is the final paragraph of its story"},
        {D::InvalidComment{"m"}, 23, "invalid comment: m"},
        {D::ManagedProperty{"k"}, 19, "paragraph property k is managed by the schema"},
        // A bad state vector reads as a bad update, decoder message unchanged.
        {D::InvalidStateVector{"truncated"}, 24, invalid_update_text("truncated")},
        {D::InvalidUpdate{"truncated"}, 24, invalid_update_text("truncated")},
    };
    for (auto& c : cases) {
        EditOpError converted = EditOpError::from_editing_doc_error(c.from);
        // Streaming the expected text labels a tag mismatch with its case.
        EXPECT_EQ(converted.kind(), c.tag) << c.text;
        EXPECT_EQ(converted.message(), c.text);
    }
}

}  // namespace
}  // namespace docx_edit
