/*
 * Checks the comment-thread and comment-author readers with read_back, comparing each row's
 * written-back JSON or error text.
 */
#include "docx_layout/wire/comments_in.hpp"

#include <gtest/gtest.h>

#include "wire_read_support.hpp"

namespace docx_layout {
namespace {

using wire_test::read_back;
using wire_test::WireCase;

TEST(CommentsIn, ThreadsWithReplies) {
    // replies defaults to an empty list, a null id is left out, and a reply's author is not
    // written back. The array form runs id, authorId, authorName, date, text. id is an i64, so a
    // string fails, and 9223372036854775808, one past the largest i64, is rejected as out of
    // range.
    const WireCase cases[] = {
        {"{}", R"({"replies":[]})"},
        {"[]", R"({"replies":[]})"},
        {R"({"id":null,"replies":[{"text":"ok","author":"x"}]})", R"({"replies":[{"text":"ok"}]})"},
        {R"([7,"a1","Ann","2024-01-02","Look"])",
         R"({"id":7,"authorId":"a1","authorName":"Ann","date":"2024-01-02","text":"Look","replies":[]})"},
        {R"({"id":"7"})", R"(error: invalid type: string "7", expected i64)"},
        {R"({"id":9223372036854775808})",
         "error: invalid value: integer `9223372036854775808`, expected i64"},
        {R"({"replies":null})", "error: invalid type: null, expected a sequence"},
        {R"({"replies":[5]})", "error: invalid type: integer `5`, expected struct CommentReplyIn"},
        {"5", "error: invalid type: integer `5`, expected struct CommentThreadIn"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read_back(c.input, COMMENT_THREAD_IN), c.expected) << c.input;
}

TEST(CommentsIn, Authors) {
    // paletteIndex is a u64, so -1 and 1.5 both fail. A five-element array holds more slots than
    // an author has.
    const WireCase cases[] = {
        {R"(["a1","Ann"])", R"({"id":"a1","name":"Ann"})"},
        {R"({"paletteIndex":2,"color":"#AA0000"})", R"({"paletteIndex":2,"color":"#AA0000"})"},
        {R"({"paletteIndex":-1})", "error: invalid value: integer `-1`, expected u64"},
        {R"({"paletteIndex":1.5})", "error: invalid type: floating point `1.5`, expected u64"},
        {R"(["a","b",1,"c",5])", "error: invalid length 5, expected fewer elements in array"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read_back(c.input, COMMENT_AUTHOR_IN), c.expected) << c.input;
}

}  // namespace
}  // namespace docx_layout
