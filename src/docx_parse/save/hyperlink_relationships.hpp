#pragma once
// Before the story parts are written, every external hyperlink's `rId` is
// settled against the relationships part of the part that holds it: a
// relationship that still carries the address stays, one elsewhere in the
// part that carries it is reused, otherwise a new external relationship is
// added. Internal links (an anchor) are never touched.

#include <vector>

#include "docx_parse/model/block.hpp"
#include "docx_parse/save/rels_document.hpp"
#include "docx_parse/save/save_input.hpp"
#include "docx_parse/save/story_survey.hpp"
#include "docx_parse/serializer/context.hpp"
#include "docx_parse/serializer/part_store.hpp"
#include "docx_parse/xml/relationships.hpp"

namespace docx_parse::save {

// Body, notes, headers and footers, each against its own relationships;
// the stories are walked only when the survey found an external link.
serializer::CheckResult write_hyperlink_relationships(SaveInput& input,
                                                      serializer::PartStore& store,
                                                      const RelationshipMap& relationships,
                                                      const StorySurvey& survey);

// Whether the paragraph itself holds a link to an address (no anchor).
bool paragraph_has_external_link(const Paragraph& paragraph);

// The hyperlinks directly in paragraphs (tables and block content controls
// entered; links inside tracked changes, fields and other links keep their
// `rId`).
void assign_hyperlink_relationships(std::vector<BlockContent>& blocks, RelsDocument& document);

}  // namespace docx_parse::save
