/*
 * Tests read_run, which turns one w:r element into a Run. The Run holds one content variant per
 * recognised child, plus optional direct formatting and its tracked changes. Each case wraps its
 * children in a w:r root through the fixture helper and checks the record it reads, field by
 * field. Later groups cover RunFormattingShare, which lets runs read through it point at one
 * formatting record. They also cover platform::xml::same_markup, which decides when two runs'
 * properties were written alike. Across the cases, forms the reader cannot hold in typed fields
 * are expected to survive as raw attributes or kept markup.
 */
#include <gtest/gtest.h>

#include "docx_parse/content/run_reader.hpp"
#include "docx_parse_properties/xml_fixture.hpp"

namespace docx_parse {
namespace {

// Reads with a null second argument and no formatting share. The fixture is destroyed on return,
// so callers check only the returned Run.
Run run_of(std::string_view inner, RunTextMode mode = RunTextMode::Normal) {
    auto fixture = tdx_test::parse_fragment("w:r", inner);
    return read_run(fixture.root(), nullptr, mode);
}

// Checks that the run holds exactly one content item and returns it as T. EXPECT_EQ does not stop
// the test, but at(0) throws on an empty run and std::get throws on a different kind, so a wrong
// result fails the test instead of reading the wrong alternative.
template <class T>
const T& only(const Run& run) {
    EXPECT_EQ(run.content.size(), 1u);
    return std::get<T>(run.content.at(0));
}

// Each CR, LF or CR LF pair becomes one space. In the third case the pair CR LF gives one space,
// but LF then CR gives two, so only CR followed by LF folds as one. A lone CR becomes a space
// while a tab stays a tab, and CDATA joins the text in document order.
TEST(RunText, FoldsLineBreaksIntoSpaces) {
    struct Case {
        const char* xml;
        const char* text;
    };
    const Case cases[] = {
        {"<w:t>a&#13;&#10;b</w:t>", "a b"},
        {"<w:t>a\r\nb\nc</w:t>", "a b c"},  // the reader normalises literal CR LF itself
        {"<w:t>a&#13;&#10;b&#10;&#13;c</w:t>", "a b  c"},
        {"<w:t>a&#13;b&#9;c</w:t>", "a b\tc"},
        {"<w:t/>", ""},
        {"<w:t>x<![CDATA[a&b<c]]>y</w:t>", "xa&b<cy"},  // as written, in document order
    };
    // The streamed xml becomes the failure message, so a broken case names its own input.
    for (const auto& c : cases) EXPECT_EQ(only<RunText>(run_of(c.xml)).text, c.text) << c.xml;
    // preserveSpace is set only by xml:space="preserve". The value default leaves it unset rather
    // than false.
    EXPECT_EQ(only<RunText>(run_of(R"(<w:t xml:space="preserve"> a</w:t>)")).preserveSpace, true);
    EXPECT_EQ(only<RunText>(run_of(R"(<w:t xml:space="default">a</w:t>)")).preserveSpace,
              std::nullopt);
}

// Attributes kept as written, in the order written.
platform::Boxed<std::vector<RawAttribute>> kept(std::vector<RawAttribute> attributes) {
    // The vector converts implicitly to platform::Boxed, so expectations can write raw attribute
    // lists as braced pairs.
    return attributes;
}

// Expected records are built positionally. The last field is the raw attribute list, which is
// filled only when a typed field does not reproduce an attribute exactly as written.
TEST(RunContentKinds, BreaksSymbolsAndReferences) {
    // What the record does not hold as it stood is kept as written: a type
    // it does not know, a clear it writes only beside a wrapping break.
    EXPECT_EQ(only<RunBreak>(run_of(R"(<w:br w:type="Page"/>)")),
              (RunBreak{{}, {}, {}, kept({{"w:type", "Page"}})}));
    EXPECT_EQ(only<RunBreak>(run_of(R"(<w:br w:type="column" w:clear="all"/>)")),
              (RunBreak{std::string("column"), std::string("all"), {},
                        kept({{"w:clear", "all"}})}));
    // Beside textWrapping the clear value is held typed, so the raw list stays empty.
    EXPECT_EQ(only<RunBreak>(run_of(R"(<w:br w:type="textWrapping" w:clear="all"/>)")),
              (RunBreak{std::string("textWrapping"), std::string("all"), {}, {}}));
    // A carriage return reads as a line break that is written back as one.
    EXPECT_EQ(only<RunBreak>(run_of(R"(<w:cr/>)")),
              (RunBreak{std::string("textWrapping"), std::nullopt, true, {}}));
    // Font and character code are kept as the written strings; the code is not converted to a
    // number.
    EXPECT_EQ(only<RunSymbol>(run_of(R"(<w:sym w:font="Wingdings" w:char="F0E0"/>)")),
              (RunSymbol{"Wingdings", "F0E0", {}}));
    // An id with trailing letters still reads its leading 3, and an empty customMarkFollows reads
    // as true. Neither matches its written form, so both attributes are also kept raw.
    EXPECT_EQ(only<FootnoteReference>(
                  run_of(R"(<w:footnoteReference w:id="3x" w:customMarkFollows=""/>)")),
              (FootnoteReference{3, true, kept({{"w:id", "3x"}, {"w:customMarkFollows", ""}})}));
    // The same values written plainly leave the raw list empty.
    EXPECT_EQ(only<FootnoteReference>(
                  run_of(R"(<w:footnoteReference w:id="3" w:customMarkFollows="1"/>)")),
              (FootnoteReference{3, true, {}}));
    // A missing id reads as 0. FALSE in capitals is not taken as a boolean, so customMarkFollows
    // stays unset and is kept raw.
    EXPECT_EQ(
        only<EndnoteReference>(run_of(R"(<w:endnoteReference w:customMarkFollows="FALSE"/>)")),
        (EndnoteReference{0, std::nullopt, kept({{"w:customMarkFollows", "FALSE"}})}));
    // An unknown attribute is the tab's only data and goes straight to the raw list.
    EXPECT_EQ(only<RunTab>(run_of(R"(<w:tab w:foo="1"/>)")), (RunTab{kept({{"w:foo", "1"}})}));
    // A non-numeric comment id leaves the id unset rather than 0, unlike the endnote's missing id.
    EXPECT_EQ(only<CommentReference>(run_of(R"(<w:commentReference w:id="x"/>)")),
              (CommentReference{std::nullopt, kept({{"w:id", "x"}})}));
    // Properties are read apart and the rendered break is Word's to write;
    // deleted text outside a deletion shows nothing but is kept as written.
    const docx_parse::Run kept =
        run_of(R"(<w:rPr/><w:lastRenderedPageBreak/><w:delText>x</w:delText><w:pgNum/>)");
    // Four children give two items. rPr goes to formatting and the rendered page break yields
    // nothing. delText, read outside Deleted mode, and pgNum each become an empty RunText carrying
    // its markup verbatim.
    ASSERT_EQ(kept.content.size(), 2u);
    EXPECT_EQ(std::get<RunText>(kept.content[0]),
              (RunText{"", std::nullopt, std::string("<w:delText>x</w:delText>")}));
    EXPECT_EQ(std::get<RunText>(kept.content[1]), (RunText{"", std::nullopt, std::string("<w:pgNum/>")}));
}

// An unrecognised fldCharType, here Separate with a capital, reads as begin. fldLock="on" leaves
// fldLock unset while dirty="1" reads true, and instrText keeps its leading and trailing spaces
// with no xml:space.
TEST(RunContentKinds, FieldCharacters) {
    EXPECT_EQ(only<FieldChar>(run_of(R"(<w:fldChar w:fldCharType="Separate"/>)")).charType,
              "begin");
    auto end =
        only<FieldChar>(run_of(R"(<w:fldChar w:fldCharType="end" w:fldLock="on" w:dirty="1"/>)"));
    EXPECT_EQ(end.charType, "end");
    EXPECT_EQ(end.fldLock, std::nullopt);
    EXPECT_EQ(end.dirty, true);
    EXPECT_EQ(only<InstrText>(run_of("<w:instrText> PAGE </w:instrText>")).text, " PAGE ");
}

// An empty ffData gives no form data at all, while a bare checkBox gives a record with only
// controlType set. When textInput and ddList both appear, the text control wins and the list
// entries are dropped.
TEST(FormFieldData, ControlKindsAndCaps) {
    // Wraps the given ffData children in a begin fldChar and returns its formData, so each case
    // varies only the ffData body.
    auto form = [](std::string_view ffdata) {
        std::string xml = R"(<w:fldChar w:fldCharType="begin"><w:ffData>)";
        xml += ffdata;
        xml += "</w:ffData></w:fldChar>";
        return only<FieldChar>(run_of(xml)).formData;
    };
    EXPECT_EQ(form(""), std::nullopt);
    FieldFormData checkbox;
    checkbox.controlType = "checkbox";
    EXPECT_EQ(form("<w:checkBox/>"), checkbox);
    auto text_wins = form(R"(<w:textInput><w:default w:val="d"/></w:textInput>
                             <w:ddList><w:listEntry w:val="a"/></w:ddList>)");
    EXPECT_EQ(text_wins->controlType, "text");
    EXPECT_EQ(text_wins->listEntries, std::nullopt);

    // The checkbox size must be a whole number: 3276 reads, 3276.5 leaves it unset.
    EXPECT_EQ(form(R"(<w:checkBox><w:size w:val="3276"/></w:checkBox>)")->checkboxSize, 3276);
    EXPECT_EQ(form(R"(<w:checkBox><w:size w:val="3276.5"/></w:checkBox>)")->checkboxSize,
              std::nullopt);

    // 1200 entries are written but only 1000 are kept. The result " 3.0 " is trimmed and accepted
    // as index 3 because its value is whole.
    std::string entries;
    for (int i = 0; i < 1200; ++i) entries += R"(<w:listEntry w:val="e"/>)";
    auto list = form("<w:ddList>" + entries + R"(<w:result w:val=" 3.0 "/></w:ddList>)");
    EXPECT_EQ(list->listEntries->size(), 1000u);
    EXPECT_EQ(list->selectedIndex, 3);
    // A fractional index and the value 1000 both leave selectedIndex unset.
    EXPECT_EQ(form(R"(<w:ddList><w:result w:val="2.5"/></w:ddList>)")->selectedIndex, std::nullopt);
    EXPECT_EQ(form(R"(<w:ddList><w:result w:val="1000"/></w:ddList>)")->selectedIndex,
              std::nullopt);

    // A 300-character name is cut to 255 characters rather than rejected.
    std::string long_name(300, 'n');
    EXPECT_EQ(form(R"(<w:name w:val=")" + long_name + R"("/>)")->name->size(), 255u);
}

// w:drawing becomes a placeholder of kind drawing. An AlternateContent whose choice holds a
// w:pict, here nested under a foreign element, becomes kind alternateContent rather than reading
// as text.
TEST(RunDrawings, PlaceholdersHoldTheMarkup) {
    auto drawing = run_of(R"(<w:drawing><wp:inline xmlns:wp="urn:wp"/></w:drawing>)");
    const auto& placeholder = only<OpaqueDrawing>(drawing);
    EXPECT_EQ(placeholder.kind, "drawing");
    // A substring search, so the check holds whatever surrounds the element in the kept markup.
    EXPECT_NE(placeholder.xml.find("<w:drawing><wp:inline"), std::string::npos);

    auto alternate = run_of(
        R"(<mc:AlternateContent><mc:Choice Requires="wps"><x:y xmlns:x="urn:x"><w:pict/></x:y></mc:Choice></mc:AlternateContent>)");
    EXPECT_EQ(only<OpaqueDrawing>(alternate).kind, "alternateContent");
}

// Alternatives without a drawing read as their fallback's text and keep the
// whole element for the save; without a fallback the text is empty.
TEST(RunText, AlternativesReadTheFallbackText) {
    struct Case {
        std::string_view xml;
        std::string_view text;
    };
    // Both fallback w:t elements are joined in order. With no fallback, the choice's own text is
    // not used and the text is empty.
    const Case cases[] = {
        {R"(<mc:AlternateContent><mc:Choice Requires="w16se"><w16se:symEx xmlns:w16se="urn:s" w16se:char="2764"/></mc:Choice><mc:Fallback><w:t>❤</w:t><w:t>!</w:t></mc:Fallback></mc:AlternateContent>)",
         "❤!"},
        {R"(<mc:AlternateContent><mc:Choice><w:t>x</w:t></mc:Choice></mc:AlternateContent>)", ""},
    };
    for (const Case& c : cases) {
        const docx_parse::Run run = run_of(c.xml);
        const auto& text = only<RunText>(run);
        EXPECT_EQ(text.text, c.text);
        // keptMarkup is the whole AlternateContent exactly as written, choice included, though
        // only the fallback text is read.
        EXPECT_EQ(text.keptMarkup, std::string(c.xml));
    }
}

// A run without rPr has no formatting. rPrChange inside rPr gives one change record.
TEST(RunFormatting, DirectFormattingAndItsChanges) {
    EXPECT_EQ(run_of("<w:t>x</w:t>").formatting, std::nullopt);
    auto changed = run_of(R"(<w:rPr><w:b/><w:rPrChange w:id="4" w:author=" Ann " w:rsid="00AB">
                               <w:rPr><w:i/></w:rPr></w:rPrChange></w:rPr><w:t>x</w:t>)");
    ASSERT_TRUE(changed.propertyChanges);
    const RunPropertyChange& change = changed.propertyChanges->front();
    // The author is trimmed of its spaces, and the third field, absent from the markup, stays
    // unset.
    EXPECT_EQ(change.info, (PropertyChangeInfo{4, "Ann", std::nullopt, "00AB"}));
    EXPECT_EQ(change.previousFormatting->italic, true);
    ASSERT_TRUE(changed.formatting);
    // The change's currentFormatting equals the run's own formatting, so the record carries both
    // the old and the current side.
    EXPECT_EQ(change.currentFormatting, *changed.formatting);
    // A change outside the rPr is not one.
    EXPECT_EQ(run_of(R"(<w:rPrChange w:id="1"><w:rPr/></w:rPrChange>)").propertyChanges,
              std::nullopt);
}

// In Deleted mode, delText and delInstrText read as ordinary RunText and InstrText with their
// CDATA sections joined in. Outside that mode, delText is only kept as markup.
TEST(DeletedRuns, DeletedTextReadsAsText) {
    auto run = run_of(
        "<w:delText>a<![CDATA[b]]>c</w:delText><w:delInstrText>PA<![CDATA[GE]]></w:delInstrText>",
        RunTextMode::Deleted);
    ASSERT_EQ(run.content.size(), 2u);
    EXPECT_EQ(std::get<RunText>(run.content[0]).text, "abc");
    EXPECT_EQ(std::get<InstrText>(run.content[1]).text, "PAGE");
    // CDATA inside instrText keeps its inner spaces as written.
    EXPECT_EQ(only<InstrText>(run_of("<w:instrText><![CDATA[ REF x ]]></w:instrText>")).text,
              " REF x ");
}

}  // namespace
}  // namespace docx_parse

