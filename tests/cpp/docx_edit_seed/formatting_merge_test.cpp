/*
 * Tests layered formatting merges, style resolution, default-style choice, colour helpers and
 * run-mark comparison. Each case writes its inputs as JSON text, parses them with J and compares
 * T's text of the result against an expected string. The merged and resolved helpers write a
 * missing optional as "absent", so one string comparison checks both a value and its lack. The
 * Layers table holds a function pointer of the Merge signature, so the same loop drives all three
 * merge functions.
 */
#include <gtest/gtest.h>

#include "docx_edit/seed/formatting_merge.hpp"
#include "docx_edit/seed/style_run_marks.hpp"
#include "json_text.hpp"
#include "seed_inputs.hpp"

namespace docx_edit::seed {
namespace {

using seed_test::J;
using seed_test::T;

using Merge = std::optional<JsonValue> (*)(const JsonValue*, const JsonValue*);

// Both parsed values live in this frame, so the merge function's pointers are valid only for the
// call; a result with no value is written as "absent".
std::string merged(Merge merge, const char* base, const char* overlay) {
    const JsonValue b = J(base);
    const JsonValue o = J(overlay);
    auto result = merge(&b, &o);
    return result ? T(*result) : "absent";
}

// Expected texts list object keys alphabetically (borders before runProperties), whatever order
// the inputs used.
TEST(FormattingMerge, Layers) {
    struct Case {
        Merge merge;
        const char* base;
        const char* overlay;
        const char* result;
    };
    // The cases show the following. merge_object_members replaces a shared key wholesale ("b"
    // loses "x"), keeps an object base when the overlay isn't an object, and gives absent when the
    // base isn't one either. In merge_run_formatting, a colour overlay of only {"auto":true}
    // leaves the base rgb, but adding themeColor replaces it. A font overlay naming asciiTheme
    // drops ascii but keeps hAnsi and eastAsia. An underline merges member by member. bold:null
    // overrides true. A non-object overlay leaves base 7, and an object overlay replaces it.
    for (const Case& c : std::initializer_list<Case>{
             {merge_object_members, R"({"a":1,"b":{"x":1}})", R"({"b":{"y":2}})",
              R"({"a":1,"b":{"y":2}})"},
             {merge_object_members, R"({"a":1})", R"("s")", R"({"a":1})"},
             {merge_object_members, "1", R"("s")", "absent"},
             {merge_run_formatting, R"({"bold":true,"color":{"rgb":"FF0000"}})",
              R"({"color":{"auto":true}})", R"({"bold":true,"color":{"rgb":"FF0000"}})"},
             {merge_run_formatting, R"({"color":{"rgb":"FF0000"}})",
              R"({"color":{"auto":true,"themeColor":"accent1"}})",
              R"({"color":{"auto":true,"themeColor":"accent1"}})"},
             {merge_run_formatting, R"({"fontFamily":{"ascii":"A","hAnsi":"H","eastAsia":"E"}})",
              R"({"fontFamily":{"asciiTheme":"minorHAnsi"}})",
              R"({"fontFamily":{"asciiTheme":"minorHAnsi","eastAsia":"E","hAnsi":"H"}})"},
             {merge_run_formatting, R"({"fontFamily":{"asciiTheme":"t","cs":"C"}})",
              R"({"fontFamily":{"ascii":null,"hint":"cs"}})",
              R"({"fontFamily":{"ascii":null,"cs":"C","hint":"cs"}})"},
             {merge_run_formatting, R"({"underline":{"style":"single","color":{"rgb":"0000FF"}}})",
              R"({"underline":{"style":"double"}})",
              R"({"underline":{"color":{"rgb":"0000FF"},"style":"double"}})"},
             {merge_run_formatting, R"({"bold":true})", R"({"bold":null})", R"({"bold":null})"},
             {merge_run_formatting, "7", "[1]", "7"},
             {merge_run_formatting, "7", R"({"a":1})", R"({"a":1})"},
             {merge_paragraph_properties, R"({"indentFirstLine":360,"hangingIndent":true})",
              R"({"indentFirstLine":720})", R"({"indentFirstLine":720})"},
             {merge_paragraph_properties, R"({"indentFirstLine":360,"hangingIndent":true})",
              R"({"hangingIndent":false})", R"({"hangingIndent":true,"indentFirstLine":360})"},
             {merge_paragraph_properties,
              R"({"runProperties":{"bold":true},"borders":{"top":1,"left":2}})",
              R"({"runProperties":{"italic":true},"borders":{"top":3}})",
              R"({"borders":{"left":2,"top":3},"runProperties":{"bold":true,"italic":true}})"},
             {merge_paragraph_properties, R"({"numPr":1})", R"({"numPr":2,"runProperties":3})",
              R"({"numPr":2})"},
         })
        EXPECT_EQ(merged(c.merge, c.base, c.overlay), c.result) << c.base << " + " << c.overlay;
    // A null base with an object overlay gives the overlay, while two nulls give no value. For
    // paragraphs, the earlier cases show that a new indentFirstLine drops hangingIndent and that
    // hangingIndent:false alone changes nothing.
    const JsonValue only = J(R"({"c":3})");
    EXPECT_EQ(T(*merge_object_members(nullptr, &only)), R"({"c":3})");
    EXPECT_FALSE(merge_run_formatting(nullptr, nullptr));
}

using seed_test::styles_from;

// Paragraph and run properties are joined as "p / r", each "absent" when missing.
std::string resolved(const StyleContext& context, std::optional<std::string_view> id) {
    auto [p, r] = resolve_style_properties(context, id);
    return (p ? T(*p) : "absent") + " / " + (r ? T(*r) : "absent");
}

// Built-in spacing (259 auto, 160 after) appears only for empty input with no id. An explicit
// empty docDefaults gives nothing, and so does an unknown id with no styles.
TEST(StyleResolution, DefaultsStylesAndBuiltIns) {
    EXPECT_EQ(resolved(styles_from("{}"), std::nullopt),
              R"({"lineSpacing":259,"lineSpacingRule":"auto","spaceAfter":160} / absent)");
    EXPECT_EQ(resolved(styles_from(R"({"docDefaults":{}})"), std::nullopt), "absent / absent");
    EXPECT_EQ(resolved(styles_from("{}"), "Missing"), "absent / absent");

    const StyleContext context = styles_from(R"({
        "docDefaults":{"pPr":{"spaceAfter":100},"rPr":{"fontSize":20.0}},
        "styles":[{"styleId":"Normal","type":"paragraph","pPr":{"alignment":"left"}},
                  {"styleId":"Title","type":"paragraph","pPr":{"alignment":"center"},"rPr":{"bold":true}}]})");
    // Title's alignment overrides nothing but adds to the defaults' spaceAfter 100, and its bold
    // joins the defaults' fontSize 20.0.
    EXPECT_EQ(resolved(context, "Title"),
              R"({"alignment":"center","spaceAfter":100} / {"bold":true,"fontSize":20.0})");
    // An unknown id still picks up Normal's left alignment over the document defaults.
    EXPECT_EQ(resolved(context, "Missing"),
              R"({"alignment":"left","spaceAfter":100} / {"fontSize":20.0})");
}

// Both Body and Alpha are flagged default, and the later one, Alpha, is chosen. Flags of 1, "yes"
// and [] count as default here, while type "Character" does not match because the type test is
// case-sensitive.
TEST(DefaultStyles, ChoosesTheFirstDefaultOfItsKind) {
    const StyleContext context = styles_from(R"({"styles":[
        {"styleId":"Body","type":"paragraph","default":true},
        {"styleId":"Alpha","type":"paragraph","default":true},
        {"styleId":"T","type":"table","default":1},
        {"styleId":"C","type":"Character","default":true},
        {"styleId":"Yes","type":"character","default":"yes"},
        {"styleId":"Z","type":"numbering","default":[]}]})");
    EXPECT_EQ(context.default_paragraph_style, "Alpha");
    EXPECT_EQ(context.default_table_style, "T");
    EXPECT_EQ(context.default_character_style, "Yes");
    EXPECT_EQ(context.styles_by_id.default_id("numbering"), "Z");

    // With no default flag, the style whose id is "Normal" becomes the paragraph default, even
    // though its type is character.
    EXPECT_EQ(styles_from(R"({"styles":[{"styleId":"Normal","type":"character"}]})")
                  .default_paragraph_style,
              "Normal");
    // "Paragraph" does not match the type, and there is no Normal, so there is no default.
    EXPECT_EQ(styles_from(R"({"styles":[{"styleId":"P","type":"Paragraph","default":true}]})")
                  .default_paragraph_style,
              std::nullopt);
    // A top-level array instead of an object is reported as having no styles.
    EXPECT_FALSE(styles_from("[]").has_styles);
}

