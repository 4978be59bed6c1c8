// The rules the walk applies to one paragraph's facts: markers, headings,
// revision facts, links, marks and the joining of text inlines.

#include <gtest/gtest.h>

#include "docx_edit/export_walk/headings.hpp"
#include "docx_edit/export_walk/inline_readers.hpp"
#include "docx_edit/export_walk/list_markers.hpp"
#include "docx_edit/export_walk/walk_state.hpp"
#include "docx_edit/source/source_snapshot.hpp"
#include "docx_parse/model_json/numbering_json.hpp"
#include "platform/json/text_reader.hpp"

using namespace docx_edit;
using namespace docx_edit::walk;
using platform::crdt::Array;

namespace {

// Builds a paragraph's list facts: numPr holds numId and ilvl as doubles, and listLevelNumFmts
// lists one format per level. listMarker is set only for a non-null `marker`, so null tests a
// paragraph with no level text. Entries in `extra` overwrite any key of the same name.
ValueMap list_mark(double num_id, double ilvl, const char* marker, std::vector<std::string> formats,
                   ValueMap extra = {}) {
    Array fmts;
    for (auto& f : formats) fmts.emplace_back(f);
    ValueMap mark{{"numPr", Value(ValueMap{{"numId", Value(num_id)}, {"ilvl", Value(ilvl)}})},
                  {"listLevelNumFmts", Value(std::move(fmts))}};
    if (marker) mark.insert_or_assign("listMarker", Value(marker));
    for (auto& [k, v] : extra) mark.insert_or_assign(k, v);
    return mark;
}

// Folds any outcome into one comparable string: the text, "error N format", or "none" for any
// other alternative.
std::string text_of(const MarkerOutcome& outcome) {
    if (const auto* text = std::get_if<std::string>(&outcome)) return *text;
    if (const auto* error = std::get_if<MarkerFormatError>(&outcome))
        return "error " + std::to_string(error->number) + " " + error->format;
    return "none";
}

// On a parse or read failure the test is marked failed and empty definitions are returned, so the
// remaining checks still run.
docx_parse::NumberingDefinitions numbering(const char* json) {
    auto value = platform::json::parse_value(json);
    EXPECT_TRUE(value);
    auto read = platform::json::read_value(*value, docx_parse::NUMBERING_DEFINITIONS);
    EXPECT_TRUE(read) << (read ? "" : read.error().message());
    return read ? *read : docx_parse::NumberingDefinitions{};
}

}  // namespace

// Each %N reads counter N-1 and formats[N-1]. So "%3" with 27 is upperLetter "AA", and 703 (26 +
// 26·26 + 1) needs three letters. decimalZero pads 7 to "07" but leaves 123 alone. %0 names no
// level, writes nothing and drops the "." after it, while a trailing lone "%" stays as text.
TEST(ListMarkers, TemplatesAndNumerals) {
    const std::vector<std::string> formats{"decimal",     "decimal",    "upperLetter", "lowerRoman",
                                           "decimalZero", "upperRoman", "ordinal"};
    struct Case {
        const char* text;
        LevelCounters counters;
        const char* expected;
    };
    const Case cases[] = {
        {"%1.%2", {1, 1}, "1.1"},
        {"%3", {0, 0, 27}, "AA"},
        {"%3", {0, 0, 703}, "AAA"},
        {"%4", {0, 0, 0, 14}, "xiv"},
        {"%5", {0, 0, 0, 0, 7}, "07"},
        {"%5", {0, 0, 0, 0, 123}, "123"},
        {"%1)", {0}, ""},  // an empty value drops its closing character
        {"(%1)", {2}, "(2)"},
        {"%0.x%", {1}, "x%"},
        {"%6", {0, 0, 0, 0, 0, 4000}, "error 4000 upperRoman"},
        {"%9", {0, 0, 0, 0, 0, 0, 0, 0, 5}, "5"},  // no format entry: decimal
    };
    for (const Case& c : cases) {
        const auto out = format_marker_template(c.text, c.counters, formats);
        const std::string got = std::holds_alternative<std::string>(out)
                                    ? std::get<std::string>(out)
                                    : "error " +
                                          std::to_string(std::get<MarkerFormatError>(out).number) +
                                          " " + std::get<MarkerFormatError>(out).format;
        EXPECT_EQ(got, c.expected) << c.text;
    }
}

