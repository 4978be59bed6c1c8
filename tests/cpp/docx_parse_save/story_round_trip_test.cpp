// A save that gives stored paragraphs their IDs rebuilds each story through
// its JSON form: whatever the form does not carry back is gone from the
// saved file without an error. So every story, generated at random or read
// from a real package, must read back from its tree as an equal record once
// the state the form leaves out by design (drawing markup, section ranges)
// is carried over. Records are compared, not trees: a field the form has no
// key for writes the same tree twice and would slip past a tree comparison.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "docx_parse/model/chart_part.hpp"
#include "docx_parse/model/horizontal_rule.hpp"
#include "docx_parse/model/image.hpp"
#include "docx_parse/model/shape.hpp"
#include "docx_parse/model/table.hpp"
#include "docx_parse/model_json/block_json.hpp"
#include "docx_parse/model_json/comment_json.hpp"
#include "docx_parse/model_json/model_nesting.hpp"
#include "docx_parse/model_json/story_json.hpp"
#include "docx_parse/package/package_reader.hpp"
#include "docx_parse/save/kept_state_carry.hpp"
#include "docx_parse_model_json/model_json_support.hpp"
#include "support/corpus.hpp"
#include "support/json_flavours.hpp"

namespace docx_parse::save {
namespace {

namespace json = platform::json;

constexpr auto STORY_COMMENTS = json::list_of(COMMENT);
constexpr auto STORY_NOTES = json::list_of(NOTE);

// Long records are cut when a failure prints them.
std::string shown(std::string text) {
    constexpr std::size_t MAX_SHOWN = 3000;
    if (text.size() > MAX_SHOWN) text = text.substr(0, MAX_SHOWN) + "…";
    return text;
}

// The block lists of a story, each with where it sits, in one order for
// the stored story and the one read back.
using BlockLists = std::vector<std::pair<std::string, std::vector<BlockContent>>>;

void add_block_lists(const DocumentBody& body, const std::string& where, BlockLists& out) {
    out.emplace_back(where + "content", body.content);
    if (body.sections)
        for (std::size_t i = 0; i < body.sections->size(); ++i)
            out.emplace_back(where + "section " + std::to_string(i), (*body.sections)[i].content);
}
void add_block_lists(const HeaderFooter& story, const std::string& where, BlockLists& out) {
    out.emplace_back(where + "content", story.content);
}
void add_block_lists(const Note& note, const std::string& where, BlockLists& out) {
    out.emplace_back(where + "content", note.content);
}
void add_block_lists(const Comment& comment, const std::string& where, BlockLists& out) {
    std::vector<BlockContent> paragraphs;
    for (const Paragraph& paragraph : comment.content) paragraphs.push_back(make_block(paragraph));
    out.emplace_back(where + "paragraphs", std::move(paragraphs));
    out.emplace_back(where + "blockContent", comment.blockContent);
}
template <class Item>
void add_block_lists(const std::vector<Item>& items, const std::string& where, BlockLists& out) {
    for (std::size_t i = 0; i < items.size(); ++i)
        add_block_lists(items[i], where + "item " + std::to_string(i) + " ", out);
}

// Where two unequal stories first differ: the first block that differs,
// both written out, or the story itself when every block is equal.
template <class Story>
std::string first_difference(const Story& stored, const Story& back,
                             const json::Codec<Story>& codec) {
    BlockLists stored_lists;
    BlockLists back_lists;
    add_block_lists(stored, "", stored_lists);
    add_block_lists(back, "", back_lists);
    const std::size_t lists = std::min(stored_lists.size(), back_lists.size());
    for (std::size_t l = 0; l < lists; ++l) {
        const auto& [where, blocks] = stored_lists[l];
        const auto& read = back_lists[l].second;
        for (std::size_t i = 0; i < std::min(blocks.size(), read.size()); ++i)
            if (!(blocks[i] == read[i]))
                return where + " block " + std::to_string(i) + ": stored " +
                       shown(json::to_text(blocks[i], BLOCK_CONTENT)) + " read back " +
                       shown(json::to_text(read[i], BLOCK_CONTENT));
        if (blocks.size() != read.size())
            return where + ": " + std::to_string(blocks.size()) + " blocks, read back " +
                   std::to_string(read.size());
    }
    if (stored_lists.size() != back_lists.size())
        return std::to_string(stored_lists.size()) + " block lists, read back " +
               std::to_string(back_lists.size());
    return "outside its blocks: stored " + shown(json::to_text(stored, codec)) + " read back " +
           shown(json::to_text(back, codec));
}

// "ok", or what went wrong: the text that is not the tree, the flavour that
// refused the story with the reader's message, or the flavour whose story
// differs and where. Each flavour reads under the model's nesting budget.
template <class Story>
std::string reads_back_equal(const Story& stored, const json::Codec<Story>& codec) {
    const std::size_t limit = model_json_nesting_limit(ParseLimits{});
    const json::Value tree = json::to_value(stored, codec);
    const std::string text = json::to_text(stored, codec);
    auto parsed = json::parse_value(text, limit);
    if (!parsed) return "the written text does not parse: " + parsed.error().message();
    if (!(*parsed == tree)) return "the written text is not the tree";
    for (const json_test::Via via : json_test::ALL_VIAS) {
        Story back;
        const std::string read = json_test::read_via(via, text, codec, &back, limit);
        const std::string flavour = json_test::via_name(via);
        if (read != "ok") return flavour + " refuses: " + read;
        carry_kept_state(stored, back);
        if (!(back == stored))
            return flavour + " differs at " + first_difference(stored, back, codec);
    }
    return "ok";
}

// Stories generated field by field: a body (its own blocks and sections,
// then a generated paragraph and table), a block content control in a
// body, a note list, a header and a comment list (the body's own comments
// and one more: the rebuild reads the body without them).
TEST(StoryRoundTrip, GeneratedStoriesReadBackEqual) {
    constexpr std::uint32_t SEEDS = 300;
    std::set<std::size_t> paragraph_kinds;
    std::set<std::size_t> run_kinds;
    for (std::uint32_t seed = 0; seed < SEEDS; ++seed) {
        model_json_test::RecordFiller filler(seed);

        DocumentBody body;
        filler.fill(body);
        std::vector<Comment> comments = body.comments.value_or(std::vector<Comment>{});
        body.comments.reset();
        Paragraph paragraph;
        filler.fill(paragraph);
        Table table;
        filler.fill(table);
        body.content.push_back(make_block(std::move(paragraph)));
        body.content.push_back(make_block(std::move(table)));
        EXPECT_EQ(reads_back_equal(body, DOCUMENT_BODY), "ok") << "body, seed " << seed;

        BlockSdt control;
        filler.fill(control);
        DocumentBody control_body;
        control_body.content.push_back(make_block(std::move(control)));
        EXPECT_EQ(reads_back_equal(control_body, DOCUMENT_BODY), "ok")
            << "block content control, seed " << seed;

        std::vector<Note> notes(1 + seed % 2);
        for (Note& note : notes) filler.fill(note);
        EXPECT_EQ(reads_back_equal(notes, STORY_NOTES), "ok") << "notes, seed " << seed;

        HeaderFooter header;
        filler.fill(header);
        EXPECT_EQ(reads_back_equal(header, HEADER_FOOTER), "ok") << "header, seed " << seed;

        filler.fill(comments.emplace_back());
        EXPECT_EQ(reads_back_equal(comments, STORY_COMMENTS), "ok") << "comments, seed " << seed;

        const auto& chosen_items = filler.chosen<decltype(ParagraphContent::value)>();
        paragraph_kinds.insert(chosen_items.begin(), chosen_items.end());
        const auto& chosen_runs = filler.chosen<RunContent>();
        run_kinds.insert(chosen_runs.begin(), chosen_runs.end());
    }
    // The stories above held every kind of paragraph content and run item.
    EXPECT_EQ(paragraph_kinds.size(), std::variant_size_v<decltype(ParagraphContent::value)>);
    EXPECT_EQ(run_kinds.size(), std::variant_size_v<RunContent>);
}

// Every story of every corpus package, as the rebuild meets it: the body
// without its comments, the comments as their own list, each header and
// footer, each note and separator list.
TEST(StoryRoundTrip, CorpusStoriesReadBackEqual) {
    for (const auto& path : testing_support::corpus_files()) {
        SCOPED_TRACE(path.filename().string());
        const std::string bytes = testing_support::file_bytes(path);
        auto parsed = read_package(std::string_view(bytes), {.record_source_ordinals = true},
                                   ParseLimits{});
        ASSERT_TRUE(parsed) << parsed.error().message();

        DocumentBody body = parsed->document;
        body.comments.reset();
        EXPECT_EQ(reads_back_equal(body, DOCUMENT_BODY), "ok") << "body";
        if (parsed->document.comments) {
            EXPECT_EQ(reads_back_equal(*parsed->document.comments, STORY_COMMENTS), "ok")
                << "comments";
        }
        for (const auto* entries : {&parsed->headerEntries, &parsed->footerEntries}) {
            if (!*entries) continue;
            for (const HeaderFooterEntry& entry : **entries) {
                EXPECT_EQ(reads_back_equal(entry.story, HEADER_FOOTER), "ok") << entry.relId;
            }
        }
        for (const auto* notes : {&parsed->footnotes, &parsed->endnotes,
                                  &parsed->footnoteSeparators, &parsed->endnoteSeparators}) {
            if (*notes) {
                EXPECT_EQ(reads_back_equal(**notes, STORY_NOTES), "ok") << "notes";
            }
        }
    }
}

// A field's tree holds the items of its structured content a second time,
// as the reader builds it; a drawing there takes its markup back too.
TEST(StoryRoundTrip, DrawingsOfAFieldTreeKeepTheirMarkup) {
    RunDrawing drawing;
    drawing.image = std::make_shared<const Image>();
    drawing.source = SharedText(std::string("<w:drawing/>"));
    docx_parse::Run run;
    run.content.push_back(drawing);
    const StructuredFieldContent result{std::vector<InlineNode>{InlineNode{{run}}}, std::nullopt};
    StructuredFieldTree nested;
    nested.result = result;
    StructuredFieldTree tree;
    tree.result = result;
    tree.children = std::vector<StructuredFieldTree>{nested};

    SimpleField simple;
    simple.structuredResult = result;
    simple.fieldTree = tree;
    ComplexField complex;
    complex.structuredResult = result;
    complex.fieldTree = tree;
    Paragraph paragraph;
    paragraph.content.push_back(ParagraphContent{simple});
    paragraph.content.push_back(ParagraphContent{complex});
    DocumentBody body;
    body.content.push_back(make_block(std::move(paragraph)));
    EXPECT_EQ(reads_back_equal(body, DOCUMENT_BODY), "ok");
}

}  // namespace
}  // namespace docx_parse::save
