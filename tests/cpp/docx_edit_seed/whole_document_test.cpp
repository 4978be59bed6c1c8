/*
 * Builds EditingDoc objects from seeded models and checks whole-document behaviour. Clashing story
 * names and a missing package fail, stories keep their seeded order, and the source snapshot
 * records parts, warnings, grids and comment writes. It also checks that listed content controls
 * bind to controls scanned from the source, and that package paragraph ids are reserved. Build
 * indexes a one-part package holding one tagged content control, then hands that index and a
 * counting control-listing callback to EditingDoc::from_model. The ControlBinding tests call
 * bind_source_controls and ControlBindings directly, without building a document.
 */
#include <gtest/gtest.h>

#include "docx_edit/editing_doc/raw_edits.hpp"
#include "docx_edit/editing_doc/whole_document.hpp"
#include "seed_fixture.hpp"

namespace docx_edit {
namespace {

// This main part has one block content control tagged t, wrapping a paragraph with paraId 1A. A
// control listed with text 1A binds to it; one listed with 1B does not.
const char* const MAIN_PART =
    R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" )"
    R"(xmlns:w14="http://schemas.microsoft.com/office/word/2010/wordml"><w:body>)"
    R"(<w:sdt><w:sdtPr><w:tag w:val="t"/></w:sdtPr><w:sdtContent><w:p w14:paraId="1A"/>)"
    R"(</w:sdtContent></w:sdt></w:body></w:document>)";
// These are the same properties XML as the scanned control, so listed controls can match it.
const char* const CONTROL_PROPERTIES = R"(<w:sdtPr><w:tag w:val="t"/></w:sdtPr>)";

struct Build {
    // entries is declared before index because index is built from it in its initializer; swapping
    // the two members would index an unbuilt vector.
    const std::vector<docx_parse::PackageEntry> entries{{"word/document.xml", MAIN_PART}};
    source::SourceIndex index = source::SourceIndex::build(entries);
    // This is returned to EditingDoc as the result of listing controls.
    std::vector<ListedControl> listed;
    // Counts how often EditingDoc asks for the listing, so tests can tell whether binding ran.
    int listings = 0;

    WholeDocumentSources sources() {
        WholeDocumentSources out;
        out.source_index = &index;
        // The callback captures this, so the Build must outlive any document build that calls it.
        out.list_controls = [this](const EditingDoc&) {
            ++listings;
            return std::optional(listed);
        };
        return out;
    }

    std::expected<std::unique_ptr<EditingDoc>, std::string> run(const std::string& model) {
        return EditingDoc::from_model(seed_test::envelope_of(model), sources());
    }
};

TEST(WholeDocument, RepeatedStoryNamesFail) {
    Build build;
    // Header rId1 holds a table whose cell story becomes hf:rId1:t0:r0c0. That name clashes with
    // the header entry already seeded under the same name.
    auto doc = build.run(
        R"({"package":{"headerEntries":[["rId1:t0:r0c0",{}],["rId1",{"content":[{"type":"table","rows":[{"cells":[{}]}]}]}]]}})");
    ASSERT_FALSE(doc);
    EXPECT_EQ(doc.error(), "story hf:rId1:t0:r0c0 already exists");
    // A model without a package is rejected before any story is seeded.
    auto missing = build.run(R"({"documents":{}})");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), "parsed DOCX has no package");
}

// A story's sub-stories are complete, and written, before the story itself:
// what the order of the stories decides still comes out as written in that
// order.
TEST(WholeDocument, StoriesWrittenAsSeededKeepTheirOrder) {
    const auto one_cell_table = [](const std::string& block) {
        return R"({"type":"table","rows":[{"cells":[{"content":[)" + block + "]}]}]}";
    };
    const auto control = [](const std::string& id) {
        return R"({"type":"blockSdt","properties":{"id":)" + id + R"(},"content":[]})";
    };
    const auto body = [](const std::string& blocks) {
        return R"({"package":{"document":{"content":[)" + blocks + "]}}}";
    };
    Build build;
    // With no indexed parts there are no source controls to bind.
    build.index.parts.clear();

    auto doc = build.run(body(control("1") + "," + one_cell_table(control("2"))));
    ASSERT_TRUE(doc) << doc.error();
    // Each story numbers its own controls, so the cell's control is sdt0 again under the cell's
    // name.
    EXPECT_EQ((*doc)->stories().keys(),
              (std::vector<std::string>{"body", "body:sdt0", "body:t0:r0c0",
                                        "body:t0:r0c0:sdt0"}));

    // Of two stories that cannot be written, the earlier one is reported,
    // though the cell's story is complete first.
    auto failed = build.run(body(control("9223372036854775808") + "," +
                                 one_cell_table(control("9223372036854775809"))));
    ASSERT_FALSE(failed);
    // The error names the body's control, not the one inside the cell.
    EXPECT_NE(failed.error().find("9223372036854775808"), std::string::npos) << failed.error();
}

