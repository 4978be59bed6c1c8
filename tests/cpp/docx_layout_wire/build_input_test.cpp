/*
 * Tests the path that turns an Input envelope and a computed Layout into the display-list input
 * and reads it back. write_build_input takes the caller's display extras as the top-level object
 * and writes layout, measured and options into it; build_display_list_input takes that tree
 * through the resident wire reader into typed records, prefixing refusals with "parse resident
 * display input: ". normalize_integral_numbers rewrites whole floats as integers, and whole floats
 * written by the layout, such as a pmStart of 12.0, read into integer fields. The tests fix which
 * keys are written, which values are refused, and how nesting and extras survive the trip.
 */
#include "docx_layout/wire/build_input.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/json/text_reader.hpp"
#include "platform/json/text_writer.hpp"
#include "wire_read_support.hpp"

namespace docx_layout {
namespace {

namespace json = platform::json;
using wire_test::read_back;
using wire_test::WireCase;

// Writes a tree as compact text so it can be compared with an expected string.
std::string compact(const json::Value& value) {
    json::TextWriter writer;
    writer.value(value);
    return std::move(writer).take();
}

// Keys in stored order; the expected lists are alphabetical, matching the order the written tree
// shows.
std::vector<std::string> top_keys(const json::Value& tree) {
    std::vector<std::string> keys;
    for (const auto& m : tree.as_object()) keys.push_back(m.key);
    return keys;
}

// Parses an envelope, failing the test but returning a default Input when the text is refused, so
// later checks still run.
Input envelope(std::string_view text) {
    auto input = Input::deserialize(text);
    EXPECT_TRUE(input) << input.error().message();
    return input ? std::move(*input) : Input{};
}

// Page one at 816 by 1056 with no header or footer margin, so only four margin keys are written.
Page page_with(std::vector<Fragment> fragments) {
    Page page;
    page.number = 1;
    page.size = {816, 1056};
    page.margins = {96, 96, 96, 96, std::nullopt, std::nullopt};
    page.fragments = std::move(fragments);
    return page;
}

// Whole floats become integers at every depth while strings such as "3.0" are untouched; 1e300
// stays a float, 9223372036854775808.0 comes out as 9223372036854775807 and its negative as the
// signed minimum, and 18446744073709551616.0 stays a float.
TEST(NormalizeIntegralNumbers, WholeFloatsBecomeIntegersAtAnyDepth) {
    const WireCase cases[] = {
        {"2.0", "2"},
        {"-3.0", "-3"},
        {"2.5", "2.5"},
        {"1e300", "1e+300"},
        {"9223372036854775808.0", "9223372036854775807"},
        {"-9223372036854775808.0", "-9223372036854775808"},
        {"18446744073709551616.0", "1.8446744073709552e+19"},
        {"-0.0", "0"},
        {R"([1.0,{"a":[[[2.0]]],"b":"3.0"},null,true,-7])", R"([1,{"a":[[[2]]],"b":"3.0"},null,true,-7])"},
    };
    for (const auto& c : cases) {
        auto tree = json::parse_value(c.input);
        ASSERT_TRUE(tree) << c.input;
        normalize_integral_numbers(*tree);
        EXPECT_EQ(compact(*tree), c.expected) << c.input;
    }
    // Negative zero normalizes to an unsigned zero, not a signed one.
    auto negative_zero = json::parse_value("-0.0");
    normalize_integral_numbers(*negative_zero);
    EXPECT_EQ(negative_zero->kind(), json::Kind::Unsigned);
}

// 200000 nested one-element arrays around 1.0: normalizing must reach the innermost value without
// one call-stack frame per level.
TEST(NormalizeIntegralNumbers, DeepTreesNeedNoStack) {
    json::Value tree(1.0);
    for (int i = 0; i < 200000; ++i) {
        json::Array array;
        array.push_back(std::move(tree));
        tree = json::Value(std::move(array));
    }
    normalize_integral_numbers(tree);
    // Walks down to the innermost value, which must now be an unsigned integer.
    const json::Value* inner = &tree;
    while (inner->is_array()) inner = &inner->as_array()[0];
    EXPECT_EQ(inner->kind(), json::Kind::Unsigned);
}

TEST(BuildInput, ExtrasFormTheTopLevel) {
    const Input input;
    const Layout layout;
    // Extras that parse to an object, with blank space around it allowed, form the top level, to
    // which layout, measured and options are added; an empty layout writes a zero page size.
    for (std::string_view extras : {"{}", " { } "}) {
        auto tree = write_build_input(input, layout, extras);
        ASSERT_TRUE(tree) << tree.error();
        EXPECT_EQ(top_keys(*tree), (std::vector<std::string>{"layout", "measured", "options"}));
        EXPECT_EQ(compact(*tree->find("layout")), R"({"pageSize":{"h":0.0,"w":0.0},"pages":[]})");
    }
    // Empty or blank text, a non-object, or trailing text after the object is refused with the
    // extras prefix.
    for (std::string_view extras : {"", "  ", "[]", "5", "{} x"}) {
        auto tree = write_build_input(input, layout, extras);
        ASSERT_FALSE(tree) << extras;
        EXPECT_TRUE(tree.error().starts_with("parse display extras: ")) << tree.error();
    }

    // A written key replaces the extras' key of the same name, so "measured":5 is never read;
    // contractVersion 3.0 reads as 3, and the unknown key "x" is ignored.
    auto read = build_display_list_input(
        input, layout, R"({"measured":5,"contractVersion":3.0,"fontChains":{"serif":[1,2]},"x":[]})");
    ASSERT_TRUE(read) << read.error();
    EXPECT_TRUE(read->measured.empty());
    EXPECT_EQ(read->contract_version, 3u);
    EXPECT_EQ(read->font_chains, (FontChainsIn{{"serif", {1, 2}}}));

    // Font chain entries are unsigned 32-bit, so -1 in the extras is refused when read, under the
    // resident prefix.
    auto refused = build_display_list_input(input, layout, R"({"fontChains":{"serif":[-1]}})");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(),
              "parse resident display input: invalid value: integer `-1`, expected u32");
}

// With default options every key is written, sorted, as null; sectionPageRestarts and pageBorders
// are left out.
TEST(BuildInput, OptionsWriteEveryKeyButRestartsAsNull) {
    auto tree = write_build_input(Input{}, Layout{}, "{}");
    ASSERT_TRUE(tree);
    EXPECT_EQ(
        compact(*tree->find("options")),
        R"({"bodyBreakType":null,"columns":null,"contractVersion":null,"defaultLineHeight":null,"evenAndOddHeaders":null,"finalMargins":null,"finalPageSize":null,"footerContentHeights":null,"footnoteReservedHeights":null,"headerContentHeights":null,"margins":null,"pageGap":null,"pageSize":null,"sections":null,"titlePage":null})");

    // A null restart entry keeps its place, column values are written as doubles, and the
    // restart's start stays the integer 1.
    Input input = envelope(
        R"({"measured":[],"options":{"pageGap":8,"columns":{"count":2,"gap":48},"sectionPageRestarts":[null,{"start":1,"alignParity":true}]}})");
    // Set after parsing, so the NaN reaches the writer, which writes null.
    input.options.default_line_height = std::numeric_limits<double>::quiet_NaN();
    auto written = write_build_input(input, Layout{}, "{}");
    ASSERT_TRUE(written);
    const json::Value& options = *written->find("options");
    EXPECT_EQ(compact(*options.find("columns")), R"({"count":2.0,"gap":48.0})");
    EXPECT_EQ(compact(*options.find("defaultLineHeight")), "null");
    EXPECT_EQ(compact(*options.find("sectionPageRestarts")),
              R"([null,{"alignParity":true,"start":1}])");
    EXPECT_EQ(options.find("pageBorders"), nullptr);
}

// Page borders are copied as a raw value: 12 and 24 stay integers instead of becoming doubles.
TEST(BuildInput, OptionsCarryThePageBordersAsGiven) {
    const Input input = envelope(
        R"({"measured":[],"options":{"pageBorders":{"offsetFrom":"page","top":{"size":12,"space":24}}}})");
    auto tree = write_build_input(input, Layout{}, "{}");
    ASSERT_TRUE(tree);
    const json::Value* borders = tree->find("options")->find("pageBorders");
    ASSERT_NE(borders, nullptr);
    EXPECT_EQ(compact(*borders), R"({"offsetFrom":"page","top":{"size":12,"space":24}})");
}

TEST(BuildInput, PagesAndFragmentsRoundTrip) {
    ParagraphFragment paragraph;
    // Head members in order: block id, x, y, width, pm_start 12 and pm_end 30.
    paragraph.head = {BlockId{7.0}, 10, 20, 300, 12.0, 30.0};
    paragraph.from_line = 1;
    paragraph.to_line = 3;
    paragraph.height = 42;
    paragraph.carried_to_next = false;
    // Resolved lines are set but, as checked below, not written to the build input.
    paragraph.resolved_lines = std::vector<ResolvedLine>{ResolvedLine{}};
    TableFragment table;
    table.head = {BlockId{std::string("t1")}, 0, 0, 100, 4.0, std::nullopt};
    table.row_end = 2;
    table.header_row_count = 1.0;
    table.is_floating = true;
    ImageFragment image;
    // NaN x makes this fragment unreadable on the wire; it is appended only after the good round
    // trip.
    image.head = {BlockId{3.0}, std::numeric_limits<double>::quiet_NaN(), 0, 5, std::nullopt,
                  std::nullopt};

    Layout layout;
    layout.page_size = {816, 1056};
    layout.pages.push_back(page_with({Fragment{paragraph}, Fragment{table}}));
    Page second = page_with({});
    second.number = 2;
    second.columns = ColumnLayout{2, 48, std::nullopt, std::nullopt, std::nullopt};
    second.orientation = "landscape";
    layout.pages.push_back(second);

    auto tree = write_build_input(Input{}, layout, "{}");
    ASSERT_TRUE(tree);
    const json::Value& first_page = tree->find("layout")->find("pages")->as_array()[0];
    // Only members that are set are written, so the first page carries just these four keys.
    EXPECT_EQ(top_keys(first_page),
              (std::vector<std::string>{"fragments", "margins", "number", "size"}));
    const json::Value& written_paragraph = first_page.find("fragments")->as_array()[0];
    EXPECT_EQ(written_paragraph.find("resolvedLines"), nullptr);
    // pmStart is written as the double 12.0 yet reads into an integer field below.
    EXPECT_EQ(compact(*written_paragraph.find("pmStart")), "12.0");

    auto read = build_display_list_input(Input{}, layout, "{}");
    ASSERT_TRUE(read) << read.error();
    ASSERT_EQ(read->layout.pages.size(), 2u);
    const PageIn& page = read->layout.pages[0];
    EXPECT_EQ(page.number, 1u);
    EXPECT_EQ(page.size, (SizeIn{816, 1056}));
    ASSERT_EQ(page.fragments.size(), 2u);
    const auto& p = std::get<ParagraphFragmentIn>(page.fragments[0].kind);
    // The numeric block id 7.0 reads back as the unsigned integer 7, while the string id "t1"
    // stays a string.
    EXPECT_EQ(p.block_id, json::Value(std::uint64_t{7}));
    EXPECT_EQ(p.pm_start, 12);
    EXPECT_EQ(p.pm_end, 30);
    EXPECT_EQ(p.from_line, 1u);
    EXPECT_EQ(p.to_line, 3u);
    EXPECT_EQ(p.carried_to_next, false);
    const auto& t = std::get<TableFragmentIn>(page.fragments[1].kind);
    EXPECT_EQ(t.block_id, json::Value("t1"));
    EXPECT_EQ(t.header_row_count, 1u);
    EXPECT_EQ(t.row_end, 2u);
    ASSERT_TRUE(read->layout.pages[1].columns);
    EXPECT_EQ(read->layout.pages[1].columns->count, 2u);
    EXPECT_EQ(read->layout.pages[1].columns->gap, 48.0);

    // A coordinate that is not finite is written null, which the wire refuses.
    layout.pages[0].fragments.push_back(Fragment{image});
    auto refused = build_display_list_input(Input{}, layout, "{}");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "parse resident display input: invalid type: null, expected f64");