namespace docx_parse {
namespace {

// Runs read through one share hold one record per distinct formatting, also
// past the share's few remembered records, and each still reads as written.
TEST(RunFormattingShare, EqualFormattingIsHeldOnce) {
    // One share serves all 91 reads: 30 sizes in each of 3 rounds give 90 bold runs, plus one
    // italic run.
    RunFormattingShare share;
    std::vector<docx_parse::Run> runs;
    std::vector<std::string> sizes;
    for (int round = 0; round < 3; ++round) {
        for (int size = 10; size < 40; ++size) {
            // Each written size is stored at the run's index, so the check below compares every
            // run with what it was written with.
            sizes.push_back(std::to_string(size));
            auto fixture = tdx_test::parse_fragment(
                "w:r", "<w:rPr><w:b/><w:sz w:val=\"" + sizes.back() + "\"/></w:rPr><w:t>x</w:t>");
            // The fourth argument passes the share.
            runs.push_back(read_run(fixture.root(), nullptr, RunTextMode::Normal, &share));
        }
    }
    auto fixture = tdx_test::parse_fragment("w:r", "<w:rPr><w:i/></w:rPr>");
    const docx_parse::Run italic = read_run(fixture.root(), nullptr, RunTextMode::Normal, &share);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        ASSERT_TRUE(runs[i].formatting);
        // Reading through the share must not change values. Each run still reports its own size,
        // and none shares the italic run's record.
        EXPECT_EQ(std::as_const(runs[i]).formatting->fontSize, std::stod(sizes[i])) << i;
        EXPECT_FALSE(runs[i].formatting.shares_with(italic.formatting));
    }
    // The most used record is remembered: its later runs share the first.
    for (std::size_t later : {std::size_t{30}, std::size_t{60}})
        EXPECT_TRUE(runs[later].formatting.shares_with(runs[0].formatting)) << later;
    // A run changed after the read changes alone.
    runs[30].formatting->bold = false;
    // Runs 0 and 60 shared run 30's record and still read bold after the write, so the write
    // changed run 30 alone. These reads take the const path through std::as_const.
    EXPECT_EQ(std::as_const(runs[0]).formatting->bold, true);
    EXPECT_EQ(std::as_const(runs[60]).formatting->bold, true);
}

}  // namespace
}  // namespace docx_parse

