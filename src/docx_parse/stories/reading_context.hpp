#pragma once
// What every story of one package read is read against: the main part's
// relationships, theme, styles, numbering, media, charts,
// the one parse budget and the determinism seed, and the body readers'
// services. The package reader fills it once; each story reader derives
// the context of its own part from it.

#include <cstdint>
#include <functional>
#include <string_view>

#include "docx_parse/content/block_context.hpp"
#include "docx_parse/model/chart_part.hpp"
#include "docx_parse/model/media.hpp"
#include "docx_parse/model/numbering.hpp"
#include "docx_parse/model/section.hpp"
#include "docx_parse/model/styles.hpp"
#include "docx_parse/xml/parse_budget.hpp"
#include "docx_parse/xml/relationships.hpp"
#include "ooxml_drawingml/theme/theme.hpp"
#include "platform/xml/element.hpp"

namespace docx_parse {

struct ReadingContext {
    const RelationshipMap* main_relationships = nullptr;
    const ooxml_drawingml::Theme* theme = nullptr;
    const StyleLookup* styles = nullptr;
    const DocDefaults* doc_defaults = nullptr;  // null when the style sheet has none
    const NumberingDefinitions* numbering = nullptr;
    const MediaCollection* media = nullptr;
    const ChartMap* charts = nullptr;
    ParseBudget* budget = nullptr;
    std::uint32_t* seed = nullptr;  // advanced in reading order
    const DrawingServices* drawings = nullptr;
    const ListServices* lists = nullptr;
    RunFormattingShare* formatting_share = nullptr;
    ParaIdTally* para_ids = nullptr;
    std::function<SectionProperties(const platform::xml::XmlElement& sectPr)>
        read_section_properties;
};

// The context of one story part: its stored name and the relationships it
// resolves Ids against (its own, or the main part's when it has none), the
// latter also in `blocks` for the block readers.
struct StoryContext {
    BlockReadContext blocks;
    const RelationshipMap* relationships = nullptr;
};

// Comments carry no list rendering, so their stories read without
// numbering.
StoryContext story_context(const ReadingContext& context, std::string_view part_name,
                           const RelationshipMap* relationships, bool with_numbering = true);

}  // namespace docx_parse
