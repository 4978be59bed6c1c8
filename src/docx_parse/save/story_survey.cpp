/*
 * Learns in one walk whether any paragraph in any story holds a comment range end, an external
 * link or a picture still pending. The walk goes through the body, then headers, footers,
 * footnotes, endnotes and both kinds of separators. It stops at the first paragraph after which
 * all three flags are set.
 */
#include "docx_parse/save/story_survey.hpp"

#include "docx_parse/save/hyperlink_relationships.hpp"
#include "docx_parse/save/paragraph_visit.hpp"
#include "docx_parse/save/story_media.hpp"
#include "docx_parse/save/story_plan.hpp"

namespace docx_parse::save {

StorySurvey survey_stories(const SaveInput& input) {
    StorySurvey survey;
    // True once every flag is set, which ends the walk.
    auto learn = [&survey](const Paragraph& paragraph) {
        // Each flag is tested before its check, so once a flag is set, that paragraph test is
        // never run again.
        survey.comment_range_ends =
            survey.comment_range_ends || paragraph_has_comment_range_end(paragraph);
        survey.external_links = survey.external_links || paragraph_has_external_link(paragraph);
        survey.pending_pictures =
            survey.pending_pictures || paragraph_has_pending_pictures(paragraph);
        return survey.comment_range_ends && survey.external_links && survey.pending_pictures;
    };
    auto story = [&learn](const std::vector<BlockContent>& blocks) {
        return any_paragraph(blocks, ControlReach::Enter, learn);
    };
    // An early return only happens once all three flags are true. If the loops finish instead, the
    // survey holds whatever was found, and may be all false.
    if (story(input.document.content)) return survey;
    for (const auto* entries : {&input.headers, &input.footers})
        for (const HeaderFooterEntry& entry : *entries)
            if (story(entry.story.content)) return survey;
    for (const auto* notes : {&input.footnotes, &input.endnotes, &input.footnote_separators,
                              &input.endnote_separators})
        for (const Note& note : *notes)
            if (story(note.content)) return survey;
    return survey;
}

}  // namespace docx_parse::save
