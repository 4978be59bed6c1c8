// Blocks, inlines, rows and cells, marks, links, revisions, heading, list and
// control facts: what each reads, how it is written back, and its refusals.

#include <gtest/gtest.h>

#include <string>

#include "docx_edit/structured/record_codecs.hpp"
#include "docx_edit_structured/read_outcome.hpp"

namespace records = docx_edit::records;
using structured_test::From;
using structured_test::read_outcome;

namespace {

// A paragraph anchor in its array form, kind then story then paraId; written back it becomes an
// object with those keys.
constexpr const char* P_ANCHOR = R"("anchor":["paragraph","body","X"])";

// Prefixes the given fields with a fixed id and the array anchor, so a case spells out only the
// kind and its data.
std::string block(const std::string& rest) {
    return std::string(R"({"id":"s0.b0",)") + P_ANCHOR + "," + rest + "}";
}
// Same as block, with the three-part id of an inline.
std::string inline_item(const std::string& rest) {
    return std::string(R"({"id":"s0.b0.i0",)") + P_ANCHOR + "," + rest + "}";
}

// Reads a block or an inline from buffered content and writes it back.
template <class T>
std::string rewritten(const std::string& text, const platform::json::Codec<T>& codec) {
    // Default constructed so that read_outcome has somewhere to move the record when the read
    // succeeds.
    T value;
    const std::string outcome = read_outcome(From::Buffered, text, codec, &value);
    // A refusal returns the reader's message instead of written text, so one comparison serves
    // both outcomes.
    if (outcome != "ok") return outcome;
    return platform::json::to_text(value, codec);
}

}  // namespace

// Each case reads a block from buffered content and compares its rewritten JSON, which in every
// case here puts id, anchor and kind first and fills absent optional fields with null.
TEST(ExportBlocks, ReadAndWrittenBack) {
    // Swaps the array anchor for its written object form; the count 27 runs past the end of the
    // 33-character string and replace clamps it, so everything after the 9 characters of "anchor":
    // is replaced.
    const std::string anchor =
        std::string(P_ANCHOR).replace(9, 27, R"({"kind":"paragraph","story":"body","paraId":"X"})");
    // Every written block starts with the same id and object anchor, since block gives each case
    // the same ones.
    const std::string head = std::string(R"({"id":"s0.b0",)") + anchor + ",";
    struct Case {
        std::string text;
        std::string written;
    };
    const Case cases[] = {
        // A key of another kind is dropped.
        {block(R"("kind":"paragraph","list":{},"paragraph":[null,[]])"),
         head + R"("kind":"paragraph","paragraph":{"styleId":null,"inlines":[]}})"},
        // The tag may stand anywhere and be the kind's position.
        {block(R"("table":[2,[[true,0,1,[]]]],"kind":3)"),
         head + R"("kind":"table","table":{"gridColumns":2,"rows":)"
                R"([{"header":true,"gridBefore":0,"gridAfter":1,"cells":[]}]}})"},
        {block(R"("kind":"listItem","paragraph":{"inlines":[]},)"
               R"("list":{"numId":"3","level":9,"format":"decimal","suffix":{"space":{}},)"
               R"("markerHidden":false})"),
         head + R"("kind":"listItem","paragraph":{"styleId":null,"inlines":[]},)"
                R"("list":{"numId":"3","abstractNumId":null,"level":9,"format":"decimal",)"
                R"("marker":null,"suffix":"space","markerHidden":false},"heading":null})"},
        {block(R"("kind":"heading","paragraph":{"styleId":"H\"1","inlines":[]},)"
               R"("heading":[255,["builtinStyleId","Heading3"]])"),
         head + R"("kind":"heading","paragraph":{"styleId":"H\"1","inlines":[]},)"
                R"("heading":{"outlineLevel":255,"source":)"
                R"({"kind":"builtinStyleId","styleId":"Heading3"}}})"},
        {block(R"("kind":"heading","paragraph":[null,[]],)"
               R"("heading":{"outlineLevel":0,"source":{"kind":2,"styleId":"x"}})"),
         head + R"("kind":"heading","paragraph":{"styleId":null,"inlines":[]},)"
                R"("heading":{"outlineLevel":0,"source":{"kind":"documentDefault"}}})"},
        {block(R"("kind":"sectionBreak","sectionIndex":4294967295,"breakType":{"evenPage":{}})"),
         head + R"("kind":"sectionBreak","sectionIndex":4294967295,"breakType":"evenPage"})"},
        {block(
             R"("kind":"contentControl","control":["c",null,"richText",null,null,null,false,false],)"
             R"("blocks":[)" +
             block(R"("kind":"unsupported","element":"w:p\u0001")") + "]"),
         head +
             R"("kind":"contentControl","control":{"controlId":"c","ooxmlId":null,)"
             R"("controlType":"richText","tag":null,"alias":null,"lock":null,)"
             R"("showingPlaceholder":false,"dataBound":false},"story":null,"blocks":[)" +
             head + R"("kind":"unsupported","element":"w:p\u0001"}]})"},
    };
    // Each text is read from buffered content and then written with the same codec.
    for (const auto& c : cases) EXPECT_EQ(rewritten(c.text, records::BLOCK), c.written) << c.text;
}