// Without definitions, counters come from the marks alone. The top level starts at its
// listStartOverride of 10 and then counts 11, 12. Each new top item restarts level 1, so 11.1,
// 11.2 are followed by 12. and 12.1.
TEST(ListMarkers, CountersWithoutDefinitions) {
    ListCounters counters;
    const auto top =
        list_mark(4, 0, "%1.", {"decimal", "decimal"}, {{"listStartOverride", Value(10.0)}});
    const auto sub = list_mark(4, 1, "%1.%2", {"decimal", "decimal"});
    std::vector<std::string> got;
    for (const ValueMap* mark : {&top, &top, &sub, &sub, &top, &sub})
        got.push_back(text_of(compute_list_marker(*mark, counters)));
    EXPECT_EQ(got, (std::vector<std::string>{"10.", "11.", "11.1", "11.2", "12.", "12.1"}));

    ListCounters plain;
    // With no level text and no formats the marker still comes out as decimal "1.".
    const auto no_text = list_mark(2, 1, nullptr, {});
    EXPECT_EQ(text_of(compute_list_marker(no_text, plain)), "1.");  // level 0 never counted
    // A bullet yields an empty marker, not an error.
    const auto bullet = list_mark(2, 0, nullptr, {}, {{"listIsBullet", Value(true)}});
    EXPECT_EQ(text_of(compute_list_marker(bullet, plain)), "");
}

// All three numIds share abstract list 1, so they share one counter. lvlRestart 0 keeps level 1
// counting across level-0 items, giving 2.2 rather than 2.1. numId 3's start override resets level
// 0 to 5 only at numId 3's first paragraph.
TEST(ListMarkers, CountersFollowTheDefinitions) {
    const auto defs = numbering(R"({"abstractNums":[{"abstractNumId":1,"levels":[
            {"ilvl":0,"start":1,"numFmt":"decimal","lvlText":"%1."},
            {"ilvl":1,"start":1,"numFmt":"decimal","lvlText":"%1.%2","lvlRestart":0}]}],
        "nums":[{"numId":1,"abstractNumId":1},{"numId":2,"abstractNumId":1},
                {"numId":3,"abstractNumId":1,"levelOverrides":[{"ilvl":0,"startOverride":5}]}]})");
    ListCounters counters;
    counters.numbering = &defs;
    // The lambda shares `counters`, so the order of the calls below decides every expected number.
    auto marker = [&](double num_id, double ilvl, const char* text) {
        return text_of(
            compute_list_marker(list_mark(num_id, ilvl, text, {"decimal", "decimal"}), counters));
    };
    EXPECT_EQ(marker(1, 0, "%1."), "1.");
    EXPECT_EQ(marker(1, 1, "%1.%2"), "1.1");
    EXPECT_EQ(marker(2, 0, "%1."), "2.");     // instances of one list continue it
    EXPECT_EQ(marker(2, 1, "%1.%2"), "2.2");  // lvlRestart 0 keeps counting
    EXPECT_EQ(marker(3, 0, "%1."), "5.");     // a start override restarts the list...
    EXPECT_EQ(marker(1, 0, "%1."), "6.");     // ...which every instance then continues
    EXPECT_EQ(marker(3, 0, "%1."), "7.");     // ...and only at its instance's first paragraph
}

