/*
 * These tests check the validators that raw XML fragments must pass before they are copied into a
 * saved part. A named fragment must be exactly one element with the expected prefix and local
 * name, and a math fragment must be oMath or oMathPara. A replayed fragment must be one
 * well-formed element. Each validator parses the markup inside a wrapper that binds the standard
 * prefixes. Text outside the single subtree, or markup that closes the wrapper early, makes it
 * fail.
 */
#include <gtest/gtest.h>

#include "docx_parse/serializer/fragments.hpp"

namespace docx_parse::serializer {
namespace {

// Reduces a result to "ok" or its message, so each case compares against one string.
std::string failure(const CheckResult& result) {
    return result ? std::string("ok") : result.error().message();
}

TEST(Fragments, RawFragmentMustBeOneElementOfTheExpectedName) {
    struct Case {
        const char* markup;
        const char* local;
        const char* outcome;
    };
    // A wrong element name is reported with both the expected and the found qualified names. Two
    // roots, or trailing text after the root, count as more than one subtree, and empty markup has
    // none.
    const Case cases[] = {
        {"<w:footnote w:id=\"1\"><w:p/></w:footnote>", "footnote", "ok"},
        {"<w:endnote w:id=\"1\"/>", "footnote",
         "canonical encoding failed: validated XML fragment expected w:footnote, found w:endnote"},
        {"<w:sdtPr/><w:sdtPr/>", "sdtPr",
         "canonical encoding failed: validated XML fragment must contain exactly one subtree"},
        {"<w:sdtPr/>tail", "sdtPr",
         "canonical encoding failed: validated XML fragment must contain exactly one subtree"},
        {"", "sdtPr", "canonical encoding failed: validated XML fragment has no subtree"},
        // Undeclared standard prefixes are bound by the wrapper.
        {"<w:sdtPr><w14:checkbox/><w15:color/></w:sdtPr>", "sdtPr", "ok"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(failure(validate_raw_fragment(c.markup, "w", c.local)), c.outcome) << c.markup;
}

TEST(Fragments, MarkupThatClosesTheWrapperEarlyIsRefused) {
    // The fragment tries to close the wrapper and open a new root, and it must not be accepted as
    // a w:sdtPr.
    auto result = validate_raw_fragment("</s11:root><w:sdtPr>", "w", "sdtPr");
    ASSERT_FALSE(result);
    // Offsets of parse errors count from the start of the wrapper.
    auto bad = validate_raw_fragment("<w:sdtPr>", "w", "sdtPr");
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().kind(), DocxReadError::Kind::MalformedXml);
    // The unclosed tag is 9 characters long, so an offset above 9 shows that the count includes
    // the wrapper's opening text.
    EXPECT_GT(bad.error().get_if<DocxReadError::MalformedXml>()->offset, 9u);
}

TEST(Fragments, MathAndReplayedFragments) {
    // Both math roots are accepted, whether or not oMathPara wraps an oMath.
    EXPECT_EQ(failure(validate_math_fragment("<m:oMathPara><m:oMath/></m:oMathPara>")), "ok");
    EXPECT_EQ(failure(validate_math_fragment("<m:oMath/>")), "ok");
    EXPECT_EQ(failure(validate_math_fragment("<w:r/>")),
              "canonical encoding failed: validated math fragment expected m:oMath or m:oMathPara, "
              "found w:r");
    EXPECT_EQ(failure(validate_math_fragment("")),
              "canonical encoding failed: validated math fragment has no subtree");
    EXPECT_EQ(
        failure(validate_replayed_fragment("<w:customXml xmlns:w=\"u\"><w:r/></w:customXml>")),
        "ok");
    EXPECT_EQ(failure(validate_replayed_fragment("")),
              "canonical encoding failed: replayed fragment must contain exactly one element");
    // Mismatched tags fail the replay check.
    EXPECT_FALSE(validate_replayed_fragment("<a><b></a>"));
}

}  // namespace
}  // namespace docx_parse::serializer