namespace docx_parse {
namespace {

// same_markup compares qualified names, attributes in written order, children in order, and text
// including whether it came as CDATA. The third argument bounds how deep the comparison goes.
TEST(SameMarkup, NamesAttributesInOrderAndChildren) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {R"(<w:b/><w:sz w:val="20"/>)", R"(<w:b/><w:sz w:val="20"/>)", true},
        {R"(<w:sz w:val="20"/>)", R"(<w:sz w:val="22"/>)", false},
        {R"(<w:lang w:val="x" w:eastAsia="y"/>)", R"(<w:lang w:eastAsia="y" w:val="x"/>)", false},
        {R"(<w:b/><w:i/>)", R"(<w:i/><w:b/>)", false},
        {R"(<w:b/>)", R"(<w:b/><w:i/>)", false},
        {R"(<w:b/>)", R"(<w14:b/>)", false},
        {"<w:t>a</w:t>", "<w:t>b</w:t>", false},
        {"<w:t>a</w:t>", "<w:t><![CDATA[a]]></w:t>", false},
        {"<w:x><w:y><w:z/></w:y></w:x>", "<w:x><w:y><w:z/></w:y></w:x>", true},
    };
    for (const Case& c : cases) {
        auto a = tdx_test::parse_fragment("w:rPr", c.a);
        auto b = tdx_test::parse_fragment("w:rPr", c.b);
        // Depth 8 exceeds every case here, so each result turns on the markup alone.
        EXPECT_EQ(platform::xml::same_markup(a.root(), b.root(), 8), c.same) << c.a << " / " << c.b;
    }
    // Past the depth given, elements count as unlike even when written alike.
    auto deep = tdx_test::parse_fragment("w:rPr", "<w:x><w:y><w:z/></w:y></w:x>");
    // Compared with itself, the tree counts as alike even at depth 1.
    EXPECT_TRUE(platform::xml::same_markup(deep.root(), deep.root(), 1));
    auto twin = tdx_test::parse_fragment("w:rPr", "<w:x><w:y><w:z/></w:y></w:x>");
    // rPr, x, y and z make four levels. Depth 4 reaches them all and the twins match; depth 3
    // stops above z and they do not.
    EXPECT_TRUE(platform::xml::same_markup(deep.root(), twin.root(), 4));
    EXPECT_FALSE(platform::xml::same_markup(deep.root(), twin.root(), 3));
}