// One counter per list whichever instance a paragraph uses, read from the
// numbering definitions or, without them, from what seeding stored on each
// paragraph: the second instance's start override restarts the list once.
TEST(ListMarkers, InstancesOfOneListShareItsCounter) {
    // Sequence: numId 1 counts 1) to 4). numId 2's first paragraph restarts the list at 10), then
    // counts 11), 12). numId 1 continues at 13), and numId 2 is not restarted again, giving 15) to
    // 17).
    const auto defs = numbering(R"json({"abstractNums":[{"abstractNumId":7,"levels":[
            {"ilvl":0,"start":1,"numFmt":"decimal","lvlText":"%1)"}]}],
        "nums":[{"numId":1,"abstractNumId":7},
                {"numId":2,"abstractNumId":7,"levelOverrides":[{"ilvl":0,"startOverride":10}]}]})json");
    const std::vector<std::string> expected{"1)",  "2)",  "3)",  "4)",  "10)", "11)",
                                            "12)", "13)", "14)", "15)", "16)", "17)"};
    // With definitions the override comes from levelOverrides. Without them, the listAbstractNumId
    // and listStartOverride stored on each paragraph must give the same run.
    for (const bool with_definitions : {true, false}) {
        ListCounters counters;
        if (with_definitions) counters.numbering = &defs;
        std::vector<std::string> got;
        for (const double num_id : {1, 1, 1, 1, 2, 2, 2, 1, 1, 2, 2, 2}) {
            ValueMap seeded{{"listAbstractNumId", Value(7.0)}};
            if (num_id == 2) seeded.insert_or_assign("listStartOverride", Value(10.0));
            got.push_back(text_of(compute_list_marker(
                list_mark(num_id, 0, "%1)", {"decimal"}, std::move(seeded)), counters)));
        }
        EXPECT_EQ(got, expected) << (with_definitions ? "definitions" : "seeded facts");
    }
}

// A start override the definitions cannot place starts nothing: neither on
// an instance whose list is missing nor on a level its list lacks.
TEST(ListMarkers, UnplacedStartOverridesStartNothing) {
    // numId 4 overrides level 2, which abstract list 1 lacks, so its level-0 item just continues
    // at 2. numId 5 names abstract list 9, which is not defined, so its count stays apart from
    // list 1 and its override of 10 is ignored. That is why numId 1 then reaches 3.
    const auto defs = numbering(R"({"abstractNums":[{"abstractNumId":1,"levels":[
            {"ilvl":0,"start":1,"numFmt":"decimal","lvlText":"%1."}]}],
        "nums":[{"numId":1,"abstractNumId":1},
                {"numId":4,"abstractNumId":1,"levelOverrides":[{"ilvl":2,"startOverride":7}]},
                {"numId":5,"abstractNumId":9,"levelOverrides":[{"ilvl":0,"startOverride":10}]}]})");
    ListCounters counters;
    counters.numbering = &defs;
    auto marker = [&](double num_id, double ilvl, const char* text) {
        return text_of(compute_list_marker(
            list_mark(num_id, ilvl, text, {"decimal", "decimal", "decimal"}), counters));
    };
    EXPECT_EQ(marker(1, 0, "%1."), "1.");
    EXPECT_EQ(marker(4, 0, "%1."), "2.");  // its override is on a level the list lacks
    EXPECT_EQ(marker(4, 2, "%3."), "1.");
    EXPECT_EQ(marker(5, 0, "%1."), "1.");  // its list is missing
    EXPECT_EQ(marker(1, 0, "%1."), "3.");
}

