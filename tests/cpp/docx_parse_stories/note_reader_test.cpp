/*
 * Checks read_note_part on footnotes and endnotes parts. It then checks split_separator_notes,
 * which moves separators away from real notes, and drop_repeated_note_ids, which keeps the first
 * note of each repeated id. It also covers the notes limit that both parts share through the
 * package's context, and the verbatim copy and namespace bindings kept for notes with foreign
 * markup. The last tests cover the note part's own relationships and contains_foreign_markup on
 * parsed trees.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docx_parse/model/paragraph.hpp"
#include "docx_parse/post_read/repeated_note_ids.hpp"
#include "docx_parse/stories/note_reader.hpp"
#include "docx_parse/xml/limited_xml_reader.hpp"
#include "story_fixture.hpp"

namespace docx_parse {
namespace {

using test::StoryPackage;
using test::W_NS;

// Root w:footnotes or w:endnotes with the fixture's namespaces and optional extra declarations.
std::string notes_xml(const std::string& root, const std::string& notes,
                      const std::string& extra_ns = "") {
    return "<w:" + root + " " + W_NS + extra_ns + ">" + notes + "</w:" + root + ">";
}

// Flags a failed read and returns an empty list, so later assertions stop the test.
std::vector<Note> read_ok(StoryPackage& package, std::string_view part, NoteKind kind) {
    auto notes = read_note_part(package.entries(), part, kind, package.main_relationships(),
                                package.context());
    EXPECT_TRUE(notes.has_value()) << notes.error().message();
    return notes ? std::move(*notes) : std::vector<Note>{};
}

// Worked through: four notes are read and w:other is skipped. "Separator" with a capital S is not
// a separator type, and "x2" reads as id 0. Splitting then moves the -1 and 0 separators aside,
// leaving ids 1 and 0 as notes.
TEST(NoteReader, ReadsNotesAndSplitsSeparatorsByType) {
    StoryPackage package(
        {{"word/footnotes.xml",
          notes_xml("footnotes",
                    R"(<w:footnote w:type="separator" w:id="-1"><w:p/></w:footnote>)"
                    R"(<w:footnote w:type="continuationSeparator" w:id="0"><w:p/></w:footnote>)"
                    R"(<w:footnote w:id="1"><w:p/><w:p/></w:footnote>)"
                    R"(<w:footnote w:type="Separator" w:id="x2"/>)"
                    R"(<w:other/>)")}});
    std::vector<Note> notes = read_ok(package, FOOTNOTES_PART, NoteKind::Footnote);
    ASSERT_EQ(notes.size(), 4u);
    EXPECT_EQ(notes[2].type, "footnote");
    EXPECT_EQ(notes[2].content.size(), 2u);
    EXPECT_EQ(notes[3].noteType, "normal");  // types compare exactly
    EXPECT_EQ(notes[3].id, 0);               // no leading number

    const SplitNotes split = split_separator_notes(std::move(notes));
    ASSERT_EQ(split.notes.size(), 2u);
    EXPECT_EQ(split.notes[0].id, 1);
    ASSERT_EQ(split.separators.size(), 2u);
    EXPECT_EQ(split.separators[0].noteType, "separator");
    EXPECT_EQ(split.separators[0].id, -1);
    EXPECT_EQ(split.separators[1].noteType, "continuationSeparator");
}

// Three notes share id 2, and the read keeps them all. The split moves the separator aside.
// drop_repeated_note_ids then keeps the first normal note, with one paragraph, and records one
// warning for the note it drops.
TEST(NoteReader, RepeatedIdIsReadThenResolvedToTheFirstNote) {
    StoryPackage package(
        {{"word/footnotes.xml",
          notes_xml("footnotes", R"(<w:footnote w:type="separator" w:id="2"><w:p/></w:footnote>)"
                                 R"(<w:footnote w:id="2"><w:p/></w:footnote>)"
                                 R"(<w:footnote w:id="2"><w:p/><w:p/></w:footnote>)")}});
    std::vector<Note> notes = read_ok(package, FOOTNOTES_PART, NoteKind::Footnote);
    ASSERT_EQ(notes.size(), 3u);  // the read keeps every note

    SplitNotes split = split_separator_notes(std::move(notes));
    std::vector<std::string> warnings;
    drop_repeated_note_ids(split.notes, warnings);
    ASSERT_EQ(split.notes.size(), 1u);
    EXPECT_EQ(split.notes[0].content.size(), 1u);
    EXPECT_EQ(split.separators.size(), 1u);  // separators name no story of their own
    EXPECT_EQ(warnings.size(), 1u);
}

TEST(NoteReader, MissingOrForeignPartsGiveNoNotes) {
    StoryPackage package(
        {{"word/Footnotes.xml", notes_xml("endnotes", R"(<w:endnote w:id="1"><w:p/></w:endnote>)")},
         {"word/endnotes.xml",
          notes_xml("endnotes", R"(<w:endnote w:id="1"><w:p/></w:endnote>)")}});
    // Found ignoring case, but its root is the other kind's.
    EXPECT_TRUE(read_ok(package, FOOTNOTES_PART, NoteKind::Footnote).empty());
    // The endnotes part has the right root and yields its one note.
    EXPECT_EQ(read_ok(package, ENDNOTES_PART, NoteKind::Endnote).size(), 1u);
    StoryPackage empty({});
    EXPECT_TRUE(read_ok(empty, ENDNOTES_PART, NoteKind::Endnote).empty());
}

// Both reads draw on one budget from package.context(). The two footnotes fit the limit of 3, but
// the two endnotes bring the count to 4, so the second read fails and names its part.
TEST(NoteReader, NotesLimitCountsFootnotesAndEndnotesTogether) {
    ParseLimits limits;
    limits.notes = 3;
    const std::string two = R"(<w:footnote w:id="1"/><w:footnote w:id="2"/>)";
    StoryPackage package({{"word/footnotes.xml", notes_xml("footnotes", two)},
                          {"word/endnotes.xml",
                           notes_xml("endnotes", R"(<w:endnote w:id="1"/><w:endnote w:id="2"/>)")}},
                         limits);
    EXPECT_EQ(read_ok(package, FOOTNOTES_PART, NoteKind::Footnote).size(), 2u);
    auto endnotes = read_note_part(package.entries(), ENDNOTES_PART, NoteKind::Endnote,
                                   package.main_relationships(), package.context());
    ASSERT_FALSE(endnotes.has_value());
    EXPECT_EQ(endnotes.error().message(), "resource limit notes exceeded in word/endnotes.xml");
}

// Worked through: note 1 has foreign markup only inside a paragraph, so it gets bindings for x
// (from the root) and y (its own), but no verbatim copy. Note 2 has a bookmark directly under the
// note, so the whole note is kept as XML, with xmlns:x added after its own declaration. Its source
// ordinal points at its first paragraph. The w14 declaration on the root is not among the
// bindings.
TEST(NoteReader, VerbatimXmlAndBindingsForForeignMarkup) {
    const std::string ns =
        R"( xmlns:x="urn:x" xmlns:w14="http://schemas.microsoft.com/office/word/2010/wordml")";
    StoryPackage package(
        {{"word/footnotes.xml",
          notes_xml("footnotes",
                    // Foreign markup inside paragraphs only: bindings, no verbatim copy.
                    R"(<w:footnote w:id="1" xmlns:y="urn:y"><w:p><x:tag/></w:p></w:footnote>)"
                    // A direct bookmark: the whole note is kept, with the bindings.
                    R"(<w:footnote w:id="2" xmlns:y="urn:y"><w:bookmarkStart w:id="0" w:name="b"/>)"
                    R"(<w:p><w:r><w:t>a</w:t></w:r><x:mark/></w:p><w:p/></w:footnote>)"
                    // Nothing foreign: no bindings.
                    R"(<w:footnote w:id="3"><w:p/></w:footnote>)",
                    ns)}},
        ParseLimits{}, /*record_source_ordinals=*/true);
    const std::vector<Note> notes = read_ok(package, FOOTNOTES_PART, NoteKind::Footnote);
    ASSERT_EQ(notes.size(), 3u);
    const std::vector<RawAttribute> bindings = {{"xmlns:x", "urn:x"}, {"xmlns:y", "urn:y"}};
    EXPECT_EQ(notes[0].customRootBindings, bindings);
    EXPECT_FALSE(notes[0].verbatimXml);
    EXPECT_FALSE(notes[0].sourceOrdinal);

    EXPECT_EQ(notes[1].customRootBindings, bindings);
    ASSERT_TRUE(notes[1].verbatimXml);
    EXPECT_TRUE(notes[1].verbatimXml->starts_with(
        R"(<w:footnote w:id="2" xmlns:y="urn:y" xmlns:x="urn:x"><w:bookmarkStart)"))
        << *notes[1].verbatimXml;
    EXPECT_EQ(notes[1].sourceOrdinal, 1u);  // the note's first paragraph

    EXPECT_TRUE(notes[2].customRootBindings.empty());
    EXPECT_FALSE(notes[2].verbatimXml);
}

