/*
 * Checks list-marker painting, tab-leader style lookup, tab-leader and tab-underline painting, and
 * field-width lookup against fixed inputs. Inputs are parsed from JSON with read_wire, and the
 * painted primitives are serialized by primitives_json, one object per line. Each non-empty
 * expected string therefore gains a trailing newline, and an empty one means nothing was painted.
 * The geometry is fixed inside the helpers markers_paint and markers_tab, so the expected x, y and
 * width values can be traced from their constants.
 */
#include "docx_layout/display_build/markers_and_leaders.hpp"

#include <gtest/gtest.h>

#include "furniture_support.hpp"

namespace docx_layout {
namespace {

using furniture_test::primitives_json;
using furniture_test::read_wire;

// Line start 124, content width 300 and baseline 62 are fixed. Only the attributes, the hanging
// indent and the direction vary between cases.
std::string markers_paint(std::string_view attrs_json, double hanging, bool rtl) {
    ParaAttrsIn attrs = read_wire<ParaAttrsIn>(attrs_json, PARA_ATTRS_IN);
    const BlockIdentity identity{.block_key = "p"};
    std::vector<Primitive> primitives;
    paint_list_marker(primitives, ListMarkerRequest{.attrs = attrs,
                                                    .identity = identity,
                                                    .line_start_x = 124,
                                                    .content_width = 300,
                                                    .baseline = 62,
                                                    .hanging = hanging,
                                                    .rtl = rtl});
    return primitives_json(primitives);
}

// In the expected values, a marker's width is the larger of the hanging indent and its font size
// in pixels. A left-to-right marker ends at the line start: 124 − 24 = 100, 124 − 32 = 92 and 124
// − 14.667 = 109.333. A right-to-left one starts after the content, at 124 + 300 = 424. An
// inserted marker is drawn #2e7d32 over its own colour, and a deleted one #c62828.
TEST(ListMarkers, SizeAndPlaceBesideTheFirstLine) {
    struct Case {
        const char* attrs;
        double hanging;
        bool rtl;
        const char* expected;
    } cases[] = {
        // 11 pt is 14.667 px: the 24 px hanging indent is wider, so the marker
        // fills it and ends where the text starts.
        {R"({"listMarker":"1.","listMarkerFontSize":11})", 24, false,
         R"({"kind":"text","text":"1.","x":100,"baselineY":62,"width":24,"font":"400 14.667px Calibri, sans-serif","color":"#000000","blockKey":"p","listMarker":true})"},
        // A marker larger than the indent overhangs it; the paragraph's
        // default font stands in for the marker's own.
        {R"({"listMarker":"•","defaultFontFamily":"Symbol","defaultFontSize":24,"listMarkerBold":true,"listMarkerItalic":true,"listMarkerColor":"#112233"})",
         -5, false,
         R"({"kind":"text","text":"•","x":92,"baselineY":62,"width":32,"font":"italic 700 32px Symbol, sans-serif","color":"#112233","blockKey":"p","listMarker":true})"},
        // Right to left: after the line's content, and marked so.
        {R"x({"listMarker":"a)","listMarkerRevision":"ins","listMarkerColor":"#112233"})x", 0, true,
         R"x({"kind":"text","text":"a)","x":424,"baselineY":62,"width":14.667,"font":"400 14.667px Calibri, sans-serif","color":"#2e7d32","rtl":true,"blockKey":"p","listMarker":true,"listMarkerRevision":"ins"})x"},
        {R"({"listMarker":"1.","listMarkerRevision":"del"})", 0, false,
         R"({"kind":"text","text":"1.","x":109.333,"baselineY":62,"width":14.667,"font":"400 14.667px Calibri, sans-serif","color":"#c62828","blockKey":"p","listMarker":true,"listMarkerRevision":"del"})"},
        {R"({"listMarker":"1.","listMarkerHidden":true})", 24, false, ""},
        {R"({"listMarker":""})", 24, false, ""},
        {R"({})", 24, false, ""},
    };
    // Hidden, empty and absent markers expect no primitive at all, so their expected string stays
    // empty without a newline.
    for (const auto& c : cases) {
        std::string expected = c.expected;
        if (!expected.empty()) expected += "\n";
        EXPECT_EQ(markers_paint(c.attrs, c.hanging, c.rtl), expected) << c.attrs;
    }
}

// Stop positions are in twips, 15 to a pixel, so 1440 is 96 px and 4320 is 288 px. A stop 0.6 px
// ahead of the pen qualifies, while one 0.5 px ahead does not.
TEST(TabLeaders, TheNearestStopPastThePenGivesTheStyle) {
    using Tabs = std::optional<std::vector<TabStopIn>>;
    // Wraps the stop list in a paragraph attribute object and returns only its parsed tabs.
    auto tabs = [](std::string_view json) {
        return read_wire<ParaAttrsIn>(std::string(R"({"tabs":)") + std::string(json) + "}",
                                      PARA_ATTRS_IN)
            .tabs;
    };
    // A stop at 1440 twips (96 px) qualifies while the pen is under 95.5 px in.
    EXPECT_EQ(tab_leader_style(tabs(R"([{"val":"right","pos":1440,"leader":"dot"}])"), 95.4),
              "dot");
    EXPECT_EQ(tab_leader_style(tabs(R"([{"val":"right","pos":1440,"leader":"dot"}])"), 95.5),
              std::nullopt);
    // The nearer of two qualifying stops wins, whatever their order; equal
    // positions go to the first.
    EXPECT_EQ(
        tab_leader_style(
            tabs(
                R"([{"pos":1440,"leader":"dot"},{"pos":720,"leader":"hyphen"},{"pos":720,"leader":"heavy"}])"),
            0),
        "hyphen");
    // Cleared stops and stops without a position do not count.
    EXPECT_EQ(
        tab_leader_style(
            tabs(
                R"([{"val":"clear","pos":100,"leader":"dot"},{"leader":"dot"},{"pos":900,"leader":"underscore"}])"),
            0),
        "underscore");
    // The stop the tab reaches decides: one without a leader, or with "none",
    // draws none, though a later stop has one.
    for (std::string_view landing :
         {R"({"val":"left","pos":200})", R"({"pos":300,"leader":"none"})"})
        EXPECT_EQ(tab_leader_style(tabs("[" + std::string(landing) +
                                        R"(,{"val":"right","pos":900,"leader":"dot"}])"),
                                   0),
                  std::nullopt)
            << landing;
    // Past that stop, the next one decides.
    EXPECT_EQ(
        tab_leader_style(
            tabs(R"([{"val":"left","pos":1440},{"val":"right","pos":4320,"leader":"dot"}])"), 100),
        "dot");
    // Without any tab list there is no style.
    EXPECT_EQ(tab_leader_style(Tabs{}, 0), std::nullopt);
}

// The default stop is right-aligned at 4500 twips, which is 300 px, with dots. The fragment starts
// at 100 and the pen at 130, so every expected leader starts at x 130 and is as wide as the
// advance.
std::string markers_tab(std::string_view run_json, double advance,
                        std::string_view tabs = R"([{"val":"right","pos":4500,"leader":"dot"}])") {
    TabRunIn run = read_wire<TabRunIn>(run_json, TAB_RUN_IN);
    ParagraphBlockIn block = read_wire<ParagraphBlockIn>(
        R"({"id":1,"attrs":{"tabs":)" + std::string(tabs) + "}}", PARAGRAPH_BLOCK_IN);
    // Block id 1 reappears as blockId in the leader primitives.
    const BlockIdentity identity{.block_id = DisplayNumber(1)};
    std::vector<Primitive> primitives;
    paint_tab_leader(primitives, TabLeaderRequest{.run = run,
                                                  .block = block,
                                                  .identity = identity,
                                                  .fragment_x = 100,
                                                  .pen_x = 130,
                                                  .advance = advance,
                                                  .baseline = 62,
                                                  .logical_order = std::nullopt});
    return primitives_json(primitives);
}

// Expected y and thickness follow the run's font size. 11 pt dots sit at 62 − 14.667 / 4 ≈ 58.33,
// written as 58. At 48 pt, which is 64 px, hyphens sit at 62 − 64 / 4 = 46 and are 4 px thick.
// Heavy and underscore leaders lie below the baseline, at 64 and 65. A zigzag leader paints
// nothing. docStart and docEnd appear only when the run gives pmStart and pmEnd.
TEST(TabLeaders, StyledLeadersAndTheTabsUnderline) {
    struct Case {
        const char* run;
        const char* tabs;
        const char* expected;
    } cases[] = {
        // 11 pt: dots a quarter em above the baseline, one pixel thick.
        {R"({"pmStart":4,"pmEnd":5,"logicalOrder":3,"bidiLevel":0})",
         R"([{"pos":4500,"leader":"middleDot"}])",
         R"({"kind":"decoration","deco":"underline","x":130,"y":58,"w":100,"h":1,"color":"#000000","dotted":true,"docStart":4,"docEnd":5,"blockId":1,"logicalOrder":3,"bidiLevel":0})"},
        {R"({"fontSize":48,"color":"#ff0000"})", R"([{"pos":4500,"leader":"hyphen"}])",
         R"({"kind":"decoration","deco":"underline","x":130,"y":46,"w":100,"h":4,"color":"#ff0000","dashed":true,"blockId":1})"},
        {R"({"superscript":true})", R"([{"pos":4500,"leader":"heavy"}])",
         R"({"kind":"decoration","deco":"underline","x":130,"y":64,"w":100,"h":2,"color":"#000000","blockId":1})"},
        {R"({})", R"([{"pos":4500,"leader":"underscore"}])",
         R"({"kind":"decoration","deco":"underline","x":130,"y":65,"w":100,"h":1,"color":"#000000","blockId":1})"},
        {R"({})", R"([{"pos":4500,"leader":"zigzag"}])", ""},
        // The tab's own underline runs across it, after the leader.
        {R"({"underline":true,"pmStart":4,"pmEnd":5})", R"([{"pos":4500,"leader":"dot"}])",
         R"({"kind":"decoration","deco":"underline","x":130,"y":58,"w":100,"h":1,"color":"#000000","dotted":true,"docStart":4,"docEnd":5,"blockId":1})"
         "\n"
         R"({"kind":"decoration","deco":"underline","x":130,"y":65,"w":100,"h":1,"color":"#000000","docStart":4,"docEnd":5})"},
        {R"({"underline":{"style":"words"}})", "[]", ""},
        {R"({"underline":{"style":"dashed","color":"blue"},"positionPx":3})", "[]",
         R"({"kind":"decoration","deco":"underline","x":130,"y":62,"w":100,"h":1,"color":"blue","dashed":true})"},
    };
    // Every case uses a 100 px advance, which is the w of each expected decoration.
    for (const auto& c : cases) {
        std::string expected = c.expected;
        if (!expected.empty()) expected += "\n";
        EXPECT_EQ(markers_tab(c.run, 100, c.tabs), expected) << c.run << " " << c.tabs;
    }
    // A tab that takes no room draws nothing.
    EXPECT_EQ(markers_tab(R"({"underline":true})", 0), "");
}

// The copy count is the tab advance divided by the glyph's own advance, rounded down: 100 / 3 =
// 33.33 gives 33, and an explicit count such as 2 is kept. The leader's 12 pt size is reported as
// 16 px.
TEST(TabLeaders, RepeatedGlyphs) {
    struct Case {
        const char* run;
        const char* expected;
    } cases[] = {
        // 100 px of 3 px dots: 33 of them.
        {R"({"leaderGlyphs":{"glyph":".","advance":3,"fontSize":12,"font":"Arial"},"color":"#333333","horizontalScale":150,"pmStart":2,"pmEnd":3})",
         R"({"kind":"text","text":".................................","x":130,"baselineY":62,"width":100,"font":"400 14.667px Calibri, sans-serif","color":"#333333","horizontalScale":150,"docStart":2,"docEnd":3,"blockId":1,"leaderGlyphs":{"glyph":".","count":33,"x":130,"baselineY":62,"advance":3,"width":100,"font":"Arial","size":16,"color":"#333333"}})"},
        {R"({"leaderGlyphs":{"glyph":"-","advance":30,"count":2},"rtl":true})",
         R"({"kind":"text","text":"--","x":130,"baselineY":62,"width":100,"font":"400 14.667px Calibri, sans-serif","color":"#000000","rtl":true,"blockId":1,"leaderGlyphs":{"glyph":"-","count":2,"x":130,"baselineY":62,"advance":30,"width":100,"color":"#000000","rtl":true}})"},
        // At least one copy; glyphs that cannot be laid draw no leader at all,
        // and the tab stops are not asked.
        {R"({"leaderGlyphs":{"glyph":"_","advance":500}})",
         R"({"kind":"text","text":"_","x":130,"baselineY":62,"width":100,"font":"400 14.667px Calibri, sans-serif","color":"#000000","blockId":1,"leaderGlyphs":{"glyph":"_","count":1,"x":130,"baselineY":62,"advance":500,"width":100,"color":"#000000"}})"},
        {R"({"leaderGlyphs":{"glyph":"","advance":3}})", ""},
        {R"({"leaderGlyphs":{"glyph":".","advance":0}})", ""},
        {R"({"leaderGlyphs":{"glyph":"."}})", ""},
    };
    for (const auto& c : cases) {
        std::string expected = c.expected;
        if (!expected.empty()) expected += "\n";
        EXPECT_EQ(markers_tab(c.run, 100), expected) << c.run;
    }
}

// Leader metadata of the first primitive, which must be a text run carrying leader glyphs; at()
// throws if nothing was painted.
const LeaderGlyphMetadata& markers_leader_of(const std::vector<Primitive>& primitives) {
    return *std::get<TextRunPrimitive>(primitives.at(0).kind).metadata.leader_glyphs;
}

// Uses the default identity and block, the pen at 0 and a 100 px advance, so only the leader glyph
// settings vary.
TEST(TabLeaders, CountsAreCutAndTheTextStaysBounded) {
    const BlockIdentity identity;
    ParagraphBlockIn block;
    auto paint = [&](const TabRunIn& run) {
        std::vector<Primitive> primitives;
        paint_tab_leader(primitives, TabLeaderRequest{.run = run,
                                                      .block = block,
                                                      .identity = identity,
                                                      .pen_x = 0,
                                                      .advance = 100,
                                                      .baseline = 10});
        return primitives;
    };

    TabRunIn many;
    // A requested count of 50000 is cut to 10000, and the text holds exactly that many dots.
    many.leader_glyphs = LeaderGlyphIn{.glyph = ".", .count = 50000, .advance = 0.001};
    auto cut = paint(many);
    EXPECT_EQ(markers_leader_of(cut).count, 10000u);
    EXPECT_EQ(std::get<TextRunPrimitive>(cut[0].kind).text, std::string(10000, '.'));

    // Without a count, a tiny advance is cut the same way.
    many.leader_glyphs->count.reset();
    // By advance alone, 100 / 0.001 would give 100000 copies, which is cut to 10000 the same way.
    EXPECT_EQ(markers_leader_of(paint(many)).count, 10000u);

    // A 1 MiB glyph ten thousand times would be 10 GB of text: the copies
    // that do not fit in 64 KiB are left out, while painting still reads
    // the full count.
    TabRunIn huge;
    huge.leader_glyphs =
        LeaderGlyphIn{.glyph = std::string(1 << 20, 'x'), .count = 10000, .advance = 3};
    // A single 1 MiB glyph already exceeds 64 KiB, so the text stays within the limit while the
    // metadata keeps the count of 10000.
    auto bounded = paint(huge);
    EXPECT_LE(std::get<TextRunPrimitive>(bounded[0].kind).text.size(), 64u * 1024);
    EXPECT_EQ(markers_leader_of(bounded).count, 10000u);

    TabRunIn wide;
    wide.leader_glyphs =
        LeaderGlyphIn{.glyph = std::string(1000, 'y'), .count = 10000, .advance = 3};
    // With 1000-byte glyphs, 65 copies make 65000 bytes, within 65536, and a 66th would pass it,
    // so the text is exactly 65 copies.
    EXPECT_EQ(std::get<TextRunPrimitive>(paint(wide)[0].kind).text, std::string(65 * 1000, 'y'));
}

// Entries are matched by pm_start. When two share a position, the later one in the list is
// returned.
TEST(FieldWidths, TheLaterEntryOfAFieldWins) {
    const std::vector<FieldWidthEntry> entries = {
        {.pm_start = 4, .fallback_width = 10, .per_page = {1}},
        {.pm_start = 9, .fallback_width = 20, .per_page = {2}},
        {.pm_start = 4, .fallback_width = 30, .per_page = {3}},
    };
    // The context holds a pointer to entries, so entries must outlive every lookup through it.
    BuildContext context{.field_widths = &entries};
    ASSERT_NE(field_widths_for(context, 4), nullptr);
    EXPECT_EQ(field_widths_for(context, 4)->fallback_width, 30);
    EXPECT_EQ(field_widths_for(context, 9)->fallback_width, 20);
    // Position 5 matches no entry, a missing position matches nothing, and a context without
    // entries finds nothing.
    EXPECT_EQ(field_widths_for(context, 5), nullptr);
    EXPECT_EQ(field_widths_for(context, std::nullopt), nullptr);
    EXPECT_EQ(field_widths_for(BuildContext{}, 4), nullptr);
}

}  // namespace
}  // namespace docx_layout