// A level the text names above the item's own counts at its start until
// an item occurs there; the counters themselves move as before.
TEST(ListMarkers, LevelsNotYetReachedCountAtTheirStart) {
    // List 2 starts its levels at 0, 0 and 3. The first level-2 item therefore writes the unseen
    // levels 0 and 1 at their starts, "0" and "00" (decimalZero), and level 2 at its start as "C".
    const auto defs = numbering(R"({"abstractNums":[{"abstractNumId":1,"levels":[
            {"ilvl":0,"start":1,"numFmt":"decimal","lvlText":"%1."},
            {"ilvl":1,"start":1,"numFmt":"decimal","lvlText":"%1.%2."},
            {"ilvl":2,"start":1,"numFmt":"decimal","lvlText":"%1.%2.%3."}]},
        {"abstractNumId":2,"levels":[
            {"ilvl":0,"start":0,"numFmt":"decimal","lvlText":"%1."},
            {"ilvl":1,"start":0,"numFmt":"decimalZero","lvlText":"%1.%2."},
            {"ilvl":2,"start":3,"numFmt":"upperLetter","lvlText":"%1.%2.%3."}]}],
        "nums":[{"numId":1,"abstractNumId":1},{"numId":2,"abstractNumId":2}]})");
    const char* texts[] = {"%1.", "%1.%2.", "%1.%2.%3."};
    struct Step {
        double num_id;
        double ilvl;
        const char* expected;
    };
    const Step steps[] = {
        {1, 2, "1.1.1."}, {1, 2, "1.1.2."},
        {1, 1, "1.1."},  // the level counts from its start when it first occurs
        {1, 0, "1."},     {1, 2, "1.1.1."},  // restarted by the level-0 item: unseen again
        {1, 1, "1.1."},   {1, 1, "1.2."},
        // A start of 0 writes 0, where the level has not occurred and where it has.
        {2, 2, "0.00.C."}, {2, 1, "0.00."}, {2, 0, "0."}, {2, 1, "0.00."}, {2, 0, "1."},
    };
    for (const bool with_definitions : {true, false}) {
        ListCounters counters;
        if (with_definitions) counters.numbering = &defs;
        for (const Step& step : steps) {
            // The list-2 steps rely on starts of 0 and 3 that only the definitions supply, so the
            // run without definitions stops at the first of them. The list-1 steps must give the
            // same markers from the counters alone.
            if (!with_definitions && step.num_id == 2) break;
            // ilvl also picks the level text, so the marker always names every level from 0 up to
            // the item's own.
            const auto level = static_cast<std::size_t>(step.ilvl);
            EXPECT_EQ(text_of(compute_list_marker(
                          list_mark(step.num_id, step.ilvl, texts[level],
                                    step.num_id == 2 ? std::vector<std::string>{"decimal",
                                                                                "decimalZero",
                                                                                "upperLetter"}
                                                     : std::vector<std::string>{"decimal",
                                                                                "decimal",
                                                                                "decimal"}),
                          counters)),
                      step.expected)
                << step.num_id << " at " << step.ilvl
                << (with_definitions ? "" : " without definitions");
        }
    }
}

// An out-of-range level (9, or the fraction 1.5) leaves the marker unresolved and reports the
// level as 8 or 0. An empty format list is reported against the instance. For "%1.%3" at level 2,
// the unseen levels 0 and 1 count at 1 and level 2 writes its ordinal, giving "1.1st".
TEST(ListMarkers, ListInfoDiagnostics) {
    struct Case {
        ValueMap mark;
        std::optional<std::string> marker;
        std::uint8_t level;
        const char* message;
    };
    const std::vector<Case> cases = {
        {list_mark(1, 9, "%1.", {"decimal"}), std::nullopt, 8,
         "Numbering level 9 is outside 0..8, so the marker is unresolved."},
        {list_mark(1, 1.5, "%1.", {"decimal"}), std::nullopt, 0,
         "Numbering level 1.5 is outside 0..8, so the marker is unresolved."},
        {list_mark(1, 2, "%1.%3", {"decimal", "decimal", "ordinal"}), "1.1st", 2, nullptr},
        {list_mark(1, 0, "%1.", {}), std::nullopt, 0,
         "Numbering instance 1 has no resolved format, so its marker is unresolved."},
        {list_mark(1, 0, nullptr, {}, {{"listIsBullet", Value(true)}}), "", 0, nullptr},
    };
    for (const Case& c : cases) {
        // Fresh state and counters for each case, so exactly the diagnostics of that case are
        // counted.
        WalkState state(ValidatedExportOptions{});
        ListCounters counters;
        const Anchor anchor{ParagraphAnchor{"body", "P"}};
        const auto info = list_item_info(state, c.mark, anchor, counters);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->marker, c.marker);
        EXPECT_EQ(info->level, c.level);
        if (c.message) {
            ASSERT_EQ(state.pending_diagnostics.size(), 1u);
            EXPECT_EQ(state.pending_diagnostics[0].message, c.message);
            EXPECT_EQ(state.pending_diagnostics[0].anchor, anchor);
        } else {
            EXPECT_TRUE(state.pending_diagnostics.empty());
        }
    }
    WalkState state(ValidatedExportOptions{});
    ListCounters counters;
    // numId 0 gives no list item info at all.
    EXPECT_FALSE(list_item_info(state, list_mark(0, 0, "%1.", {"decimal"}), Anchor{}, counters));
}

