// The package reader end to end over small in-memory packages: step order,
// optional parts, warnings, options and limits.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "docx_parse/model/paragraph.hpp"
#include "docx_parse/model/table.hpp"
#include "docx_parse/package/package_reader.hpp"
#include "support/zip_fixture.hpp"

namespace docx_parse {
namespace {

using Parts = std::vector<std::pair<std::string, std::string>>;

// An element left open inside its root, so any part given this text fails to read. The ordering
// cases use it to break a part on purpose, and the seed case uses it as a body.
constexpr const char* MALFORMED = "<w:settings><unclosed></w:settings>";

// Wraps read_package with default options and limits, so each case passes only what it changes.
// The bytes are passed as a view, not a copy.
std::expected<ParsedDocument, DocxReadError> read(const std::string& bytes,
                                                  const ReadOptions& options = {},
                                                  const ParseLimits& limits = {}) {
    return read_package(std::string_view(bytes), options, limits);
}

// Gives "no error" for a success, so a failed expectation still prints something when a read
// unexpectedly worked.
std::string error_text(const std::expected<ParsedDocument, DocxReadError>& result) {
    return result ? std::string("no error") : result.error().message();
}

// Builds one paragraph holding one run per text, e.g. {"A", "B"} gives two w:p elements. The texts
// are inserted raw, so character references in them reach the XML reader as written.
std::string paragraphs_xml(std::initializer_list<const char*> texts) {
    std::string xml;
    for (const char* text : texts)
        xml += std::string("<w:p><w:r><w:t>") + text + "</w:t></w:r></w:p>";
    return xml;
}

// A single byte cannot be a zip archive. The failure is of kind Container, and its message carries
// the zip reader's reason after the fixed prefix.
TEST(PackageReader, BytesThatAreNoArchiveFailAsContainer) {
    auto result = read("x");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind(), DocxReadError::Kind::Container);
    EXPECT_TRUE(error_text(result).starts_with("container error: bad zip: ")) << error_text(result);
}

TEST(PackageReader, MissingOrEmptyMainPartWarnsAndGivesAnEmptyBody) {
    // Both cases read successfully: one with no package relationships naming a main part, one with
    // a zero-byte main part. Each yields just the missing-document warning, no body blocks and no
    // section list.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"no package relationships, no main part",
         tdx_test::make_zip({{"word/styles.xml", "<w:styles/>"}})},
        {"zero-byte main part", tdx_test::make_docx({{"word/document.xml", ""}})},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        auto result = read(bytes);
        ASSERT_TRUE(result) << error_text(result);
        EXPECT_EQ(result->warnings,
                  std::vector<std::string>{std::string(MISSING_DOCUMENT_WARNING)});
        EXPECT_TRUE(result->document.content.empty());
        EXPECT_FALSE(result->document.sections);
    }
}

// Unlike the optional parts, the main part is never skipped for not being
// text: the XML reader decodes or refuses it.
TEST(PackageReader, MainPartThatIsNotTextIsStillParsed) {
    // The stray 0xFF byte after the paragraph is not valid UTF-8. The read fails, and its message
    // names the main part.
    auto result =
        read(tdx_test::make_docx({{"word/document.xml", tdx_test::document_xml("<w:p/>\xff")}}));
    ASSERT_FALSE(result);
    EXPECT_NE(error_text(result).find("word/document.xml"), std::string::npos)
        << error_text(result);
}

TEST(PackageReader, OptionalPartsThatAreNotTextAreIgnored) {
    // The explicit length 26 keeps the NUL byte inside the string; the char-pointer constructor
    // alone would stop at it.
    const std::string nul_part("<w:settings>\0</w:settings>", 26);
    const std::string not_utf8 = "<w:styles>\xff</w:styles>";
    // These optional parts hold a NUL byte, invalid UTF-8 or only whitespace. The read still
    // succeeds, with empty styles and fonts and no warnings.
    auto result = read(tdx_test::make_docx({
        {"word/document.xml", tdx_test::document_xml(paragraphs_xml({"A"}))},
        {"word/settings.xml", nul_part},
        {"word/styles.xml", not_utf8},
        {"word/theme/theme1.xml", " \n"},
        {"word/fontTable.xml", "\t\r\n "},
        {"word/numbering.xml", nul_part},
    }));
    ASSERT_TRUE(result) << error_text(result);
    EXPECT_TRUE(result->styles.styles.empty());
    EXPECT_TRUE(result->fontTable.fonts.empty());
    EXPECT_FALSE(result->warnings);
}

