// A numbering part is created only for a package without one, and made
// known to the content types and the main part's relationships.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "docx_parse/save/numbering_part.hpp"

namespace docx_parse::save {
namespace {

// The content types have only an xml default, so the numbering part needs an Override.
const std::string CONTENT_TYPES =
    "<Types xmlns=\"t\"><Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>";
// The only Id is rId7, so the numbering relationship added below becomes rId8.
const std::string RELATIONSHIPS =
    "<Relationships xmlns=\"r\"><Relationship Id=\"rId7\" Type=\"x\" Target=\"styles.xml\"/>"
    "</Relationships>";

ListLevel level(double ilvl, std::string numFmt = "decimal") {
    ListLevel out;
    out.ilvl = ilvl;
    out.numFmt = std::move(numFmt);
    out.lvlText = "%1.";
    return out;
}

// Builds a level 0 list level with only the given indentation set. hanging is the flag that marks
// indentFirstLine as hanging.
ListLevel indented(std::optional<double> first_line, std::optional<bool> hanging,
                   std::optional<double> left = std::nullopt) {
    ListLevel out = level(0);
    ParagraphFormatting pPr;
    pPr.indentFirstLine = first_line;
    pPr.hangingIndent = hanging;
    pPr.indentLeft = left;
    out.pPr = pPr;
    return out;
}

std::string level_text(const ListLevel& level) {
    serializer::XmlWriter writer;
    write_numbering_level(level, writer);
    return std::move(writer).finish();
}

TEST(NumberingPart, LevelWriter) {
    struct Case {
        ListLevel level;
        std::string ind;  // the w:pPr written after w:lvlText, if any
    };
    const Case cases[] = {
        {indented(0, std::nullopt), ""},
        {indented(0, true), "<w:pPr><w:ind w:hanging=\"0\"/></w:pPr>"},
        {indented(-360, true, 720), "<w:pPr><w:ind w:left=\"720\" w:hanging=\"360\"/></w:pPr>"},
        {indented(240.5, std::nullopt), "<w:pPr><w:ind w:firstLine=\"241\"/></w:pPr>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(level_text(c.level),
                  "<w:lvl w:ilvl=\"0\"><w:numFmt w:val=\"decimal\"/>"
                  "<w:lvlText w:val=\"%1.\"/>" +
                      c.ind + "</w:lvl>");
    }
    // The expected output puts start before numFmt, writes an empty numFmt as w:val="", puts suff
    // before lvlText and puts lvlJc after it. lvlRestart is set but nothing for it appears in the
    // output.
    ListLevel full = level(2, "");
    full.start = 3;
    full.suffix = "space";
    full.lvlJc = "left";
    full.lvlRestart = 1;
    EXPECT_EQ(level_text(full),
              "<w:lvl w:ilvl=\"2\"><w:start w:val=\"3\"/><w:numFmt w:val=\"\"/>"
              "<w:suff w:val=\"space\"/><w:lvlText w:val=\"%1.\"/><w:lvlJc w:val=\"left\"/>"
              "</w:lvl>");
}

// The levels are given as 2, 0, 1 and are written as 0, 1, 2. The abstract with no levels is
// written as an empty element. The second override has no start, so its lvlOverride is written
// empty.
NumberingDefinitions definitions() {
    NumberingDefinitions numbering;
    AbstractNumbering listed;
    listed.abstractNumId = 4;
    listed.multiLevelType = "hybridMultilevel";
    listed.levels = {level(2), level(0), level(1)};
    AbstractNumbering bare;
    bare.abstractNumId = 3;
    numbering.abstractNums = {listed, bare};
    NumberingInstance num;
    num.numId = 1;
    num.abstractNumId = 4;
    num.levelOverrides = {{0, 5, std::nullopt}, {1, std::nullopt, std::nullopt}};
    numbering.nums = {num};
    return numbering;
}

TEST(NumberingPart, WrittenAndRegisteredWhenThePackageHasNone) {
    const std::vector<PackageEntry> entries = {{"[Content_Types].xml", CONTENT_TYPES},
                                               {"word/_rels/document.xml.rels", RELATIONSHIPS}};
    serializer::PartStore store(entries, "word/document.xml", "word/_rels/document.xml.rels");
    ASSERT_TRUE(write_numbering_part(definitions(), store));

    // The expected part starts with an XML declaration and binds only the w: namespace.
    // abstractNums are written in the order given, 4 before 3, and come before the nums.
    auto part = store.current_part_bytes("word/numbering.xml");
    ASSERT_TRUE(part);
    const std::string lvl = "<w:numFmt w:val=\"decimal\"/><w:lvlText w:val=\"%1.\"/></w:lvl>";
    EXPECT_EQ(*part,
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<w:numbering xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/"
              "main\"><w:abstractNum w:abstractNumId=\"4\"><w:multiLevelType "
              "w:val=\"hybridMultilevel\"/><w:lvl w:ilvl=\"0\">" +
                  lvl + "<w:lvl w:ilvl=\"1\">" + lvl + "<w:lvl w:ilvl=\"2\">" + lvl +
                  "</w:abstractNum><w:abstractNum w:abstractNumId=\"3\"></w:abstractNum>"
                  "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"4\"/><w:lvlOverride "
                  "w:ilvl=\"0\"><w:startOverride w:val=\"5\"/></w:lvlOverride><w:lvlOverride "
                  "w:ilvl=\"1\"></w:lvlOverride></w:num></w:numbering>");
    EXPECT_NE(store.current_part_bytes("[Content_Types].xml")
                  ->find("<Override PartName=\"/word/numbering.xml\" "
                         "ContentType=\"application/"
                         "vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml\"/>"
                         "</Types>"),
              std::string::npos);
    EXPECT_NE(store.current_part_bytes("word/_rels/document.xml.rels")
                  ->find("<Relationship Id=\"rId8\" Type=\"http://schemas.openxmlformats.org/"
                         "officeDocument/2006/relationships/numbering\" "
                         "Target=\"numbering.xml\"/></Relationships>"),
              std::string::npos);
    // A second call finds the part it stored and adds nothing.
    const std::size_t parts = store.entries().size();
    // The part is found in the store, so no further content type or relationship is added.
    ASSERT_TRUE(write_numbering_part(definitions(), store));
    EXPECT_EQ(store.entries().size(), parts);
}

// First block: the package already has a numbering part, so the part and the content types stay as
// they are even though nothing registers it. Second block: both registrations already name
// numbering.xml, so only the part is written. Third block: empty definitions add no entries at
// all.
TEST(NumberingPart, ExistingPartsAndRegistrationsAreKept) {
    const std::string types_naming =
        "<Types><Override PartName=\"/word/numbering.xml\" ContentType=\"x\"/></Types>";
    const std::string rels_naming =
        "<Relationships><Relationship Id=\"rId1\" Target=\"numbering.xml\"/></Relationships>";
    {
        const std::vector<PackageEntry> entries = {{"word/numbering.xml", "<mine/>"},
                                                   {"[Content_Types].xml", CONTENT_TYPES}};
        serializer::PartStore store(entries, "word/document.xml", "word/_rels/document.xml.rels");
        ASSERT_TRUE(write_numbering_part(definitions(), store));
        EXPECT_EQ(*store.current_part_bytes("word/numbering.xml"), "<mine/>");
        EXPECT_EQ(*store.current_part_bytes("[Content_Types].xml"), CONTENT_TYPES);
        EXPECT_EQ(store.entries().size(), 2u);
    }
    {
        const std::vector<PackageEntry> entries = {{"[Content_Types].xml", types_naming},
                                                   {"word/_rels/document.xml.rels", rels_naming}};
        serializer::PartStore store(entries, "word/document.xml", "word/_rels/document.xml.rels");
        ASSERT_TRUE(write_numbering_part(definitions(), store));
        EXPECT_TRUE(store.contains("word/numbering.xml"));
        EXPECT_EQ(*store.current_part_bytes("[Content_Types].xml"), types_naming);
        EXPECT_EQ(*store.current_part_bytes("word/_rels/document.xml.rels"), rels_naming);
    }
    {
        const std::vector<PackageEntry> entries;
        serializer::PartStore store(entries, "word/document.xml", "word/_rels/document.xml.rels");
        ASSERT_TRUE(write_numbering_part(NumberingDefinitions{}, store));
        EXPECT_TRUE(store.entries().empty());
    }
}

}  // namespace
}  // namespace docx_parse::save
