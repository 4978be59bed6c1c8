// Embeds inside paragraphs in the structured export: images, note and
// comment references, breaks, and the objects the export names but does
// not describe.

#include <gtest/gtest.h>

#include "walk_fixture.hpp"

using namespace docx_edit;
using platform::crdt::Value;
using walk_test::body;
using walk_test::paragraph;
using walk_test::read_export;
using walk_test::seeded_doc;

namespace {

// The body paragraph "ab" with one embed of the given entries between a and b.
std::unique_ptr<EditingDoc> with_embed(std::vector<std::pair<std::string, Value>> entries) {
    // Seeding failure returns the null pointer as is, so callers must check it before use.
    auto doc = seeded_doc(body(paragraph("P", "ab")));
    if (!doc) return doc;
    auto text = doc->story_text("body");
    auto txn = doc->transact(EditOrigin::Local);
    // Offset 1 puts the embed between "a" and "b"; all entries are set in the same local
    // transaction.
    auto record = text->insert_embed(txn, 1);
    for (auto& [key, value] : entries) record->set(txn, key, std::move(value));
    return doc;
}

// The embed's inline as exported, plus every diagnostic message of the export in order.
struct Projected {
    Inline object;
    std::vector<std::string> messages;
};

// Exports with default options and expects three inlines: "a", the embed, "b". The object is
// copied only when exactly three are present. Otherwise it stays default-constructed and the
// callers' comparisons fail, next to the size failure that prints the JSON.
Projected project(std::vector<std::pair<std::string, Value>> entries) {
    auto doc = with_embed(std::move(entries));
    EXPECT_TRUE(doc);
    const auto result = read_export(*doc, ValidatedExportOptions{});
    Projected out;
    const auto& block = result.stories.at(0).blocks.at(0);
    const auto& inlines = std::get<ParagraphBlock>(block.kind).paragraph.inlines;
    EXPECT_EQ(inlines.size(), 3u) << result.to_json();
    if (inlines.size() == 3) out.object = inlines[1];
    for (const Diagnostic& d : result.diagnostics) out.messages.push_back(d.message);
    return out;
}

}  // namespace

TEST(ExportInlineObjects, ReferencesAndBreaks) {
    // A noteRef that names footnoteRefId becomes a footnote reference with id "7". Since the
    // document holds no such note, a single diagnostic says so.
    const auto note = project({{"_kind", Value("noteRef")}, {"footnoteRefId", Value("7")}});
    EXPECT_EQ(note.object.kind,
              (InlineKind{NoteReferenceInline{NoteKind::Footnote, "7", std::nullopt}}));
    EXPECT_EQ(note.messages,
              std::vector<std::string>{
                  "The note reference names note 7, which the document does not hold."});

    // Without footnoteRefId the reference is read as an endnote with an empty id.
    const auto endnote = project({{"_kind", Value("noteRef")}});
    EXPECT_EQ(endnote.object.kind,
              (InlineKind{NoteReferenceInline{NoteKind::Endnote, "", std::nullopt}}));

    // A field whose modelKind is commentReference becomes a comment reference, and the numeric
    // commentId 5 is exported as the string "5".
    const auto comment = project({{"_kind", Value("field")},
                                  {"modelKind", Value("commentReference")},
                                  {"commentId", Value(5)}});
    EXPECT_EQ(comment.object.kind, (InlineKind{CommentReferenceInline{"5", std::nullopt}}));
    EXPECT_EQ(comment.messages,
              std::vector<std::string>{
                  "The comment reference names comment 5, which the document does not hold."});

    // A break whose type is "page" is still exported as a line break, and no diagnostic is raised.
    const auto line = project({{"_kind", Value("break")}, {"type", Value("page")}});
    EXPECT_EQ(line.object.kind, (InlineKind{BreakInline{BreakKind::Line}}));
    EXPECT_TRUE(line.messages.empty());
}

