/*
 * Exercises relationship parts. read_relationships turns a .rels part into an ordered map while
 * charging a ParseBudget, and resolve_part_target maps a target onto a package path relative to
 * its source part. Further tests cover the part path helpers, the relationship type constants, and
 * find_main_document_part, which follows the package relationships to the main part. Helpers build
 * the XML by string formatting, so each case reads as its own markup.
 */
#include "docx_parse/xml/relationships.hpp"

#include <gtest/gtest.h>

namespace docx_parse {
namespace {

constexpr std::string_view RELS = "word/_rels/document.xml.rels";

// Builds one relationship element with a fixed type. extra is pasted in as raw attributes, and
// element lets a case try other element names.
std::string rel(std::string_view id, std::string_view target, std::string_view extra = "",
                std::string_view element = "Relationship") {
    return fmt::format("<{0} Id='{1}' Type='t' Target='{2}' {3}/>", element, id, target, extra);
}

// Wraps the elements in a Relationships root that declares a default namespace.
std::string rels(std::string_view body) {
    return fmt::format("<Relationships xmlns='urn:r'>{}</Relationships>", body);
}

TEST(Relationships, ReadsInFirstSeenOrderWithLastValues) {
    ParseLimits limits;
    ParseBudget budget(limits);
    auto map = read_relationships(
        rels(rel("rId1", "a.xml") + rel("rId2", "b.xml", "TargetMode='External'") +
             rel("rId1", "c.xml", "TargetMode='external'") +
             rel("rId3", "d.xml", "", "pkg:Relationship") +
             rel("rId4", "e.xml", "", "MyRelationship") +
             rel("rId5", "f.xml", "", "Relationships") +
             "<Relationship Id='rId6' Type='t' Target=''/><Relationship p:Id='rId7' p:Type='t' "
             "p:Target='g.xml'/>"),
        RELS, budget);
    ASSERT_TRUE(map) << map.error().message();
    std::vector<std::string> ids;
    for (const Relationship& r : *map) ids.push_back(r.id);
    // rId1 keeps its first position but takes its later values. The element named Relationships
    // and rId6, with its empty target, are left out, while pkg:Relationship, MyRelationship and
    // prefixed attributes are still read.
    EXPECT_EQ(ids, (std::vector<std::string>{"rId1", "rId2", "rId3", "rId4", "rId7"}));
    EXPECT_EQ(map->find("rId1")->target, "c.xml");
    // Lower-case external leaves the mode unset; only the exact spelling External sets it.
    EXPECT_EQ(map->find("rId1")->target_mode, std::nullopt);
    EXPECT_EQ(map->find("rId2")->target_mode, TargetMode::External);
    // Seven of the eight children are charged: the duplicate and the empty-target element count,
    // but the element named Relationships does not.
    EXPECT_EQ(budget.used(ParseBudget::Counter::Relationships), 7u);
}

TEST(Relationships, LimitCountsSkippedElements) {
    ParseLimits limits;
    limits.relationships = 2;
    ParseBudget budget(limits);
    // The middle element is skipped for its empty target but still charged, so the third one
    // passes the limit of two.
    auto map = read_relationships(
        rels(rel("rId1", "a") + "<Relationship Id='x' Type='t' Target=''/>" + rel("rId3", "c")),
        RELS, budget);
    ASSERT_FALSE(map);
    EXPECT_EQ(map.error().message(),
              fmt::format("resource limit relationships exceeded in {}", RELS));
}

TEST(Relationships, BlankAndMalformedParts) {
    ParseLimits limits;
    ParseBudget budget(limits);
    // A whitespace-only part is an empty map and charges no XML bytes; the unclosed root then
    // fails.
    EXPECT_TRUE(read_relationships(" \r\n\t", RELS, budget)->empty());
    EXPECT_EQ(budget.used(ParseBudget::Counter::XmlBytes), 0u);
    EXPECT_FALSE(read_relationships("<Relationships>", RELS, budget));
}

TEST(PartTargets, Resolution) {
    struct Case {
        std::string_view source;
        std::string_view target;
        std::string_view result;  // or the error's display text
    };
    // Targets resolve against the source part's folder, so word/_rels/document.xml.rels and
    // word/document.xml both give word. A leading slash starts at the root, backslashes become
    // slashes, and ./ drops. .%2E climbs out of word like .., while a lone %2e segment stays
    // literal. An empty target yields the folder itself, and climbing above the root or naming a
    // drive is refused.
    const Case cases[] = {
        {RELS, "media/image1.png", "word/media/image1.png"},
        {RELS, "../customXml/item1.xml", "customXml/item1.xml"},
        {"_rels/.rels", "/word/document.xml", "word/document.xml"},
        {"_rels/.rels", "word/document.xml", "word/document.xml"},
        {"_rels/.rels", "./word\\document.xml", "word/document.xml"},
        {"word/document.xml", "../charts/chart1.xml", "charts/chart1.xml"},
        {RELS, ".%2E/x.xml", "x.xml"},
        {RELS, "%2e%2E/%2e/x.xml", "%2e/x.xml"},
        {RELS, "", "word"},
        {"_rels/.rels", "", ""},
        {RELS, "../../x.xml",
         "invalid relationship in word/_rels/document.xml.rels: unsafe internal target path "
         "../../x.xml"},
        {RELS, "..\\..\\x.xml",
         "invalid relationship in word/_rels/document.xml.rels: unsafe internal target path "
         "../../x.xml"},
        {RELS, "C:x.xml",
         "invalid relationship in word/_rels/document.xml.rels: unsafe internal target path "
         "C:x.xml"},
    };
    for (const Case& c : cases) {
        auto r = resolve_part_target(c.source, c.target);
        // One column holds either the resolved path or the error's message, so success and failure
        // share one comparison.
        EXPECT_EQ(r ? *r : r.error().message(), c.result) << c.source << " " << c.target;
    }
    // A target with an embedded NUL byte is refused.
    auto nul = resolve_part_target(RELS, std::string_view("a\0b", 3));
    EXPECT_FALSE(nul);
}

TEST(PartPaths, RelationshipsPartAndCaseInsensitiveLookup) {
    EXPECT_EQ(relationships_part_path("word/document.xml"), "word/_rels/document.xml.rels");
    EXPECT_EQ(relationships_part_path("document.xml"), "_rels/document.xml.rels");
    // The two entries differ only in case. The lookup ignores case and returns the first match in
    // entry order.
    std::vector<PackageEntry> entries{{"Word/_Rels/Document.xml.rels", "1"},
                                      {"word/_rels/document.xml.rels", "2"}};
    EXPECT_EQ(find_part_entry_ci(entries, "word/_rels/document.xml.rels")->data, "1");
    EXPECT_EQ(find_part_entry_ci(entries, "word/_rels/document.xml.rel"), nullptr);
}

TEST(RelationshipTypes, AKindIsEitherOfItsTwoFormsExactly) {
    struct Case {
        std::string_view type;
        bool header;
    };
    const Case cases[] = {
        {"http://schemas.openxmlformats.org/officeDocument/2006/relationships/header", true},
        {"http://purl.oclc.org/ooxml/officeDocument/relationships/header", true},
        // Another kind, in either form.
        {"http://schemas.openxmlformats.org/officeDocument/2006/relationships/footer", false},
        {"http://purl.oclc.org/ooxml/officeDocument/relationships/footer", false},
        // Roots crossed, a letter's case, a longer or a bare name: none is one.
        {"http://purl.oclc.org/ooxml/officeDocument/2006/relationships/header", false},
        {"http://schemas.openxmlformats.org/officeDocument/relationships/header", false},
        {"http://purl.oclc.org/ooxml/officeDocument/relationships/Header", false},
        {"http://purl.oclc.org/ooxml/officeDocument/relationships/headers", false},
        {"http://purl.oclc.org/ooxml/officeDocument/relationships/", false},
        {"header", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Both operators are checked: == against the constant directly and != through a
        // std::string. Every row must agree under both.
        EXPECT_EQ(HEADER_RELATIONSHIP_TYPE == c.type, c.header);
        EXPECT_EQ(std::string(c.type) != HEADER_RELATIONSHIP_TYPE, !c.header);
    }
}

// Builds one relationship whose type defaults to the transitional officeDocument form; extra is
// pasted in as raw attributes.
std::string office_rel(std::string_view id, std::string_view target, std::string_view extra = "",
                       std::string_view type = OFFICE_DOCUMENT_RELATIONSHIP_TYPE.transitional()) {
    return fmt::format("<Relationship Id='{}' Type='{}' Target='{}' {}/>", id, type, target, extra);
}

constexpr std::string_view STRICT_OFFICE_DOCUMENT =
    "http://purl.oclc.org/ooxml/officeDocument/relationships/officeDocument";

TEST(MainDocumentPart, FoundThroughPackageRelationships) {
    struct Case {
        std::vector<PackageEntry> entries;
        std::string_view result;
    };
    // With no package relationships part, a blank one, or one named _Rels/.rels in other case, the
    // main part defaults to word/document.xml. The first officeDocument relationship decides, even
    // when a later one points at an existing part. External mode is refused while lower-case
    // external is not, the strict type is accepted, and malformed XML reports its byte offset.
    const Case cases[] = {
        {{}, "word/document.xml"},
        {{{"_rels/.rels", " \n "}}, "word/document.xml"},
        {{{"_Rels/.rels", rels(office_rel("r", "x.xml"))}, {"x.xml", ""}}, "word/document.xml"},
        {{{"_rels/.rels", rels(office_rel("r", "/main.xml"))}, {"main.xml", ""}}, "main.xml"},
        {{{"_rels/.rels", rels(office_rel("r", "word\\document.xml"))}, {"word/document.xml", ""}},
         "word/document.xml"},
        {{{"_rels/.rels", rels(office_rel("r", "gone.xml") + office_rel("s", "here.xml"))},
          {"here.xml", ""}},
         "invalid relationship in _rels/.rels: officeDocument target is missing: gone.xml"},
        {{{"_rels/.rels", rels(office_rel("r", "http://x/y.xml", "TargetMode='External'"))}},
         "invalid relationship in _rels/.rels: officeDocument target must be internal"},
        {{{"_rels/.rels", rels(office_rel("r", "d.xml", "TargetMode='external'"))}, {"d.xml", ""}},
         "d.xml"},
        {{{"_rels/.rels", rels(office_rel("r", "s.xml", "", STRICT_OFFICE_DOCUMENT))},
          {"s.xml", ""}},
         "s.xml"},
        {{{"_rels/.rels", "<Relationships>"}},
         "malformed XML in _rels/.rels at byte 15: unclosed element"},
    };
    for (const Case& c : cases) {
        // A fresh budget per case keeps one case's charges from reaching the next.
        ParseLimits limits;
        ParseBudget budget(limits);
        auto r = find_main_document_part(c.entries, budget);
        EXPECT_EQ(r ? *r : r.error().message(), c.result);
    }
}

}  // namespace
}  // namespace docx_parse
