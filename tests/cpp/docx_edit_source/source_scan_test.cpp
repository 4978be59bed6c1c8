// The source-part scan over small packages: relationships of the story
// parts, provenance of raw items and comments, and the package's content
// controls against the model's.

#include <gtest/gtest.h>

#include "docx_edit/source/control_scan.hpp"
#include "docx_edit/source/source_scan.hpp"
#include "docx_parse/xml/limited_xml_reader.hpp"

using namespace docx_edit;
using docx_parse::PackageEntry;
namespace step = seed::path_step;

namespace {

// Declares the WordprocessingML main namespace for the prefix w. Each test part splices it into
// its root start tag so that w: names resolve in the reader.
constexpr const char* W =
    R"(xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")";

// Wraps body markup in a w:document root and a w:body element. document("") gives a body with no
// children, which is enough for packages that only need the main story to exist.
std::string document(const std::string& body) {
    return std::string("<w:document ") + W + "><w:body>" + body + "</w:body></w:document>";
}

// The XML the model keeps of the element at the path below the root.
std::string element_xml(const std::string& part, std::initializer_list<std::uint32_t> path) {
    // Parses with default limits and a fresh budget, then goes down one level for each path entry
    // by picking the child element with that zero-based index. For the header in
    // ProvenanceOfRawItems, path {2} skips w:p (0) and w:customXml (1) and returns the zz:kept
    // with zz:val="1", serialized the way the reader renders it.
    const docx_parse::ParseLimits limits;
    docx_parse::ParseBudget budget(limits);
    auto tree = docx_parse::read_part_tree(part, "part.xml", budget);
    const platform::xml::XmlElement* at = tree->root();
    for (std::uint32_t index : path) {
        std::uint32_t i = 0;
        for (const auto& child : at->elements())
            if (i++ == index) {
                at = &child;
                break;
            }
    }
    return at->to_xml_string();
}

// The scan reads the parts a source index keeps, as pointers to entries.
void scan(SourceSnapshot& snapshot, const std::vector<PackageEntry>& parts,
          const seed::RawPropertyCounts& counts = {}) {
    // The pointers refer into parts, so that vector must stay alive and unchanged until the scan
    // returns.
    std::vector<const PackageEntry*> kept;
    for (const PackageEntry& entry : parts) kept.push_back(&entry);
    source::scan_source_parts(snapshot, kept, {}, counts);
}

// The source-part anchor of a located item; an empty one when it has none.
SourcePartAnchor part_anchor(const std::optional<Anchor>& anchor) {
    // ADD_FAILURE records a non-fatal failure. The test goes on, and the default-constructed
    // anchor then makes the later field checks fail too.
    if (!anchor || !std::holds_alternative<SourcePartAnchor>(anchor->kind)) {
        ADD_FAILURE() << "no source-part anchor";
        return {};
    }
    return std::get<SourcePartAnchor>(anchor->kind);
}

}  // namespace

// The main part's rels hold four entries: rId1 twice, one external target, and one relative target
// that climbs out of the package. Only two entries are expected. The later rId1 wins and the
// climbing target is dropped. Internal targets resolve against the part's folder, so
// media/image2.png becomes word/media/image2.png. The external URL stays verbatim with the first
// field true. The mixed-case Word/Footnotes.xml is keyed in lower case.
TEST(SourceScan, RelationshipsOfTheStoryParts) {
    const std::string rels =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="t" Target="media/image1.png"/>)"
        R"(<Relationship Id="rId2" Type="t" Target="https://example.com/?a=1" TargetMode="External"/>)"
        R"(<Relationship Id="rId3" Type="t" Target="../../../escape.png"/>)"
        R"(<Relationship Id="rId1" Type="t" Target="media/image2.png"/>)"
        R"(</Relationships>)";
    const std::vector<PackageEntry> parts{
        {"word/document.xml", document("")},
        {"word/_rels/document.xml.rels", rels},
        {"Word/Footnotes.xml", std::string("<w:footnotes ") + W + "/>"},
    };
    SourceSnapshot snapshot;
    scan(snapshot, parts);
    // at() throws if the main part got no entry, so a missing entry fails the test instead of
    // reading as an empty map.
    const auto& body = snapshot.part_relationships.at("word/document.xml");
    EXPECT_EQ(body.size(), 2u);
    EXPECT_EQ(body.at("rId1"), (seed::RelationshipTarget{false, "word/media/image2.png"}));
    EXPECT_EQ(body.at("rId2"), (seed::RelationshipTarget{true, "https://example.com/?a=1"}));
    // A part without relationships still gets an entry; a missing part none.
    EXPECT_TRUE(snapshot.part_relationships.at("word/footnotes.xml").empty());
    EXPECT_FALSE(snapshot.part_relationships.contains("word/comments.xml"));
}