// A direct level wins over the style (level 1, DirectOutline). When it equals the style's own
// level 0, the style is named as the source. Levels 9, 2.5 and -1 give no heading. Without a
// snapshot the id "heading3" maps to level 2, while "Heading10" and "HEADING1" do not match. An
// unknown style with a snapshot resolves through "Normal", and only document defaults give level
// 2.
TEST(Headings, LevelsAndTheirSources) {
    SourceSnapshot snapshot;
    auto style = [](const char* json) { return *platform::json::parse_value(json); };
    const auto styles = style(R"({"styles":[
        {"styleId":"Heading1","pPr":{"outlineLevel":0}},
        {"styleId":"Normal","pPr":{"outlineLevel":0}}]})");
    snapshot.styles = docx_edit::seed::StyleContext::from_styles(&styles);
    SourceSnapshot defaults_only;
    defaults_only.styles.doc_defaults = style(R"({"pPr":{"outlineLevel":2}})");
    struct Case {
        std::optional<double> direct_level;
        std::optional<double> original_level;
        const char* style_id;  // null: no style
        const SourceSnapshot* snapshot;
        std::optional<HeadingInfo> expected;
    };
    const std::vector<Case> cases = {
        {1.0, std::nullopt, "Heading1", &snapshot, HeadingInfo{1, DirectOutline{}}},
        {0.0, std::nullopt, "Heading1", &snapshot, HeadingInfo{0, StyleOutline{"Heading1"}}},
        {9.0, std::nullopt, "Heading1", &snapshot, std::nullopt},
        {2.5, std::nullopt, nullptr, nullptr, std::nullopt},
        {-1.0, std::nullopt, nullptr, nullptr, std::nullopt},
        {std::nullopt, 3.0, nullptr, nullptr, HeadingInfo{3, DirectOutline{}}},
        {std::nullopt, std::nullopt, "heading3", nullptr,
         HeadingInfo{2, BuiltinStyleIdOutline{"heading3"}}},
        {std::nullopt, std::nullopt, "Heading10", nullptr, std::nullopt},
        {std::nullopt, std::nullopt, "HEADING1", nullptr, std::nullopt},
        {std::nullopt, std::nullopt, "Unknown", &snapshot, HeadingInfo{0, StyleOutline{"Normal"}}},
        {std::nullopt, std::nullopt, nullptr, &defaults_only,
         HeadingInfo{2, DocumentDefaultOutline{}}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // The style id stays nullopt unless the case names one.
        OutlineInput input{cases[i].direct_level, cases[i].original_level, std::nullopt};
        if (cases[i].style_id != nullptr) input.style_id = cases[i].style_id;
        EXPECT_EQ(resolve_heading(input, cases[i].snapshot), cases[i].expected) << i;
    }

    // An int64 4 is read as the direct level 4.0, but the original level given as the text "2" is
    // not read.
    const ValueMap mark{{"outlineLevel", Value(std::int64_t{4})},
                        {"_originalFormatting", Value(ValueMap{{"outlineLevel", Value("2")}})},
                        {"pStyle", Value("S")}};
    const OutlineInput input = read_outline_input(mark);
    EXPECT_EQ(input.direct_level, 4.0);
    EXPECT_EQ(input.original_level, std::nullopt);  // digits in a text are no level
    EXPECT_EQ(input.style_id, "S");
}

