/*
 * Checks paragraph_attributes, and the mark record from paragraph_keys, against hand-written JSON
 * paragraphs by reading one key at a time from the returned AttributeMap. The helper attributes
 * fixes the call shape most tests share: NO_STYLES unless a StyleContext is passed, empty pieces
 * and bookmark counts, and no original run boundaries. Tests that need pieces, counts or
 * boundaries call paragraph_attributes directly. The helper key turns each looked-up value into
 * text with T, so a key written as null can be told apart from a key that was left out.
 */
#include <gtest/gtest.h>

#include "docx_edit/seed/paragraph_attributes.hpp"
#include "json_text.hpp"
#include "seed_inputs.hpp"

namespace docx_edit::seed {
namespace {

using seed_test::J;
using seed_test::T;

const StyleContext NO_STYLES;

using seed_test::styles_from;

// Only the paragraph and the styles vary, so keys that depend on pieces, counts or boundaries stay
// in their no-input form.
AttributeMap attributes(const char* paragraph, const StyleContext& styles = NO_STYLES) {
    return paragraph_attributes(J(paragraph), styles, {}, {}, std::nullopt);
}

// Gives T of the value under name, or a fixed text for an absent key; a key written as JSON null
// comes back as the text null instead.
std::string key(const AttributeMap& map, std::string_view name) {
    const JsonValue* value = map.find(name);
    return value ? T(*value) : "missing";
}

TEST(ParagraphAttributes, WithoutStylesEveryFormattingKeyIsWrittenNull) {
    // An empty object with no styles writes every key of the fixed set, and only hangingIndent is
    // not null: it defaults to false.
    const AttributeMap map = attributes("{}");
    EXPECT_EQ(map.size(), 27u);
    std::size_t nulls = 0;
    for (const auto& m : map) nulls += m.value.is_null();
    EXPECT_EQ(nulls, 26u);  // 22 formatting keys and four more
    EXPECT_EQ(key(map, "hangingIndent"), "false");
    // Keys outside the fixed set, such as contextualSpacing without a style and the identity keys,
    // are not written at all.
    EXPECT_EQ(key(map, "contextualSpacing"), "missing");
    EXPECT_EQ(key(map, "paraId"), "missing");

    const AttributeMap null_paragraph = attributes("null");
    EXPECT_EQ(null_paragraph.size(), 27u);
    // _originalRunBoundaries comes only from a non-empty vector: one empty object gives [{}],
    // while an empty vector leaves the key out, as nullopt does.
    const AttributeMap with_boundaries =
        paragraph_attributes(J("null"), NO_STYLES, {}, {}, std::vector<JsonValue>{J("{}")});
    EXPECT_EQ(key(with_boundaries, "_originalRunBoundaries"), "[{}]");
    EXPECT_EQ(key(paragraph_attributes(J("{}"), NO_STYLES, {}, {}, std::vector<JsonValue>{}),
                  "_originalRunBoundaries"),
              "missing");
}

TEST(ParagraphAttributes, IdentityNumberingAndPruning) {
    // paraId is null and styleId is the number 3, and neither gets a key of its own; the null tabs
    // and the null ilvl exercise the pruning.
    const AttributeMap map = attributes(R"({"paraId":null,"formatting":
        {"styleId":3,"alignment":"center","tabs":null,"numPr":{"numId":2,"ilvl":null},"keepNext":true,
         "runProperties":{"bold":true}}})");
    EXPECT_EQ(key(map, "paraId"), "missing");
    EXPECT_EQ(key(map, "textId"), "missing");
    EXPECT_EQ(key(map, "styleId"), "missing");
    EXPECT_EQ(key(map, "numPr"), R"({"numId":2})");
    // _originalFormatting keeps the whole formatting minus its null members: tabs drops out, while
    // the numeric styleId and runProperties stay.
    EXPECT_EQ(
        key(map, "_originalFormatting"),
        R"({"alignment":"center","keepNext":true,"numPr":{"numId":2},"runProperties":{"bold":true},"styleId":3})");
    EXPECT_EQ(key(map, "alignment"), R"("center")");
    // Pruned from _originalFormatting, tabs is still written as a null key of the fixed set.
    EXPECT_EQ(key(map, "tabs"), "null");
    EXPECT_EQ(key(map, "keepNext"), "true");
    EXPECT_EQ(key(map, "defaultTextFormatting"), R"({"bold":true})");
}

TEST(ParagraphAttributes, ListMarkerKeys) {
    struct Case {
        const char* member;
        const char* key;
        const char* value;
    };
    // markerFontSize must be a non-zero number and is written as a double, so 24 gives 24.0 and -3
    // gives -3.0. Zero or a string gives no key. markerHidden false gives no key, but 2 and {} are
    // kept as given. levelNumFmts keeps an empty array but drops a number, markerColor loses its
    // null themeColor, numFmt 4 stays an integer, and numId never becomes listNumId.
    for (const Case& c : std::initializer_list<Case>{
             {R"("markerFontSize":24)", "listMarkerFontSize", "24.0"},
             {R"("markerFontSize":10.5)", "listMarkerFontSize", "10.5"},
             {R"("markerFontSize":-3)", "listMarkerFontSize", "-3.0"},
             {R"("markerFontSize":0)", "listMarkerFontSize", "missing"},
             {R"("markerFontSize":"12")", "listMarkerFontSize", "missing"},
             {R"("markerHidden":false)", "listMarkerHidden", "missing"},
             {R"("markerHidden":2)", "listMarkerHidden", "2"},
             {R"("markerHidden":{})", "listMarkerHidden", "{}"},
             {R"("markerFontFamily":"")", "listMarkerFontFamily", "missing"},
             {R"("markerFontFamily":{})", "listMarkerFontFamily", "missing"},
             {R"("markerSuffix":"")", "listMarkerSuffix", "missing"},
             {R"("levelNumFmts":[])", "listLevelNumFmts", "[]"},
             {R"("levelNumFmts":0)", "listLevelNumFmts", "missing"},
             {R"("markerColor":{"rgb":"FF0000","themeColor":null})", "listMarkerColor",
              R"({"rgb":"FF0000"})"},
             {R"("numFmt":4)", "listNumFmt", "4"},
             {R"("numId":4)", "listNumId", "missing"},
         }) {
        const std::string paragraph = std::string(R"({"listRendering":{)") + c.member + "}}";
        EXPECT_EQ(key(attributes(paragraph.c_str()), c.key), c.value) << c.member;
    }
    // A listRendering that is an array rather than an object gives no list keys.
    EXPECT_EQ(key(attributes(R"({"listRendering":[{"numFmt":4}]})"), "listNumFmt"), "missing");
}

TEST(ParagraphAttributes, IndentsBetweenParagraphListAndStyle) {
    struct Case {
        const char* paragraph;
        const char* first_line;
        const char* hanging;
    };
    // An own first-line indent of 0 yields to the list's 360 and takes the list's hanging flag. An
    // own 240 wins, and hangingIndent is then false. With no list, 0 stays 0. An own hangingIndent
    // true with no indent gives a null indent and false, while an explicit null hangingIndent is
    // kept beside the indent 5.
    for (
        const Case& c : std::initializer_list<Case>{
            {R"({"formatting":{"indentFirstLine":0},"listRendering":{"indentFirstLine":360,"hangingIndent":true}})",
             "360", "true"},
            {R"({"formatting":{"indentFirstLine":240},"listRendering":{"indentFirstLine":360,"hangingIndent":true}})",
             "240", "false"},
            {R"({"formatting":{"indentFirstLine":0}})", "0", "false"},
            {R"({"formatting":{"hangingIndent":true}})", "null", "false"},
            {R"({"formatting":{"indentFirstLine":5,"hangingIndent":null}})", "5", "null"},
        }) {
        const AttributeMap map = attributes(c.paragraph);
        EXPECT_EQ(key(map, "indentFirstLine"), c.first_line) << c.paragraph;
        EXPECT_EQ(key(map, "hangingIndent"), c.hanging) << c.paragraph;
    }
}

TEST(ParagraphAttributes, StyleInheritanceAndNumbering) {
    const StyleContext styles = styles_from(R"({"styles":[
        {"styleId":"List","type":"paragraph","pPr":{"numPr":{"numId":5},"indentFirstLine":360,"hangingIndent":true,
                                                   "indentLeft":720,"alignment":"center"}},
        {"styleId":"Three","type":"paragraph","pPr":{"numPr":{"numId":3}}},
        {"styleId":"Zero","type":"paragraph","pPr":{"numPr":{"numId":0}}}]})");

    // The paragraph's numId 0 turns the style's numbering off. The style's first-line indent and
    // hanging flag are not taken, but its indentLeft 720 and its alignment still are.
    const AttributeMap off =
        attributes(R"({"formatting":{"styleId":"List","numPr":{"numId":0}}})", styles);
    EXPECT_EQ(key(off, "indentFirstLine"), "null");
    EXPECT_EQ(key(off, "hangingIndent"), "false");
    EXPECT_EQ(key(off, "indentLeft"), "720");
    EXPECT_EQ(key(off, "numPr"), R"({"numId":0})");
    EXPECT_EQ(key(off, "alignment"), R"("center")");

    // An explicit null alignment overrides the style's center. With numbering left to the style,
    // its 360 and hanging true come through.
    const AttributeMap own_null = attributes(R"({"formatting":{"styleId":"List","alignment":null,
        "contextualSpacing":true}})",
                                             styles);
    EXPECT_EQ(key(own_null, "alignment"), "null");
    EXPECT_EQ(key(own_null, "indentFirstLine"), "360");
    EXPECT_EQ(key(own_null, "hangingIndent"), "true");
    EXPECT_EQ(key(own_null, "contextualSpacing"), "true");
    // The same contextualSpacing true with no style leaves the key out.
    EXPECT_EQ(key(attributes(R"({"formatting":{"contextualSpacing":true}})"), "contextualSpacing"),
              "missing");

    // Numbering that only the style gives fills both numPr and numPrFromStyle.
    const AttributeMap inherited = attributes(R"({"formatting":{"styleId":"Three"}})", styles);
    EXPECT_EQ(key(inherited, "numPr"), R"({"numId":3})");
    EXPECT_EQ(key(inherited, "numPrFromStyle"), R"({"numId":3})");
    // A style numId of 0 writes no numPr, unlike the paragraph's own numId 0 above.
    EXPECT_EQ(key(attributes(R"({"formatting":{"styleId":"Zero"}})", styles), "numPr"), "missing");
}