    // With the image removed again, only the whole-number rule is under test: 12.5 cannot be read
    // into the integer pmStart.
    layout.pages[0].fragments.pop_back();
    std::get<ParagraphFragment>(layout.pages[0].fragments[0].kind).head.pm_start = 12.5;
    refused = build_display_list_input(Input{}, layout, "{}");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(),
              "parse resident display input: invalid type: floating point `12.5`, expected i64");
}

// Page and section breaks have no records of their own, so both halves of each pair read as
// Unsupported while the count of two is kept.
TEST(BuildInput, MeasuredBlocksTravelWithTheirKinds) {
    const Input input = envelope(
        R"({"measured":[{"block":{"kind":"pageBreak","id":1},"measure":{"kind":"pageBreak"}},{"block":{"kind":"sectionBreak","id":2,"type":"nextPage"},"measure":{"kind":"sectionBreak"}}]})");
    auto read = build_display_list_input(input, Layout{}, "{}");
    ASSERT_TRUE(read) << read.error();
    ASSERT_EQ(read->measured.size(), 2u);
    for (const auto& entry : read->measured) {
        EXPECT_TRUE(std::holds_alternative<Unsupported>(entry.block.kind));
        EXPECT_TRUE(std::holds_alternative<Unsupported>(entry.measure.kind));
    }
}

