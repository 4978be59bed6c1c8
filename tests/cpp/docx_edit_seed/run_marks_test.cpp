/*
 * Checks how run formatting objects and the run marks that seeding adds become mark attributes,
 * comparing each result as JSON text. attributes_of parses a formatting literal, reads it with
 * run_formatting_attributes, passes that through run_mark_attributes and renders the result with
 * T. Both tests check their results against JSON literals whose keys appear in sorted order.
 */
#include <gtest/gtest.h>

#include "docx_edit/seed/run_marks.hpp"
#include "json_text.hpp"

namespace docx_edit::seed {
namespace {

using seed_test::J;
using seed_test::T;

// The parsed value f lives until the whole return expression ends, so the pointer handed to
// run_formatting_attributes stays valid while it is read.
std::string attributes_of(const char* formatting) {
    const JsonValue f = J(formatting);
    return T(run_mark_attributes(run_formatting_attributes(&f)));
}

TEST(RunMarks, FormattingObjectToAttributes) {
    struct Case {
        const char* formatting;
        const char* attributes;
    };
    // The table pins down several cases. The string "false" still yields bold true, while false, 0
    // and "" drop their keys. Underline style "none" is dropped, and a plain-string underline is
    // dropped. Shading with a clear or absent pattern becomes a "#"-prefixed highlight; with
    // "solid" it is dropped. An explicit highlight wins over shading unless it is "none". Only
    // snapToGrid false survives. An array in place of an object gives {}.
    for (
        const Case& c : std::initializer_list<Case>{
            {R"({"bold":"false"})", R"({"bold":true})"},
            {R"({"bold":false,"italic":0,"hidden":""})", "{}"},
            {R"({"bold":true,"color":{"rgb":"FF0000"},"underline":{"style":"single"},"fontSize":24.0})",
             R"({"bold":true,"fontSize":{"size":24.0},"textColor":{"rgb":"FF0000"},"underline":{"style":"single"}})"},
            {R"({"underline":{"style":"none"}})", "{}"},
            {R"({"underline":{"color":{"rgb":"00FF00"}}})",
             R"({"underline":{"color":{"rgb":"00FF00"}}})"},
            {R"({"underline":"single"})", "{}"},
            {R"({"doubleStrike":true})", R"({"strike":{"double":true}})"},
            {R"({"strike":true})", R"({"strike":{"double":false}})"},
            {R"({"color":{"auto":true,"rgb":"FF0000"}})", "{}"},
            {R"({"color":{}})", R"({"textColor":{}})"},
            {R"({"shading":{"fill":{"rgb":"FFFF00"},"pattern":"clear"}})",
             R"({"highlight":"#FFFF00"})"},
            {R"({"shading":{"fill":{"rgb":"#FFFF00"}}})", R"({"highlight":"#FFFF00"})"},
            {R"({"shading":{"fill":{"rgb":"FFFF00"},"pattern":"solid"}})", "{}"},
            {R"({"shading":{"fill":{"rgb":"FFFF00"},"pattern":"clear"},"highlight":"green"})",
             R"({"highlight":"green"})"},
            {R"({"shading":{"fill":{"rgb":"FFFF00"},"pattern":"solid"},"highlight":"green"})",
             R"({"highlight":"green"})"},
            {R"({"shading":{"fill":{"rgb":"FFFF00"}},"highlight":"none"})",
             R"({"highlight":"#FFFF00"})"},
            {R"({"vertAlign":"baseline"})", "{}"},
            {R"({"vertAlign":"subscript"})", R"({"subscript":true})"},
            {R"({"snapToGrid":true})", "{}"},
            {R"({"snapToGrid":false})", R"({"snapToGrid":false})"},
            {R"({"snapToGrid":0})", "{}"},
            {R"({"kerning":16})", R"({"characterSpacing":{"kerning":16}})"},
            {R"({"emphasisMark":"none","effect":"none"})", "{}"},
            {R"({"emphasisMark":"dot","effect":"blinkBackground"})",
             R"({"emphasisMark":{"type":"dot"},"textEffect":{"effect":"blinkBackground"}})"},
            {R"({"fontFamily":{"ascii":"Arial","hint":"eastAsia","csTheme":null}})",
             R"({"fontFamily":{"ascii":"Arial"}})"},
            {R"({"shadow":1,"outline":1,"rtl":true,"styleId":"Strong","boldCs":true,"cs":true})",
             R"({"rtl":true,"runStyle":{"styleId":"Strong"},"textOutline":true,"textShadow":true})"},
            {R"({"modernEffects":null})", R"({"modernTextEffects":{}})"},
            {"[1]", "{}"},
        })
        EXPECT_EQ(attributes_of(c.formatting), c.attributes) << c.formatting;
    // A null formatting pointer yields an empty attribute set rather than failing.
    EXPECT_TRUE(run_formatting_attributes(nullptr).empty());
}

// Seeding-added marks and what they become. Of the two insertions only the later one shows, with
// revisionId written as a numeric id and its null date dropped. The comment and footnoteRef marks
// leave nothing. A highlight with no attributes gives null. The repeated href keeps "#y", and the
// null rId is dropped.
TEST(RunMarks, MarksAddedBySeedingBecomeTheirAttributes) {
    const RunMarks marks = {
        RunMark{"insertion", {{"revisionId", J("1")}, {"author", J(R"("A")")}}},
        RunMark{"insertion", {{"revisionId", J("2")}, {"date", J("null")}}},
        RunMark{"deletion", {}},
        RunMark{"comment", {{"id", J(R"("3")")}}},
        RunMark{"footnoteRef", {{"id", J(R"("3")")}}},
        RunMark{"highlight", {}},
        RunMark{"hyperlink", {{"href", J(R"("#x")")}, {"href", J(R"("#y")")}, {"rId", J("null")}}},
    };
    EXPECT_EQ(T(run_mark_attributes(marks)),
              R"({"del":{},"highlight":null,"hyperlink":{"href":"#y"},"ins":{"id":2}})");
}

}  // namespace
}  // namespace docx_edit::seed
