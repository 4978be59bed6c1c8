// Relationships parts are edited as text: found relationships stay byte for
// byte, new ones go in as one run before the first end tag.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "docx_parse/save/rels_document.hpp"
#include "opened_package.hpp"

namespace docx_parse::save {
namespace {

// Relationship type used for every added element; it appears verbatim in the expected commit
// output.
constexpr std::string_view TYPE = "http://example.com/t";

// Wraps inner in a Relationships root with the short namespace "r".
std::string rels(std::string_view inner) {
    return "<Relationships xmlns=\"r\">" + std::string(inner) + "</Relationships>";
}

using testing::store_of;

// UTF-8 text (ASCII and Latin-1 letters only) as UTF-16LE; a leading UTF-8
// byte-order mark becomes UTF-16's.
std::string utf16le(std::string_view utf8) {
    std::string out;
    if (utf8.starts_with("\xEF\xBB\xBF")) {
        out = "\xFF\xFE";
        utf8.remove_prefix(3);
    }
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        unsigned code = static_cast<unsigned char>(utf8[i]);
        // A lead byte of 0xC0 or more is taken to start a two-byte sequence. For C3 A9, (0x03 <<
        // 6) | 0x29 gives 0xE9. Longer sequences are not handled, which is why the byte-order mark
        // is swapped above instead of decoded.
        if (code >= 0xC0) code = ((code & 0x1F) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F);
        // Each code unit is written low byte first, as UTF-16LE requires.
        out.push_back(static_cast<char>(code & 0xFF));
        out.push_back(static_cast<char>(code >> 8));
    }
    return out;
}

// The two added elements of the commit cases, numbered from `first`.
std::string renumbered(std::string added, int first) {
    // rId1 is renamed before rId2. With first = 7 they become rId8 and rId9.
    for (int n : {1, 2}) {
        const std::string from = "Id=\"rId" + std::to_string(n) + "\"";
        added.replace(added.find(from), from.size(), "Id=\"rId" + std::to_string(first + n) + "\"");
    }
    return added;
}

TEST(RelsDocument, NextNumberFollowsTheHighestNumberedId) {
    struct Case {
        std::string text;
        std::uint64_t next;
    };
    // The next number is one past the largest decimal that follows "rId". IDs of another form, a
    // bare "rId" and a number too large for 64 bits are all ignored. Leading zeros still read as
    // decimal, so rId007 gives 8.
    const Case cases[] = {
        {rels("<Relationship Id=\"rId12\" Target=\"a\"/><Relationship Id=\"rId3\"/>"), 13},
        {rels("<Relationship Id=\"image1\"/>"), 1},
        {rels("<Relationship Id=\"rId\"/><Relationship Id=\"rId99999999999999999999999\"/>"), 1},
        {rels("<Relationship Id=\"rId007\"/>"), 8},
        // Counted anywhere in the text, not only inside elements.
        {rels("<!-- Id=\"rId20\" -->"), 21},
        // Either quote, and blanks around the equals sign.
        {rels("<Relationship Id='rId1'/><Relationship Id = 'rId2'/>"), 3},
        // A name that only ends in "Id" is another attribute.
        {rels("<Relationship xId=\"rId9\" Id=\"rId2\"/>"), 3},
        {"", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // next_id is "rId" followed by next_number.
        RelsDocument document(c.text);
        EXPECT_EQ(document.next_number(), c.next);
        EXPECT_EQ(document.next_id(), "rId" + std::to_string(c.next));
    }
}

TEST(RelsDocument, LocatesRelationshipsAsRawSpans) {
    RelsDocument document(
        rels("<Relationship Id=\"rId1\" Type=\"t&amp;\" Target='single' TargetMode=\"External\"/>"
             "<RelationshipX Id=\"rId9\"/>"
             "<Relationship\nId=\"rId1\" Target=\"a>b\"/>"));
    // Only elements named exactly Relationship count, so RelationshipX is skipped. A newline may
    // follow the name, and a > inside a quoted value does not end the tag.
    ASSERT_EQ(document.relationships().size(), 2u);
    EXPECT_EQ(document.source_count(), 2u);
    const RelationshipSpans& first = document.relationships()[0];
    EXPECT_EQ(document.value(first.id), "rId1");
    // value returns the raw text between the quotes, so entities stay escaped.
    EXPECT_EQ(document.value(first.type), "t&amp;");
    EXPECT_EQ(document.value(first.target), "single");
    EXPECT_EQ(document.value(first.target_mode), "External");
    EXPECT_EQ(document.value(document.relationships()[1].target), "a>b");

    // The first of two equal IDs wins; added relationships are never found.
    EXPECT_EQ(document.relationship_index_by_id("rId1"), 0u);
    EXPECT_FALSE(document.relationship_index_by_id("rId9"));
    document.add_relationship("rId40", TYPE, "x.xml", false);
    // An added ID in rId form raises next_number past it, here from 40 to 41; "other" leaves it
    // unchanged.
    EXPECT_EQ(document.next_number(), 41u);
    // Added elements are appended to relationships() after the found ones, but lookup by ID only
    // sees those from the source.
    EXPECT_FALSE(document.relationship_index_by_id("rId40"));
    EXPECT_EQ(document.value(document.relationships()[2].target), "x.xml");
    document.add_relationship("other", TYPE, "y.xml", true);
    EXPECT_EQ(document.next_number(), 41u);
    EXPECT_EQ(document.value(document.relationships()[3].target_mode), "External");

    // Relationships inside a comment, a processing instruction (a spliced
    // declaration among them) or a CDATA section are no elements.
    RelsDocument hidden("<?xml version=\"1.0\"<Relationship Id=\"rId1\" Target=\"a\"/>?>" +
                        rels("<!-- <Relationship Id=\"rId2\" Target=\"b\"/> -->"
                             "<![CDATA[<Relationship Id=\"rId3\"/>]]>"
                             "<Relationship Id=\"rId4\" Target=\"d\"/>"
                             "<!-- never closed <Relationship Id=\"rId5\"/>"));
    // Only rId4 is a real element, and the unclosed comment hides everything after it.
    ASSERT_EQ(hidden.source_count(), 1u);
    EXPECT_EQ(hidden.value(hidden.relationships()[0].target), "d");
    // next_number still counts every rId anywhere in the text, hidden ones included, so rId5 gives
    // 6.
    EXPECT_EQ(hidden.next_number(), 6u);

    // A start tag that never ends (its quote stays open) stops the search.
    EXPECT_EQ(RelsDocument(rels("<Relationship Id=\"rId1\" Target=\"open>")).source_count(), 0u);
}

TEST(RelsDocument, CommitInsertsAddedElementsAsOneRun) {
    struct Case {
        std::string name;
        std::optional<std::string> part;  // absent: the package has none
        std::optional<std::string> stored;
    };
    // The two elements next_id numbers in an empty part: one internal, and one external whose
    // target keeps its &amp; as given.
    const std::string added =
        "<Relationship Id=\"rId1\" Type=\"http://example.com/t\" Target=\"a.xml\"/>"
        "<Relationship Id=\"rId2\" Type=\"http://example.com/t\" Target=\"https://e.com/?a&amp;b\" "
        "TargetMode=\"External\"/>";
    // Added elements go in as one run just before the first </Relationships>, and a self-closing
    // root is opened with its own blanks kept. A missing part is created with the standard
    // declaration and namespace. A part with no end tag, or in an encoding the readers cannot
    // decode, fails.
    const Case cases[] = {
        {"open root", rels(""), rels(added)},
        {"self-closing root opened", "<?xml?>\n<Relationships xmlns=\"r\" \t/>\n",
         "<?xml?>\n<Relationships xmlns=\"r\" \t>" + added + "</Relationships>\n"},
        {"only the first end tag counts", rels("") + "</Relationships>",
         rels(added) + "</Relationships>"},
        {"missing part starts from the empty part", std::nullopt,
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Relationships "
         "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
             added + "</Relationships>"},
        {"no end tag: the save fails", "<Other/>", std::nullopt},
        // Encodings the readers take are written back as UTF-8 once edited.
        {"UTF-16 with its mark",
         utf16le("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-16\"?><Relationships xmlns=\"r\">"
                 "<Relationship Id=\"rId7\" Target=\"\xC3\xA9.xml\"/></Relationships>"),
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" +
             rels("<Relationship Id=\"rId7\" Target=\"\xC3\xA9.xml\"/>" + renumbered(added, 7))},
        {"a declared code page", "<?xml version='1.0' encoding='windows-1252'?>" + rels("\xE9"),
         "<?xml version='1.0' encoding='UTF-8'?>" + rels("\xC3\xA9" + added)},
        // A comment's bytes are never decoded by the readers.
        {"malformed UTF-8 in a comment", rels("<!--\xC3(-->"), rels("<!--\xEF\xBF\xBD(-->" + added)},
        {"an unknown encoding: the save fails", "<?xml encoding='x-none'?>" + rels(""),
         std::nullopt},
    };
    // In the UTF-16 case the existing rId7 makes the added IDs rId8 and rId9, and the mark is
    // dropped for a UTF-8 declaration. The code-page case keeps its quote style. A malformed
    // sequence in a comment becomes EF BF BD, the replacement character.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<PackageEntry> entries;
        // The part is stored under main.xml's relationships name, while load and commit below name
        // the document.xml one. The bytes land in word/_rels/main.xml.rels, the relationships part
        // the store was given for main "word/main.xml".
        if (c.part) entries.push_back({"word/_rels/main.xml.rels", *c.part});
        auto store = store_of(entries, "word/main.xml");
        RelsDocument document(load_rels_document(store, "word/_rels/document.xml.rels"));
        // Each next_id sees the relationship added just before it, so the two get consecutive
        // numbers.
        document.add_relationship(document.next_id(), TYPE, "a.xml", false);
        document.add_relationship(document.next_id(), TYPE, "https://e.com/?a&amp;b", true);
        auto committed = commit_rels_document(store, "word/_rels/document.xml.rels", document);
        auto stored = store.current_part_bytes("word/_rels/main.xml.rels");
        if (!c.stored) {
            ASSERT_FALSE(committed);
            EXPECT_EQ(committed.error().message(),
                      "canonical encoding failed: S13 package save: relationships part "
                      "word/_rels/main.xml.rels " +
                          std::string(c.part->starts_with("<?xml")
                                          ? "cannot be decoded"
                                          : "has no </Relationships> to add to"));
            // A failed commit leaves the stored bytes as they were.
            EXPECT_EQ(*stored, *c.part);
            continue;
        }
        ASSERT_TRUE(committed);
        ASSERT_TRUE(stored);
        EXPECT_EQ(*stored, *c.stored);
        // Committing replaces the part, or creates it when missing, so the store holds one entry
        // in every passing case.
        EXPECT_EQ(store.entries().size(), 1u);
    }
}

TEST(RelsDocument, NothingAddedStoresNothing) {
    const std::vector<PackageEntry> entries = {{"word/_rels/document.xml.rels", rels("")}};
    auto store = store_of(entries);
    ASSERT_TRUE(commit_rels_document(
        store, "word/_rels/document.xml.rels",
        RelsDocument(load_rels_document(store, "word/_rels/document.xml.rels"))));
    // Comparing data pointers shows that, with nothing added, the store still hands back the
    // original bytes and not a rewritten copy.
    EXPECT_EQ(store.current_part_bytes("word/_rels/document.xml.rels")->data(),
              entries[0].data.data());
}

TEST(RelsDocument, StoryRelationshipsPath) {
    // A story target is resolved against the main part's folder, and its relationships sit in a
    // _rels folder beside it. A leading slash resolves from the package root.
    EXPECT_EQ(story_rels_path("word/document.xml", "header1.xml"), "word/_rels/header1.xml.rels");
    EXPECT_EQ(story_rels_path("word/document.xml", "/top.xml"), "_rels/top.xml.rels");
    // A target that climbs above the package root is refused as an invalid relationship.
    auto refused = story_rels_path("word/document.xml", "../../x.xml");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind(), DocxReadError::Kind::InvalidRelationship);
}

}  // namespace
}  // namespace docx_parse::save