TEST(ParagraphAttributes, MarkRunFormattingLayers) {
    // Four layers: the doc defaults give fontSize, the default character style gives color, Normal
    // gives italic, and Strong gives bold. Normal carries no default flag here, and the paragraphs
    // name no style.
    const StyleContext styles = styles_from(R"({"docDefaults":{"rPr":{"fontSize":20.0}},"styles":[
        {"styleId":"Normal","type":"paragraph","rPr":{"italic":true}},
        {"styleId":"Char","type":"character","default":true,"rPr":{"color":{"rgb":"111111"}}},
        {"styleId":"Strong","type":"character","rPr":{"bold":true}}]})");
    // No two layers set the same member, so the mark's own smallCaps and styleId show beside every
    // inherited member.
    EXPECT_EQ(
        key(attributes(R"({"formatting":{"runProperties":{"styleId":"Strong","smallCaps":true}}})",
                       styles),
            "defaultTextFormatting"),
        R"({"bold":true,"color":{"rgb":"111111"},"fontSize":20.0,"italic":true,"smallCaps":true,"styleId":"Strong"})");
    // Without its own run properties, the mark still carries the three layers that need no
    // character style name, but not Strong's bold.
    EXPECT_EQ(key(attributes("{}", styles), "defaultTextFormatting"),
              R"({"color":{"rgb":"111111"},"fontSize":20.0,"italic":true})");
}