// Blocks must be objects with id and kind; an array is refused outright. Kind may be a name or an
// index below 8, the number of kinds.
TEST(ExportBlocks, Refusals) {
    struct Case {
        std::string text;
        std::string message;
    };
    // The order here fixes each kind's index, paragraph 0 through unsupported 7.
    const std::string kinds =
        "one of `paragraph`, `heading`, `listItem`, `table`, `contentControl`, `sectionBreak`, "
        "`break`, `unsupported`";
    // Numbers must fit their type exactly: 1.5 and -1 are not u32, 256 is not u8. A unit variant
    // in array form takes no further element, a style source needs styleId, the suffix map needs
    // exactly one key and its names are case sensitive, a control array needs all eight fields,
    // and showingPlaceholder must be a boolean, not null.
    const Case cases[] = {
        {R"(["s0.b0",["paragraph","body","X"],"break"])",
         "invalid type: sequence, expected struct Block"},
        {block(R"("breakType":"page")"), "missing field `kind`"},
        {R"({"kind":"break","breakType":"page"})", "missing field `id`"},
        {block(R"("kind":"figure")"), "unknown variant `figure`, expected " + kinds},
        {block(R"("kind":8)"), "invalid value: integer `8`, expected variant index 0 <= i < 8"},
        {block(R"("kind":"break","breakType":"page","id":"x")"), "duplicate field `id`"},
        {block(R"("kind":"heading")"), "missing field `paragraph`"},
        {block(R"("kind":"heading","paragraph":[null,[]])"), "missing field `heading`"},
        {block(R"("kind":"paragraph","paragraph":[null])"),
         "invalid length 1, expected struct ParagraphData with 2 elements"},
        {block(R"("kind":"sectionBreak","sectionIndex":1.5,"breakType":"nextPage")"),
         "invalid type: floating point `1.5`, expected u32"},
        {block(R"("kind":"sectionBreak","sectionIndex":-1,"breakType":"nextPage")"),
         "invalid value: integer `-1`, expected u32"},
        {block(R"("kind":"sectionBreak","sectionIndex":0,"breakType":"line")"),
         "unknown variant `line`, expected one of `continuous`, `nextPage`, `nextColumn`, "
         "`oddPage`, `evenPage`"},
        {block(R"("kind":"heading","paragraph":[null,[]],"heading":{"outlineLevel":256,)"
               R"("source":["direct"]})"),
         "invalid value: integer `256`, expected u8"},
        {block(R"("kind":"heading","paragraph":[null,[]],"heading":{"outlineLevel":1,)"
               R"("source":["direct","x"]})"),
         "invalid length 1, expected 0 elements in sequence"},
        {block(R"("kind":"heading","paragraph":[null,[]],"heading":{"outlineLevel":1,)"
               R"("source":{"kind":"style"}})"),
         "missing field `styleId`"},
        {block(R"("kind":"listItem","paragraph":[null,[]],"list":{"numId":"1","format":"x",)"
               R"("markerHidden":false})"),
         "missing field `level`"},
        {block(R"("kind":"listItem","paragraph":[null,[]],"list":{"numId":"1","level":0,)"
               R"("format":"x","suffix":{},"markerHidden":false})"),
         "invalid value: map, expected map with a single key"},
        {block(R"("kind":"listItem","paragraph":[null,[]],"list":{"numId":"1","level":0,)"
               R"("format":"x","suffix":"tabs","markerHidden":false})"),
         "unknown variant `tabs`, expected one of `tab`, `space`, `nothing`"},
        {block(R"("kind":"contentControl","blocks":[],)"
               R"("control":["c",null,"richText",null,null,null,false])"),
         "invalid length 7, expected struct ControlMetadata with 8 elements"},
        {block(R"("kind":"contentControl","blocks":[],)"
               R"("control":{"controlId":"c","controlType":"t","showingPlaceholder":null,)"
               R"("dataBound":false})"),
         "invalid type: null, expected a boolean"},
        {block(R"("kind":"contentControl","blocks":[],)"
               R"("control":{"controlId":"c","controlType":"t","showingPlaceholder":true})"),
         "missing field `dataBound`"},
    };
    for (const auto& c : cases) {
        // The messages here carry no position, since read_outcome returns only the error's detail.
        EXPECT_EQ(read_outcome(From::Buffered, c.text, records::BLOCK), c.message) << c.text;
    }
}

