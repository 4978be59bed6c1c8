// Fresh comment paragraph IDs are drawn only when some comment needs one,
// and then clear of every ID the package and the save's stories use.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "docx_parse/model/paragraph.hpp"
#include "docx_parse/model/shape.hpp"
#include "docx_parse/save/used_paragraph_ids.hpp"

namespace docx_parse::save {
namespace {

Paragraph paragraph_with_id(std::optional<std::string> id) {
    Paragraph paragraph;
    paragraph.paraId = std::move(id);
    return paragraph;
}

TEST(UsedParagraphIds, CommentsNeedFreshIdsOnlyWithoutAnyValidId) {
    struct Case {
        std::string name;
        std::optional<std::string> last_paragraph;  // absent: no paragraphs
        std::optional<std::string> own;
        bool needed;
    };
    const Case cases[] = {
        {"valid last paragraph", "0000AB12", std::nullopt, false},
        {"valid own ID", "nothex!!", "7FFFFFFF", false},
        {"no paragraphs, no ID", std::nullopt, std::nullopt, true},
        {"IDs out of range", "80000000", "1234567", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Comment comment;
        if (c.last_paragraph) comment.content.push_back(paragraph_with_id(c.last_paragraph));
        comment.paraId = c.own;
        SaveInput input;
        input.document.comments = std::vector<Comment>{comment};
        EXPECT_EQ(comments_need_fresh_ids(input), c.needed);
    }
    EXPECT_FALSE(comments_need_fresh_ids(SaveInput{}));
}

TEST(UsedParagraphIds, GatheredFromThePackageAndEveryStory) {
    SaveInput input;
    input.document.content.push_back(make_block(paragraph_with_id("00000001")));
    input.document.content.push_back(
        BlockContent{Shared<RawInlineXml>::make({"<w:p w14:paraId=\"00000002\"/>", {}})});
    HeaderFooterEntry header{"rId1", {}};
    header.story.content.push_back(make_block(paragraph_with_id("00000003")));
    input.headers.push_back(header);
    Note note;
    note.verbatimXml = "<w:footnote><w:p w14:paraId=\"00000004\"/></w:footnote>";
    input.endnote_separators.push_back(note);
    const std::vector<PackageEntry> entries = {
        {"word/comments.xml", "<w:comments><w:p w14:paraId=\"00000005\"/></w:comments>"}};
    // A text box built in the model, inside a hyperlink, holds a paragraph
    // and kept markup; one read from the package replays markup the package
    // scan has seen, so its blocks are not read.
    auto box = std::make_shared<Shape>();
    box->textBody = ShapeTextBody{};
    box->textBody->content = {
        make_block(paragraph_with_id("00000006")),
        make_block(RawInlineXml{"<w:p w14:paraId=\"00000007\"/>", std::nullopt})};
    auto read_box = std::make_shared<Shape>(*box);
    read_box->textBody->content[0] = make_block(paragraph_with_id("00000008"));
    docx_parse::Run run;
    run.content.push_back(RunShape{box, std::nullopt});
    run.content.push_back(RunShape{read_box, SharedText("<w:drawing/>")});
    Hyperlink link;
    link.children.push_back(InlineNode{run});
    Paragraph holder;
    holder.content.push_back(ParagraphContent{link});
    input.footnotes.push_back(Note{});
    input.footnotes.back().content.push_back(make_block(holder));

    serializer::SerializerContext context;
    gather_used_paragraph_ids(input, entries, context);
    EXPECT_EQ(context.used_paragraph_ids, (std::unordered_set<std::uint32_t>{1, 2, 3, 4, 5, 6, 7}));
}

}  // namespace
}  // namespace docx_parse::save