// Null, undefined, false, 0.0 and int 0 are off. NaN, empty text, an empty array and an empty map
// are on. A map is off only when its "enabled" is false, so "no" as text still counts as on.
TEST(InlineReaders, AttributesLinksAndRevisions) {
    struct Enabled {
        Value value;
        bool on;
    };
    const std::vector<Enabled> enabled = {
        {Value(nullptr), false},
        {Value(platform::crdt::Undefined{}), false},
        {Value(false), false},
        {Value(0.0), false},
        {Value(std::nan("")), true},
        {Value(std::int64_t{0}), false},
        {Value(ValueMap{}), true},
        {Value(ValueMap{{"enabled", Value(false)}}), false},
        {Value(ValueMap{{"enabled", Value("no")}}), true},
        {Value(""), true},
        {Value(Array{}), true},
    };
    for (std::size_t i = 0; i < enabled.size(); ++i)
        EXPECT_EQ(attribute_enabled(&enabled[i].value), enabled[i].on) << i;

    // An underline styled "none" gives no underline mark, and vertAlign "subscript" gives a
    // subscript mark even though "subscript" is false. doubleStrike adds nothing, and an underline
    // with only a colour reads as "single".
    const ValueMap underline_none{{"underline", Value(ValueMap{{"style", Value("none")}})},
                                  {"vertAlign", Value("subscript")},
                                  {"subscript", Value(false)},
                                  {"doubleStrike", Value(true)}};
    EXPECT_EQ(formatting_marks(underline_none), std::vector<FormattingMark>{SubscriptMark{}});
    const ValueMap underline_colour{{"underline", Value(ValueMap{{"color", Value("red")}})}};
    EXPECT_EQ(formatting_marks(underline_colour),
              std::vector<FormattingMark>{UnderlineMark{"single"}});

    // A numeric href 3.0 becomes the text "3", while an empty text gives no link.
    const Value map_link(ValueMap{{"href", Value(3.0)}, {"tooltip", Value("t")}});
    EXPECT_EQ(link_from_attribute(&map_link), (Link{"3", "t"}));
    const Value empty_link("");
    EXPECT_EQ(link_from_attribute(&empty_link), std::nullopt);

    // The id 3.0 is read as "3", an empty author as none, and the `true` flag makes it an
    // insertion. Without an id the deletion carries no fields.
    const Value info(ValueMap{
        {"info",
         Value(ValueMap{{"id", Value(3.0)}, {"author", Value("")}, {"date", Value("D")}})}});
    EXPECT_EQ(read_revision_info(&info, true, nullptr),
              (Revision{RevisionKind::Insertion, "3", std::nullopt, "D"}));
    const Value no_id(ValueMap{{"author", Value("A")}});
    EXPECT_EQ(read_revision_info(&no_id, false, nullptr), (Revision{RevisionKind::Deletion}));
    // A move key is "del", id and author, each ended by \x01. The literal is split so "\x01" is
    // not read together with the following hex digit ("5" or "A") as one escape. A deletion whose
    // id and author both match becomes MoveFrom, while Bob's stays a deletion.
    const std::set<std::string, std::less<>> moves{
        "del\x01"
        "5\x01"
        "Ann\x01"};
    const Value moved(ValueMap{{"id", Value(std::int64_t{5})}, {"author", Value("Ann")}});
    const Value other(ValueMap{{"id", Value(std::int64_t{5})}, {"author", Value("Bob")}});
    EXPECT_EQ(read_revision_info(&moved, false, &moves).kind, RevisionKind::MoveFrom);
    EXPECT_EQ(read_revision_info(&other, false, &moves).kind, RevisionKind::Deletion);
}

TEST(InlineReaders, CoalescingNeedsAdjoiningRanges) {
    // A text inline anchored to units [start, end) of paragraph P, with no marks and no link.
    auto text = [](const char* t, std::uint32_t start, std::uint32_t end) {
        return Inline{"",
                      Anchor{TextRange{"body", {"P", start}, {"P", end}, RangeView::Accepted}},
                      std::vector<FormattingMark>{},
                      std::nullopt,
                      {},
                      TextInline{t}};
    };
    // "ab" [0,2) and "cd" [2,4) adjoin and join into "abcd" over [0,4). "e" starts at 5, leaving a
    // gap, so it stays separate.
    const auto joined =
        coalesce_text_inlines({text("ab", 0, 2), text("cd", 2, 4), text("e", 5, 6)});
    ASSERT_EQ(joined.size(), 2u);
    EXPECT_EQ(std::get<TextInline>(joined[0].kind).text, "abcd");
    EXPECT_EQ(joined[0].anchor,
              (Anchor{TextRange{"body", {"P", 0}, {"P", 4}, RangeView::Accepted}}));

    // "a" is one UTF-16 unit and the four-byte UTF-8 character after it is two. A split at 2 would
    // fall inside that pair, so the first part keeps the whole character.
    EXPECT_EQ(split_utf16("a\xF0\x9F\x98\x80"
                          "b",
                          2)
                  .first,
              "a\xF0\x9F\x98\x80");
    EXPECT_EQ(split_utf16("abc", 1).second, "bc");
}