// An explicit rgb wins over the colour's own; a colour whose rgb is not a string gives nothing.
// The cases show that hex_byte_fraction reads the leading hex digits in either case, divides by
// 255 and caps at 1.0: "80xyz" gives 128/255, "100" is 256 and so gives 1.0, and no digits gives
// 1.0.
TEST(ColourRules, FallbackAndByteFraction) {
    const JsonValue red = J(R"({"rgb":"FF0000"})");
    const JsonValue number = J(R"({"rgb":255})");
    EXPECT_EQ(color_rgb_fallback(std::nullopt, &red), "FF0000");
    EXPECT_EQ(color_rgb_fallback("00FF00", &red), "00FF00");
    EXPECT_EQ(color_rgb_fallback(std::nullopt, &number), std::nullopt);
    for (auto [text, value] :
         std::initializer_list<std::pair<const char*, double>>{{"BF", 191 / 255.0},
                                                               {"bf", 191 / 255.0},
                                                               {"80xyz", 128 / 255.0},
                                                               {"00FF", 1.0},
                                                               {"100", 1.0},
                                                               {"", 1.0},
                                                               {"zz", 1.0},
                                                               {"0", 0.0}})
        EXPECT_EQ(hex_byte_fraction(text), value) << text;
}

// A colour or font-size difference does not count (A equals B), and bold:null equals having no
// bold. bold:false, bold:1 and an underline colour each make two styles differ.
TEST(StyleRunMarks, ComparesTheSixRunMarksOnly) {
    // The second member, the pair set, starts empty.
    ExportStyleData data{styles_from(R"({"styles":[
        {"styleId":"A","rPr":{"color":{"rgb":"FF0000"},"fontSize":20.0}},
        {"styleId":"B","rPr":{"color":{"rgb":"00FF00"}}},
        {"styleId":"Bold","rPr":{"bold":true}},
        {"styleId":"BoldOne","rPr":{"bold":1}},
        {"styleId":"NotBold","rPr":{"bold":false}},
        {"styleId":"BoldNull","rPr":{"bold":null}},
        {"styleId":"U","rPr":{"underline":{"style":"single"}}},
        {"styleId":"UC","rPr":{"underline":{"style":"single","color":{"rgb":"000000"}}}}]})"),
                         {}};
    EXPECT_TRUE(same_run_marks(data, "A", "B"));
    EXPECT_TRUE(same_run_marks(data, std::nullopt, std::nullopt));
    EXPECT_TRUE(same_run_marks(data, "A", "BoldNull"));
    EXPECT_FALSE(same_run_marks(data, "Bold", "NotBold"));
    EXPECT_FALSE(same_run_marks(data, "Bold", "A"));
    EXPECT_FALSE(same_run_marks(data, "Bold", "BoldOne"));
    EXPECT_FALSE(same_run_marks(data, "U", "UC"));

    // Pairs are ordered: inserting ("b","a") does not make ("a","b") present.
    EXPECT_FALSE(pair_set_contains(data, "a", "b"));
    data.pairs.insert({"b", "a"});
    EXPECT_FALSE(pair_set_contains(data, "a", "b"));
    EXPECT_TRUE(pair_set_contains(data, "b", "a"));
}

}  // namespace
}  // namespace docx_edit::seed
