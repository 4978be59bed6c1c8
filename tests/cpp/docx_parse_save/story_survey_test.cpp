// The one walk that tells the save's passes whether they have anything to
// do must reach every place each pass reaches: a flag it misses would leave
// a picture unrelated, a link without its relationship or a repeated
// comment reference in the saved package.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "docx_parse/model/image.hpp"
#include "docx_parse/model/paragraph.hpp"
#include "docx_parse/model/table.hpp"
#include "docx_parse/save/story_survey.hpp"

namespace docx_parse::save {
namespace {

// What lists the three kinds of item a save pass changes; Where lists the stories and containers a
// kind can sit in.
enum class What { RangeEnd, Picture, Link };
enum class Where { Body, Cell, Control, Header, Footer, Footnote, Endnote, Separator };

// Each item is one that its pass would act on: a comment range end, a data-URL picture without an
// rId, and a link with an href and no anchor.
ParagraphContent item(What what) {
    switch (what) {
        case What::RangeEnd:
            return ParagraphContent{CommentRange{.type = CommentRangeKind::End, .id = 1}};
        case What::Picture: {
            auto image = std::make_shared<Image>();
            image->src = SharedText(std::string("data:image/png;base64,AA=="));
            docx_parse::Run run;
            run.content.push_back(RunDrawing{std::move(image), std::nullopt});
            return ParagraphContent{std::move(run)};
        }
        case What::Link: {
            Hyperlink link;
            link.href = "https://a.example/";
            return ParagraphContent{std::move(link)};
        }
    }
    // This is reached by no listed kind; it only gives the function a return after the switch.
    return {};
}

// A plain paragraph first, so the walk goes past blocks with nothing.
std::vector<BlockContent> story_with(What what, Where where) {
    Paragraph paragraph;
    paragraph.content.push_back(item(what));
    BlockContent block = make_block(std::move(paragraph));
    // A cell case puts the paragraph into the only cell of a one-row table. A control case puts it
    // inside a block content control, so the walk has to enter both containers.
    if (where == Where::Cell) {
        Table table;
        table.rows.emplace_back().cells.emplace_back().content.push_back(std::move(block));
        block = make_block(std::move(table));
    } else if (where == Where::Control) {
        BlockSdt control;
        control.content.push_back(std::move(block));
        block = make_block(std::move(control));
    }
    std::vector<BlockContent> blocks;
    blocks.push_back(make_block(Paragraph{}));
    blocks.push_back(std::move(block));
    return blocks;
}

SaveInput input_with(What what, Where where) {
    SaveInput input;
    // A header holding only an empty paragraph always comes first. A Header case therefore places
    // its story in the second header, and the walk must go past the first entry.
    input.headers.emplace_back().story.content.push_back(make_block(Paragraph{}));
    std::vector<BlockContent> story = story_with(what, where);
    switch (where) {
        case Where::Body:
        case Where::Cell:
        case Where::Control:
            input.document.content = std::move(story);
            break;
        case Where::Header:
            input.headers.emplace_back().story.content = std::move(story);
            break;
        case Where::Footer:
            input.footers.emplace_back().story.content = std::move(story);
            break;
        case Where::Footnote:
            input.footnotes.emplace_back().content = std::move(story);
            break;
        case Where::Endnote:
            input.endnotes.emplace_back().content = std::move(story);
            break;
        // The separator case uses endnote separators only.
        case Where::Separator:
            input.endnote_separators.emplace_back().content = std::move(story);
            break;
    }
    return input;
}

// All 24 pairs of kind and story are tried. Each flag must be set only for its own kind, so
// finding one kind never raises another kind's flag.
TEST(StorySurvey, FindsEachKindWhereverAPassLooks) {
    for (What what : {What::RangeEnd, What::Picture, What::Link})
        for (Where where : {Where::Body, Where::Cell, Where::Control, Where::Header, Where::Footer,
                            Where::Footnote, Where::Endnote, Where::Separator}) {
            const StorySurvey survey = survey_stories(input_with(what, where));
            // The trace prints both enum values as numbers, in the order they are declared.
            SCOPED_TRACE(::testing::Message() << "kind " << static_cast<int>(what) << " in story "
                                            << static_cast<int>(where));
            EXPECT_EQ(survey.comment_range_ends, what == What::RangeEnd);
            EXPECT_EQ(survey.pending_pictures, what == What::Picture);
            EXPECT_EQ(survey.external_links, what == What::Link);
        }
}

// What each pass leaves alone is not counted: a range start, a picture
// already related, a link to an anchor.
TEST(StorySurvey, IgnoresWhatNoPassChanges) {
    // One paragraph holds all three: a range start, a picture already given rId7, and a link that
    // has an anchor as well as an href. The anchor alone keeps the link from counting as external.
    SaveInput input;
    Paragraph paragraph;
    paragraph.content.push_back(ParagraphContent{CommentRange{.type = CommentRangeKind::Start}});
    auto image = std::make_shared<Image>();
    image->src = SharedText(std::string("data:image/png;base64,AA=="));
    image->rId = "rId7";
    docx_parse::Run run;
    run.content.push_back(RunDrawing{std::move(image), std::nullopt});
    paragraph.content.push_back(ParagraphContent{std::move(run)});
    Hyperlink link;
    link.href = "https://a.example/";
    link.anchor = "here";
    paragraph.content.push_back(ParagraphContent{std::move(link)});
    input.document.content.push_back(make_block(std::move(paragraph)));
    const StorySurvey survey = survey_stories(input);
    EXPECT_FALSE(survey.comment_range_ends);
    EXPECT_FALSE(survey.pending_pictures);
    EXPECT_FALSE(survey.external_links);
}

}  // namespace
}  // namespace docx_parse::save