// Each embed kind below becomes an UnsupportedInline that holds an element name and optional text,
// with exactly one diagnostic naming that element.
TEST(ExportInlineObjects, ObjectsNamedButNotDescribed) {
    struct Case {
        std::vector<std::pair<std::string, Value>> entries;
        UnsupportedInline expected;
    };
    // Display math maps to m:oMathPara and drops the empty plainText, while inline math keeps its
    // text. A chart keeps even an empty title. A shape whose text body has content is a text box;
    // otherwise it is a wsp, which takes its name when the title is not a string. Unparsable
    // shapeJson falls back to a wsp without text. A horizontal rule ignores its alt, and an
    // unknown kind is named as given.
    const std::vector<Case> cases = {
        {{{"_kind", Value("math")}, {"display", Value("block")}, {"plainText", Value("")}},
         {"m:oMathPara", std::nullopt}},
        {{{"_kind", Value("math")}, {"plainText", Value("x=1")}}, {"m:oMath", "x=1"}},
        {{{"_kind", Value("chart")}, {"title", Value("")}}, {"c:chart", ""}},
        {{{"_kind", Value("shape")},
          {"shapeJson", Value(R"({"textBody":{"content":[{}]},"description":"","title":"T"})")}},
         {"wps:txbx", std::nullopt}},
        {{{"_kind", Value("shape")},
          {"shapeJson", Value(R"({"textBody":{"content":[]},"title":7,"name":"N"})")}},
         {"wps:wsp", "N"}},
        {{{"_kind", Value("shape")}, {"shapeJson", Value("{not json")}}, {"wps:wsp", std::nullopt}},
        {{{"_kind", Value("horizontalRule")}, {"alt", Value("x")}}, {"v:rect", std::nullopt}},
        {{{"_kind", Value("foo")}}, {"foo", std::nullopt}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto projected = project(cases[i].entries);
        // The case index labels which row failed.
        EXPECT_EQ(projected.object.kind, InlineKind{cases[i].expected}) << i;
        EXPECT_EQ(projected.messages,
                  std::vector<std::string>{"An inline " + cases[i].expected.element +
                                           " is not represented in the export."})
            << i;
    }
}

TEST(ExportInlineObjects, ImagesAreDescribedNotCopied) {
    // When alt is present but empty, alt_text is absent and the title is not used in its place.
    // Without a source index, the part cannot be resolved.
    const auto image = project({{"_kind", Value("image")},
                                {"rId", Value("rId9")},
                                {"alt", Value("")},
                                {"title", Value("T")}});
    // inline_kind_if gives a pointer to the boxed image, or null for another kind.
    const auto* data = inline_kind_if<ImageInline>(image.object.kind);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->relationship_id, "rId9");
    EXPECT_EQ(data->alt_text, std::nullopt);
    EXPECT_EQ(data->part, std::nullopt);
    ASSERT_FALSE(image.messages.empty());
    EXPECT_EQ(image.messages.back(),
              "Image data is not exported; the image is described by its alt text and "
              "relationship.");
    // With no alt entry at all, the title becomes the alt text.
    const auto titled = project({{"_kind", Value("image")}, {"title", Value("T")}});
    EXPECT_EQ(std::get<platform::Boxed<ImageInline>>(titled.object.kind)->alt_text, "T");
}

