// Paragraph-identity assignments: IDs are checked before anything is
// written, raw assignments are stamped into the parts they name in place
// of what the model would write, and the comments parts keep their bytes
// except for the renamed IDs.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "docx_parse/save/comments_identity_patch.hpp"
#include "docx_parse/save/identity_stamping.hpp"
#include "docx_parse/save/package_save.hpp"
#include "docx_parse/save/save_entry.hpp"
#include "opened_package.hpp"
#include "support/zip_fixture.hpp"

namespace docx_parse::save {
namespace {

using testing::entry_data;

using testing::SEED;
// Every save error these tests compare starts with this text.
const std::string PREFIX = "canonical encoding failed: S13 package save: ";
// W14 is the namespace of the w14:paraId attribute that the tests stamp and rename.
const std::string W14 = "http://schemas.microsoft.com/office/word/2010/wordml";

// Holds only the seed text and a fixed time. Each test adds its own assignments or model content.
SaveInput bare_input() {
    SaveInput input;
    input.seed_text = std::string(SEED);
    input.now = "2024-05-01T12:00:00.000Z";
    return input;
}

using testing::message_of;

TEST(IdentityStamping, AssignedIdsMustBeParagraphIds) {
    const std::vector<PackageEntry> entries = {
        {"word/document.xml", tdx_test::document_xml("<w:p/>")}};
    struct Case {
        std::string id;
        bool in_story;
        std::string message;
    };
    // "1234567" has seven digits. "80000000" has eight hex digits but is still refused. The third
    // ID shows that the message escapes a quote and a newline inside the quoted value.
    const Case cases[] = {
        {"1234567", true, "\"1234567\" is not a paragraph ID"},
        {"80000000", false, "\"80000000\" is not a paragraph ID"},
        {"12\"4567\n", false, "\"12\\\"4567\\n\" is not a paragraph ID"},
    };
    for (const Case& c : cases) {
        SaveInput input = bare_input();
        ParagraphIdAssignments assignments;
        // A story assignment is part, ID and ordinal. A part assignment maps ordinals to IDs for
        // one part; the valid "0000000A" at ordinal 0 comes first, so the check does not stop at
        // the first pair.
        if (c.in_story)
            assignments.stories.push_back({"word/document.xml", c.id, 0});
        else
            assignments.parts.push_back({"word/document.xml", {{0, "0000000A"}, {1, c.id}}});
        input.paragraph_id_assignments = assignments;
        EXPECT_EQ(message_of(save_package(std::move(input), entries)), PREFIX + c.message);
    }
}

// Raw assignments replace what the model would write for the main part
// and a header with the source bytes, stamped.
TEST(IdentityStamping, StampedPartsAreWrittenInsteadOfTheModel) {
    const std::string header =
        "<w:hdr xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
        "xmlns:w14=\"" +
        W14 + "\"><w:p><w:r><w:t>h</w:t></w:r></w:p></w:hdr>";
    const std::string main = tdx_test::document_xml(
        "<w:p w14:paraId=\"00000001\"><w:r><w:t>a</w:t></w:r></w:p>"
        "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId1\"/></w:sectPr>");
    const std::string source = tdx_test::make_docx({
        {"word/document.xml", main},
        {"word/_rels/document.xml.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
         "2006/relationships/header\" Target=\"header1.xml\"/></Relationships>"},
        {"word/header1.xml", header},
    });
    auto opened = testing::open_package(source);
    SaveInput input = build_save_input(opened.parsed, opened.renames, opened.seed_text,
                                       {.now = "2024-05-01T12:00:00.000Z"});
    // The first braces are the story assignments, left empty here. The second give the raw
    // per-part assignments: ordinal 0 of the main part and ordinal 0 of the header.
    input.paragraph_id_assignments = ParagraphIdAssignments{
        {}, {{"word/document.xml", {{0, "0000ABCD"}}}, {"word/header1.xml", {{0, "00001234"}}}}};
    const auto saved = save_package(std::move(input), opened.parsed.packageEntries);
    ASSERT_TRUE(saved) << saved.error().message();

    // The expected main part is the source bytes with only the ID replaced. This shows that the
    // model's own serialization is not used for a stamped part.
    std::string stamped_main = main;
    stamped_main.replace(stamped_main.find("00000001"), 8, "0000ABCD");
    EXPECT_EQ(entry_data(*saved, "word/document.xml"), stamped_main);
    std::string stamped_header = header;
    // The header paragraph had no paraId, so the attribute is added to its start tag and the rest
    // of the bytes stay the same.
    stamped_header.replace(stamped_header.find("<w:p>"), 5, "<w:p w14:paraId=\"00001234\">");
    EXPECT_EQ(entry_data(*saved, "word/header1.xml"), stamped_header);
}

// Story assignments rebuild only the stories whose parts they name and
// reach: a header behind an External relationship is never rebuilt, and a
// save without them leaves every story as it was.
TEST(IdentityStamping, StoryAssignmentsReachOnlyTheirStories) {
    const std::string main = tdx_test::document_xml(
        "<w:p w14:paraId=\"00000001\"><w:r><w:t>a</w:t></w:r></w:p>"
        "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId1\"/></w:sectPr>");
    const std::string source = tdx_test::make_docx({
        {"word/document.xml", main},
        {"word/_rels/document.xml.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
         "2006/relationships/header\" Target=\"header1.xml\" TargetMode=\"External\"/>"
         "</Relationships>"},
        {"word/header1.xml", "<w:hdr/>"},
    });
    // Story assignments find their paragraphs by source ordinal.
    auto opened = testing::open_package(source, {.record_source_ordinals = true});
    // Builds a fresh SaveInput on each call because save_package takes it by move. The header
    // entry for rId1 puts the header story into the input, and that rId is the relationship marked
    // External.
    auto save_with = [&](std::optional<std::vector<StoryParagraphIdAssignment>> stories) {
        SaveInput input = build_save_input(opened.parsed, opened.renames, opened.seed_text,
                                           {.now = "2024-05-01T12:00:00.000Z"});
        input.headers.push_back({"rId1", {}});
        if (stories) input.paragraph_id_assignments = ParagraphIdAssignments{*stories, {}};
        return save_package(std::move(input), opened.parsed.packageEntries);
    };

    // plain has no assignments at all, and untouched has an empty story list. Their main parts are
    // compared below, so an empty list rebuilds nothing.
    const auto plain = save_with(std::nullopt);
    const auto untouched = save_with(std::vector<StoryParagraphIdAssignment>{});
    ASSERT_TRUE(plain) << plain.error().message();
    ASSERT_TRUE(untouched) << untouched.error().message();
    EXPECT_EQ(entry_data(*untouched, "word/document.xml"), entry_data(*plain, "word/document.xml"));
    // The assignment names header1.xml, but that part is reached only through an External
    // relationship. It keeps its source bytes "<w:hdr/>".
    const auto external =
        save_with(std::vector<StoryParagraphIdAssignment>{{"word/header1.xml", "00001234", 0}});
    ASSERT_TRUE(external) << external.error().message();
    EXPECT_EQ(entry_data(*external, "word/header1.xml"), "<w:hdr/>");

    // Ordinal 0 of the main part is the paragraph that already carries 00000001, and the rebuilt
    // body writes the assigned ID for it.
    const auto body =
        save_with(std::vector<StoryParagraphIdAssignment>{{"word/document.xml", "0000ABCD", 0}});
    ASSERT_TRUE(body) << body.error().message();
    EXPECT_NE(entry_data(*body, "word/document.xml").find("w14:paraId=\"0000ABCD\""),
              std::string::npos);
}

TEST(IdentityStamping, Utf8FailuresNameWhereDecodingStopped) {
    // "\xC3\xA9" is one complete two-byte sequence, so there is no error. In the cases below,
    // "<w:t>" is five bytes, so the bad bytes start at index 5.
    EXPECT_FALSE(utf8_save_error("<w:p>\xC3\xA9</w:p>"));
    // "\xE2\x82" followed by "x" is reported as an invalid 2-byte sequence. The cut-off "\xF0\x9F"
    // below is reported as incomplete.
    const auto invalid = utf8_save_error("<w:t>\xE2\x82x");
    ASSERT_TRUE(invalid);
    EXPECT_EQ(invalid->message(), PREFIX + "invalid utf-8 sequence of 2 bytes from index 5");
    const auto incomplete = utf8_save_error("<w:t>\xF0\x9F");
    ASSERT_TRUE(incomplete);
    EXPECT_EQ(incomplete->message(), PREFIX + "incomplete utf-8 byte sequence from index 5");
}

TEST(IdentityStamping, CommentsKeepTheirBytesButRenamedIds) {
    const std::string ns =
        "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""
        " xmlns:w14=\"" +
        W14 + "\" xmlns:w15=\"urn:w15\"";
    const std::string comments = "<w:comments " + ns +
                                 "><w:comment w:id=\"0\"><w:p w14:paraId=\"0000000A\"/></w:comment>"
                                 "<w:comment w:id=\"1\"><w:p w14:paraId=\"0000000B\"/></w:comment>"
                                 "</w:comments>";
    // The second entry refers to its parent as lowercase "0000000a", while the comments part
    // writes "0000000A".
    const std::string extended = "<w15:commentsEx " + ns +
                                 "><w15:commentEx w15:paraId=\"0000000A\" w15:done=\"0\"/>"
                                 "<w15:commentEx w15:paraId=\"0000000B\" "
                                 "w15:paraIdParent=\"0000000a\"/></w15:commentsEx>";
    const std::vector<PackageEntry> entries = {{"word/comments.xml", comments},
                                               {"word/commentsExtended.xml", extended}};
    const serializer::PartStore store(entries, "word/document.xml", "word/_rels/document.xml.rels");
    // The rename keyed 0 changes the paragraph ID of the first comment. The expected bytes show
    // that every other byte of both parts is kept.
    const auto parts = patch_comments_part_ids(store, {{0, "0000000C"}});
    ASSERT_TRUE(parts);
    ASSERT_EQ(parts->size(), 2u);
    std::string stamped = comments;
    stamped.replace(stamped.find("0000000A"), 8, "0000000C");
    EXPECT_EQ((*parts)[0], (std::pair<std::string, std::string>{"word/comments.xml", stamped}));
    std::string renamed = extended;
    renamed.replace(renamed.find("0000000A"), 8, "0000000C");
    // The lowercase parent reference is renamed as well, so IDs are matched without regard to hex
    // letter case and the new ID is written as given.
    renamed.replace(renamed.find("0000000a"), 8, "0000000C");
    EXPECT_EQ((*parts)[1],
              (std::pair<std::string, std::string>{"word/commentsExtended.xml", renamed}));

    // An ID that names two paragraphs cannot be followed: the parts are
    // written anew instead.
    std::string twice = comments;
    // Both comment paragraphs now carry 0000000A, so the rename is ambiguous and
    // patch_comments_part_ids returns no parts.
    twice.replace(twice.find("0000000B"), 8, "0000000A");
    const std::vector<PackageEntry> repeated = {{"word/comments.xml", twice},
                                                {"word/commentsExtended.xml", extended}};
    const serializer::PartStore repeated_store(repeated, "word/document.xml",
                                               "word/_rels/document.xml.rels");
    EXPECT_FALSE(patch_comments_part_ids(repeated_store, {{0, "0000000C"}}));
}

}  // namespace
}  // namespace docx_parse::save