// A cell reads in object form with array anchor and mergeOrigin; the unknown note key is dropped,
// the map {"continue":null} becomes "continue", [0,2] becomes row 0 and column 2, and story is
// written as null.
TEST(ExportTables, RowsAndCells) {
    const std::string cell =
        R"({"anchor":["table","body",0],"column":2,"gridSpan":1,"rowSpan":0,)"
        R"("verticalMerge":{"continue":null},"mergeOrigin":[0,2],"blocks":[],"note":1})";
    // Passing &read makes read_outcome keep the record, which is then written back.
    docx_edit::TableCell read;
    ASSERT_EQ(read_outcome(From::Buffered, cell, records::TABLE_CELL, &read), "ok");
    // The anchor array ["table","body",0] becomes an object whose third field is tableIndex.
    EXPECT_EQ(platform::json::to_text(read, records::TABLE_CELL),
              R"({"anchor":{"kind":"table","story":"body","tableIndex":0},"story":null,)"
              R"("column":2,"gridSpan":1,"rowSpan":0,"verticalMerge":"continue",)"
              R"("mergeOrigin":{"row":0,"column":2},"blocks":[]})");

    struct Case {
        std::string text;
        std::string message;
    };
    // A row array needs exactly four elements: three is reported against TableRow, a fifth as one
    // too many for the sequence. A cell array has eight fields in written order, anchor, story,
    // column, gridSpan, rowSpan, verticalMerge, mergeOrigin, blocks; 1.0 is refused as u32 though
    // whole, verticalMerge is a lowercase name or a one-key map but never an integer, and
    // mergeOrigin needs both row and column.
    const Case rows[] = {
        {R"({"header":true,"header":false,"gridBefore":0,"gridAfter":0,"cells":[]})",
         "duplicate field `header`"},
        {R"({"header":true,"gridBefore":0,"cells":[]})", "missing field `gridAfter`"},
        {R"([true,0,1])", "invalid length 3, expected struct TableRow with 4 elements"},
        {R"([true,0,1,[],5])", "invalid length 5, expected 4 elements in sequence"},
        {R"({"header":1,"gridBefore":0,"gridAfter":0,"cells":[]})",
         "invalid type: integer `1`, expected a boolean"},
        {R"("row")", "invalid type: string \"row\", expected struct TableRow"},
        {R"([false,0,0,[[["table","b",0],null,0,1.0,1,"none",null,[]]]])",
         "invalid type: floating point `1.0`, expected u32"},
        {R"([false,0,0,[[["table","b",0],null,0,1,1,"none",null]]])",
         "invalid length 7, expected struct TableCell with 8 elements"},
        {R"([false,0,0,[[["table","b",0],null,0,1,1,"Restart",null,[]]]])",
         "unknown variant `Restart`, expected one of `none`, `restart`, `continue`"},
        {R"([false,0,0,[[["table","b",0],null,0,1,1,{"restart":null,"none":null},null,[]]]])",
         "invalid value: map, expected map with a single key"},
        {R"([false,0,0,[[["table","b",0],null,0,1,1,1,null,[]]]])",
         "invalid type: integer `1`, expected string or map"},
        {R"([false,0,0,[[["table","b",0],null,0,1,1,"none",[3],[]]]])",
         "invalid length 1, expected struct CellPosition with 2 elements"},
    };
    for (const auto& c : rows)
        EXPECT_EQ(read_outcome(From::Buffered, c.text, records::TABLE_ROW), c.message) << c.text;
}