TEST(ExportInlineControls, MetadataNestingAndContent) {
    auto run = [](const std::string& text) {
        return R"({"type":"run","content":[{"type":"text","text":")" + text + R"("}]})";
    };
    auto sdt = [](const std::string& properties, const std::string& content) {
        return R"({"type":"inlineSdt","properties":{)" + properties + R"(},"content":[)" + content +
               "]}";
    };
    // The paragraph holds an empty control, then a control tagged "c" that holds run "x" and two
    // nested controls tagged "n0" and "n1".
    auto doc =
        seeded_doc(body(R"({"type":"paragraph","paraId":"P","content":[)" + sdt("", "") + "," +
                        sdt(R"("tag":"c")", run("x") + "," + sdt(R"("tag":"n0")", run("y")) + "," +
                                                sdt(R"("tag":"n1")", run("z"))) +
                        "]}"));
    ASSERT_TRUE(doc);
    const auto result = read_export(*doc, ValidatedExportOptions{});
    const auto& inlines =
        std::get<ParagraphBlock>(result.stories.at(0).blocks.at(0).kind).paragraph.inlines;
    ASSERT_EQ(inlines.size(), 2u) << result.to_json();
    const auto& bare = *std::get<platform::Boxed<ContentControlInline>>(inlines[0].kind);
    // Control ids join the story, the paragraph id and the control's position in the paragraph. An
    // empty control defaults to rich text, with no tag or document id and both flags false.
    EXPECT_EQ(bare.control.control_id, "body|P|0");
    EXPECT_EQ(bare.control.control_type, "richText");
    EXPECT_EQ(bare.control.tag, std::nullopt);
    EXPECT_EQ(bare.control.ooxml_id, std::nullopt);
    EXPECT_FALSE(bare.control.showing_placeholder);
    EXPECT_FALSE(bare.control.data_bound);
    EXPECT_TRUE(bare.inlines.empty());

    const auto& outer = *std::get<platform::Boxed<ContentControlInline>>(inlines[1].kind);
    EXPECT_EQ(outer.control.control_id, "body|P|1");
    // The outer control holds "x" and its two nested controls as three inlines.
    ASSERT_EQ(outer.inlines.size(), 3u);
    EXPECT_EQ(std::get<TextInline>(outer.inlines[0].kind).text, "x");
    // Text inside a control is anchored to the control's id, not to a text range.
    EXPECT_EQ(outer.inlines[0].anchor, (Anchor{ControlAnchor{"body", "body|P|1"}}));
    const auto& second = *std::get<platform::Boxed<ContentControlInline>>(outer.inlines[2].kind);
    // A nested control's id adds its position inside the parent, so n1, the second one, is
    // "body|P|1|1".
    EXPECT_EQ(second.control.control_id, "body|P|1|1");
    EXPECT_EQ(second.control.tag, "n1");
    ASSERT_EQ(second.inlines.size(), 1u);
    EXPECT_EQ(std::get<TextInline>(second.inlines[0].kind).text, "z");
}

TEST(ExportInlineControls, LegacyValueTabsAndTrackedItems) {
    using platform::crdt::Array;
    using platform::crdt::ValueMap;
    auto item = [](const char* text, ValueMap attrs = {}) {
        return Value(ValueMap{
            {"kind", Value("text")}, {"text", Value(text)}, {"attrs", Value(std::move(attrs))}});
    };
    // The attrs of the second item carry a tracked deletion with id 3.
    const ValueMap deletion{{"del", Value(ValueMap{{"id", Value(3)}, {"author", Value("A")}})}};
    // A legacy sdt embed that holds its content as an array of text items: "a\tb", the deleted
    // "gone", and "c".
    const auto projected =
        project({{"_kind", Value("sdt")},
                 {"value", Value("")},
                 {"content", Value(Array{item("a\tb"), item("gone", deletion), item("c")})}});
    const auto* control = inline_kind_if<ContentControlInline>(projected.object.kind);
    ASSERT_NE(control, nullptr);
    ASSERT_EQ(control->inlines.size(), 3u);
    EXPECT_EQ(std::get<TextInline>(control->inlines[0].kind).text, "a");
    EXPECT_TRUE(std::holds_alternative<TabInline>(control->inlines[1].kind));
    // The tab splits "a\tb"; the deleted item is left out, so "b" merges with "c" into "bc".
    EXPECT_EQ(std::get<TextInline>(control->inlines[2].kind).text, "bc");
    ASSERT_FALSE(projected.messages.empty());
    // An empty string still counts as an authored value, and its diagnostic comes first.
    EXPECT_EQ(projected.messages.front(),
              "An authored value replaces this control's content when the document is saved; the "
              "export shows its current content.");

    // A null value raises no authored-value diagnostic.
    const auto no_value = project({{"_kind", Value("sdt")}, {"value", Value(nullptr)}});
    for (const auto& message : no_value.messages)
        EXPECT_EQ(message.find("authored value"), std::string::npos);
}