TEST(PackageReader, EmptyOptionalPartsGiveTheirDefaults) {
    // Each optional part is present but zero bytes long. The result must match a read where the
    // parts are absent for theme and settings, and must leave numbering with no definitions.
    Parts parts = {{"word/document.xml", tdx_test::document_xml("")}};
    for (const char* name : {"word/settings.xml", "word/theme/theme1.xml", "word/styles.xml",
                             "word/numbering.xml", "word/fontTable.xml"}) {
        parts.emplace_back(name, "");
    }
    auto result = read(tdx_test::make_docx(parts));
    ASSERT_TRUE(result) << error_text(result);
    auto defaults = read(tdx_test::make_docx({{"word/document.xml", tdx_test::document_xml("")}}));
    ASSERT_TRUE(defaults);
    EXPECT_EQ(result->theme, defaults->theme);
    EXPECT_EQ(result->settings, defaults->settings);
    EXPECT_TRUE(result->numbering.abstractNums.empty() && result->numbering.nums.empty());
}

// The first failing step decides the error, so each case breaks two parts
// and expects the earlier one to be named.
TEST(PackageReader, PartsAreReadInOrder) {
    // named_part is the part the error message must name, the earlier of the two broken parts.
    struct Case {
        const char* name;
        Parts parts;
        const char* named_part;
    };
    // Taken together, the pairs fix one order: settings, theme, styles, numbering, font table, the
    // main part's relationships, the body, then footnotes.
    const std::vector<Case> cases = {
        {"settings before theme",
         {{"word/settings.xml", MALFORMED}, {"word/theme/theme1.xml", MALFORMED}},
         "word/settings.xml"},
        {"theme before styles",
         {{"word/theme/theme1.xml", MALFORMED}, {"word/styles.xml", MALFORMED}},
         "word/theme/theme1.xml"},
        {"styles before numbering",
         {{"word/styles.xml", MALFORMED}, {"word/numbering.xml", MALFORMED}},
         "word/styles.xml"},
        {"numbering before font table",
         {{"word/numbering.xml", MALFORMED}, {"word/fontTable.xml", MALFORMED}},
         "word/numbering.xml"},
        {"font table before relationships",
         {{"word/fontTable.xml", MALFORMED}, {"word/_rels/document.xml.rels", MALFORMED}},
         "word/fontTable.xml"},
        {"relationships before the body",
         {{"word/_rels/document.xml.rels", MALFORMED}, {"word/document.xml", MALFORMED}},
         "word/_rels/document.xml.rels"},
        {"body before footnotes",
         {{"word/document.xml", MALFORMED}, {"word/footnotes.xml", MALFORMED}},
         "word/document.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Parts parts = c.parts;
        bool has_body = false;
        for (const auto& part : parts) has_body |= part.first == "word/document.xml";
        // Cases that do not break the body get a well-formed one, so only the two broken parts can
        // fail the read.
        if (!has_body) parts.emplace_back("word/document.xml", tdx_test::document_xml(""));
        auto result = read(tdx_test::make_docx(parts));
        ASSERT_FALSE(result);
        EXPECT_NE(error_text(result).find(c.named_part), std::string::npos) << error_text(result);
    }
}

TEST(PackageReader, FixedPartNamesIgnoreCaseFirstEntryWins) {
    const std::string styles =
        R"(<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
        R"(<w:style w:type="paragraph" w:styleId="First"/></w:styles>)";
    const std::string later =
        R"(<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
        R"(<w:style w:type="paragraph" w:styleId="Second"/></w:styles>)";
    // The two entries differ only in case. The one written first in the archive supplies the
    // styles, even though its name is upper-case, so exactly one style, with Id First, is read.
    auto result = read(tdx_test::make_docx({
        {"word/document.xml", tdx_test::document_xml("")},
        {"WORD/Styles.XML", styles},
        {"word/styles.xml", later},
    }));
    ASSERT_TRUE(result) << error_text(result);
    ASSERT_EQ(result->styles.styles.size(), 1u);
    EXPECT_EQ(result->styles.styles[0].styleId, "First");
}

TEST(PackageReader, OptionsDecideWhichStoriesArePresent) {
    const std::string bytes = tdx_test::make_docx(
        {{"word/document.xml", tdx_test::document_xml(paragraphs_xml({"{name}"}))}});
    // With default options, the note lists, separator lists, header and footer lists and template
    // variables are all present, even when empty. The one placeholder "{name}" yields "name".
    auto on = read(bytes);
    ASSERT_TRUE(on) << error_text(on);
    ASSERT_TRUE(on->footnotes && on->endnotes && on->footnoteSeparators && on->endnoteSeparators);
    EXPECT_TRUE(on->footnotes->empty());
    ASSERT_TRUE(on->headerEntries && on->footerEntries);
    EXPECT_EQ(on->templateVariables, std::vector<std::string>{"name"});

    // Turning each option off leaves its field absent, not merely empty.
    ReadOptions off;
    off.with_headers_footers = false;
    off.with_notes = false;
    off.with_template_variables = false;
    auto skipped = read(bytes, off);
    ASSERT_TRUE(skipped) << error_text(skipped);
    EXPECT_FALSE(skipped->footnotes || skipped->endnotes || skipped->footnoteSeparators ||
                 skipped->endnoteSeparators);
    EXPECT_FALSE(skipped->headerEntries || skipped->footerEntries);
    EXPECT_FALSE(skipped->templateVariables);
}

// The reader may pass over a body whose bytes show no '{'; a placeholder
// written through a character reference, or in UTF-16, must still be found.
TEST(PackageReader, TemplateVariablesAreFoundHoweverTheBodyWritesTheirBraces) {
    // Builds UTF-16LE from ASCII: the byte-order mark FF FE, then each byte followed by a zero
    // byte, e.g. "{" becomes 7B 00.
    auto utf16 = [](const std::string& ascii) {
        std::string out("\xFF\xFE", 2);
        for (char c : ascii) {
            out += c;
            out += '\0';
        }
        return out;
    };
    // The UTF-16 case re-encodes the body from three characters past "?>", leaving the XML
    // declaration out.
    const std::string body = tdx_test::document_xml(paragraphs_xml({"{name}"}));
    // Here every opening brace is written as a character reference and one closing brace
    // literally, yet both names must be found.
    const std::string referenced =
        tdx_test::document_xml(paragraphs_xml({"&#123;first&#x7D; and &#x7b;second}"}));
    const std::vector<std::pair<const char*, std::pair<std::string, std::vector<std::string>>>>
        cases = {
            {"brace as written", {body, {"name"}}},
            {"character references", {referenced, {"first", "second"}}},
            {"UTF-16", {utf16(body.substr(body.find("?>") + 3)), {"name"}}},
            {"no brace", {tdx_test::document_xml(paragraphs_xml({"plain"})), {}}},
        };
    // The last case expects an empty list, so the read must report a present but empty list rather
    // than none.
    for (const auto& [name, part] : cases) {
        SCOPED_TRACE(name);
        auto result = read(tdx_test::make_docx({{"word/document.xml", part.first}}));
        ASSERT_TRUE(result) << error_text(result);
        EXPECT_EQ(result->templateVariables, part.second);
    }
}

// Ranges naming no comment are dropped from the body however it is written;
// the reader may pass over a body whose bytes cannot hold one.
TEST(PackageReader, DanglingCommentRangesLeaveTheBody) {
    // Counts CommentRange items that sit directly in body paragraphs. Table blocks are skipped,
    // because as_paragraph gives null for them.
    auto range_count = [](const ParsedDocument& document) {
        std::size_t count = 0;
        for (const BlockContent& block : document.document.content)
            if (const Paragraph* paragraph = as_paragraph(block))
                for (const ParagraphContent& item : paragraph->content)
                    count += std::holds_alternative<CommentRange>(item.value) ? 1 : 0;
        return count;
    };
    // Range 4 starts and ends, but the package has no comments part, so no comment carries Id 4.
    // Both marks must go while the paragraph itself stays.
    const std::string ranged = tdx_test::document_xml(
        "<w:p><w:commentRangeStart w:id=\"4\"/><w:r><w:t>x</w:t></w:r>"
        "<w:commentRangeEnd w:id=\"4\"/></w:p>");
    std::string utf16("\xFF\xFE", 2);
    for (char c : ranged.substr(ranged.find("?>") + 3)) {
        utf16 += c;
        utf16 += '\0';
    }
    // The same check runs for the UTF-8 body and its UTF-16 re-encoding: one paragraph remains,
    // with no ranges.
    for (const std::string& part : {ranged, utf16}) {
        auto result = read(tdx_test::make_docx({{"word/document.xml", part}}));
        ASSERT_TRUE(result) << error_text(result);
        ASSERT_EQ(result->document.content.size(), 1u);
        EXPECT_EQ(range_count(*result), 0u);
    }
}

TEST(PackageReader, SeedTextMustBeADigestAndIsCheckedBeforeTheBody) {
    ReadOptions options;
    // 63 hex characters is one short of the 64 a SHA-256 hex digest has. The body is malformed as
    // well, so getting the seed error shows the seed is checked before the body.
    options.determinism_seed = std::string(63, 'a');
    auto result = read(tdx_test::make_docx({{"word/document.xml", MALFORMED}}), options);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), DocxReadError::canonical_encoding(
                                  "canonical determinism seed must be a SHA-256 hex digest"));
}

