#include <gtest/gtest.h>

#include "docx_edit/editing_doc/raw_edits.hpp"
#include "docx_edit/editing_doc/whole_document.hpp"
#include "seed_fixture.hpp"

namespace docx_edit {
namespace {

struct Build {
    source::SourceIndex index{"word/document.xml", {}};
    std::map<ControlSourceKey, std::vector<SourceControlOccurrence>> source_controls;
    std::vector<ListedControl> listed;
    int listings = 0;
    int scans = 0;

    WholeDocumentSources sources() {
        WholeDocumentSources out;
        out.control_rules = seed_test::accepting_rules();
        out.source_index = &index;
        out.scan_source_parts = [this](SourceSnapshot& snapshot,
                                       std::span<const docx_parse::PackageEntry>,
                                       seed::RawPropertyCounts) {
            ++scans;
            snapshot.control_facts = source_controls;
        };
        out.list_controls = [this](const EditingDoc&) {
            ++listings;
            return std::optional(listed);
        };
        return out;
    }

    platform::Expected<std::unique_ptr<EditingDoc>, std::string> run(const std::string& model) {
        return EditingDoc::from_model(seed_test::envelope_of(model), sources());
    }
};

TEST(WholeDocument, RepeatedStoryNamesFail) {
    Build build;
    auto doc = build.run(
        R"({"package":{"headerEntries":[["rId1:t0:r0c0",{}],["rId1",{"content":[{"type":"table","rows":[{"cells":[{}]}]}]}]]}})");
    ASSERT_FALSE(doc);
    EXPECT_EQ(doc.error(), "story hf:rId1:t0:r0c0 already exists");
    auto missing = build.run(R"({"documents":{}})");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), "parsed DOCX has no package");
}

TEST(WholeDocument, SnapshotAndCommentWrites) {
    Build build;
    auto doc = build.run(R"({"package":{"document":{"content":[{"type":"paragraph","content":[
        {"type":"run","content":[{"type":"text","text":"hello"}]}]},{"type":"table"}]},
        "headerEntries":[["rId1",{}]],
        "relationshipEntries":[["k",{"id":"rId1","type":"t","target":"header2.xml"}]]},
        "warnings":["w"]})");
    ASSERT_TRUE(doc) << doc.error();
    EXPECT_EQ(build.scans, 1);
    EXPECT_EQ(build.listings, 0);  // no source controls: no listing
    const auto snapshot = (*doc)->source_snapshot();
    ASSERT_TRUE(snapshot);
    EXPECT_TRUE(snapshot->stories_from_package);
    EXPECT_EQ(snapshot->part_for_story("hf:rId1"), "word/header2.xml");
    EXPECT_EQ(snapshot->warnings, std::vector<std::string>{"w"});
    EXPECT_TRUE(snapshot->table_grids.contains("body:t0"));
    const auto& log = snapshot->authored_comment_fields;
    ASSERT_TRUE(log);
    EXPECT_TRUE(log->snapshot().empty());
    {
        auto txn = (*doc)->transact(EditOrigin::Local);
        ASSERT_TRUE((*doc)->story_text("body")->insert(txn, 0, "x"));
    }
    EXPECT_TRUE(log->snapshot().empty());
    const seed::StoryWrites put{
        "body", {seed::story_write::PutComment{"4", {{0, 2}}, "A", "D", nullptr}}, {}};
    ASSERT_TRUE((*doc)->write_seeded_records(std::span(&put, 1), EditOrigin::Local,
                                             seed_test::accepting_rules()));
    EXPECT_EQ(log->snapshot(), (std::set<seed::CommentWriteLog::Pair>{{"4", std::nullopt}}));
}

TEST(WholeDocument, ControlsBindOnlyWhenListingAndSourceAgree) {
    const ControlSourceKey key{"word/document.xml", "<w:sdtPr><w:id/></w:sdtPr>"};
    auto control = [](const char* id, const char* text, const char* xml) {
        return ListedControl{id, "body", text ? std::optional<std::string>(text) : std::nullopt,
                             0,  false,  xml};
    };
    struct Case {
        std::vector<ListedControl> listed;
        std::size_t bound;
    };
    const std::vector<Case> cases = {
        {{control("a", "one", "<w:sdtPr><w:id/></w:sdtPr>"),
          control("b", "two", "<w:sdtPr><w:showingPlcHdr/><w:id/></w:sdtPr>")},
         2},
        {{control("a", "one", "<w:sdtPr><w:id/></w:sdtPr>"),
          control("b", "other", "<w:sdtPr><w:id/></w:sdtPr>")},
         0},
        {{control("a", "one", "<w:sdtPr><w:id/></w:sdtPr>")}, 0},
        {{control("a", "one", "<w:sdtPr><w:id/></w:sdtPr>"),
          control("b", nullptr, "<w:sdtPr><w:id/></w:sdtPr>")},
         0},
        {{control("a", "one", "<w:sdtPr><w:id/></w:sdtPr>"), control("x", "zz", "<w:other/>"),
          control("b", "two", "<w:sdtPr><w:id/></w:sdtPr>")},
         2},
    };
    for (const Case& c : cases) {
        Build build;
        build.source_controls[key] = {{"one", {}}, {"two", {}}};
        build.listed = c.listed;
        auto doc = build.run(R"({"package":{"document":{"content":[]}}})");
        ASSERT_TRUE(doc) << doc.error();
        EXPECT_EQ(build.listings, 1);
        const auto bindings = (*doc)->source_snapshot()->control_provenance.get();
        ASSERT_TRUE(bindings);
        EXPECT_EQ(bindings->size(), c.bound);
        if (c.bound) EXPECT_EQ(bindings->at("b").second, 1u);
    }
}

TEST(WholeDocument, PackageParagraphIdsAreNeverHandedOut) {
    const std::vector<docx_parse::PackageEntry> entries = {
        {"word/commentsIds.xml", R"(<c paraId="5103BC21"/>)"}};
    Build build;
    WholeDocumentSources sources = build.sources();
    sources.package_entries = entries;
    auto doc = EditingDoc::from_model(
        seed_test::envelope_of(R"({"package":{"document":{"content":[]}}})"), sources);
    ASSERT_TRUE(doc);
    // "abc" would first draw 5103BC21.
    IdAllocator allocator(**doc);
    EXPECT_EQ(allocator.next_para_id("abc"), 0x272428CEu);
}

}  // namespace
}  // namespace docx_edit