TEST(ExportFields, CachedResults) {
    // A bare field has no cached result. Its first message uses the generic wording "A field"
    // because no fieldType is set.
    const auto missing = project({{"_kind", Value("field")}});
    const auto* field = inline_kind_if<FieldInline>(missing.object.kind);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->cached_result, CachedResult{MissingResult{}});
    EXPECT_EQ(missing.messages,
              (std::vector<std::string>{
                  "A field is exported with its cached result and is not evaluated.",
                  "A field has no cached result."}));

    // A PAGE field with display text and hasCachedResult: the display text becomes a one-inline
    // result, dirty is kept, and locked defaults to false.
    const auto shown = project({{"_kind", Value("field")},
                                {"fieldType", Value("PAGE")},
                                {"displayText", Value("42")},
                                {"hasCachedResult", Value(true)},
                                {"dirty", Value(true)}});
    const auto& page = *std::get<platform::Boxed<FieldInline>>(shown.object.kind);
    EXPECT_TRUE(page.dirty);
    EXPECT_FALSE(page.locked);
    const auto* result = std::get_if<InlineResult>(&page.cached_result);
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->inlines.size(), 1u);
    EXPECT_EQ(std::get<TextInline>(result->inlines[0].kind).text, "42");
    // The message names the field type in place of "A field", and no missing-result message
    // follows.
    EXPECT_EQ(shown.messages,
              std::vector<std::string>{"PAGE field is exported with its cached result and is not "
                                       "evaluated."});

    // With hasCachedResult false but a resultProjection present, the result is an empty inline
    // result rather than a missing one.
    const auto projected = project({{"_kind", Value("field")},
                                    {"hasCachedResult", Value(false)},
                                    {"resultProjection", Value("r1")}});
    EXPECT_EQ(std::get<platform::Boxed<FieldInline>>(projected.object.kind)->cached_result,
              CachedResult{InlineResult{}});

    // A structured result with a tab is read through a temporary document.
    const auto structured =
        project({{"_kind", Value("field")},
                 {"displayText", Value("ignored")},
                 {"fieldData", Value(R"({"structuredResult":{"inline":[{"type":"run","content":[
              {"type":"text","text":"x"},{"type":"tab"},{"type":"text","text":"y"}]}]}})")}});
    // The structured result takes precedence over displayText: "ignored" does not appear, and the
    // run gives "x", tab, "y".
    const auto& read = std::get<InlineResult>(
        std::get<platform::Boxed<FieldInline>>(structured.object.kind)->cached_result);
    ASSERT_EQ(read.inlines.size(), 3u);
    EXPECT_EQ(std::get<TextInline>(read.inlines[0].kind).text, "x");
    EXPECT_TRUE(std::holds_alternative<TabInline>(read.inlines[1].kind));
    EXPECT_EQ(std::get<TextInline>(read.inlines[2].kind).text, "y");
}

TEST(ExportFields, ResultOverTheFollowingParagraphs) {
    // Paragraph B follows the field's paragraph and will be claimed as the field's result; C stays
    // an ordinary block.
    auto doc = seeded_doc(body(paragraph("P", "ab") + "," + paragraph("B", "result") + "," +
                               paragraph("C", "after")));
    ASSERT_TRUE(doc);
    {
        auto text = doc->story_text("body");
        auto txn = doc->transact(EditOrigin::Local);
        auto record = text->insert_embed(txn, 1);
        record->set(txn, "_kind", Value("field"));
        record->set(txn, "instruction", Value(" 12 "));
        record->set(txn, "hasCachedResult", Value(true));
        // fieldResultBlocks names paragraph B by its id, so B moves into the field's result.
        record->set(txn, "fieldResultBlocks", Value(platform::crdt::Array{Value("B")}));
    }
    const auto result = read_export(*doc, ValidatedExportOptions{});
    const auto& blocks = result.stories.at(0).blocks;
    // Only P and C remain at story level, because B is exported inside the field's cached result.
    ASSERT_EQ(blocks.size(), 2u) << result.to_json();
    const auto& inlines = std::get<ParagraphBlock>(blocks[0].kind).paragraph.inlines;
    ASSERT_EQ(inlines.size(), 3u);
    const auto* held = std::get_if<BlocksResult>(
        &std::get<platform::Boxed<FieldInline>>(inlines[1].kind)->cached_result);
    ASSERT_NE(held, nullptr);
    ASSERT_EQ(held->blocks.size(), 1u);
    EXPECT_EQ(std::get<TextInline>(
                  std::get<ParagraphBlock>(held->blocks[0].kind).paragraph.inlines.at(0).kind)
                  .text,
              "result");
}