// Absent marks and link are written as null while an empty marks list stays empty, and a kind
// index rewrites the inline as that kind, dropping fields the new kind lacks, such as text for
// tab.
TEST(ExportInlines, ReadAndWrittenBack) {
    const std::string anchor = R"("anchor":{"kind":"paragraph","story":"body","paraId":"X"})";
    const std::string head = std::string(R"({"id":"s0.b0.i0",)") + anchor + ",";
    struct Case {
        std::string text;
        std::string written;
    };
    // Mark kind 2 is underline, by the order bold, italic, underline; a style given to bold is
    // dropped; marks may be arrays. Link gains title null, revisions gain null id, author and
    // date, a revision array runs kind, id, author, date, map variants with null become names,
    // cachedResult ["missing"] becomes an object, noteReference gains story null, and content
    // controls nest with their own head.
    const Case cases[] = {
        {inline_item(R"("revisions":[],"kind":"text","text":"a")"),
         head + R"("marks":null,"link":null,"revisions":[],"kind":"text","text":"a"})"},
        {inline_item(R"("marks":[],"link":null,"revisions":[],"kind":1,"text":"dropped")"),
         head + R"("marks":[],"link":null,"revisions":[],"kind":"tab"})"},
        {inline_item(
             R"("marks":[{"kind":2,"style":"s"},{"kind":"bold","style":"x"},["underline",""]],)"
             R"("link":{"href":"https://x"},)"
             R"("revisions":[{"kind":"deletion"},["moveTo","7",null,"2024"]],)"
             R"("kind":"break","breakType":{"page":null})"),
         head + R"("marks":[{"kind":"underline","style":"s"},{"kind":"bold"},)"
                R"({"kind":"underline","style":""}],"link":{"href":"https://x","title":null},)"
                R"("revisions":[{"kind":"deletion","id":null,"author":null,"date":null},)"
                R"({"kind":"moveTo","id":"7","author":null,"date":"2024"}],)"
                R"("kind":"break","breakType":"page"})"},
        {inline_item(R"("revisions":[],"kind":"noteReference","noteKind":"endnote","noteId":"2")"),
         head + R"("marks":null,"link":null,"revisions":[],"kind":"noteReference",)"
                R"("noteKind":"endnote","noteId":"2","story":null})"},
        {inline_item(R"("revisions":[],"kind":"field","fieldType":"PAGE","instruction":" PAGE ",)"
                     R"("cachedResult":["missing"],"dirty":true,"locked":false)"),
         head + R"("marks":null,"link":null,"revisions":[],"kind":"field","fieldType":"PAGE",)"
                R"("instruction":" PAGE ","cachedResult":{"kind":"missing"},"dirty":true,)"
                R"("locked":false})"},
        {inline_item(R"("revisions":[],"kind":"contentControl","control":)"
                     R"(["c","1","text",null,null,null,true,true],"inlines":[)" +
                     inline_item(R"("revisions":[],"kind":"contentControl","control":)"
                                 R"(["d",null,"richText",null,null,null,false,false],)"
                                 R"("inlines":[])") +
                     "]"),
         head +
             R"("marks":null,"link":null,"revisions":[],"kind":"contentControl","control":)"
             R"({"controlId":"c","ooxmlId":"1","controlType":"text","tag":null,"alias":null,)"
             R"("lock":null,"showingPlaceholder":true,"dataBound":true},"inlines":[)" +
             head +
             R"("marks":null,"link":null,"revisions":[],"kind":"contentControl","control":)"
             R"({"controlId":"d","ooxmlId":null,"controlType":"richText","tag":null,)"
             R"("alias":null,"lock":null,"showingPlaceholder":false,"dataBound":false},)"
             R"("inlines":[]}]})"},
    };
    for (const auto& c : cases) EXPECT_EQ(rewritten(c.text, records::INLINE), c.written) << c.text;
}