TEST(PackageReader, MainPartAtTheRootUsesRootRelationships) {
    const std::string package_rels =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="x.xml"/>)"
        R"(</Relationships>)";
    const std::string main_rels =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId7" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="word/styles.xml"/>)"
        R"(</Relationships>)";
    // The root relationships name x.xml at the package root as the main part. Its own
    // relationships are read from _rels/x.xml.rels, so exactly one relationship, rId7, is listed.
    auto result = read(tdx_test::make_docx({
        {"_rels/.rels", package_rels},
        {"x.xml", tdx_test::document_xml(paragraphs_xml({"A"}))},
        {"_rels/x.xml.rels", main_rels},
    }));
    ASSERT_TRUE(result) << error_text(result);
    ASSERT_EQ(result->relationships.size(), 1u);
    EXPECT_EQ(result->relationships[0].first, "rId7");
    EXPECT_EQ(result->document.content.size(), 1u);
}

TEST(PackageReader, OneBudgetServesEveryPart) {
    const std::string bytes = tdx_test::make_docx({
        {"word/document.xml", tdx_test::document_xml(paragraphs_xml({"A", "B"}))},
    });
    // Two paragraphs take two blocks, so a limit of 2 passes and a limit of 1 fails. The message
    // names both the limit and the part where it ran out.
    ParseLimits exact;
    exact.blocks = 2;
    EXPECT_TRUE(read(bytes, {}, exact));
    ParseLimits one_less;
    one_less.blocks = 1;
    EXPECT_EQ(error_text(read(bytes, {}, one_less)),
              "resource limit blocks exceeded in word/document.xml");
}