TEST(ParagraphAttributes, SectionBreakAndRevisionKeys) {
    // An empty array for renderedPageBreakBefore counts as true. The page break that opens the
    // first run, with a text run after it, sets pageBreakBeforeRun.
    const AttributeMap map = attributes(R"({"sectionProperties":{"sectionStart":"nextPage"},
        "renderedPageBreakBefore":[],"pPrIns":{"id":4,"author":"A"},"pPrDel":7,
        "propertyChanges":[{"x":1}],
        "content":[{"type":"run","content":[{"type":"break","breakType":"page"}]},
                   {"type":"run","content":[{"type":"text","text":"a"}]}]})");
    EXPECT_EQ(key(map, "_sectionProperties"), R"({"sectionStart":"nextPage"})");
    EXPECT_EQ(key(map, "sectionBreakType"), R"("nextPage")");
    EXPECT_EQ(key(map, "renderedPageBreakBefore"), "true");
    EXPECT_EQ(key(map, "pageBreakBeforeRun"), "true");
    // pPrIns is reshaped to author, date and revisionId: its id is renamed and the absent date is
    // written as null.
    EXPECT_EQ(key(map, "pPrIns"), R"({"author":"A","date":null,"revisionId":4})");
    // pPrDel given as the number 7 still yields the three members, all null.
    EXPECT_EQ(key(map, "pPrDel"), R"({"author":null,"date":null,"revisionId":null})");
    EXPECT_EQ(key(map, "pPrChange"), R"([{"x":1}])");

    // sectionStart is matched by exact case, so NextPage gives no break type. Also, 0 is not true,
    // an empty propertyChanges gives no pPrChange, and a page break after text is not a leading
    // one.
    const AttributeMap other = attributes(R"({"sectionProperties":{"sectionStart":"NextPage"},
        "renderedPageBreakBefore":0,"propertyChanges":[],
        "content":[{"type":"run","content":[{"type":"text","text":"a"},{"type":"break","breakType":"page"}]}]})");
    EXPECT_EQ(key(other, "sectionBreakType"), "missing");
    EXPECT_EQ(key(other, "renderedPageBreakBefore"), "missing");
    EXPECT_EQ(key(other, "pageBreakBeforeRun"), "missing");
    EXPECT_EQ(key(other, "pPrChange"), "missing");
    // A page break that is the paragraph's only content gives no pageBreakBeforeRun.
    EXPECT_EQ(
        key(attributes(
                R"({"content":[{"type":"run","content":[{"type":"break","breakType":"page"}]}]})"),
            "pageBreakBeforeRun"),
        "missing");
}