// revisions is required and may not be null, while marks and link may be left out; an inline must
// be an object; kind names are case sensitive and an index must be below 9.
TEST(ExportInlines, Refusals) {
    struct Case {
        std::string text;
        std::string message;
    };
    // cachedResult is required, must not be null, and its inline variant needs one element; field
    // flags must be booleans. Mark kinds accept lowercase names or an index below 7, but a
    // revision kind accepts only a string or map, so 0 is refused there. Underline needs style,
    // link needs href and two array elements, a revision array four, and break and note kinds
    // accept only their listed names.
    const Case cases[] = {
        {inline_item(R"("kind":"tab")"), "missing field `revisions`"},
        {inline_item(R"("revisions":null,"kind":"tab")"),
         "invalid type: null, expected a sequence"},
        {R"(["i",["paragraph","b","X"],null,null,[],"tab"])",
         "invalid type: sequence, expected struct Inline"},
        {inline_item(R"("revisions":[],"kind":"Tab")"),
         "unknown variant `Tab`, expected one of `text`, `tab`, `break`, `noteReference`, "
         "`commentReference`, `field`, `image`, `contentControl`, `unsupported`"},
        {inline_item(R"("revisions":[],"kind":9)"),
         "invalid value: integer `9`, expected variant index 0 <= i < 9"},
        {inline_item(R"("revisions":[],"kind":"field","fieldType":"","instruction":"",)"
                     R"("dirty":false,"locked":false)"),
         "missing field `cachedResult`"},
        {inline_item(R"("revisions":[],"kind":"field","fieldType":"","instruction":"",)"
                     R"("cachedResult":null,"dirty":false,"locked":false)"),
         "invalid type: null, expected internally tagged enum CachedResult"},
        {inline_item(R"("revisions":[],"kind":"field","fieldType":"","instruction":"",)"
                     R"("cachedResult":["inline"],"dirty":false,"locked":false)"),
         "invalid length 0, expected struct variant CachedResult::Inline with 1 element"},
        {inline_item(R"("revisions":[],"kind":"field","fieldType":"","instruction":"",)"
                     R"("cachedResult":{"kind":3},"dirty":false,"locked":false)"),
         "invalid value: integer `3`, expected variant index 0 <= i < 3"},
        {inline_item(R"("revisions":[],"kind":"field","fieldType":"","instruction":"",)"
                     R"("cachedResult":["missing"],"dirty":0,"locked":false)"),
         "invalid type: integer `0`, expected a boolean"},
        {inline_item(R"("marks":[{"kind":"underline"}],"revisions":[],"kind":"tab")"),
         "missing field `style`"},
        {inline_item(R"("marks":[["underline"]],"revisions":[],"kind":"tab")"),
         "invalid length 0, expected struct variant FormattingMark::Underline with 1 element"},
        {inline_item(R"("marks":[{"kind":"Bold"}],"revisions":[],"kind":"tab")"),
         "unknown variant `Bold`, expected one of `bold`, `italic`, `underline`, `strike`, "
         "`subscript`, `superscript`, `hidden`"},
        {inline_item(R"("marks":[7],"revisions":[],"kind":"tab")"),
         "invalid type: integer `7`, expected internally tagged enum FormattingMark"},
        {inline_item(R"("marks":[{"kind":7}],"revisions":[],"kind":"tab")"),
         "invalid value: integer `7`, expected variant index 0 <= i < 7"},
        {inline_item(R"("link":{"title":"t"},"revisions":[],"kind":"tab")"),
         "missing field `href`"},
        {inline_item(R"("link":["h"],"revisions":[],"kind":"tab")"),
         "invalid length 1, expected struct Link with 2 elements"},
        {inline_item(R"("link":"h","revisions":[],"kind":"tab")"),
         "invalid type: string \"h\", expected struct Link"},
        {inline_item(R"("revisions":[["insertion",null,null]],"kind":"tab")"),
         "invalid length 3, expected struct Revision with 4 elements"},
        {inline_item(R"("revisions":[{"kind":{}}],"kind":"tab")"),
         "invalid value: map, expected map with a single key"},
        {inline_item(R"("revisions":[{"kind":0}],"kind":"tab")"),
         "invalid type: integer `0`, expected string or map"},
        {inline_item(R"("revisions":[{"id":"1"}],"kind":"tab")"), "missing field `kind`"},
        {inline_item(R"("revisions":[],"kind":"break","breakType":"lines")"),
         "unknown variant `lines`, expected one of `line`, `page`, `column`"},
        {inline_item(R"("revisions":[],"kind":"noteReference","noteKind":"note","noteId":"1")"),
         "unknown variant `note`, expected `footnote` or `endnote`"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read_outcome(From::Buffered, c.text, records::INLINE), c.message) << c.text;
}
