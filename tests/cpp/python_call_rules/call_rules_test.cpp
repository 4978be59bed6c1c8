/*
 * Checks the Python-facing call helpers: the argument-binding error texts, the BorrowWord counter
 * that hands out shared or exclusive borrows, quoted_text's escaping and parse_edit_origin's case
 * folding. Each test drives the function with a table of inputs and the exact strings Python users
 * would see.
 */
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "python/call_rules/binding_messages.hpp"
#include "python/call_rules/borrow_word.hpp"
#include "python/call_rules/edit_origin_text.hpp"
#include "python/call_rules/quoted_text.hpp"

namespace python_call_rules {
namespace {

// Names are quoted, joined with "and" for two and with commas plus a final ", and" for three, and
// "argument" takes a plural for any count above one.
TEST(BindingMessages, MissingNamesAreListedAsASentence) {
    struct Case {
        std::vector<std::string_view> names;
        ParameterKind kind;
        std::string expected;
    };
    std::vector<Case> cases{
        {{"data"},
         ParameterKind::Positional,
         "Document.open() missing 1 required positional argument: 'data'"},
        {{"para_id", "text"},
         ParameterKind::Positional,
         "Document.open() missing 2 required positional arguments: 'para_id' and 'text'"},
        {{"a", "b", "c"},
         ParameterKind::Keyword,
         "Document.open() missing 3 required keyword arguments: 'a', 'b', and 'c'"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(missing_arguments_message("Document.open()", c.kind, c.names), c.expected);
    }
}

// "was" appears only when exactly one argument was given, and a minimum below the maximum switches
// to the "from 1 to 2" form.
TEST(BindingMessages, PositionalCountTexts) {
    EXPECT_EQ(too_many_positional_message("Document.open()", 1, 1, 2),
              "Document.open() takes 1 positional arguments but 2 were given");
    EXPECT_EQ(too_many_positional_message("Document.save()", 0, 0, 1),
              "Document.save() takes 0 positional arguments but 1 was given");
    EXPECT_EQ(too_many_positional_message("Document.render_png()", 1, 2, 3),
              "Document.render_png() takes from 1 to 2 positional arguments but 3 were given");
    EXPECT_EQ(unexpected_keyword_message("f()", "x"), "f() got an unexpected keyword argument 'x'");
    EXPECT_EQ(multiple_values_message("f()", "x"), "f() got multiple values for argument 'x'");
}

// Two shares leave a count of 2, and an exclusive borrow is refused until both are released; once
// exclusive, the word refuses both kinds until release_exclusive brings it back to 0.
TEST(BorrowWord, SharedAndExclusiveExcludeEachOther) {
    BorrowWord word;
    ASSERT_TRUE(word.try_share());
    ASSERT_TRUE(word.try_share());
    EXPECT_EQ(word.load(), 2);
    EXPECT_FALSE(word.try_exclusive());
    word.release_shared();
    word.release_shared();
    ASSERT_TRUE(word.try_exclusive());
    EXPECT_FALSE(word.try_share());
    EXPECT_FALSE(word.try_exclusive());
    word.release_exclusive();
    EXPECT_EQ(word.load(), 0);
}

// Four threads each try 20000 paired acquire and release rounds of both kinds; a single lost or
// doubled update in the word would leave the final count off zero.
TEST(BorrowWord, CountsStayExactUnderContention) {
    BorrowWord word;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                if (word.try_share()) word.release_shared();
                if (word.try_exclusive()) word.release_exclusive();
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(word.load(), 0);
}

TEST(QuotedText, EscapesWhatAReaderCouldNotSee) {
    struct Case {
        std::string input;
        std::string expected;
    };
    std::vector<Case> cases{
        {"Hi", "\"Hi\""},
        {"", "\"\""},
        {"say \"x\"\n", R"("say \"x\"\n")"},
        {"a\\b\tc\rd", R"("a\\b\tc\rd")"},
        {std::string("nul\0end", 7), R"("nul\0end")"},
        {"it's", "\"it's\""},
        {"\x1b", R"("\u{1b}")"},
        {"e\xCC\x81", R"("e\u{301}")"},  // combining acute extends a grapheme
        {"a\xE2\x80\x8B"
         "b",
         R"("a\u{200b}b")"},  // zero-width space is a format character
        {"a\xC2\xA0"
         "b",
         R"("a\u{a0}b")"},  // no-break space is a separator
        {"caf\xC3\xA9 \xE6\x97\xA5", "\"caf\xC3\xA9 \xE6\x97\xA5\""},
        {"x\xFF", "\"x\xEF\xBF\xBD\""},
    };
    for (const auto& c : cases) EXPECT_EQ(quoted_text(c.input), c.expected) << c.input;
}

// The four origins map to indexes 0 to 3 in the order local, agent, remote, system, matched after
// folding ASCII letters only.
TEST(EditOriginText, FoldsAsciiLettersOnly) {
    struct Case {
        std::string input;
        std::size_t index;
    };
    for (const auto& c :
         std::vector<Case>{{"local", 0}, {"Agent", 1}, {"REMOTE", 2}, {"sYsTeM", 3}}) {
        auto parsed = parse_edit_origin(c.input);
        ASSERT_TRUE(parsed.has_value()) << c.input;
        EXPECT_EQ(*parsed, c.index);
    }
    struct Refusal {
        std::string input;
        std::string message;
    };
    // The message repeats the input lowercased, keeping a trailing space and any non-ASCII bytes
    // as they were.
    for (const auto& c : std::vector<Refusal>{
             {"Remote ", R"(origin must be local, agent, remote, or system, not "remote ")"},
             {"lokal", R"(origin must be local, agent, remote, or system, not "lokal")"},
             {"", R"(origin must be local, agent, remote, or system, not "")"},
             // A capital I with a dot above has no ASCII fold, so it stays as written.
             {"AGENT\xC4\xB0",
              "origin must be local, agent, remote, or system, not \"agent\xC4\xB0\""},
         }) {
        auto parsed = parse_edit_origin(c.input);
        ASSERT_FALSE(parsed.has_value()) << c.input;
        EXPECT_EQ(parsed.error(), c.message);
    }
}

}  // namespace
}  // namespace python_call_rules
