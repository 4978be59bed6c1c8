/*
 * Checks the run-property writer and the run writer by comparing exact XML, with errors written as
 * "error: " plus the message. The run-property tests fix which values write nothing, the fixed
 * child order, the mapping of hex highlights to shading and the unit conversions of text effects.
 * The run tests go through written() with one SerializerContext per test. They cover each content
 * item, form-field data and the checking and replay of stored drawing markup. They also cover
 * property changes and the queue of pending page-break marks, which the first run written takes.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "docx_parse/model/chart_part.hpp"
#include "docx_parse/model/horizontal_rule.hpp"
#include "docx_parse/model/image.hpp"
#include "docx_parse/model/shape.hpp"
#include "docx_parse/serializer/run.hpp"
#include "docx_parse/serializer/run_properties.hpp"
#include "docx_parse_serializer/writer_results.hpp"

namespace docx_parse::serializer {
namespace {

// Builds a color that carries only an RGB value, leaving its theme and auto fields at their
// defaults.
ColorValue rgb_color(std::string rgb) {
    ColorValue color;
    color.rgb = std::move(rgb);
    return color;
}

TEST(RunProperties, NothingSetGivesNothing) {
    // A null pointer, a default formatting, the highlight "Yellow" and an empty color all write
    // nothing, not even an empty w:rPr, while the highlight "yellow" in a later test is written.
    EXPECT_EQ(write_run_properties(nullptr), "");
    EXPECT_EQ(write_run_properties(TextFormatting{}), "");
    TextFormatting hidden_values;
    hidden_values.highlight = "Yellow";
    hidden_values.color = ColorValue{};
    EXPECT_EQ(write_run_properties(hidden_values), "");
}

// "baseline" and "none" undo what a style sets (a note reference that is not
// raised): they are written as read.
TEST(RunProperties, BaselineAndNoneAreWrittenAsRead) {
    TextFormatting f;
    f.vertAlign = "baseline";
    f.effect = "none";
    f.emphasisMark = "none";
    // The underline color is set to auto through the optional color inside underline and comes out
    // as w:color="auto".
    f.underline = UnderlineValue{"single", ColorValue{}};
    f.underline->color->auto_ = true;
    EXPECT_EQ(write_run_properties(f),
              "<w:rPr><w:u w:val=\"single\" w:color=\"auto\"/><w:effect w:val=\"none\"/>"
              "<w:em w:val=\"none\"/><w:vertAlign w:val=\"baseline\"/></w:rPr>");
}

TEST(RunProperties, ChildrenInTheFixedOrder) {
    TextFormatting f;
    // hAnsi "" is omitted from w:rFonts while hint is kept, bold false writes w:val="0", hidden
    // becomes w:vanish, and fontSize 23.5 is rounded to w:sz 24.
    f.styleId = "Strong";
    FontFamily fonts;
    fonts.ascii = "Arial";
    fonts.hAnsi = "";
    fonts.cs = "Mangal";
    fonts.hint = "cs";
    f.fontFamily = fonts;
    f.bold = false;
    f.italic = true;
    f.hidden = true;
    f.color = ColorValue{};
    f.color->themeColor = "accent1";
    f.fontSize = 23.5;
    f.highlight = "yellow";
    f.underline = UnderlineValue{"single", rgb_color("FF0000")};
    f.vertAlign = "superscript";
    f.snapToGrid = false;
    EXPECT_EQ(
        write_run_properties(f),
        "<w:rPr><w:rStyle w:val=\"Strong\"/><w:rFonts w:ascii=\"Arial\" w:cs=\"Mangal\" "
        "w:hint=\"cs\"/><w:b w:val=\"0\"/><w:i/><w:vanish/><w:color w:themeColor=\"accent1\"/>"
        "<w:sz w:val=\"24\"/><w:highlight w:val=\"yellow\"/><w:u w:val=\"single\" "
        "w:color=\"FF0000\"/><w:vertAlign w:val=\"superscript\"/><w:snapToGrid w:val=\"0\"/>"
        "</w:rPr>");
}

TEST(RunProperties, HexHighlightBecomesShadingUnlessTheRunHasShading) {
    struct Case {
        const char* highlight;
        bool shaded;
        const char* text;
    };
    // A highlight beginning with # or given as six hex digits becomes clear shading with an auto
    // color and those digits as fill, with the # removed and letter case kept. When the run
    // already has shading, that shading is written and the highlight dropped, and "none" writes
    // nothing.
    const Case cases[] = {
        {"#00ff00", false,
         "<w:rPr><w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"00ff00\"/></w:rPr>"},
        {"ABCDEF", false,
         "<w:rPr><w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"ABCDEF\"/></w:rPr>"},
        {"ABCDEF", true, "<w:rPr><w:shd w:val=\"clear\"/></w:rPr>"},
        {"none", false, ""},
    };
    for (const Case& c : cases) {
        TextFormatting f;
        f.highlight = c.highlight;
        if (c.shaded) f.shading = ShadingProperties{};
        EXPECT_EQ(write_run_properties(f), c.text) << c.highlight;
    }
}

TEST(RunProperties, ShadingAttributes) {
    TextFormatting f;
    ColorValue automatic;
    automatic.auto_ = true;
    ColorValue fill = rgb_color("FFFF00");
    fill.themeColor = "accent2";
    fill.themeTint = "";
    // The automatic color becomes w:color="auto", the empty themeTint is omitted, and the third
    // field is the pattern written as w:val.
    f.shading = ShadingProperties{automatic, fill, std::string("pct10")};
    EXPECT_EQ(write_run_properties(f),
              "<w:rPr><w:shd w:val=\"pct10\" w:color=\"auto\" w:fill=\"FFFF00\" "
              "w:themeFill=\"accent2\"/></w:rPr>");
}

// Language and the Word 2010 text effects used to be dropped by a save.
TEST(RunProperties, LanguageAndTextEffectsAreWritten) {
    TextFormatting f;
    // The nullopt middle language is omitted, leaving w:val and w:bidi.
    f.language = RunLanguage{"en-US", std::nullopt, "ar-SA"};
    TextModernEffects effects;
    // Effect sizes are multiplied by 9525: glow radius 8 gives 76200, shadow 4 and 2 give 38100
    // and 19050, and outline width 1 gives 9525. Angles are multiplied by 60000, so 45 gives
    // 2700000 and 90 gives 5400000. Stop positions 0 and 1 become 0 and 100000, and colors lose
    // their #.
    effects.glow = TextGlow{"#ff0000", 8};
    effects.shadow = TextShadow{"#000000", 4, 2, 45};
    effects.textOutline = TextOutline{"#00ff00", 1, "solid", std::nullopt};
    effects.textFill = TextFill{"gradient", std::nullopt, 90,
                                std::vector<TextGradientStop>{{0, "#112233"}, {1, "#445566"}}};
    f.modernEffects = effects;
    EXPECT_EQ(write_run_properties(f),
              "<w:rPr><w:lang w:val=\"en-US\" w:bidi=\"ar-SA\"/>"
              "<w14:glow w14:rad=\"76200\"><w14:srgbClr w14:val=\"ff0000\"/></w14:glow>"
              "<w14:shadow w14:blurRad=\"38100\" w14:dist=\"19050\" w14:dir=\"2700000\">"
              "<w14:srgbClr w14:val=\"000000\"/></w14:shadow>"
              "<w14:textOutline w14:w=\"9525\"><w14:solidFill><w14:srgbClr w14:val=\"00ff00\"/>"
              "</w14:solidFill><w14:prstDash w14:val=\"solid\"/></w14:textOutline>"
              "<w14:textFill><w14:gradFill><w14:gsLst><w14:gs w14:pos=\"0\"><w14:srgbClr "
              "w14:val=\"112233\"/></w14:gs><w14:gs w14:pos=\"100000\"><w14:srgbClr "
              "w14:val=\"445566\"/></w14:gs></w14:gsLst><w14:lin w14:ang=\"5400000\" "
              "w14:scaled=\"0\"/></w14:gradFill></w14:textFill></w:rPr>");
}

using writer_test::text_run;

// Turns write_run's error into text so failure cases compare as strings.
std::string written(const docx_parse::Run& run, SerializerContext& context) {
    auto text = write_run(run, context);
    return text ? *text : "error: " + text.error().message();
}

TEST(RunWriter, ContentItems) {
    SerializerContext context;
    struct Case {
        RunContent item;
        const char* text;
    };
    // w:t gets xml:space="preserve" for leading, trailing or doubled spaces or an explicit true
    // flag, but not for one inner space. A "line" break writes a bare w:br, and clear "all" or
    // "none" is dropped while "left" is kept. customMarkFollows true becomes "1", the endnote id
    // 1.5 keeps its fraction, an id-less comment reference writes no attribute, and an opaque
    // drawing is replayed verbatim.
    const Case cases[] = {
        {RunText{"", std::nullopt}, "<w:t></w:t>"},
        {RunText{"a b", std::nullopt}, "<w:t>a b</w:t>"},
        {RunText{"a  b", std::nullopt}, "<w:t xml:space=\"preserve\">a  b</w:t>"},
        {RunText{" a", std::nullopt}, "<w:t xml:space=\"preserve\"> a</w:t>"},
        {RunText{"a ", std::nullopt}, "<w:t xml:space=\"preserve\">a </w:t>"},
        {RunText{"a", true}, "<w:t xml:space=\"preserve\">a</w:t>"},
        {RunTab{}, "<w:tab/>"},
        {RunBreak{std::string("line"), std::nullopt}, "<w:br/>"},
        {RunBreak{std::string("page"), std::string("all")}, "<w:br w:type=\"page\"/>"},
        {RunBreak{std::string("textWrapping"), std::string("none")}, "<w:br w:type=\"textWrapping\"/>"},
        {RunBreak{std::string("textWrapping"), std::string("left")}, "<w:br w:type=\"textWrapping\" w:clear=\"left\"/>"},
        {RunSymbol{"Wingdings", "F04A", {}}, "<w:sym w:font=\"Wingdings\" w:char=\"F04A\"/>"},
        {FootnoteReference{2, true}, "<w:footnoteReference w:id=\"2\" w:customMarkFollows=\"1\"/>"},
        {EndnoteReference{1.5, std::nullopt}, "<w:endnoteReference w:id=\"1.5\"/>"},
        {CommentReference{}, "<w:commentReference/>"},
        {CommentReference{4}, "<w:commentReference w:id=\"4\"/>"},
        {FieldChar{"begin", true, true, std::nullopt},
         "<w:fldChar w:fldCharType=\"begin\" w:fldLock=\"true\" w:dirty=\"true\"/>"},
        {InstrText{" PAGE "}, "<w:instrText xml:space=\"preserve\"> PAGE </w:instrText>"},
        {SoftHyphen{}, "<w:softHyphen/>"},
        {NoBreakHyphen{}, "<w:noBreakHyphen/>"},
        {ContinuationSeparator{}, "<w:continuationSeparator/>"},
        {OpaqueDrawing{"pict", "<w:pict xmlns:w=\"u\"/>"}, "<w:pict xmlns:w=\"u\"/>"},
    };
    for (const Case& c : cases) {
        docx_parse::Run run;
        run.content.push_back(c.item);
        EXPECT_EQ(written(run, context), std::string("<w:r>") + c.text + "</w:r>") << c.text;
    }
    // An empty run still gets an explicit end tag.
    EXPECT_EQ(written(docx_parse::Run{}, context), "<w:r></w:r>");
}

// A legacy form field's definition used to be dropped by a save.
TEST(RunWriter, FormFieldDataIsWritten) {
    SerializerContext context;
    struct Case {
        void (*set)(FieldFormData&);
        const char* data;
    };
    // Inside w:ffData the general fields (name, enabled, helpText, calcOnExit) come before the
    // control element. A checkbox without a size writes w:sizeAuto, defaultChecked becomes a bare
    // w:default, checked false writes "0", and selectedIndex becomes w:result before the dropdown
    // entries.
    const Case cases[] = {
        {[](FieldFormData& d) {
             d.name = "Check1";
             d.enabled = false;
             d.controlType = "checkbox";
             d.defaultChecked = true;
         },
         "<w:name w:val=\"Check1\"/><w:enabled w:val=\"0\"/><w:checkBox><w:sizeAuto/><w:default/>"
         "</w:checkBox>"},
        {[](FieldFormData& d) {
             d.controlType = "checkbox";
             d.checkboxSize = 20;
             d.checked = false;
         },
         "<w:checkBox><w:size w:val=\"20\"/><w:checked w:val=\"0\"/></w:checkBox>"},
        {[](FieldFormData& d) {
             d.controlType = "dropDown";
             d.selectedIndex = 1;
             d.listEntries = std::vector<std::string>{"a", "b"};
             d.helpText = "pick";
         },
         "<w:helpText w:val=\"pick\"/><w:ddList><w:result w:val=\"1\"/><w:listEntry w:val=\"a\"/>"
         "<w:listEntry w:val=\"b\"/></w:ddList>"},
        {[](FieldFormData& d) {
             d.controlType = "text";
             d.textType = "number";
             d.defaultValue = "0";
             d.calculateOnExit = true;
         },
         "<w:calcOnExit/><w:textInput><w:type w:val=\"number\"/><w:default w:val=\"0\"/>"
         "</w:textInput>"},
    };
    for (const Case& c : cases) {
        FieldFormData data;
        c.set(data);
        docx_parse::Run run;
        // The form data is nested as w:ffData inside a begin field character.
        run.content.push_back(FieldChar{"begin", std::nullopt, std::nullopt, data});
        EXPECT_EQ(written(run, context),
                  std::string("<w:r><w:fldChar w:fldCharType=\"begin\"><w:ffData>") + c.data +
                      "</w:ffData></w:fldChar></w:r>");
    }
}

TEST(RunWriter, StoredDrawingsAreCheckedBeforeReplay) {
    SerializerContext context;
    docx_parse::Run chart_run;
    // The same shared chart is edited between three writes: with drawingXml unset the write fails,
    // a root other than w:drawing fails, and a valid w:drawing is replayed.
    auto chart = std::make_shared<Chart>();
    chart_run.content.push_back(RunChart{chart});
    EXPECT_EQ(written(chart_run, context),
              "error: canonical encoding failed: S13 package save: chart run carries no drawing to "
              "replay");
    chart->drawingXml = "<w:r/>";
    EXPECT_EQ(
        written(chart_run, context),
        "error: canonical encoding failed: validated XML fragment expected w:drawing, found w:r");
    chart->drawingXml = "<w:drawing><wp:inline/></w:drawing>";
    EXPECT_EQ(written(chart_run, context), "<w:r><w:drawing><wp:inline/></w:drawing></w:r>");

    docx_parse::Run opaque;
    // Empty opaque markup fails the one-element check.
    opaque.content.push_back(OpaqueDrawing{"drawing", ""});
    EXPECT_EQ(
        written(opaque, context),
        "error: canonical encoding failed: replayed fragment must contain exactly one element");
}

// Items read from one drawing replay its markup once, in place of the first
// of them; items without a source are written from their records.
TEST(RunWriter, DrawingSourcesReplayOnce) {
    SerializerContext context;
    const SharedText alternate(
        "<mc:AlternateContent><mc:Choice Requires=\"wps\"><w:drawing/></mc:Choice>"
        "<mc:Fallback><w:pict/></mc:Fallback></mc:AlternateContent>");
    const SharedText picture("<w:drawing><wp:inline/></w:drawing>");
    auto image = std::make_shared<Image>();
    auto shape = std::make_shared<Shape>();
    docx_parse::Run run;
    // The shape and the first drawing share alternate, so it is written once, and the next drawing
    // writes picture. The last drawing repeats picture after the tab and is written again, so the
    // tab ends the group.
    run.content.push_back(RunShape{shape, alternate});
    run.content.push_back(RunDrawing{image, alternate});
    run.content.push_back(RunDrawing{image, picture});
    run.content.push_back(RunTab{});
    run.content.push_back(RunDrawing{image, picture});
    EXPECT_EQ(written(run, context),
              "<w:r>" + alternate.str() + picture.str() + "<w:tab/>" + picture.str() + "</w:r>");

    auto rule = std::make_shared<HorizontalRule>();
    rule->xml = "<w:pict><v:rect/></w:pict>";
    docx_parse::Run built;
    // A horizontal rule with no source writes its own xml.
    built.content.push_back(RunHorizontalRule{rule, std::nullopt});
    EXPECT_EQ(written(built, context), "<w:r><w:pict><v:rect/></w:pict></w:r>");
    // built still holds the rule; adding an image with no source and no name makes the whole run
    // fail with a relationship error.
    built.content.push_back(RunDrawing{image, std::nullopt});
    EXPECT_EQ(written(built, context),
              "error: canonical encoding failed: S13 package save: a picture without a name has "
              "no image relationship");
}

TEST(RunWriter, PropertyChangesAndRevisionSubstitutes) {
    SerializerContext context;
    docx_parse::Run run = text_run("x");
    TextFormatting bold;
    bold.bold = true;
    // Ids -1, 2.5 and infinity are written as "0" while 7 stays. The whitespace-only author
    // becomes "Unknown", " Ann " and its date are trimmed, the whitespace-only date is dropped,
    // and a change with no previous formatting holds <w:rPr/>. All four changes are written.
    run.propertyChanges = std::vector<RunPropertyChange>{
        {{-1, "  ", std::string("  "), std::nullopt}, std::nullopt, std::nullopt},
        {{2.5, " Ann ", std::string(" 2024-01-01T00:00:00Z "), std::nullopt}, bold, std::nullopt},
        {{std::numeric_limits<double>::infinity(), "B", std::nullopt, std::nullopt},
         std::nullopt,
         std::nullopt},
        {{7, "B", std::nullopt, std::nullopt}, std::nullopt, std::nullopt},
    };
    EXPECT_EQ(
        written(run, context),
        "<w:r><w:rPr><w:rPrChange w:id=\"0\" w:author=\"Unknown\"><w:rPr/></w:rPrChange>"
        "<w:rPrChange w:id=\"0\" w:author=\"Ann\" w:date=\"2024-01-01T00:00:00Z\"><w:rPr><w:b/>"
        "</w:rPr></w:rPrChange><w:rPrChange w:id=\"0\" w:author=\"B\"><w:rPr/></w:rPrChange>"
        "<w:rPrChange w:id=\"7\" w:author=\"B\"><w:rPr/></w:rPrChange></w:rPr>"
        "<w:t>x</w:t></w:r>");
}

TEST(RunWriter, PendingPageBreakMarksGoToTheFirstRunOnly) {
    SerializerContext context;
    // Two of the three queued flags are true, so the first run gets two marks, after its w:rPr and
    // before its text; the queue is then emptied, and run "b" gets none.
    context.pending_page_breaks = {true, false, true};
    docx_parse::Run run = text_run("a");
    run.formatting = TextFormatting{};
    run.formatting->italic = true;
    EXPECT_EQ(written(run, context),
              "<w:r><w:rPr><w:i/></w:rPr><w:lastRenderedPageBreak/><w:lastRenderedPageBreak/>"
              "<w:t>a</w:t></w:r>");
    EXPECT_EQ(written(text_run("b"), context), "<w:r><w:t>b</w:t></w:r>");
}

}  // namespace
}  // namespace docx_parse::serializer