TEST(ExportInlineObjects, ImageTargetsInTheirPart) {
    const std::string rels =
        R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/image" Target="media/image1.png"/>)"
        R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/image" Target="http://example.com/a.png" TargetMode="External"/>)"
        R"(</Relationships>)";
    const std::string document =
        R"(<?xml version="1.0" encoding="UTF-8"?><w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body><w:p><w:r><w:t>ab</w:t></w:r></w:p></w:body></w:document>)";
    // A minimal package with the document part and its relationships part: rId1 is an internal
    // image target, rId2 is external, and rId9 is not defined.
    const std::vector<docx_parse::PackageEntry> entries{{"word/document.xml", document},
                                                        {"word/_rels/document.xml.rels", rels}};
    const auto index = source::SourceIndex::build(entries);
    struct Case {
        std::string rid;
        std::optional<std::string> part;
        std::optional<std::string> external;
        std::string first_message;
    };
    // The internal target resolves relative to the word/ folder, giving the part path. The
    // external target is reported as is, with no part. An undefined relationship leaves both empty
    // and puts a diagnostic naming the part first.
    const std::vector<Case> cases = {
        {"rId1", "word/media/image1.png", std::nullopt,
         "Image data is not exported; the image is described by its alt text and relationship."},
        {"rId2", std::nullopt, "http://example.com/a.png",
         "Image data is not exported; the image is described by its alt text and relationship."},
        {"rId9", std::nullopt, std::nullopt,
         "Part word/document.xml has no relationship rId9 for this image."},
    };
    for (const Case& c : cases) {
        WholeDocumentSources sources;
        // The sources refer to the index by pointer, so the index must outlive each document built
        // in the loop.
        sources.source_index = &index;
        auto doc = walk_test::seeded_doc(body(paragraph("P", "ab")), sources);
        ASSERT_TRUE(doc);
        {
            auto text = doc->story_text("body");
            auto txn = doc->transact(EditOrigin::Local);
            auto record = text->insert_embed(txn, 1);
            record->set(txn, "_kind", Value("image"));
            record->set(txn, "rId", Value(c.rid));
        }
        const auto result = read_export(*doc, ValidatedExportOptions{});
        const auto& inlines =
            std::get<ParagraphBlock>(result.stories.at(0).blocks.at(0).kind).paragraph.inlines;
        ASSERT_EQ(inlines.size(), 3u) << result.to_json();
        const auto& image = *std::get<platform::Boxed<ImageInline>>(inlines[1].kind);
        EXPECT_EQ(image.part, c.part) << c.rid;
        EXPECT_EQ(image.external_target, c.external) << c.rid;
        std::vector<std::string> messages;
        for (const auto& d : result.diagnostics) messages.push_back(d.message);
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.front(), c.first_message) << result.to_json();
    }
}

TEST(ExportFields, OversizedDisplayTextStopsTheExport) {
    // A cached display text of 1,200,000 characters cannot fit within a 1024-byte budget.
    auto doc = with_embed({{"_kind", Value("field")},
                           {"hasCachedResult", Value(true)},
                           {"displayText", Value(std::string(1200000, 'x'))}});
    ASSERT_TRUE(doc);
    ValidatedExportOptions options;
    options.max_bytes = 1024;
    const auto result = read_export(*doc, options);
    // The walk stops before the story rather than cutting it, stays within the budget, and ends
    // with the story-too-large notice in place of the general limits message.
    EXPECT_TRUE(result.truncated);
    EXPECT_LE(result.to_json().size(), 1024u);
    ASSERT_FALSE(result.diagnostics.empty());
    EXPECT_EQ(result.diagnostics.back().message,
              "The export stopped before a story too large to project within maxBytes; raise "
              "maxBytes to include it.");
}