TEST(WholeDocument, SnapshotAndCommentWrites) {
    Build build;
    build.index.parts.clear();  // a source without content controls
    auto doc = build.run(R"({"package":{"document":{"content":[{"type":"paragraph","content":[
        {"type":"run","content":[{"type":"text","text":"hello"}]}]},{"type":"table"}]},
        "headerEntries":[["rId1",{}]],
        "relationshipEntries":[["k",{"id":"rId1","type":"t","target":"header2.xml"}]]},
        "warnings":["w"]})");
    ASSERT_TRUE(doc) << doc.error();
    EXPECT_EQ(build.listings, 0);  // no source controls: no listing
    const auto snapshot = (*doc)->source_snapshot();
    ASSERT_TRUE(snapshot);
    // The header story's part is the relationship target resolved under word/, and warnings pass
    // through unchanged.
    EXPECT_TRUE(snapshot->stories_from_package);
    EXPECT_EQ(snapshot->part_for_story("hf:rId1"), "word/header2.xml");
    EXPECT_EQ(snapshot->warnings, std::vector<std::string>{"w"});
    // A table without rows still records a grid under its key.
    EXPECT_TRUE(snapshot->table_grids.contains("body:t0"));
    const auto& log = snapshot->authored_comment_fields;
    ASSERT_TRUE(log);
    EXPECT_TRUE(log->snapshot().empty());
    {
        // The braces end the transaction object before the seeded write below.
        auto txn = (*doc)->transact(EditOrigin::Local);
        ASSERT_TRUE((*doc)->story_text("body")->insert(txn, 0, "x"));
    }
    // Ordinary text edits leave the comment log empty; only the seeded PutComment below adds an
    // entry, keyed by comment id "4".
    EXPECT_TRUE(log->snapshot().empty());
    const seed::StoryWrites put{
        "body", {seed::story_write::PutComment{"4", {{0, 2}}, "A", "D", nullptr}}, {}};
    ASSERT_TRUE((*doc)->write_seeded_records(std::span(&put, 1), EditOrigin::Local));
    EXPECT_EQ(log->snapshot(), (std::set<seed::CommentWriteLog::Pair>{{"4", std::nullopt}}));
}

TEST(WholeDocument, ListedControlsBindToTheScannedSource) {
    const std::string model = std::string(R"({"package":{"document":{"content":[)") +
                              R"({"type":"blockSdt","properties":{"rawPropertiesXml":")" +
                              R"(<w:sdtPr><w:tag w:val=\"t\"/></w:sdtPr>"},"content":[]}]}}})";
    // The same model is run twice. Only the listed text differs, yet the callback runs once each
    // time because the source has a control.
    for (const char* text : {"1A", "1B"}) {
        Build build;
        build.listed = {ListedControl{"c", "body", text, 0, false, CONTROL_PROPERTIES}};
        auto doc = build.run(model);
        ASSERT_TRUE(doc) << doc.error();
        EXPECT_EQ(build.listings, 1);
        const auto bindings = (*doc)->source_snapshot()->control_provenance.get();
        ASSERT_TRUE(bindings);
        EXPECT_EQ(bindings->size(), std::string_view(text) == "1A" ? 1u : 0u) << text;
    }
}