SeedItem piece(std::uint32_t length) {
    SeedItem item;
    item.length = length;
    return item;
}

TEST(ParagraphAttributes, BookmarksCountPiecesOfTopLevelElements) {
    const JsonValue paragraph = J(R"({"content":[
        {"type":"bookmarkStart","id":0,"name":"b"},
        {"type":"run"},
        {"type":"bookmarkEnd","id":0},
        {"type":"bookmarkStart","colFirst":null},
        {"type":"bookmarkEnd"},
        {"type":"hyperlink","children":[{"type":"bookmarkStart","id":9}]},
        {"type":"bookmarkEnd","id":1}]})");
    const std::vector<SeedItem> pieces = {piece(3), piece(2), piece(1), piece(7)};
    // Each count is the number of pieces its top-level element spans. The first start sits at 0.
    // The run spans lengths 3 and 2, so the next end and the null start and end sit at 5. The
    // hyperlink spans length 1, so the last end sits at 6. The piece of length 7 is never reached.
    const std::vector<std::uint32_t> counts = {0, 2, 0, 0, 0, 1, 0};
    const AttributeMap map =
        paragraph_attributes(paragraph, NO_STYLES, pieces, counts, std::nullopt);
    // Only top-level bookmarks are listed, so ID 9 inside the hyperlink is absent. Ends carry no
    // name, and colFirst appears only on the start that had it.
    EXPECT_EQ(key(map, "bookmarks"),
              R"([{"id":0,"kind":"start","name":"b","offset":0},{"id":0,"kind":"end","offset":5},)"
              R"({"colFirst":null,"id":null,"kind":"start","name":null,"offset":5},)"
              R"({"id":null,"kind":"end","offset":5},{"id":1,"kind":"end","offset":6}])");
    EXPECT_EQ(key(attributes(R"({"content":[{"type":"run"}]})"), "bookmarks"), "missing");
}

// The paragraph mark's record: identity keys and nulls left out, values in
// attribute form, the style and section under their record names.
TEST(ParagraphAttributes, MarkRecordRenamesAndDrops) {
    const auto record = [](const char* paragraph) {
        return T(JsonValue(
            paragraph_keys(J(paragraph), NO_STYLES, {}, {}, std::nullopt).take_mark_record()));
    };
    // renderedPageBreakBefore and the formatting's numPrFromStyle get no top-level key;
    // numPrFromStyle survives only inside _originalFormatting. The null x is pruned from sectPr.
    EXPECT_EQ(record(R"({"paraId":"1A","textId":"2B","renderedPageBreakBefore":true,
        "formatting":{"styleId":"Quote","numPrFromStyle":{"numId":1},"alignment":"left"},
        "sectionProperties":{"sectionStart":"oddPage","x":null}})"),
              R"({"_originalFormatting":{"alignment":"left","numPrFromStyle":{"numId":1},)"
              R"("styleId":"Quote"},"alignment":"left","hangingIndent":false,"pStyle":"Quote",)"
              R"("sectPr":{"sectionStart":"oddPage"},"sectionBreakType":"oddPage"})");
    // A null sectionProperties leaves only hangingIndent false, the one non-null key of the fixed
    // set.
    EXPECT_EQ(record(R"({"sectionProperties":null})"), R"({"hangingIndent":false})");
}

}  // namespace
}  // namespace docx_edit::seed
