// Paragraph, table, row and cell formatting and the tracked property changes
// in their JSON form.

#include <gtest/gtest.h>

#include <string>

#include "docx_parse/model_json/paragraph_formatting_json.hpp"
#include "docx_parse/model_json/property_changes_json.hpp"
#include "docx_parse/model_json/table_formatting_json.hpp"
#include "docx_parse_model_json/model_json_support.hpp"

namespace docx_parse {
namespace {

namespace json = platform::json;
using model_json_test::expect_reads;
using model_json_test::Expected;

// Builds an array text of n items, where the first item is `first` and every later one is
// `element`. For example, filled_array(3, "false", "true") gives [true,false,false],
// filled_array(0) gives [], and the defaults give all nulls.
std::string filled_array(int n, const std::string& element = "null",
                         const std::string& first = "null") {
    std::string text = "[";
    // A comma goes before every item except item 0, and only item 0 takes `first`.
    for (int i = 0; i < n; ++i) text += (i ? "," : "") + (i == 0 ? first : element);
    return text + "]";
}

// A minimal change stamp with a numeric id and an author, spliced into the change records below.
const std::string STAMP = R"({"id":1,"author":"A"})";

TEST(ParagraphTableJson, ParagraphFormattingMessages) {
    const auto& P = PARAGRAPH_FORMATTING;
    // An array of exactly 38 nulls reads as a paragraph with every field absent. With one item
    // fewer, the message reports the struct's required length of 38.
    expect_reads(P, filled_array(38), {"ok"}, "38 nulls");
    expect_reads(P, filled_array(37),
                 {"invalid length 37, expected struct ParagraphFormatting with 38 elements"}, "37");
    // The extra item is reported differently depending on how the text is read, so three messages
    // are listed for the one case.
    expect_reads(P, filled_array(39),
                 {"invalid length 39, expected fewer elements in array",
                  "invalid length 39, expected 38 elements in sequence", "trailing characters"},
                 "39");
    // hangingIndent is read as a boolean here, so the integer 720 is refused.
    expect_reads(P, R"({"hangingIndent":720})", {"invalid type: integer `720`, expected a boolean"},
                 "flag");
    // tabs must be a sequence; an object in its place is refused.
    expect_reads(P, R"({"tabs":{}})", {"invalid type: map, expected a sequence"}, "tabs map");
    // The tree reads its keys in byte order, so `alignment` fails first.
    expect_reads(
        P, R"({"tabs":{},"alignment":3})",
        {"invalid type: integer `3`, expected a string", "invalid type: map, expected a sequence"},
        "byte order");
    // position is required in the object form. The array form needs all three slots, so two items
    // are refused.
    expect_reads(TAB_STOP, R"({"alignment":"left"})", {"missing field `position`"}, "tab");
    expect_reads(TAB_STOP, R"([720,"left"])",
                 {"invalid length 2, expected struct TabStop with 3 elements"}, "tab array");
    // position is a plain f64, so null is refused rather than read as absent.
    expect_reads(TAB_STOP, R"({"position":null,"alignment":"left"})",
                 {"invalid type: null, expected f64"}, "tab null");
}

TEST(ParagraphTableJson, TableFormattingMessages) {
    // value and type are both required. With an empty object, value is the one reported.
    expect_reads(TABLE_MEASUREMENT, R"({"value":240})", {"missing field `type`"}, "no type");
    expect_reads(TABLE_MEASUREMENT, "{}", {"missing field `value`"}, "empty");
    expect_reads(TABLE_MEASUREMENT, R"({"value":null,"type":"dxa"})",
                 {"invalid type: null, expected f64"}, "null value");
    // A nested record is checked for length in the same way: an empty array for floating reports
    // the 10 elements of FloatingTableProperties.
    expect_reads(TABLE_FORMATTING, R"({"floating":[]})",
                 {"invalid length 0, expected struct FloatingTableProperties with 10 elements"},
                 "floating");
    // Fourteen nulls report the 15 elements that TableFormatting needs, which matches the 15
    // declared keys in the key order catalog.
    expect_reads(TABLE_FORMATTING, filled_array(14),
                 {"invalid length 14, expected struct TableFormatting with 15 elements"}, "14");
    // The repeated key is accepted by one way of reading and refused as a duplicate by another, so
    // both outcomes are listed.
    expect_reads(TABLE_FORMATTING, R"({"width":null,"width":{"value":1,"type":"dxa"}})",
                 {"ok", "duplicate field `width`"}, "width twice");
    // A row is 11 fields, and all of them accept null.
    expect_reads(TABLE_ROW_FORMATTING, filled_array(11), {"ok"}, "row");
    // An error inside a nested margin is reported as the inner measurement's missing type.
    expect_reads(TABLE_CELL_FORMATTING, R"({"margins":{"top":{"value":1}}})",
                 {"missing field `type`"}, "cell margin");

    // Every read below runs once for each reading path in ALL_VIAS. The same flags and look
    // objects are reused within a single pass.
    for (const json_test::Via via : json_test::ALL_VIAS) {
        ConditionalFormatStyle flags;
        // Twelve items, true followed by eleven false, read firstRow as the first slot and seCell
        // as the last.
        ASSERT_EQ(json_test::read_via(via, filled_array(12, "false", "true"),
                                      CONDITIONAL_FORMAT_STYLE, &flags),
                  "ok");
        EXPECT_EQ(flags.firstRow, true);
        EXPECT_EQ(flags.lastRow, false);
        EXPECT_EQ(flags.seCell, false);
        // The 55-space string is replaced whole by eleven "null," entries of five characters each,
        // so the array is eleven nulls and then true.
        ASSERT_EQ(
            json_test::read_via(
                via,
                "[" +
                    std::string(11 * 5, ' ')
                        .replace(0, 55, "null,null,null,null,null,null,null,null,null,null,null,") +
                    "true]",
                CONDITIONAL_FORMAT_STYLE, &flags),
            "ok");
        EXPECT_EQ(flags.seCell, true);
        // After the second read, firstRow is false even though the first read set it to true. A
        // null slot therefore leaves the flag false instead of keeping the old value.
        EXPECT_FALSE(flags.firstRow);

        TableLook look;
        // The array sets firstColumn in slot 0 and value in slot 6. The value is kept as the
        // string "04A0".
        ASSERT_EQ(json_test::read_via(via, R"([true,null,null,null,null,null,"04A0"])", TABLE_LOOK,
                                      &look),
                  "ok");
        EXPECT_EQ(look.firstColumn, true);
        EXPECT_EQ(look.value, "04A0");
    }
}

TEST(ParagraphTableJson, PropertyChanges) {
    // The kind tag is matched exactly, so the capitalized spelling is an unknown variant.
    expect_reads(RUN_PROPERTY_CHANGE, R"({"type":"RunPropertyChange","info":)" + STAMP + "}",
                 {"unknown variant `RunPropertyChange`, expected `runPropertyChange`"}, "run");
    // The tag may also be a one-key object that names the variant and holds null.
    expect_reads(RUN_PROPERTY_CHANGE, R"({"type":{"runPropertyChange":null},"info":)" + STAMP + "}",
                 {"ok"}, "run unit");
    // The stamp id is read as f64, so the quoted "12" is refused even though it looks numeric.
    expect_reads(RUN_PROPERTY_CHANGE,
                 R"({"type":"runPropertyChange","info":{"id":"12","author":"A"}})",
                 {R"(invalid type: string "12", expected f64)"}, "run id");
    // author is required in the stamp.
    expect_reads(RUN_PROPERTY_CHANGE, R"({"type":"runPropertyChange","info":{"id":12}})",
                 {"missing field `author`"}, "run author");
    // The array form of a paragraph change needs four items: type, info, previous and current
    // formatting. Three items report the length.
    expect_reads(PARAGRAPH_PROPERTY_CHANGE, R"(["paragraphPropertyChange",)" + STAMP + ",null]",
                 {"invalid length 3, expected struct ParagraphPropertyChange with 4 elements"},
                 "three");
    // Five items are reported differently depending on the reading path, which is the same pattern
    // as the 39-item paragraph.
    expect_reads(PARAGRAPH_PROPERTY_CHANGE,
                 R"(["paragraphPropertyChange",)" + STAMP + ",null,null,null]",
                 {"invalid length 5, expected fewer elements in array",
                  "invalid length 5, expected 4 elements in sequence", "trailing characters"},
                 "five");
    // The kind must be a string; the integer 5 is refused.
    expect_reads(TABLE_PROPERTY_CHANGE, R"({"type":5,"info":)" + STAMP + "}",
                 {"invalid type: integer `5`, expected a string"}, "type 5");
    expect_reads(TABLE_ROW_PROPERTY_CHANGE, "{}", {"missing field `type`"}, "empty");
    expect_reads(TABLE_CELL_PROPERTY_CHANGE, R"({"type":"x"})", {"missing field `info`"},
                 "no info");

    // A stored kind keeps whatever word it was given.
    auto table = json::read_text(R"({"type":"runPropertyChange","info":)" + STAMP + "}",
                                 TABLE_PROPERTY_CHANGE);
    // The table change accepted the run kind word and stores it unchanged. It writes that word
    // back, and the id comes out as 1.0 because it is held as a double.
    ASSERT_TRUE(table);
    EXPECT_EQ(table->type, "runPropertyChange");
    EXPECT_EQ(json::to_text(*table, TABLE_PROPERTY_CHANGE),
              R"({"type":"runPropertyChange","info":{"id":1.0,"author":"A"}})");
    // Of the four stamp fields, the third is left empty and so produces no key; the fourth is
    // written as rsid.
    RunPropertyChange run;
    run.info = PropertyChangeInfo{2, "B", std::nullopt, "00AB12CD"};
    // type is written as runPropertyChange although the test never set it.
    EXPECT_EQ(json::to_text(run, RUN_PROPERTY_CHANGE),
              R"({"type":"runPropertyChange","info":{"id":2.0,"author":"B","rsid":"00AB12CD"}})");
}

TEST(ParagraphTableJson, WritersKeepPresentEmptyRecords) {
    TableRowFormatting row;
    row.conditionalFormat = ConditionalFormatStyle{};
    // A present record that has no fields set is written as {}, which tells it apart from an
    // absent one.
    const std::string text = json::to_text(row, TABLE_ROW_FORMATTING);
    EXPECT_EQ(text, R"({"conditionalFormat":{}})");
    auto back = json::read_text(text, TABLE_ROW_FORMATTING);
    ASSERT_TRUE(back);
    // Reading {} back gives an engaged optional, so presence survives the round trip.
    EXPECT_TRUE(back->conditionalFormat);

    ParagraphFormatting paragraph;
    paragraph.tabs = std::vector<TabStop>{};
    // A present empty tab list is written as [], while a default paragraph writes no keys at all.
    EXPECT_EQ(json::to_text(paragraph, PARAGRAPH_FORMATTING), R"({"tabs":[]})");
    EXPECT_EQ(json::to_text(ParagraphFormatting{}, PARAGRAPH_FORMATTING), "{}");
}

TEST(ParagraphTableJson, GeneratedRecordsRoundTripThroughEveryForm) {
    // One filler with seed 25 serves all 150 iterations, so each iteration draws new values.
    // ASSERT stops at the first failure, and the index is streamed with it.
    model_json_test::RecordFiller filler(25);
    for (int i = 0; i < 150; ++i) {
        ParagraphFormatting paragraph;
        filler.fill(paragraph);
        ASSERT_EQ(model_json_test::round_trip(paragraph, PARAGRAPH_FORMATTING), "ok") << i;
        TableFormatting table;
        filler.fill(table);
        ASSERT_EQ(model_json_test::round_trip(table, TABLE_FORMATTING), "ok") << i;
        TableRowPropertyChange row;
        filler.fill(row);
        ASSERT_EQ(model_json_test::round_trip(row, TABLE_ROW_PROPERTY_CHANGE), "ok") << i;
        TableCellPropertyChange cell;
        filler.fill(cell);
        ASSERT_EQ(model_json_test::round_trip(cell, TABLE_CELL_PROPERTY_CHANGE), "ok") << i;
        RunPropertyChange run;
        filler.fill(run);
        ASSERT_EQ(model_json_test::round_trip(run, RUN_PROPERTY_CHANGE), "ok") << i;
    }
}

}  // namespace
}  // namespace docx_parse