TEST(PackageReader, SectionsGetTheirRangesAndEntriesKeepArchiveOrder) {
    // The first paragraph's empty sectPr closes section 0 after block 0. The body-level sectPr
    // closes section 1 over blocks 1 and 2. The expected pairs are half-open ranges: [0,1) and
    // [1,3).
    const std::string body = R"(<w:p><w:pPr><w:sectPr/></w:pPr></w:p>)" +
                             paragraphs_xml({"B", "C"}) +
                             R"(<w:sectPr><w:pgSz w:w="11906" w:h="16838"/></w:sectPr>)";
    auto result = read(tdx_test::make_docx({{"word/document.xml", tdx_test::document_xml(body)}}));
    ASSERT_TRUE(result) << error_text(result);
    ASSERT_TRUE(result->document.sections);
    const auto& sections = *result->document.sections;
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(std::pair(sections[0].contentStart, sections[0].contentEnd), std::pair(0ul, 1ul));
    EXPECT_EQ(std::pair(sections[1].contentStart, sections[1].contentEnd), std::pair(1ul, 3ul));
    EXPECT_EQ(sections[1].properties.pageWidth, 11906);
    // Package entries keep archive order, and [Content_Types].xml is expected first.
    ASSERT_FALSE(result->packageEntries.empty());
    EXPECT_EQ(result->packageEntries[0].name, "[Content_Types].xml");
}