// Inside a markup scope, a run whose properties are written as an earlier
// run's takes its record; any other run reads its own, and every run reads
// as it would alone.
TEST(RunFormattingShare, PropertiesWrittenAlikeShareTheirReading) {
    // Ten runs in pairs: written alike; bold off; children reordered; lang attributes reordered;
    // two empty rPr; and one colour with and without a change record.
    auto fixture = tdx_test::parse_fragment(
        "w:p",
        R"(<w:r><w:rPr><w:b/><w:sz w:val="20"/></w:rPr></w:r>)"
        R"(<w:r><w:rPr><w:b/><w:sz w:val="20"/></w:rPr></w:r>)"
        R"(<w:r><w:rPr><w:b w:val="0"/><w:sz w:val="20"/></w:rPr></w:r>)"
        R"(<w:r><w:rPr><w:sz w:val="20"/><w:b/></w:rPr></w:r>)"
        R"(<w:r><w:rPr><w:lang w:val="en-US" w:eastAsia="ja-JP" w:x="1"/></w:rPr></w:r>)"
        R"(<w:r><w:rPr><w:lang w:x="1" w:eastAsia="ja-JP" w:val="en-US"/></w:rPr></w:r>)"
        R"(<w:r><w:rPr/></w:r>)"
        R"(<w:r><w:rPr/></w:r>)"
        R"(<w:r><w:rPr><w:color w:val="FF0000"/></w:rPr></w:r>)"
        R"(<w:r><w:rPr><w:color w:val="FF0000"/><w:rPrChange w:id="1" w:author="a"><w:rPr><w:i/></w:rPr></w:rPrChange></w:rPr></w:r>)");
    RunFormattingShare share;
    std::vector<docx_parse::Run> runs;
    {
        // Sharing by written markup applies only to reads made while the scope is alive, and the
        // scope ends at the closing brace.
        RunFormattingShare::MarkupScope scope(&share);
        for (const auto& r : fixture.root().elements())
            runs.push_back(read_run(r, nullptr, RunTextMode::Normal, &share));
    }
    std::size_t i = 0;
    for (const auto& r : fixture.root().elements()) {
        // Each shared reading must equal a lone read without the share, so sharing never changes
        // what a run reports.
        EXPECT_EQ(runs[i], read_run(r, nullptr, RunTextMode::Normal)) << i;
        ++i;
    }
    EXPECT_TRUE(runs[1].formatting.shares_with(runs[0].formatting));
    // Bold turned off reads differently, so run 2 holds its own record.
    EXPECT_FALSE(runs[2].formatting.shares_with(runs[0].formatting));
    // Written otherwise but reading equal: held once all the same.
    EXPECT_TRUE(runs[3].formatting.shares_with(runs[0].formatting));
    // An empty rPr gives no formatting at all, so neither run has a record to share.
    EXPECT_FALSE(runs[6].formatting.has_value());
    EXPECT_FALSE(runs[7].formatting.has_value());
    // Run 9's change does not stop its current formatting from sharing run 8's record; the change
    // is held apart in propertyChanges.
    EXPECT_TRUE(runs[9].formatting.shares_with(runs[8].formatting));
    EXPECT_TRUE(runs[9].propertyChanges);
    EXPECT_FALSE(runs[8].propertyChanges);
}

}  // namespace
}  // namespace docx_parse
