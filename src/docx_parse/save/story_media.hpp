#pragma once
// Pictures built in the model may carry their image as a data URL instead
// of a relationship. Before the story parts are written, each such picture
// gets a media part ("word/media/imageN.ext", numbered above every media
// part of the package) and an image relationship in the relationships part
// of the part that holds it, and takes that relationship's ID. The pass
// reaches every picture a story part writes: in runs, tracked changes,
// hyperlinks, fields, content controls of both levels, table cells and text
// boxes. Pictures read from the package replay their own markup and are
// left alone.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "docx_parse/model/block.hpp"
#include "docx_parse/save/rels_document.hpp"
#include "docx_parse/save/save_input.hpp"
#include "docx_parse/save/story_survey.hpp"
#include "docx_parse/serializer/context.hpp"
#include "docx_parse/serializer/part_store.hpp"
#include "docx_parse/xml/relationships.hpp"

namespace docx_parse::save {

// Body, footnotes, endnotes, headers, footers, in that order, then the
// content types of the new extensions. The stories are walked only when
// the survey found a picture to relate.
serializer::CheckResult write_story_media(SaveInput& input, serializer::PartStore& store,
                                          const RelationshipMap& relationships,
                                          const StorySurvey& survey);

// Whether a written run of the paragraph holds a picture to relate.
bool paragraph_has_pending_pictures(const Paragraph& paragraph);

// The running state of one media pass over the stories.
struct MediaContext {
    serializer::PartStore& store;
    std::uint64_t number;  // the highest media number used so far
    std::set<std::string, std::less<>> extensions;
};

// The pictures of one story, related in `rels`.
serializer::CheckResult materialize_block_images(std::vector<BlockContent>& blocks,
                                                 RelsDocument& rels, MediaContext& media);

}  // namespace docx_parse::save