TEST(ControlBinding, GroupsMatchOnlyInNumberAndText) {
    // One source group: a part plus properties XML, with two occurrences whose texts are one and
    // two.
    const ControlSourceKey key{"word/document.xml", "<w:sdtPr><w:id/></w:sdtPr>"};
    const ControlFacts source = {
        {key, {{"one", {}}, {"two", {}}}}};
    auto control = [](const char* id, const char* text, const char* xml,
                      const char* story = "body") {
        return ListedControl{id, story, text ? std::optional<std::string>(text) : std::nullopt,
                             0,  false, xml};
    };
    const char* plain = "<w:sdtPr><w:id/></w:sdtPr>";
    struct Case {
        std::vector<ListedControl> listed;
        std::size_t bound;
    };
    // Both controls bind when the listed count and texts match the group, even if one adds
    // showingPlcHdr. A differing text, a missing control, or a null text binds nothing. Controls
    // with other XML, or in a story with no part, are skipped without breaking the match.
    const std::vector<Case> cases = {
        {{control("a", "one", plain),
          control("b", "two", "<w:sdtPr><w:showingPlcHdr/><w:id/></w:sdtPr>")},
         2},
        {{control("a", "one", plain), control("b", "other", plain)}, 0},
        {{control("a", "one", plain)}, 0},
        {{control("a", "one", plain), control("b", nullptr, plain)}, 0},
        {{control("a", "one", plain), control("x", "zz", "<w:other/>"), control("b", "two", plain)},
         2},
        {{control("a", "one", plain), control("h", "zz", plain, "hf:x"),
          control("b", "two", plain)},
         2},
    };
    // Only the body story resolves to a part, so hf:x controls fall outside every group.
    const auto part_for_story = [](std::string_view story) {
        return story == "body" ? std::optional<std::string>("word/document.xml") : std::nullopt;
    };
    for (const Case& c : cases) {
        const ControlBindings bindings = bind_source_controls(source, c.listed, part_for_story);
        EXPECT_EQ(bindings.size(), c.bound);
        if (c.bound) {
            // b is the second occurrence of the group, position 1.
            EXPECT_EQ(bindings.at("b").position, 1u);
        }
    }
}

TEST(ControlBinding, FoundInAnyOrderAndRebound) {
    ControlBindings bindings;
    bindings.add("a", BoundOccurrence{0, {}});
    bindings.add("b", BoundOccurrence{1, {}});
    bindings.add("c", BoundOccurrence{2, {}});
    // Adding b again replaces its occurrence rather than adding a fourth binding, so b is later
    // found at 7.
    bindings.add("b", BoundOccurrence{7, {}});
    EXPECT_EQ(bindings.size(), 3u);
    // In order, out of order, skipping one, unbound, then in order again.
    std::size_t cursor = 0;
    const std::vector<std::pair<std::string, std::optional<std::size_t>>> lookups = {
        {"a", 0}, {"c", 2}, {"b", 7}, {"x", std::nullopt}, {"c", 2}, {"a", 0}, {"b", 7}};
    for (const auto& [identity, position] : lookups) {
        // find returns the binding whatever the order of lookups relative to the cursor, and null
        // for an unbound identity.
        const BoundOccurrence* found = bindings.find(identity, cursor);
        ASSERT_EQ(found != nullptr, position.has_value()) << identity;
        if (found) {
            EXPECT_EQ(found->position, *position) << identity;
        }
    }
    // at throws for an identity that was never added, unlike find.
    EXPECT_THROW(bindings.at("x"), std::out_of_range);
}

TEST(WholeDocument, PackageParagraphIdsAreNeverHandedOut) {
    const std::vector<docx_parse::PackageEntry> entries = {
        {"word/commentsIds.xml", R"(<c paraId="5103BC21"/>)"}};
    Build build;
    WholeDocumentSources sources = build.sources();
    // The paragraph id listed in commentsIds.xml must be reserved by the allocator.
    sources.package_entries = entries;
    auto doc = EditingDoc::from_model(
        seed_test::envelope_of(R"({"package":{"document":{"content":[]}}})"), sources);
    ASSERT_TRUE(doc);
    // "abc" would first draw 5103BC21.
    IdAllocator allocator(**doc);
    EXPECT_EQ(allocator.next_para_id("abc"), 0x272428CEu);

    // A build from the parsed document reserves its own package's IDs.
    docx_parse::ParsedDocument model;
    model.packageEntries = entries;
    // Built from a ParsedDocument with empty sources, the document still reads the package entries
    // carried in the model itself.
    auto from_parsed = EditingDoc::from_model(std::move(model), WholeDocumentSources{});
    ASSERT_TRUE(from_parsed) << from_parsed.error();
    IdAllocator parsed_allocator(**from_parsed);
    EXPECT_EQ(parsed_allocator.next_para_id("abc"), 0x272428CEu);
}

}  // namespace
}  // namespace docx_edit