TEST(BuildInput, NoteAreasTravelWithThePage) {
    NoteItem note;
    note.id = 4;
    note.display_label = "1";
    note.custom_mark_follows = true;
    // A note's blocks are raw JSON values, read on the wire as typed blocks.
    note.blocks = std::vector<json::Value>{*json::parse_value(R"({"kind":"paragraph","id":"n1"})")};
    NoteArea area;
    area.page_index = 0;
    area.kind = "footnote";
    area.placement = "bottom";
    area.y = std::numeric_limits<double>::infinity();  // written null, read as not given
    area.height = 40;
    area.columns = 2;
    // A default separator reads back equal to a default NoteItemIn.
    area.separator = NoteItem{};
    area.notes = std::vector<NoteItem>{note};
    Layout layout;
    layout.pages.push_back(page_with({}));
    layout.pages[0].note_areas = std::vector<NoteArea>{area};

    auto read = build_display_list_input(Input{}, layout, NO_DISPLAY_EXTRAS);
    ASSERT_TRUE(read) << read.error();
    ASSERT_EQ(read->layout.pages[0].note_areas.size(), 1u);
    const NoteAreaIn& got = read->layout.pages[0].note_areas[0];
    EXPECT_EQ(got.kind, "footnote");
    EXPECT_EQ(got.y, std::nullopt);
    EXPECT_EQ(got.height, 40.0);
    EXPECT_EQ(got.columns, 2u);
    EXPECT_EQ(got.separator, NoteItemIn{});
    ASSERT_EQ(got.notes.size(), 1u);
    EXPECT_EQ(got.notes[0].id, 4);
    EXPECT_EQ(got.notes[0].display_label, "1");
    ASSERT_EQ(got.notes[0].blocks.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<ParagraphBlockIn>(got.notes[0].blocks[0].kind));
}

