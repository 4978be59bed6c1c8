#include <gtest/gtest.h>

#include "docx_edit/editing_doc/raw_edits.hpp"
#include "docx_edit/editing_doc/whole_document.hpp"
#include "seed_fixture.hpp"

namespace docx_edit {

// The build stores whatever snapshot the source index makes; the tests make
// one holding the source controls and the bindings it receives.
struct SourceSnapshot {
    std::map<ControlSourceKey, std::vector<SourceControlOccurrence>> controls;
    mutable std::optional<ControlBindings> provenance;
};

namespace {

struct Built {
    std::unique_ptr<EditingDoc> doc;
    std::shared_ptr<seed::CommentWriteLog> log;
    std::set<std::string> fonts;
    int listings = 0;
};

WholeDocumentSources sources_for(Built& built, SourceSnapshot snapshot,
                                 std::vector<ListedControl> listed = {}) {
    WholeDocumentSources sources;
    sources.control_rules = seed_test::accepting_rules();
    sources.make_snapshot = [&built, snapshot](seed::SeedOutput& output,
                                               std::shared_ptr<seed::CommentWriteLog> log) {
        built.log = std::move(log);
        built.fonts = output.known_fonts;
        return std::make_shared<const SourceSnapshot>(snapshot);
    };
    sources.source_controls = [](const SourceSnapshot& s) { return &s.controls; };
    sources.list_controls = [&built, listed](const EditingDoc&) {
        ++built.listings;
        return std::optional(listed);
    };
    sources.part_for_story = [](const SourceSnapshot&, std::string_view story) {
        return story == "body" ? std::optional<std::string>("word/document.xml") : std::nullopt;
    };
    sources.store_provenance = [](const SourceSnapshot& s, ControlBindings bindings) {
        if (!s.provenance) s.provenance = std::move(bindings);
    };
    return sources;
}

platform::Expected<std::unique_ptr<EditingDoc>, std::string> build(
    const std::string& text, const WholeDocumentSources& sources) {
    return EditingDoc::from_model(seed_test::envelope_of(text), sources);
}

TEST(WholeDocument, RepeatedStoryNamesFail) {
    Built built;
    auto doc = build(
        R"({"package":{"headerEntries":[["rId1:t0:r0c0",{}],["rId1",{"content":[{"type":"table","rows":[{"cells":[{}]}]}]}]]}})",
        sources_for(built, {}));
    ASSERT_FALSE(doc);
    EXPECT_EQ(doc.error(), "story hf:rId1:t0:r0c0 already exists");
    EXPECT_FALSE(build(R"({"documents":{}})", sources_for(built, {})));
}

TEST(WholeDocument, CommentWritesAfterTheBuildAreLogged) {
    Built built;
    auto doc = build(R"({"package":{"document":{"content":[{"type":"paragraph","content":[
        {"type":"run","formatting":{"fontFamily":{"ascii":" Arial "}},"content":[{"type":"text","text":"hello"}]}]}]},
        "fontTable":{"fonts":[]}}})",
                     sources_for(built, {}));
    ASSERT_TRUE(doc) << doc.error();
    EXPECT_EQ(built.fonts, std::set<std::string>{"Arial"});
    ASSERT_TRUE(built.log);
    EXPECT_TRUE(built.log->snapshot().empty());
    EXPECT_EQ(built.listings, 0);  // no source controls: no listing
    ASSERT_TRUE((*doc)->source_snapshot());
    {
        auto txn = (*doc)->transact(EditOrigin::Local);
        ASSERT_TRUE((*doc)->story_text("body")->insert(txn, 0, "x"));
    }
    EXPECT_TRUE(built.log->snapshot().empty());
    const seed::StoryWrites put{
        "body", {seed::story_write::PutComment{"4", {{0, 2}}, "A", "D", nullptr}}, {}};
    ASSERT_TRUE((*doc)->write_seeded_records(std::span(&put, 1), EditOrigin::Local,
                                             seed_test::accepting_rules()));
    EXPECT_EQ(built.log->snapshot(), (std::set<seed::CommentWriteLog::Pair>{{"4", std::nullopt}}));
}

TEST(WholeDocument, ControlsBindOnlyWhenListingAndSourceAgree) {
    const ControlSourceKey key{"word/document.xml", "<w:sdtPr><w:id/></w:sdtPr>"};
    SourceSnapshot snapshot;
    snapshot.controls[key] = {{"one"}, {"two"}};
    auto control = [](const char* id, const char* text, const char* xml) {
        return ListedControl{id, "body", text ? std::optional<std::string>(text) : std::nullopt,
                             0,  false,  xml};
    };
    const std::string model = R"({"package":{"document":{"content":[]}}})";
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
        Built built;
        auto doc = build(model, sources_for(built, snapshot, c.listed));
        ASSERT_TRUE(doc) << doc.error();
        EXPECT_EQ(built.listings, 1);
        const auto stored = (*doc)->source_snapshot();
        ASSERT_TRUE(stored && stored->provenance);
        EXPECT_EQ(stored->provenance->size(), c.bound);
        if (c.bound) EXPECT_EQ(stored->provenance->at("b").second, 1u);
    }
}

TEST(WholeDocument, PackageParagraphIdsAreNeverHandedOut) {
    const std::vector<docx_parse::PackageEntry> entries = {
        {"word/commentsIds.xml", R"(<c paraId="5103BC21"/>)"}};
    Built built;
    WholeDocumentSources sources = sources_for(built, {});
    sources.package_entries = entries;
    auto doc = build(R"({"package":{"document":{"content":[]}}})", sources);
    ASSERT_TRUE(doc);
    // "abc" would first draw 5103BC21.
    IdAllocator allocator(**doc);
    EXPECT_EQ(allocator.next_para_id("abc"), 0x272428CEu);
}

}  // namespace
}  // namespace docx_edit