// The header's element children are w:p (0), w:customXml (1) and zz:kept (2), and two story ids
// share that part at positions 0 and 1. A raw record carries a story, an element path, the XML the
// model kept and an ordinal. The expectations show that a record gets an anchor only when the
// part's element at that path serializes to the same XML.
TEST(SourceScan, ProvenanceOfRawItems) {
    const std::string header =
        std::string("<w:hdr ") + W +
        R"( xmlns:zz="urn:zz"><w:p/><w:customXml w:element="x"><zz:kept/></w:customXml>)"
        R"(<zz:kept zz:val="1"/></w:hdr>)";
    const std::string footnotes =
        std::string("<w:footnotes ") + W +
        R"( xmlns:zz="urn:zz"><w:footnote w:id="0"/><w:footnote w:id=" 3 "><w:p/><zz:kept/></w:footnote>)"
        R"(</w:footnotes>)";
    const std::vector<PackageEntry> parts{
        {"word/document.xml", document("")},
        {"word/header1.xml", header},
        {"Word/Footnotes.xml", footnotes},
    };
    SourceSnapshot snapshot;
    snapshot.story_parts = {{"hf:rId1", "word/header1.xml"}, {"hf:rId2", "word/header1.xml"}};
    snapshot.story_part_positions = {{"hf:rId1", 0}, {"hf:rId2", 1}};
    // Both matching records use the serialization of header child 2, so they agree with the part
    // as read.
    const std::string bogus = element_xml(header, {2});
    // The footnote record names the note by id "3", while the part writes w:id=" 3 ". The expected
    // anchor {1, 1} (the second footnote, then its second child zz:kept) shows that ids are
    // compared after trimming spaces.
    snapshot.raw_records = {
        {"hf:rId1", {step::Block{2}}, bogus, 0},
        {"hf:rId2", {step::Block{2}}, bogus, 4},
        // Edited since it was read: no anchor.
        {"hf:rId2", {step::Block{2}}, "<zz:kept zz:val=\"2\"/>", 5},
        // Past the last child: no anchor.
        {"hf:rId1", {step::Block{9}}, bogus, 1},
        {"fn:3", {step::Note{"3", "footnote"}, step::Block{1}}, element_xml(footnotes, {1, 1}), 0},
    };
    scan(snapshot, parts);
    // The scan consumes the raw records and turns them into per-story item anchors.
    EXPECT_TRUE(snapshot.raw_records.empty());

    const auto first = part_anchor(snapshot.story_item("hf:rId1", 0));
    const auto second = part_anchor(snapshot.story_item("hf:rId2", 4));
    EXPECT_EQ(first.part, "word/header1.xml");
    EXPECT_EQ(first.path, (std::vector<std::uint32_t>{2}));
    // The part hash is written as 64 lowercase hex digits, the length of SHA-256. Both header
    // stories share it because they point at the same part bytes.
    EXPECT_EQ(first.part_sha256.size(), 64u);
    EXPECT_EQ(first.part_sha256.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(first.part_sha256, second.part_sha256);
    // The hf:rId2 table is sized one past its highest anchored ordinal, 4. Ordinals 0 to 3 have no
    // record and read as none, and the edited record at ordinal 5 adds no anchor.
    ASSERT_EQ(snapshot.item_anchors.at("hf:rId2").size(), 5u);
    for (std::uint64_t ordinal = 0; ordinal < 4; ++ordinal)
        EXPECT_EQ(snapshot.story_item("hf:rId2", ordinal), std::nullopt);
    EXPECT_EQ(snapshot.story_item("hf:rId2", 5), std::nullopt);
    // Ordinal 1 of hf:rId1 is the Block{9} record, and the header has only three element children.
    EXPECT_EQ(snapshot.story_item("hf:rId1", 1), std::nullopt);

    const auto note = part_anchor(snapshot.story_item("fn:3", 0));
    // The part name is stored in lower case here too, as for relationships.
    EXPECT_EQ(note.part, "word/footnotes.xml");
    EXPECT_EQ(note.path, (std::vector<std::uint32_t>{1, 1}));
}

// The comments part holds comment 7 twice and comment 8 at child index 2. The first w:comment with
// a given id wins, so comment 7 anchors at {0}. The content control inside comment 8 is found
// under the story comment:8 at path {2, 0}: the comment's index, then the sdt's index.
TEST(SourceScan, Comments) {
    const std::string comments =
        std::string("<w:comments ") + W +
        R"(><w:comment w:id="7"><w:p/></w:comment><w:comment w:id="7"/><w:comment w:id="8">)"
        R"(<w:sdt><w:sdtContent/></w:sdt></w:comment></w:comments>)";
    const std::vector<PackageEntry> parts{{"word/document.xml", document("")},
                                          {"word/comments.xml", comments}};
    SourceSnapshot snapshot;
    snapshot.comments = {{"7"}, {"8"}};
    scan(snapshot, parts);
    EXPECT_EQ(std::get<SourcePartAnchor>(snapshot.comment_anchors.at("7").kind).path,
              (std::vector<std::uint32_t>{0}));
    EXPECT_EQ(std::get<SourcePartAnchor>(snapshot.comment_anchors.at("8").kind).path,
              (std::vector<std::uint32_t>{2}));
    ASSERT_EQ(snapshot.source_controls.size(), 1u);
    const auto& control = snapshot.source_controls[0];
    EXPECT_EQ(control.story, "comment:8");
    EXPECT_TRUE(control.block);  // a direct child of the comment
    EXPECT_EQ(std::get<SourcePartAnchor>(control.anchor.kind).path,
              (std::vector<std::uint32_t>{2, 0}));
}

// scan_xml_controls walks one raw block tree. The origin {3, "body", ...} supplies the raw ordinal
// 3, which every record repeats, and the story used in the ids. The three cases show how the block
// flag is set. An sdt holding a table counts as block even inside w:p, while run content under a
// hyperlink, or empty content, counts as inline.
TEST(ControlScan, BlockOrInlineAndRawIds) {
    const docx_parse::ParseLimits limits;
    // Each read gets its own budget, drawn from the shared limits.
    auto read = [&](const std::string& xml) {
        docx_parse::ParseBudget budget(limits);
        return std::move(*docx_parse::read_part_tree(xml, "raw-block.xml", budget));
    };
    struct Case {
        std::string xml;
        bool block;
    };
    const Case cases[] = {
        {std::string("<w:p ") + W + "><w:sdt><w:sdtContent><w:tbl/></w:sdtContent></w:sdt></w:p>",
         true},
        {std::string("<w:p ") + W +
             "><w:hyperlink><w:sdt><w:sdtContent><w:r/></w:sdtContent></w:sdt></w:hyperlink></w:p>",
         false},
        {std::string("<w:sdt ") + W + "><w:sdtContent/></w:sdt>", false},
    };
    for (const auto& c : cases) {
        const auto tree = read(c.xml);
        std::vector<SourceControlRecord> records;
        source::ElementPath path;
        source::scan_xml_controls(*tree.root(), "", path, {3, "body", std::nullopt, {}},
                                  std::nullopt, records);
        ASSERT_EQ(records.size(), 1u) << c.xml;
        EXPECT_EQ(records[0].block, c.block) << c.xml;
        EXPECT_EQ(records[0].raw_ordinal, 3u);
    }
    // The root sdt's children are sdtPr (0) and sdtContent (1). Inside sdtContent, the nested sdt
    // is element 2, after two w:p. The root control gets the id body|raw3# with an empty path. The
    // nested one gets body|raw3#1/2, its element path joined by slashes, and its parent 0 is the
    // index of the root's record.
    const auto raw = read(std::string("<w:sdt ") + W +
                          "><w:sdtPr/><w:sdtContent><w:p/><w:p/><w:sdt/></w:sdtContent></w:sdt>");
    std::vector<SourceControlRecord> records;
    source::ElementPath path;
    source::scan_xml_controls(*raw.root(), "", path, {3, "body", std::nullopt, {}}, std::nullopt,
                              records);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(std::get<ControlAnchor>(records[0].anchor.kind).control_id, "body|raw3#");
    EXPECT_EQ(std::get<ControlAnchor>(records[1].anchor.kind).control_id, "body|raw3#1/2");
    EXPECT_EQ(records[0].parent, std::nullopt);
    EXPECT_EQ(records[1].parent, 0u);
}

TEST(ControlScan, PartControlsAgainstTheModel) {
    // WordprocessingML under the prefix x: the part's reader names it w:, as
    // the model's copies of its markup are; y stays another namespace.
    const std::string x =
        R"(xmlns:x="http://schemas.openxmlformats.org/wordprocessingml/2006/main")";
    const std::string control =
        "<x:sdt><x:sdtPr><x:tag x:val=\"t\"/></x:sdtPr><x:sdtContent>"
        "<x:tbl/><x:p><x:r><x:t>a</x:t></x:r></x:p></x:sdtContent></x:sdt>";
    // The body holds two identical block controls, then an inline control with the same properties
    // inside a paragraph with paraId 1A, then a y:sdt. The y:sdt lies outside WordprocessingML and
    // is never counted.
    const std::string main = "<x:document " + x +
                             R"( xmlns:w14="w14" xmlns:y="urn:other"><x:body>)" + control +
                             control +
                             "<x:p w14:paraId=\"1A\"><x:sdt><x:sdtPr><x:tag x:val=\"t\"/></x:sdtPr>"
                             "<x:sdtContent><x:r><x:t>b</x:t></x:r></x:sdtContent></x:sdt></x:p>"
                             "<y:sdt><y:sdtContent/></y:sdt></x:body></x:document>";
    const std::vector<PackageEntry> parts{{"word/document.xml", main}};

    SourceSnapshot snapshot;
    // The key pairs the part name with the properties markup in w: form. The counts passed below
    // say the model holds one control with that key.
    const ControlKey key{"word/document.xml", "<w:sdtPr><w:tag w:val=\"t\"/></w:sdtPr>"};
    // One control is expected and three are found in the part, so two are surplus. All three
    // occurrences are recorded as facts of the key, and none is left unmatched.
    scan(snapshot, parts, {{key, 1}});
    EXPECT_EQ(snapshot.surplus_source_controls, 2u);
    EXPECT_TRUE(snapshot.unmatched_control_anchors.empty());
    ASSERT_EQ(snapshot.control_facts.size(), 1u);
    const auto& occurrences = snapshot.control_facts.at(key);
    ASSERT_EQ(occurrences.size(), 3u);
    EXPECT_EQ(occurrences[0].details.names, (std::vector<std::string>{"w:tbl"}));
    EXPECT_TRUE(occurrences[0].details.non_text);
    EXPECT_FALSE(occurrences[0].details.properties_mismatch);
    // An inline control's occurrence carries the paraId of its enclosing paragraph.
    EXPECT_EQ(occurrences[2].text, "1A");
    EXPECT_FALSE(occurrences[2].details.non_text);

    // Without model counts, every control in the part is surplus and each one's anchor is
    // unmatched. The y:sdt is not among the three.
    SourceSnapshot unmatched;
    scan(unmatched, parts);
    EXPECT_EQ(unmatched.surplus_source_controls, 3u);
    EXPECT_EQ(unmatched.unmatched_control_anchors.size(), 3u);
}

// walk_part_controls reads the single w:sdt of each case and returns its content facts: a list of
// notable element names, three flags, and the path {0, 0} (body, then sdt). Text, tabs,
// text-wrapping breaks and plain breaks leave the facts empty, while a page break is named.
// Revision marks set the first flag, and w:proofErr is ignored. A deletion mark inside w:pPr is
// named by its path, w:pPr/w:rPr.
TEST(ControlScan, ContentFactsAndPropertyReadings) {
    struct Case {
        std::string properties;
        std::string content;
        ControlContentFacts facts;
    };
    // These are ten elements with w:a1 repeated. The expected list holds only the first eight
    // names.
    const std::string eleven =
        "<w:a1/><w:a2/><w:a3/><w:a4/><w:a5/><w:a6/><w:a7/><w:a8/><w:a9/><w:a1/>";
    const Case cases[] = {
        {"",
         R"(<w:p><w:r><w:t>a</w:t><w:tab/><w:br w:type="textWrapping"/><w:br/></w:r></w:p>)",
         {}},
        {"", R"(<w:p><w:r><w:br w:type="page"/></w:r></w:p>)", {{"w:br"}, false, true, false}},
        {"",
         R"(<w:p><w:ins/><w:proofErr/></w:p><w:r><w:rPr><w:rPrChange/></w:rPr><w:delText/></w:r>)",
         {{"w:ins", "w:rPrChange", "w:delText"}, true, false, false}},
        {"",
         "<w:p><w:pPr><w:rPr><w:del/></w:rPr></w:pPr></w:p>",
         {{"w:pPr/w:rPr"}, true, false, false}},
        {"",
         eleven,
         {{"w:a1", "w:a2", "w:a3", "w:a4", "w:a5", "w:a6", "w:a7", "w:a8"}, false, false, false}},
        // A lock without a value is "unlocked" to both readings; a lock in
        // another namespace is the model's alone.
        {"<w:lock/>", "", {}},
        {R"(<y:lock y:val="contentLocked"/>)", "", {{}, false, false, true}},
        {R"(<y:dataBinding/>)", "", {{}, false, false, true}},
    };
    for (const auto& c : cases) {
        // Each case wraps its properties and content in a body with one sdt. The prefix y is bound
        // to a namespace other than WordprocessingML for the property cases.
        const std::string part = std::string("<w:document ") + W +
                                 R"( xmlns:y="urn:other"><w:body><w:sdt>)" + "<w:sdtPr>" +
                                 c.properties + "</w:sdtPr><w:sdtContent>" + c.content +
                                 "</w:sdtContent></w:sdt></w:body></w:document>";
        const docx_parse::ParseLimits limits;
        docx_parse::ParseBudget budget(limits);
        auto tree = docx_parse::read_part_tree(part, "part.xml", budget);
        ASSERT_TRUE(tree.has_value()) << part;
        const auto controls = source::walk_part_controls(*tree->root());
        ASSERT_EQ(controls.size(), 1u) << part;
        EXPECT_EQ(controls[0].facts, c.facts) << part;
        EXPECT_EQ(controls[0].path, (std::vector<std::uint32_t>{0, 0}));
    }
}