// Only a caller's extras bring headers and footers, font chains and comments.
TEST(BuildInput, ExtrasCarryHeadersFootersChainsAndComments) {
    const std::string extras = R"({
        "headersFooters": {"titlePg": true, "headerDistance": 48.0, "titlePageSections": [0],
            "watermark": {"kind": "text", "text": "DRAFT"},
            "variants": [{"rId": "rId7", "kind": {"footer": null}, "type": "first",
                          "sectionIndex": 0, "height": 20, "flowHeight": 18, "visualTop": 2,
                          "fieldWidths": [{"pmStart": 3, "fallbackWidth": 8, "perPage": [8, 16]}],
                          "measured": [{"block": {"kind": "paragraph", "id": "f1"},
                                        "measure": {"kind": "paragraph", "lines": [], "totalHeight": 0}}]}]},
        "fontChains": {"calibri|0|0": [2, 0, 2], "empty": []},
        "resolvedCommentIds": [-1, 5],
        "commentAuthors": [{"id": "a1", "name": "Ann", "paletteIndex": 2}],
        "commentThreads": [{"id": 5, "authorId": "a1", "replies": [{"text": "done"}]}]})";
    auto read = build_display_list_input(Input{}, Layout{}, extras);
    ASSERT_TRUE(read) << read.error();

    // One headersFooters key fills two records, the variant list and the content, and both must be
    // present.
    ASSERT_TRUE(read->headers_footers && read->headers_footers_content);
    const HeadersFootersIn& hf = *read->headers_footers;
    EXPECT_EQ(hf.title_pg, true);
    EXPECT_EQ(hf.header_distance, 48.0);
    EXPECT_EQ(hf.title_page_sections, (std::vector<std::uint64_t>{0}));
    ASSERT_TRUE(hf.watermark);
    EXPECT_EQ(std::get<TextWatermarkIn>(*hf.watermark).text, "DRAFT");
    ASSERT_EQ(hf.variants.size(), 1u);
    const HfVariantIn& v = hf.variants[0];
    EXPECT_EQ(v.r_id, "rId7");
    // The kind written as {"footer":null} reads as HfKindIn::Footer and type "first" as First.
    EXPECT_EQ(v.kind, HfKindIn::Footer);
    EXPECT_EQ(v.type, HfVariantTypeIn::First);
    EXPECT_EQ(v.section_index, 0u);
    EXPECT_EQ(v.visual_top, 2.0);
    EXPECT_EQ(v.field_widths, (std::vector<FieldWidthsIn>{{3, 8.0, {8.0, 16.0}}}));
    ASSERT_EQ(v.measured.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<ParagraphBlockIn>(v.measured[0].block.kind));

    // The content record repeats the header distance and each variant's id, kind, measured blocks
    // and field widths, adding its flow height of 18.
    const HeadersFootersContentIn& content = *read->headers_footers_content;
    EXPECT_EQ(content.header_distance, 48.0);
    ASSERT_EQ(content.variants.size(), 1u);
    EXPECT_EQ(content.variants[0].r_id, "rId7");
    EXPECT_EQ(content.variants[0].kind, HfKindIn::Footer);
    EXPECT_EQ(content.variants[0].flow_height, 18.0);
    EXPECT_EQ(content.variants[0].measured, v.measured);
    EXPECT_EQ(content.variants[0].field_widths, v.field_widths);

    // An empty chain list is kept as an empty entry.
    EXPECT_EQ(read->font_chains, (FontChainsIn{{"calibri|0|0", {2, 0, 2}}, {"empty", {}}}));
    // Resolved comment ids are signed, so -1 is accepted.
    EXPECT_EQ(read->resolved_comment_ids, (std::vector<std::int64_t>{-1, 5}));
    ASSERT_EQ(read->comment_authors.size(), 1u);
    EXPECT_EQ(read->comment_authors[0].palette_index, 2u);
    ASSERT_EQ(read->comment_threads.size(), 1u);
    EXPECT_EQ(read->comment_threads[0].id, 5);
    ASSERT_EQ(read->comment_threads[0].replies.size(), 1u);
    EXPECT_EQ(read->comment_threads[0].replies[0].text, "done");

    // Without the key, and with null, neither header and footer record is made.
    for (std::string_view none : {"{}", R"({"headersFooters":null})"}) {
        auto plain = build_display_list_input(Input{}, Layout{}, none);
        ASSERT_TRUE(plain) << plain.error();
        EXPECT_FALSE(plain->headers_footers || plain->headers_footers_content) << none;
    }
    // An empty array reads as a record with every member at its default, for both records.
    auto empty = build_display_list_input(Input{}, Layout{}, R"({"headersFooters":[]})");
    ASSERT_TRUE(empty) << empty.error();
    EXPECT_EQ(empty->headers_footers, HeadersFootersIn{});
    EXPECT_EQ(empty->headers_footers_content, HeadersFootersContentIn{});
}