// The read keeps a tally of the IDs it takes and walks the stories for
// repeats only when the tally has one, so each story a repeat can sit in is
// tried, and a repeat only a comment makes (comments are not walked) marks
// nothing.
TEST(PackageReader, RepeatedParagraphIdsAreMarkedAcrossStories) {
    constexpr const char* W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
    const auto note = [&](const char* paragraph) {
        return std::string("<w:footnotes xmlns:w=\"") + W + "\"><w:footnote w:id=\"1\">" +
               paragraph + "</w:footnote></w:footnotes>";
    };
    const auto comment = [&](const char* paragraph) {
        return std::string("<w:comments xmlns:w=\"") + W + "\"><w:comment w:id=\"0\">" + paragraph +
               "</w:comment></w:comments>";
    };
    // body_marks holds the expected repeatedParaId for each body block. note_mark, when set, is
    // the expected mark on the single footnote's first paragraph.
    struct Case {
        const char* name;
        std::string body;
        Parts more;
        std::vector<bool> body_marks;  // per body block, tables as false
        std::optional<bool> note_mark;
    };
    // Ids match regardless of hex case, so 0000000A and 0000000a repeat. Only the later of a
    // repeated pair is marked; the first occurrence stays unmarked.
    const std::vector<Case> cases = {
        {"in the body, hex case aside",
         R"(<w:p w14:paraId="0000000A"/><w:p w14:paraId="0000000a"/><w:p w14:paraId="0000000B"/>)",
         {},
         {false, true, false},
         {}},
        {"in a table cell",
         R"(<w:p w14:paraId="0000000A"/><w:tbl><w:tr><w:tc>)"
         R"(<w:p w14:paraId="0000000A"/></w:tc></w:tr></w:tbl>)",
         {},
         {false, false},
         {}},
        {"in a footnote",
         R"(<w:p w14:paraId="0000000A"/>)",
         {{"word/footnotes.xml", note(R"(<w:p w14:paraId="0000000A"/>)")}},
         {false},
         true},
        {"only in a comment",
         R"(<w:p w14:paraId="0000000A"/><w:p w14:paraId="0000000B"/>)",
         {{"word/comments.xml", comment(R"(<w:p w14:paraId="0000000A"/>)")}},
         {false, false},
         {}},
        {"none",
         R"(<w:p w14:paraId="0000000A"/><w:p w14:paraId="0000000B"/>)",
         {},
         {false, false},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Parts parts = c.more;
        parts.emplace_back("word/document.xml", tdx_test::document_xml(c.body));
        auto result = read(tdx_test::make_docx(parts));
        ASSERT_TRUE(result) << error_text(result);
        const auto& blocks = result->document.content;
        ASSERT_EQ(blocks.size(), c.body_marks.size());
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            const Paragraph* paragraph = as_paragraph(blocks[i]);
            // A missing mark counts as false. A table block counts as unmarked because
            // as_paragraph gives null for it.
            EXPECT_EQ(paragraph && paragraph->repeatedParaId.value_or(false), c.body_marks[i]) << i;
        }
        // Only the table case ends with a table. The paragraph in its first cell, the later of the
        // pair, must carry the mark.
        if (std::holds_alternative<Shared<Table>>(blocks.back().value)) {
            const auto& table = std::get<Shared<Table>>(blocks.back().value).get();
            const Paragraph* in_cell = as_paragraph(table.rows.at(0).cells.at(0).content.at(0));
            ASSERT_TRUE(in_cell);
            EXPECT_TRUE(in_cell->repeatedParaId.value_or(false));
        }
        if (c.note_mark) {
            ASSERT_TRUE(result->footnotes && result->footnotes->size() == 1);
            const Paragraph* in_note = as_paragraph(result->footnotes->at(0).content.at(0));
            ASSERT_TRUE(in_note);
            EXPECT_EQ(in_note->repeatedParaId.value_or(false), *c.note_mark);
        }
    }
}

