/*
 * Tests read_sdt_properties, which reads a content control's sdtPr and optional sdtEndPr into
 * SdtProperties, together with parse_integer_label and strip_showing_placeholder. The helper wraps
 * children in an sdtPr that declares the w15 prefix, places it inside an sdt root, and passes the
 * sdtPr and any sdtEndPr child to the reader. The checks cover typed fields, the control type
 * chosen from the elements present, the derived controlState, dateState and gallery records, and
 * the raw markup kept for both elements. The strip tests cover removing the showing-placeholder
 * flag from kept sdtPr text, and the error returned for fragments that cannot be parsed.
 */
#include <gtest/gtest.h>

#include "docx_parse/content/sdt_placeholder.hpp"
#include "docx_parse/content/sdt_properties_reader.hpp"
#include "docx_parse_properties/xml_fixture.hpp"

namespace docx_parse {
namespace {

using tdx_test::parse_fragment;

// Declared on the sdtPr so that w15-prefixed children in the cases resolve.
constexpr std::string_view W15 =
    R"( xmlns:w15="http://schemas.microsoft.com/office/word/2012/wordml")";

// end_inner follows the sdtPr inside the same sdt, so callers can add an sdtEndPr. child returns
// null when the element is absent.
SdtProperties sdt_properties_of(std::string_view inner, std::string_view end_inner = {}) {
    auto xml = parse_fragment("w:sdt", "<w:sdtPr" + std::string(W15) + ">" + std::string(inner) +
                                           "</w:sdtPr>" + std::string(end_inner));
    return read_sdt_properties(xml.root().child("w", "sdtPr"), xml.root().child("w", "sdtEndPr"),
                               nullptr);
}

// With a null sdtPr only the end properties are taken, kept verbatim as markup and not parsed into
// fields.
TEST(SdtProperties, NoPropertiesElement) {
    auto xml = parse_fragment("w:sdt", R"(<w:sdtEndPr><w:rPr><w:b/></w:rPr></w:sdtEndPr>)");
    SdtProperties p = read_sdt_properties(nullptr, xml.root().child("w", "sdtEndPr"), nullptr);
    SdtProperties expected;
    expected.rawEndPropertiesXml = "<w:sdtEndPr><w:rPr><w:b/></w:rPr></w:sdtEndPr>";
    EXPECT_EQ(p, expected);
}

TEST(SdtProperties, IdentityLockingAndPlaceholder) {
    // No control element is present, so the type is richText. -12x reads its leading number, an
    // empty alias stays an empty string, a bare lock means unlocked, and a bare showingPlcHdr
    // reads true.
    SdtProperties p = sdt_properties_of(R"(<w:id w:val="-12x"/><w:alias w:val=""/><w:tag w:val="T"/>
        <w:lock/><w:placeholder><w:docPart w:val="Part"/></w:placeholder>
        <w:showingPlcHdr/><w:temporary w:val="false"/><w:rPr><w:b/></w:rPr>
        <w15:appearance w15:val="tags"/><w15:color w15:val="a1b2c3"/>
        <w15:dataBinding w15:xpath="/a" w:storeItemID="{1}"/>)");
    EXPECT_EQ(p.sdtType, "richText");
    EXPECT_EQ(p.id, -12);
    EXPECT_EQ(p.alias, "");
    EXPECT_EQ(p.tag, "T");
    EXPECT_EQ(p.lock, "unlocked");
    EXPECT_EQ(p.placeholder, "Part");
    EXPECT_EQ(p.showingPlaceholder, true);
    EXPECT_EQ(p.temporary, false);
    EXPECT_EQ(p.runProperties->bold, true);
    EXPECT_EQ(p.appearance, "tags");
    EXPECT_EQ(p.color, ColorValue{.rgb = "a1b2c3"});
    EXPECT_EQ(p.dataBinding, (SdtDataBinding{"/a", "{1}", std::nullopt}));
    // rawPropertiesXml holds the sdtPr as written, so a child can be found by substring.
    EXPECT_NE(p.rawPropertiesXml->find("<w:tag w:val=\"T\"/>"), std::string::npos);

    // An explicit lock value is kept as written, and FALSE in capitals reads as false.
    EXPECT_EQ(sdt_properties_of(R"(<w:lock w:val="sdtContentLocked"/>)").lock, "sdtContentLocked");
    EXPECT_EQ(sdt_properties_of(R"(<w:showingPlcHdr w:val="FALSE"/>)").showingPlaceholder, false);
    // A colour needs exactly six hex digits and no hash, and appearance must match its value's
    // case; each rejected form leaves the field unset.
    EXPECT_EQ(sdt_properties_of(R"(<w15:color w15:val="#a1b2c"/>)").color, std::nullopt);
    EXPECT_EQ(sdt_properties_of(R"(<w15:color w15:val="a1b2c"/>)").color, std::nullopt);
    EXPECT_EQ(sdt_properties_of(R"(<w15:appearance w15:val="Tags"/>)").appearance, std::nullopt);
}

// repeatingSection decides the type over a text control, yet multiLine is still read from the text
// element. A bare text element gives plainText with multiLine false, docPartList gives
// buildingBlockGallery, and an unknown element leaves richText.
TEST(SdtProperties, ControlTypes) {
    auto repeating = sdt_properties_of(R"(<w:text w:multiLine="1"/><w15:repeatingSection/>)");
    EXPECT_EQ(repeating.sdtType, "repeatingSection");
    EXPECT_EQ(repeating.repeatingSection, true);
    EXPECT_EQ(repeating.multiLine, true);
    EXPECT_EQ(sdt_properties_of(R"(<w:text/>)").multiLine, false);
    EXPECT_EQ(sdt_properties_of(R"(<w:text/>)").sdtType, "plainText");
    EXPECT_EQ(sdt_properties_of(R"(<w:alias w:val="a"/><w:docPartList/>)").sdtType,
              "buildingBlockGallery");
    EXPECT_EQ(sdt_properties_of(R"(<w:unknown/>)").sdtType, "richText");
}

// parse_integer_label accepts trimmed decimals, exponents that land on whole numbers, and hex
// after 0x or 0X with an optional plus. Fractions, negatives, values above 4294967295, infinity
// and words are rejected, while an empty or missing label reads as 0.
TEST(SdtProperties, IntegerLabels) {
    struct Case {
        std::optional<std::string_view> text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"0x10", 16},
        {"0X+1f", 31},
        {"0x", std::nullopt},
        {"0x+", std::nullopt},
        {" 42 ", 42},
        {"1e3", 1000},
        {"1.5", std::nullopt},
        {"-1", std::nullopt},
        {"4294967295", 4294967295.0},
        {"4294967296", std::nullopt},
        {"0xFFFFFFFFF", std::nullopt},
        {"abc", std::nullopt},
        {"", 0},
        {std::nullopt, 0},
        {"inf", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parse_integer_label(c.text), c.value) << c.text.value_or("<missing>");
    // tabIndex follows the same parsing, so hex reads and a missing value is 0; label rejects 1.5
    // the same way.
    EXPECT_EQ(sdt_properties_of(R"(<w:tabIndex w:val="0x10"/>)").tabIndex, 16);
    EXPECT_EQ(sdt_properties_of(R"(<w:tabIndex/>)").tabIndex, 0);
    EXPECT_EQ(sdt_properties_of(R"(<w:label w:val="1.5"/>)").label, std::nullopt);
}

// List items come in order, a non-listItem child is skipped, and a missing displayText becomes
// empty. lastValue 2 matches the second item, giving selectedIndex 1.
TEST(SdtProperties, ListsDatesCheckBoxesAndGalleries) {
    auto list = sdt_properties_of(
        R"(<w:dropDownList w:lastValue="2"><w:listItem w:displayText="A" w:value="1"/>
        <w:other/><w:listItem w:value="2"/></w:dropDownList><w:showingPlcHdr/>)");
    ASSERT_TRUE(list.listItems);
    EXPECT_EQ(*list.listItems, (std::vector<SdtListItem>{{"A", "1"}, {"", "2"}}));
    EXPECT_EQ(list.listLastValue, "2");
    ASSERT_TRUE(list.controlState);
    EXPECT_EQ(list.controlState->selectedIndex, 1);
    EXPECT_EQ(list.controlState->selectedValue, "2");
    // A placeholder flag written after the list does not reach its state.
    EXPECT_EQ(list.controlState->placeholder, std::nullopt);
    // A lastValue matching no item is still kept as the selected value, but the index stays unset.
    auto unmatched =
        sdt_properties_of(R"(<w:comboBox w:lastValue="9"><w:listItem w:value="1"/></w:comboBox>)");
    EXPECT_EQ(unmatched.controlState->selectedIndex, std::nullopt);
    EXPECT_EQ(unmatched.controlState->selectedValue, "9");

    // A 300-character fullDate is cut to 255 in dateState but kept whole as controlState's value.
    std::string long_date(300, '2');
    auto date = sdt_properties_of(R"(<w:showingPlcHdr/><w:date w:fullDate=")" + long_date +
                                  R"("><w:dateFormat w:val="d/M/yyyy"/><w:lid w:val="en-GB"/>
                        <w:storeMappedDataAs w:val="dateTime"/><w:calendar w:val="gregorian"/>
                        </w:date>)");
    EXPECT_EQ(date.sdtType, "date");
    EXPECT_EQ(date.dateFormat, "d/M/yyyy");
    ASSERT_TRUE(date.dateState);
    EXPECT_EQ(date.dateState->fullDate->size(), 255u);
    EXPECT_EQ(date.dateState->format, "d/M/yyyy");
    EXPECT_EQ(date.dateState->language, "en-GB");
    EXPECT_EQ(date.dateState->calendar, "gregorian");
    EXPECT_EQ(date.dateState->storageFormat, "dateTime");
    EXPECT_EQ(date.controlState->value->size(), 300u);
    // Here showingPlcHdr comes before the date, so unlike the list case the placeholder flag does
    // reach the state.
    EXPECT_EQ(date.controlState->placeholder, true);

    // The sdtPr fragment root is passed directly. The checked state's font is read, and the
    // unchecked glyph is taken from its w:val attribute.
    auto box = parse_fragment("w:sdtPr", R"(<w14:checkbox><w14:checked w14:val="1"/>
        <w14:checkedState w14:val="2612" w14:font="MS Gothic"/><w14:uncheckedState w:val="2610"/>
        </w14:checkbox>)");
    SdtProperties checkbox = read_sdt_properties(&box.root(), nullptr, nullptr);
    EXPECT_EQ(checkbox.sdtType, "checkbox");
    EXPECT_EQ(checkbox.checked, true);
    EXPECT_EQ(checkbox.controlState->checked, true);
    EXPECT_EQ(checkbox.checkedState, (SdtCheckboxGlyph{"2612", "MS Gothic"}));
    EXPECT_EQ(checkbox.uncheckedState, (SdtCheckboxGlyph{"2610", std::nullopt}));
    // The word true in the checked value reads as false, unlike 1.
    auto word_true =
        parse_fragment("w:sdtPr", R"(<w14:checkbox><w14:checked w14:val="true"/></w14:checkbox>)");
    EXPECT_EQ(read_sdt_properties(&word_true.root(), nullptr, nullptr).checked, false);

    // docPartObj gives the gallery name, an unset second field, and docPartUnique as true.
    auto gallery = sdt_properties_of(R"(<w:docPartObj><w:docPartGallery w:val="Page Numbers"/>
        <w:docPartUnique/></w:docPartObj>)");
    EXPECT_EQ(gallery.gallery, (SdtGalleryState{"Page Numbers", std::nullopt, true}));
}

TEST(SdtProperties, AllFieldsOfOneControl) {
    // Every field the reader fills, from one element each, and nothing lost.
    SdtProperties p = sdt_properties_of(R"(<w:id w:val="5"/><w:alias w:val="a"/><w:tag w:val="t"/>
        <w:lock w:val="x"/><w:placeholder><w:docPart w:val="d"/></w:placeholder><w:showingPlcHdr/>
        <w:date w:fullDate="2020"><w:dateFormat w:val="f"/></w:date>
        <w:dropDownList w:lastValue="v"><w:listItem w:value="v"/></w:dropDownList>
        <w:label w:val="1"/><w:tabIndex w:val="2"/><w:text w:multiLine="true"/>
        <w14:checkbox xmlns:w14="http://schemas.microsoft.com/office/word/2010/wordml">
        <w14:checked w14:val="1"/><w14:checkedState w14:val="1"/><w14:uncheckedState w14:val="0"/>
        </w14:checkbox><w:rPr><w:i/></w:rPr><w:temporary/><w:docPartObj/>
        <w15:appearance w15:val="hidden"/><w15:color w15:val="FFFFFF"/><w15:repeatingSection/>
        <w15:repeatingSectionItem/><w15:dataBinding w:xpath="x"/>)",
                                        "<w:sdtEndPr/>");
    // The type is repeatingSectionItem even though date, list, text and checkbox elements appear
    // earlier.
    EXPECT_EQ(p.sdtType, "repeatingSectionItem");
    // All optional fields must be present together, so no element's reading is lost when others
    // sit beside it.
    EXPECT_TRUE(p.id && p.alias && p.tag && p.lock && p.placeholder && p.showingPlaceholder &&
                p.dateFormat && p.listItems && p.label && p.tabIndex && p.multiLine &&
                p.dateState && p.listLastValue && p.checked && p.runProperties && p.temporary &&
                p.checkedState && p.uncheckedState && p.gallery && p.appearance && p.color &&
                p.controlState && p.repeatingSection && p.repeatingSectionItem && p.dataBinding &&
                p.rawPropertiesXml && p.rawEndPropertiesXml);
    EXPECT_EQ(p.controlState->checked, true);  // the last control element sets the state
}

// The wrapper start tag's length is checked as a fixed value. Stripping removes the flag element
// and leaves the surrounding text untouched.
TEST(StripShowingPlaceholder, RemovesOnlyTheFlag) {
    EXPECT_EQ(fragment_wrapper_start_tag().size(), 1599u);
    auto stripped = strip_showing_placeholder(
        R"(<w:sdtPr><w:alias w:val="a"/> <w:showingPlcHdr/> <w:text/></w:sdtPr>)");
    ASSERT_TRUE(stripped);
    // Both spaces that surrounded the flag remain, so only the element itself is cut.
    EXPECT_EQ(*stripped, R"(<w:sdtPr><w:alias w:val="a"/>  <w:text/></w:sdtPr>)");

    auto with_content = strip_showing_placeholder(
        R"(<w:sdtPr><w:showingPlcHdr w:val="1">x<w:b/></w:showingPlcHdr></w:sdtPr>)");
    // The flag's attributes, text and children go with it.
    EXPECT_EQ(with_content.value(), R"(<w:sdtPr></w:sdtPr>)");

    // value() unwraps the success, and its content is nullopt when no flag was found.
    EXPECT_EQ(strip_showing_placeholder(R"(<w:sdtPr><w:alias w:val="a"/></w:sdtPr>)").value(),
              std::nullopt);
    // Only children of the top element, and only in the main namespace.
    EXPECT_EQ(strip_showing_placeholder(
                  R"(<w:sdtPr><w:x><w:showingPlcHdr/></w:x><w14:showingPlcHdr/></w:sdtPr>)")
                  .value(),
              std::nullopt);
    // A flag sharing the top element's undeclared prefix is removed, as is one whose prefix is
    // bound to the main namespace.
    auto undeclared = strip_showing_placeholder(R"(<q:sdtPr><q:showingPlcHdr/></q:sdtPr>)");
    EXPECT_EQ(undeclared.value(), "<q:sdtPr></q:sdtPr>");
    auto rebound = strip_showing_placeholder(
        R"(<p:sdtPr xmlns:p="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><p:showingPlcHdr/></p:sdtPr>)");
    EXPECT_EQ(
        rebound.value(),
        R"(<p:sdtPr xmlns:p="http://schemas.openxmlformats.org/wordprocessingml/2006/main"></p:sdtPr>)");
}

// Each fragment fails with CanonicalEncoding: an unclosed root, a mismatched end tag, an empty
// namespace binding, an end tag with no open element, and an undefined entity.
TEST(StripShowingPlaceholder, MalformedFragmentsFail) {
    for (std::string_view bad :
         {R"(<w:sdtPr><w:showingPlcHdr/>)", R"(<w:sdtPr></w:other>)", R"(<w:sdtPr xmlns:p=""/>)",
          R"(</s11:root><w:x/>)", R"(<w:sdtPr>&bogus;</w:sdtPr>)"}) {
        auto result = strip_showing_placeholder(bad);
        ASSERT_FALSE(result) << bad;
        EXPECT_EQ(result.error().kind(), DocxReadError::Kind::CanonicalEncoding) << bad;
    }
}

}  // namespace
}  // namespace docx_parse