// Every case is refused with the resident prefix before the reader's message, so a bad font chain
// or comment field fails the whole read.
TEST(BuildInput, EachHeaderFooterReadingRefusesWhatItCannotRead) {
    const WireCase cases[] = {
        {R"({"headersFooters":5})", "invalid type: integer `5`, expected struct HeadersFootersIn"},
        // Valid as a variant, but the compact reading finds a fourth element
        // that is no list of measured blocks.
        {R"({"headersFooters":{"variants":[["r","header","first"]]}})",
         R"(invalid type: string "first", expected a sequence)"},
        {R"({"headersFooters":{"variants":[{"rId":"r","kind":"header","type":{"first":1}}]}})",
         "invalid type: integer `1`, expected unit"},
        {R"({"fontChains":null})", "invalid type: null, expected a map"},
        {R"({"fontChains":[]})", "invalid type: sequence, expected a map"},
        {R"({"fontChains":{"a":[4294967296]}})",
         "invalid value: integer `4294967296`, expected u32"},
        {R"({"commentThreads":null})", "invalid type: null, expected a sequence"},
        {R"({"commentAuthors":[{"paletteIndex":-1}]})",
         "invalid value: integer `-1`, expected u64"},
    };
    for (const auto& c : cases) {
        auto read = build_display_list_input(Input{}, Layout{}, c.input);
        ASSERT_FALSE(read) << c.input;
        EXPECT_EQ(read.error(), "parse resident display input: " + c.expected) << c.input;
    }
}