TEST(PackageReader, SameBytesReadTheSame) {
    // An unusable textId gets a replacement drawn from the package digest.
    const std::string body = R"(<w:p w14:textId="zz"><w:r><w:t>A</w:t></w:r></w:p>)";
    const std::string bytes =
        tdx_test::make_docx({{"word/document.xml", tdx_test::document_xml(body)}});
    // Two separate reads of the same bytes must agree on the replacement textId, so whatever it is
    // drawn from must be the same on each read.
    auto first = read(bytes);
    auto second = read(bytes);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(as_paragraph(first->document.content[0])->textId,
              as_paragraph(second->document.content[0])->textId);
}

TEST(IsTextPart, NulAndInvalidUtf8AreNotText) {
    // Empty text counts as text, and a complete two-byte UTF-8 sequence (C3 A9) passes. A NUL
    // fails, and so does a lead byte C3 cut off by '<'.
    EXPECT_TRUE(is_text_part(""));
    EXPECT_TRUE(is_text_part("<a>\xc3\xa9</a>"));
    EXPECT_FALSE(is_text_part(std::string_view("<a>\0</a>", 8)));
    EXPECT_FALSE(is_text_part("<a>\xc3</a>"));
}

}  // namespace
}  // namespace docx_parse

namespace docx_parse {
namespace {

// A repeated note Id would become two stories of one name in every later
// whole-document view; the read keeps the first and says so.
TEST(PackageReader, RepeatedNoteIdKeepsTheFirstNoteWithAWarning) {
    // The separator with Id -1 goes to the separator list. Of the two notes with Id 2, only the
    // first is kept, leaving one note, one separator and one warning naming Id 2.
    const std::string notes =
        R"(<w:footnotes xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
        R"(<w:footnote w:type="separator" w:id="-1"><w:p/></w:footnote>)"
        R"(<w:footnote w:id="2"><w:p><w:r><w:t>first</w:t></w:r></w:p></w:footnote>)"
        R"(<w:footnote w:id="2"><w:p><w:r><w:t>second</w:t></w:r></w:p></w:footnote>)"
        R"(</w:footnotes>)";
    auto result =
        read_package(tdx_test::make_docx({{"word/document.xml", tdx_test::document_xml("")},
                                          {"word/footnotes.xml", notes}}),
                     ReadOptions{}, ParseLimits{});
    ASSERT_TRUE(result) << result.error().message();
    ASSERT_TRUE(result->footnotes && result->footnoteSeparators);
    EXPECT_EQ(result->footnotes->size(), 1u);
    EXPECT_EQ(result->footnoteSeparators->size(), 1u);
    EXPECT_EQ(result->warnings,
              std::vector<std::string>{"Footnote 2 appears more than once; only the first "
                                       "footnote with this id is kept."});
}

}  // namespace
}  // namespace docx_parse