// The footnotes part refers to nothing, yet its malformed relationships part still fails the read
// and is named in the error.
TEST(NoteReader, NotesUseTheirOwnRelationshipsPart) {
    StoryPackage package(
        {{"word/footnotes.xml", notes_xml("footnotes", "<w:footnote w:id=\"1\"/>")},
         {"word/_rels/footnotes.xml.rels", "<Relationships"}});
    auto notes = read_note_part(package.entries(), FOOTNOTES_PART, NoteKind::Footnote,
                                package.main_relationships(), package.context());
    ASSERT_FALSE(notes.has_value());
    EXPECT_TRUE(
        notes.error().message().starts_with("malformed XML in word/_rels/footnotes.xml.rels"))
        << notes.error().message();
}

// Worked cases: an unprefixed plain element inside a paragraph counts as foreign, as do an
// x-prefixed element and an x-prefixed root, while w:r does not. The x prefix is never declared,
// and the tree still parses.
TEST(NoteReader, ForeignMarkupTest) {
    struct Case {
        std::string xml;
        bool foreign;
    };
    const Case cases[] = {
        {R"(<w:footnote><w:p><w:r/></w:p></w:footnote>)", false},
        {R"(<w:footnote><w:p><plain/></w:p></w:footnote>)", true},
        {R"(<w:footnote><w:p><x:tag/></w:p></w:footnote>)", true},
        {R"(<x:root/>)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        const ParseLimits limits;
        ParseBudget budget(limits);
        auto tree = read_part_tree(c.xml, "word/footnotes.xml", budget);
        ASSERT_TRUE(tree.has_value());
        EXPECT_EQ(contains_foreign_markup(*tree->root()), c.foreign);
    }
}

}  // namespace
}  // namespace docx_parse