// A run's language record is written with the members it holds, so one
// holding none still travels, as {}.
TEST(BuildInput, RunLanguagesWriteOnlyTheirMembers) {
    const Input input = envelope(
        R"({"measured":[{"block":{"kind":"paragraph","id":1,"runs":[{"kind":"text","text":"a","language":{"eastAsia":"ja-JP"}},{"kind":"text","text":"b","language":{}},{"kind":"text","text":"c"}]},"measure":{"kind":"paragraph","lines":[],"totalHeight":0}}]})");
    auto tree = write_build_input(input, Layout{}, NO_DISPLAY_EXTRAS);
    ASSERT_TRUE(tree) << tree.error();
    // Digs down to the single measured paragraph's runs in the written tree.
    const json::Array& runs = tree->find("measured")->as_array()[0].find("block")->find("runs")->as_array();
    ASSERT_EQ(runs.size(), 3u);
    ASSERT_NE(runs[0].find("language"), nullptr);
    EXPECT_EQ(compact(*runs[0].find("language")), R"({"eastAsia":"ja-JP"})");
    ASSERT_NE(runs[1].find("language"), nullptr);
    EXPECT_EQ(compact(*runs[1].find("language")), "{}");
    // A run with no language writes no key at all, unlike the empty record.
    EXPECT_EQ(runs[2].find("language"), nullptr);
}

// Whatever nesting the envelope's reader accepts, the round trip reads back.
TEST(BuildInput, TheDeepestAcceptedEnvelopeReadsBack) {
    // Builds an envelope whose one measure sits inside the given number of single-cell tables,
    // innermost a paragraph measure.
    auto nested_measure = [](int tables) {
        std::string measure = R"({"kind":"paragraph","lines":[],"totalHeight":0})";
        for (int i = 0; i < tables; ++i)
            measure = R"({"kind":"table","rows":[{"cells":[{"blocks":[)" + measure +
                      R"(],"width":1,"height":1}],"height":1}],"columnWidths":[],"totalWidth":1,"totalHeight":1})";
        return R"({"measured":[{"block":{"kind":"pageBreak","id":1},"measure":)" + measure +
               "}]}";
    };
    // Grows the nesting one level at a time until the envelope reader refuses it, leaving deepest
    // at the last accepted depth.
    int deepest = 0;
    while (Input::deserialize(nested_measure(deepest + 1))) ++deepest;
    // More than ten levels must be accepted, so the check covers real nesting.
    ASSERT_GT(deepest, 10);
    auto input = Input::deserialize(nested_measure(deepest));
    ASSERT_TRUE(input);
    // Writing and reading back must accept every depth the envelope reader accepted.
    auto read = build_display_list_input(*input, Layout{}, NO_DISPLAY_EXTRAS);
    EXPECT_TRUE(read) << read.error();
}

// The top record reads from an object or an array in the written key order, with layout fourth;
// absent collections are written as empty, contractVersion 7.0 as 7, options is kept as given, and
// an empty layout gains "pages":[]. layout is required and a tenth element is refused.
TEST(BuildInputWire, TopRecord) {
    const std::string layout = R"({"pages":[]})";
    const WireCase cases[] = {
        {"{\"layout\":" + layout + "}",
         R"({"measured":[],"options":null,"layout":{"pages":[]},"fontChains":{},"resolvedCommentIds":[],"commentAuthors":[],"commentThreads":[]})"},
        {"[null,[],null," + layout + "]",
         R"({"measured":[],"options":null,"layout":{"pages":[]},"fontChains":{},"resolvedCommentIds":[],"commentAuthors":[],"commentThreads":[]})"},
        {R"({"contractVersion":7.0,"options":{"a":1},"headersFooters":{},"layout":{}})",
         R"({"contractVersion":7,"measured":[],"options":{"a":1},"layout":{"pages":[]},"headersFooters":{},"fontChains":{},"resolvedCommentIds":[],"commentAuthors":[],"commentThreads":[]})"},
        {"{}", "error: missing field `layout`"},
        {"[null]", "error: invalid length 3, expected struct BuildInputWire with 9 elements"},
        {"[null,[],null,{},null,{},[],[],[],5]",
         "error: invalid length 10, expected fewer elements in array"},
        {"5", "error: invalid type: integer `5`, expected struct BuildInputWire"},
        {R"({"layout":{},"contractVersion":-1})",
         "error: invalid value: integer `-1`, expected u32"},
        {R"({"layout":{},"measured":null})", "error: invalid type: null, expected a sequence"},
        {R"({"layout":{},"fontChains":[]})", "error: invalid type: sequence, expected a map"},
        {R"({"layout":{},"resolvedCommentIds":null})",
         "error: invalid type: null, expected a sequence"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read_back(c.input, BUILD_INPUT_WIRE), c.expected) << c.input;
}

}  // namespace
}  // namespace docx_layout