namespace docx_parse {
namespace {

TEST(PackageReader, BodyReadsAgainstTheMainPartsRelationships) {
    const std::string rels =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rIdL" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink" Target="https://example.com/" TargetMode="External"/>)"
        R"(</Relationships>)";
    const std::string body =
        R"(<w:p><w:hyperlink r:id="rIdL"><w:r><w:t>link</w:t></w:r></w:hyperlink></w:p>)";
    // The hyperlink's r:id is resolved through the main part's relationships,
    // word/_rels/document.xml.rels, to its external target.
    auto result =
        read_package(tdx_test::make_docx({{"word/document.xml", tdx_test::document_xml(body)},
                                          {"word/_rels/document.xml.rels", rels}}),
                     ReadOptions{}, ParseLimits{});
    ASSERT_TRUE(result) << result.error().message();
    const Paragraph* paragraph = as_paragraph(result->document.content.at(0));
    ASSERT_NE(paragraph, nullptr);
    const auto* link = platform::get_if_unboxed<Hyperlink>(&paragraph->content.at(0).value);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->href, "https://example.com/");
}

// A Strict package names every part through relationships of its own form
// and writes its parts in its own namespaces; it reads as its transitional
// twin: its header, its footer and its chart included.
TEST(PackageReader, AStrictPackageReadsItsHeadersFootersAndCharts) {
    // The Strict relationship namespace takes the place of the transitional one in every
    // relationship Type. The parts themselves use the Strict wordprocessingml and drawingml
    // namespaces.
    const std::string root = "http://purl.oclc.org/ooxml/officeDocument/relationships";
    const auto rels = [&](std::string_view items) {
        return R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)" +
               std::string(items) + "</Relationships>";
    };
    // For example, rel("rId7", "header", "header1.xml") gives a Relationship of Type root +
    // "/header" that targets header1.xml.
    const auto rel = [&](std::string_view id, std::string_view kind, std::string_view target) {
        return fmt::format(R"(<Relationship Id="{}" Type="{}/{}" Target="{}"/>)", id, root, kind,
                           target);
    };
    const std::string w = R"(xmlns:w="http://purl.oclc.org/ooxml/wordprocessingml/main")";
    // Builds an hdr or ftr element in the Strict w namespace, wrapping one paragraph of the given
    // text.
    const auto story = [&](std::string_view element, std::string_view text) {
        return fmt::format("<w:{0} {1}><w:p><w:r><w:t>{2}</w:t></w:r></w:p></w:{0}>", element, w,
                           text);
    };
    // An inline drawing whose graphic data points through rId9 to the chart part.
    const std::string chart_reference =
        R"(<w:p><w:r><w:drawing><wp:inline xmlns:wp="http://purl.oclc.org/ooxml/drawingml/wordprocessingDrawing">)"
        R"(<wp:extent cx="5486400" cy="3200400"/><wp:docPr id="1" name="Chart 1"/>)"
        R"(<a:graphic xmlns:a="http://purl.oclc.org/ooxml/drawingml/main">)"
        R"(<a:graphicData uri="http://purl.oclc.org/ooxml/drawingml/chart">)"
        R"(<c:chart xmlns:c="http://purl.oclc.org/ooxml/drawingml/chart" r:id="rId9"/>)"
        R"(</a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>)";
    const std::string document =
        fmt::format(R"(<w:document {} xmlns:r="{}"><w:body>{}</w:body></w:document>)", w, root,
                    chart_reference);
    auto result = read(tdx_test::make_docx({
        {"_rels/.rels", rels(rel("rId1", "officeDocument", "word/document.xml"))},
        {"word/document.xml", document},
        {"word/_rels/document.xml.rels",
         rels(rel("rId7", "header", "header1.xml") + rel("rId8", "footer", "footer1.xml") +
              rel("rId9", "chart", "charts/chart1.xml"))},
        {"word/header1.xml", story("hdr", "HEADTEXT")},
        {"word/footer1.xml", story("ftr", "FOOTTEXT")},
        {"word/charts/chart1.xml",
         R"(<c:chartSpace xmlns:c="http://purl.oclc.org/ooxml/drawingml/chart"><c:chart>)"
         R"(<c:plotArea><c:barChart/></c:plotArea></c:chart></c:chartSpace>)"},
    }));
    ASSERT_TRUE(result) << error_text(result);
    // Joins each entry's relId with its run texts as "relId:text". It treats every block as a
    // paragraph, which holds for these one-paragraph stories.
    const auto text_of = [](const std::vector<HeaderFooterEntry>& entries) {
        std::string text;
        for (const HeaderFooterEntry& entry : entries)
            for (const BlockContent& block : entry.story.content)
                for (const ParagraphContent& item : as_paragraph(block)->content)
                    if (const auto* run = std::get_if<docx_parse::Run>(&item.value))
                        for (const RunContent& content : run->content)
                            if (const auto* t = std::get_if<RunText>(&content))
                                text += std::string(entry.relId) + ":" + std::string(t->text);
        return text;
    };
    ASSERT_TRUE(result->headerEntries && result->footerEntries);
    EXPECT_EQ(text_of(*result->headerEntries), "rId7:HEADTEXT");
    EXPECT_EQ(text_of(*result->footerEntries), "rId8:FOOTTEXT");

    const Paragraph* paragraph = as_paragraph(result->document.content.at(0));
    ASSERT_NE(paragraph, nullptr);
    const auto* run = std::get_if<docx_parse::Run>(&paragraph->content.at(0).value);
    ASSERT_NE(run, nullptr);
    const auto* chart = std::get_if<RunChart>(&run->content.at(0));
    ASSERT_NE(chart, nullptr);
    // The chart part holds a bare barChart with no direction given, and it reads as chartType
    // "column".
    EXPECT_EQ(chart->chart->chartType, "column");
    EXPECT_EQ(chart->chart->rId, "rId9");
}

