/*
 * Checks the readers for table, row and cell properties and for tracked-change stamps by parsing
 * small WordprocessingML fragments and comparing the records they return. Most properties are read
 * twice: once by the document reader and once by the style reader. The document reader keeps a
 * child that gave it nothing as written, which `kept` exposes, and keeps a measurement's raw text.
 * The style reader reads such children as values, like a false flag, but rejects more values and
 * elements. The change tests pass the current formatting into the change readers, which pair it
 * with the previous formatting found inside each change element.
 */
#include <gtest/gtest.h>

#include "docx_parse/properties/row_cell_properties.hpp"
#include "docx_parse/properties/table_properties.hpp"
#include "docx_parse/properties/tracked_change_info.hpp"
#include "docx_parse_properties/xml_fixture.hpp"

namespace docx_parse {
namespace {

using tdx_test::kept;

using tdx_test::parse_fragment;

// Wraps the markup in a w:tblPr root through parse_fragment and runs the style or the document
// reader on it, so each test states only the children.
std::optional<TableFormatting> table_of(std::string_view inner, bool style = false) {
    auto xml = parse_fragment("w:tblPr", inner);
    return style ? read_style_table_properties(&xml.root()) : read_table_properties(&xml.root());
}

// Same as table_of, with a w:trPr root and the row readers.
std::optional<TableRowFormatting> row_of(std::string_view inner, bool style = false) {
    auto xml = parse_fragment("w:trPr", inner);
    return style ? read_style_row_properties(&xml.root()) : read_row_properties(&xml.root());
}

// Same as table_of, with a w:tcPr root and the cell readers.
std::optional<TableCellFormatting> cell_of(std::string_view inner, bool style = false) {
    auto xml = parse_fragment("w:tcPr", inner);
    return style ? read_style_cell_properties(&xml.root()) : read_cell_properties(&xml.root());
}

TEST(TableMeasurements, DocumentAndStyleRules) {
    struct Case {
        std::string_view element;
        std::optional<TableMeasurement> document;
        std::optional<TableMeasurement> style;
    };
    // Each row gives the document result and the style result. In these cases only the document
    // result has a third field, holding the written text when it is not a plain number. A pct of
    // 50% becomes 2500 and 12.5% becomes 625, fiftieths of a percent; 1in becomes 1440 twips.
    // Where the document reader falls back to 0, the style reader answers nullopt, and it keeps
    // twips where the document reader writes dxa.
    const Case cases[] = {
        {R"(<w:tblW w:w="5000" w:type="pct"/>)", TableMeasurement{5000, "pct"},
         TableMeasurement{5000, "pct"}},
        {R"(<w:tblW w:w="50%" w:type="pct"/>)",
         TableMeasurement{2500, "pct", std::string("50%")}, TableMeasurement{2500, "pct"}},
        {R"(<w:tblW w:w="12.5%" w:type="pct"/>)",
         TableMeasurement{625, "pct", std::string("12.5%")}, TableMeasurement{625, "pct"}},
        {R"(<w:tblW w:w="1in" w:type="dxa"/>)", TableMeasurement{1440, "dxa", std::string("1in")},
         TableMeasurement{1440, "dxa"}},
        // A percentage means nothing to a width in twips: its leading number.
        {R"(<w:tblW w:w="50%" w:type="dxa"/>)", TableMeasurement{50, "dxa", std::string("50%")},
         TableMeasurement{50, "dxa"}},
        {R"(<w:tblW w:w="x%" w:type="pct"/>)", TableMeasurement{0, "pct", std::string("x%")},
         std::nullopt},
        {R"(<w:tblW w:w="12" w:type="twips"/>)", TableMeasurement{12, "dxa"},
         TableMeasurement{12, "twips"}},
        {R"(<w:tblW/>)", TableMeasurement{0, "dxa"}, std::nullopt},
        {R"(<w:tblW w:type="auto"/>)", TableMeasurement{0, "auto"}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        auto xml = parse_fragment("w:tblPr", c.element);
        const auto* element = xml.root().child("w", "tblW");
        EXPECT_EQ(read_table_measurement(element), c.document);
        EXPECT_EQ(read_style_table_measurement(element), c.style);
    }
    // A style element that yields nothing still makes the record present.
    EXPECT_EQ(table_of(R"(<w:tblW w:type="auto"/>)", true), TableFormatting{});
    // An empty style id, unlike the empty measurement above, leaves the style record absent.
    EXPECT_EQ(table_of(R"(<w:tblStyle w:val=""/>)", true), std::nullopt);
}

TEST(TableProperties, ChoicesFlagsAndBands) {
    // The document reader reads start as left but rejects end, while the style reader rejects
    // start; a fragment with only a rejected child yields no record.
    EXPECT_EQ(table_of(R"(<w:jc w:val="start"/>)")->justification, "left");
    EXPECT_EQ(table_of(R"(<w:jc w:val="start"/>)", true), std::nullopt);
    EXPECT_EQ(table_of(R"(<w:jc w:val="end"/>)"), std::nullopt);
    // A false bidiVisual gives the document reader nothing, so it is kept as written; the style
    // reader reads it as false instead.
    EXPECT_EQ(kept(table_of(R"(<w:bidiVisual w:val="0"/>)")),
              (std::vector<std::string>{R"(<w:bidiVisual w:val="0"/>)"}));
    EXPECT_EQ(table_of(R"(<w:bidiVisual w:val="0"/>)", true)->bidi, false);
    // Band sizes are checked at both ends: 0 and 1025 give no record, while 1024 is read.
    EXPECT_EQ(table_of(R"(<w:tblStyleRowBandSize w:val="0"/>)"), std::nullopt);
    EXPECT_EQ(table_of(R"(<w:tblStyleRowBandSize w:val="1025"/>)"), std::nullopt);
    EXPECT_EQ(table_of(R"(<w:tblStyleColBandSize w:val="1024"/>)")->styleColBandSize, 1024);
    // An empty tblpXSpec gives no floating position, and so no record.
    EXPECT_EQ(table_of(R"(<w:tblpPr w:tblpXSpec=""/>)"), std::nullopt);
    // vertAnchor is matched by case, so Page is dropped, and tblpX keeps only the whole part of
    // 10.5.
    auto floating = table_of(
        R"(<w:tblpPr w:horzAnchor="page" w:vertAnchor="Page" w:tblpX="10.5" w:tblpYSpec="top"/>
           <w:tblOverlap w:val="never"/><w:tblLayout w:type="fixed"/><w:tblStyle w:val="Grid"/>)");
    ASSERT_TRUE(floating && floating->floating);
    EXPECT_EQ(floating->floating->horzAnchor, "page");
    EXPECT_EQ(floating->floating->vertAnchor, std::nullopt);
    EXPECT_EQ(floating->floating->tblpX, 10);
    EXPECT_EQ(floating->floating->tblpYSpec, "top");
    EXPECT_EQ(floating->overlap, "never");
    EXPECT_EQ(floating->layout, "fixed");
    EXPECT_EQ(floating->styleId, "Grid");
    // Floating position and overlap are not style properties.
    auto style = table_of(R"(<w:tblpPr w:tblpX="1"/><w:tblOverlap w:val="never"/>)", true);
    EXPECT_EQ(style, std::nullopt);
}

TEST(TableProperties, Look) {
    struct Case {
        std::string_view attributes;
        TableLook look;
    };
    // Flags come from the hexadecimal val unless an attribute names them, as firstRow FALSE does,
    // and a 0x prefix is accepted. The raw val is kept up to eight characters, as 123456789ABC
    // shows. A val that cannot be read sets no flag but keeps its text, and an empty tblLook still
    // gives a record.
    const Case cases[] = {
        {R"(w:val="04A0")", {true, true, false, false, false, true, "04A0"}},
        {R"(w:val="0x04A0")", {true, true, false, false, false, true, "0x04A0"}},
        {R"(w:val="04A0" w:firstRow="FALSE")", {true, false, false, false, false, true, "04A0"}},
        {R"(w:noVBand="1")", {{}, {}, {}, {}, {}, true, {}}},
        {R"(w:val="zz")", {{}, {}, {}, {}, {}, {}, "zz"}},
        {R"(w:val="123456789ABC")", {true, true, false, false, true, false, "12345678"}},
        // Digits past the sixteenth are not read.
        {R"(w:val=" -00000000000000200FFFF")",
         {false, true, false, false, false, false, " -000000"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        auto f = table_of("<w:tblLook " + std::string(c.attributes) + "/>");
        ASSERT_TRUE(f);
        // Which flags came from the value alone is checked below.
        auto look = f->look;
        if (look) look->impliedFlags.reset();
        EXPECT_EQ(look, c.look);
    }
    // Flags known only from the value are not written back as attributes.
    auto both = table_of(R"(<w:tblLook w:val="04A0" w:firstRow="FALSE"/>)");
    // firstRow is missing from the list because its attribute set it; the other five flags came
    // from 04A0 alone.
    EXPECT_EQ(both->look->impliedFlags,
              (std::vector<std::string>{"lastRow", "firstColumn", "lastColumn", "noHBand",
                                        "noVBand"}));
    // With no val nothing is implied, so the list is absent rather than empty.
    EXPECT_EQ(table_of(R"(<w:tblLook w:noVBand="1"/>)")->look->impliedFlags, std::nullopt);
}

TEST(TableProperties, Shading) {
    // themeFill and themeFillTint land in the fill's themeColor and themeTint beside its rgb,
    // while themeColor and themeTint go to the separate color entry.
    auto theme_fill = table_of(R"(<w:shd w:fill="FF0000" w:themeFill="accent1"
                                        w:themeFillTint="99" w:themeColor="text1" w:themeTint=""/>)");
    ASSERT_TRUE(theme_fill && theme_fill->shading && theme_fill->shading->fill);
    // The written fill stays beside the theme fill, so a save writes both.
    ColorValue fill;
    fill.rgb = "FF0000";
    fill.themeColor = "accent1";
    fill.themeTint = "99";
    EXPECT_EQ(theme_fill->shading->fill, fill);
    EXPECT_EQ(theme_fill->shading->color->themeTint, "");
    auto pattern = table_of(R"(<w:shd w:val="clear"/>)");
    // A pattern alone is enough for a shading record, with fill and color left absent.
    EXPECT_EQ(pattern->shading, (ShadingProperties{std::nullopt, std::nullopt, "clear"}));
    // An empty pattern gives nothing, so no record.
    EXPECT_EQ(table_of(R"(<w:shd w:val=""/>)"), std::nullopt);
}

TEST(TableProperties, CellMarginsAndBorders) {
    // A margin side with no attributes reads as 0 dxa, end is stored apart from right, and between
    // is not taken into the table borders.
    auto f = table_of(R"(<w:tblCellMar><w:left/><w:end w:w="5" w:type="dxa"/></w:tblCellMar>
                        <w:tblBorders><w:between w:val="single"/><w:top/></w:tblBorders>)");
    ASSERT_TRUE(f && f->cellMargins && f->borders);
    EXPECT_EQ(f->cellMargins->left, (TableMeasurement{0, "dxa"}));
    EXPECT_EQ(f->cellMargins->end, (TableMeasurement{5, "dxa"}));
    EXPECT_EQ(f->cellMargins->right, std::nullopt);
    EXPECT_EQ(f->borders->between, std::nullopt);
    // The style reader drops the bare margin, leaving cellMargins absent.
    auto style = table_of(R"(<w:tblCellMar><w:left/></w:tblCellMar>)", true);
    EXPECT_EQ(style, TableFormatting{});  // present through the element alone
}

TEST(ConditionalFormat, PlacesAndAttributes) {
    // Reads a cnfStyle through the cell reader and returns only its conditional format.
    auto read = [](std::string_view attributes) {
        auto f = cell_of("<w:cnfStyle " + std::string(attributes) + "/>");
        return f ? f->conditionalFormat : std::nullopt;
    };
    // Each of the twelve characters sets one place, so a 1 in the fifth sets oddVBand and leaves
    // the others false; eleven characters give no record.
    auto fifth = read(R"(w:val="000010000000")");
    ASSERT_TRUE(fifth);
    EXPECT_EQ(fifth->oddVBand, true);
    EXPECT_EQ(fifth->oddHBand, false);
    EXPECT_EQ(fifth->firstRow, false);
    EXPECT_EQ(read(R"(w:val="00001000000")"), std::nullopt);
    // Attributes override the value: off and 0 both read as false, and lastRowLastColumn fills
    // seCell.
    auto all = read(R"(w:val="111111111111" w:lastRow="off" w:lastRowLastColumn="0")");
    ASSERT_TRUE(all);
    EXPECT_EQ(all->lastRow, false);
    EXPECT_EQ(all->seCell, false);
    EXPECT_EQ(all->nwCell, true);
    // All zeros still give an explicit false in all twelve places, not absent ones.
    auto zeros = read(R"(w:val="000000000000")");
    EXPECT_EQ(zeros, (ConditionalFormatStyle{false, false, false, false, false, false, false, false,
                                             false, false, false, false}));
}

TEST(RowProperties, DocumentAndStyle) {
    auto exact = row_of(R"(<w:trHeight w:val="400" w:hRule="exact"/>)");
    EXPECT_EQ(exact->height, (TableMeasurement{400, "dxa"}));
    EXPECT_EQ(exact->heightRule, "exact");
    // A zero height is dropped, but its exact rule stays.
    auto zero = row_of(R"(<w:trHeight w:val="0" w:hRule="exact"/>)");
    EXPECT_EQ(zero->height, std::nullopt);
    EXPECT_EQ(zero->heightRule, "exact");
    // The document reader drops an atleast rule, while the style reader keeps it even with no
    // height.
    EXPECT_EQ(row_of(R"(<w:trHeight w:val="400" w:hRule="atleast"/>)")->heightRule, std::nullopt);
    EXPECT_EQ(row_of(R"(<w:trHeight w:hRule="atleast"/>)", true)->heightRule, "atleast");
    // A bare trHeight is kept as written by the document reader, while the style reader returns an
    // empty record.
    EXPECT_EQ(kept(row_of(R"(<w:trHeight/>)")), (std::vector<std::string>{"<w:trHeight/>"}));
    EXPECT_EQ(row_of(R"(<w:trHeight/>)", true), TableRowFormatting{});

    // A false tblHeader is kept as written while the style reader reads false; a bare one is true,
    // and False is not read as false, so it gives true.
    EXPECT_EQ(kept(row_of(R"(<w:tblHeader w:val="false"/>)")),
              (std::vector<std::string>{R"(<w:tblHeader w:val="false"/>)"}));
    EXPECT_EQ(row_of(R"(<w:tblHeader w:val="false"/>)", true)->header, false);
    EXPECT_EQ(row_of(R"(<w:tblHeader/>)")->header, true);
    EXPECT_EQ(row_of(R"(<w:tblHeader w:val="False"/>)", true)->header, true);

    // 16384 is accepted, while an over-large gridBefore beside a negative gridAfter leaves no
    // record at all.
    EXPECT_EQ(row_of(R"(<w:gridBefore w:val="16384"/>)")->gridBefore, 16384);
    EXPECT_EQ(row_of(R"(<w:gridBefore w:val="16385"/><w:gridAfter w:val="-1"/>)"), std::nullopt);
    // A row jc of start, a style wBefore and a style cnfStyle are all rejected, while a document
    // wBefore with no attributes reads as 0 dxa.
    EXPECT_EQ(row_of(R"(<w:jc w:val="start"/>)"), std::nullopt);
    EXPECT_EQ(row_of(R"(<w:wBefore/>)")->widthBefore, (TableMeasurement{0, "dxa"}));
    EXPECT_EQ(row_of(R"(<w:wBefore/>)", true), std::nullopt);
    EXPECT_EQ(row_of(R"(<w:cnfStyle w:val="100000000000"/>)", true), std::nullopt);
}

TEST(CellProperties, DocumentAndStyle) {
    // A gridSpan of 1 is kept as written by the document reader and read as 1 by the style reader;
    // 3 is read by the document reader.
    EXPECT_EQ(kept(cell_of(R"(<w:gridSpan w:val="1"/>)")),
              (std::vector<std::string>{R"(<w:gridSpan w:val="1"/>)"}));
    EXPECT_EQ(cell_of(R"(<w:gridSpan w:val="1"/>)", true)->gridSpan, 1);
    EXPECT_EQ(cell_of(R"(<w:gridSpan w:val="3"/>)")->gridSpan, 3);
    // vMerge with no val, or with any val other than restart in that exact case, reads as
    // continue.
    EXPECT_EQ(cell_of(R"(<w:vMerge/>)")->vMerge, "continue");
    EXPECT_EQ(cell_of(R"(<w:vMerge w:val="restart"/>)")->vMerge, "restart");
    EXPECT_EQ(cell_of(R"(<w:vMerge w:val="Restart"/>)")->vMerge, "continue");
    // both is not taken as a vertical alignment, while bottom maps to the enum.
    EXPECT_EQ(cell_of(R"(<w:vAlign w:val="both"/>)"), std::nullopt);
    EXPECT_EQ(cell_of(R"(<w:vAlign w:val="bottom"/>)")->verticalAlign, CellVerticalAlign::Bottom);
    EXPECT_EQ(cell_of(R"(<w:textDirection w:val="tbRl"/>)")->textDirection, "tbRl");
    EXPECT_EQ(cell_of(R"(<w:textDirection w:val=""/>)"), std::nullopt);
    // A false noWrap, like bidiVisual, is kept as written by the document reader and read as false
    // by the style reader.
    EXPECT_EQ(kept(cell_of(R"(<w:noWrap w:val="0"/>)")),
              (std::vector<std::string>{R"(<w:noWrap w:val="0"/>)"}));
    EXPECT_EQ(cell_of(R"(<w:noWrap w:val="0"/>)", true)->noWrap, false);
    EXPECT_EQ(cell_of(R"(<w:tcW/>)")->width, (TableMeasurement{0, "dxa"}));
    EXPECT_EQ(cell_of(R"(<w:tcW/>)", true), TableCellFormatting{});
    EXPECT_EQ(cell_of(R"(<w:cnfStyle w:val="100000000000"/>)", true), std::nullopt);
    // Marks and changes belong to the table reader.
    EXPECT_EQ(cell_of(R"(<w:cellIns w:id="1"/><w:tcPrChange/>)"), std::nullopt);
}

TEST(TrackedChangeInfo, Stamps) {
    struct Case {
        std::string_view attributes;
        TrackedChangeInfo info;
    };
    // Author and date are trimmed, with an ideographic space counted as space. An author that
    // trims to nothing becomes Unknown, and such a date becomes absent. The id is read from its
    // leading digits after an optional plus, so 7ab gives 7, while a minus or a letter first gives
    // 0.
    const Case cases[] = {
        {R"(w:id="42" w:author=" Ann " w:date=" 2020-01-01 ")", {42, "Ann", "2020-01-01"}},
        {R"(w:id="7ab" w:author="")", {7, "Unknown", std::nullopt}},
        {R"(w:id="+3" w:author=" &#x3000;" w:date=" ")", {3, "Unknown", std::nullopt}},
        {R"(w:id="-4")", {0, "Unknown", std::nullopt}},
        {R"(w:id="x1")", {0, "Unknown", std::nullopt}},
        {"", {0, "Unknown", std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        auto xml = parse_fragment("w:ins", "<w:ins " + std::string(c.attributes) + "/>");
        EXPECT_EQ(read_tracked_change_info(*xml.root().child("w", "ins")), c.info);
    }
}

TEST(TablePropertyChanges, BothSidesPerChange) {
    // The first change holds a right justification and the second an empty tblPr.
    auto xml = parse_fragment("w:tblPr", R"(<w:jc w:val="center"/>
        <w:tblPrChange w:id="1" w:author="A"><w:tblPr><w:jc w:val="right"/></w:tblPr></w:tblPrChange>
        <w:tblPrChange w:id="2"><w:tblPr/></w:tblPrChange>)");
    auto current = read_table_properties(&xml.root());
    auto changes = read_table_property_changes(&xml.root(), current);
    ASSERT_TRUE(changes);
    ASSERT_EQ(changes->size(), 2u);
    EXPECT_EQ((*changes)[0].type, "tablePropertyChange");
    EXPECT_EQ((*changes)[0].previousFormatting->justification, "right");
    // The current formatting passed in is stored unchanged on the change.
    EXPECT_EQ((*changes)[0].currentFormatting, current);
    // An empty previous side becomes nullopt, but the change stays because its current side is
    // set.
    EXPECT_EQ((*changes)[1].previousFormatting, std::nullopt);
    EXPECT_EQ((*changes)[1].info.id, 2);

    // Nothing on either side yields no record, and then no list at all.
    auto empty = parse_fragment("w:tblPr", R"(<w:tblPrChange><w:tblPr/></w:tblPrChange>)");
    EXPECT_EQ(read_table_property_changes(&empty.root(), read_table_properties(&empty.root())),
              std::nullopt);

    // One change has an empty tcPr and one has no tcPr at all; both still yield a change that
    // carries the current noWrap.
    auto cell = parse_fragment("w:tcPr", R"(<w:noWrap/>
        <w:tcPrChange w:id="1"><w:tcPr/></w:tcPrChange><w:tcPrChange w:id="2"/>)");
    auto cell_formatting = read_cell_properties(&cell.root());
    std::vector<TableCellPropertyChange> cell_changes;
    for (const auto& change : cell.root().elements_matching("w", "tcPrChange"))
        cell_changes.push_back(*read_cell_property_change(change, cell_formatting));
    ASSERT_EQ(cell_changes.size(), 2u);
    EXPECT_EQ(cell_changes[1].currentFormatting->noWrap, true);
    EXPECT_EQ(cell_changes[1].type, "tableCellPropertyChange");

    // Here the trPrChange is itself the root, and an absent current side stays absent.
    auto row = parse_fragment("w:trPrChange", R"(<w:trPr><w:cantSplit/></w:trPr>)");
    auto row_change = read_row_property_change(row.root(), std::nullopt);
    ASSERT_TRUE(row_change);
    EXPECT_EQ(row_change->previousFormatting->cantSplit, true);
    EXPECT_EQ(row_change->currentFormatting, std::nullopt);
}

}  // namespace
}  // namespace docx_parse