// The read's records live in an arena their holders keep: blocks kept after
// the document goes, and copies changed on their own, stay whole.
TEST(PackageReader, RecordsOutliveTheDocumentAndCopiesOwnTheirs) {
    // Both are declared outside the inner block, so they outlive the read result destroyed at its
    // end.
    std::vector<BlockContent> kept;
    std::optional<ParsedDocument> copy;
    {
        auto result = read(tdx_test::make_docx(
            {{"word/document.xml", tdx_test::document_xml(paragraphs_xml({"one", "two"}))}}));
        ASSERT_TRUE(result) << error_text(result);
        // kept copies the block list and copy copies the whole document. Both must stay whole
        // after result is gone.
        kept = result->document.content;
        copy = *result;
    }
    ASSERT_EQ(kept.size(), 2u);
    // paragraph_make_mut gives a writable paragraph for a block: here, the second paragraph held
    // by kept.
    Paragraph* second = paragraph_make_mut(kept[1]);
    ASSERT_NE(second, nullptr);
    // Twenty pushes grow the content list well past its one item. The original run must still read
    // "two" afterwards.
    for (int i = 0; i < 20; ++i) second->content.push_back(second->content.front());
    docx_parse::Run& run = std::get<docx_parse::Run>(second->content.back().value);
    run.content.push_back(RunText{.text = "more"});
    EXPECT_EQ(std::get<RunText>(run.content.front()).text, "two");

    // Changing the copy's first paragraph must leave kept's first paragraph reading "one", so the
    // change reaches only the copy.
    Paragraph* first = paragraph_make_mut(copy->document.content[0]);
    ASSERT_NE(first, nullptr);
    std::get<RunText>(std::get<docx_parse::Run>(first->content.front().value).content.front())
        .text = "changed";
    EXPECT_EQ(
        std::get<RunText>(
            std::get<docx_parse::Run>(as_paragraph(kept[0])->content.front().value).content.front())
            .text,
        "one");
    kept.clear();
    // Now the copy alone holds its second paragraph, as read, and changes
    // it in place.
    Paragraph* alone = paragraph_make_mut(copy->document.content[1]);
    ASSERT_NE(alone, nullptr);
    for (int i = 0; i < 20; ++i) alone->content.push_back(alone->content.front());
    // The list now holds 1 + 20 = 21 items, each a copy of the original run, and the last one's
    // first text is still "two".
    EXPECT_EQ(alone->content.size(), 21u);
    EXPECT_EQ(
        std::get<RunText>(std::get<docx_parse::Run>(alone->content.back().value).content.front())
            .text,
        "two");
}

}  // namespace
}  // namespace docx_parse
