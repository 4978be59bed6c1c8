/*
 * Settles the relationship id of each external hyperlink against the relationships document of the
 * part that holds it. write_hyperlink_relationships loads one RelsDocument per part: the main
 * part, each notes part, and each header or footer. For each, assign_hyperlink_relationships walks
 * the paragraphs and calls settle on every external link, and the document is then committed back
 * to the store. settle keeps a still-matching id, reuses a relationship found by the link's
 * address, or adds a new one, changing the link's rId in the model. Without external links the
 * stories are not walked.
 */
#include "docx_parse/save/hyperlink_relationships.hpp"

#include <string_view>

#include "docx_parse/save/attribute_scan.hpp"
#include "docx_parse/save/paragraph_visit.hpp"
#include "docx_parse/save/story_parts.hpp"
#include "docx_parse/serializer/xml_writer.hpp"
#include "platform/core/expected.hpp"

namespace docx_parse::save {

namespace {

// A link with no anchor, or an empty one, counts as external.
bool is_external(const Hyperlink& link) {
    return !link.anchor || link.anchor->empty();
}

bool target_matches_href(const RelsDocument& document, std::size_t position,
                         std::string_view href) {
    const ValueSpan& target = document.relationships()[position].target;
    // The stored target is unescaped before comparing, because href holds plain text while the
    // part holds attribute text.
    return target.present() && unescape_attribute_value(document.value(target)) == href;
}

void settle(Hyperlink& link, RelsDocument& document) {
    std::optional<std::size_t> found;
    // An rId unknown to the document leaves found empty.
    if (link.rId) found = document.relationship_index_by_id(*link.rId);
    if (!link.href) {
        // Without an address there is nothing to point at. A dangling rId is dropped, while one
        // the document knows is kept.
        if (!found) link.rId.reset();
        return;
    }
    // The link's own relationship still carries its address, so nothing changes.
    if (found && target_matches_href(document, *found, *link.href)) return;
    // A relationship that no longer matches is left in the part; the link moves to the one found
    // for its address.
    if (auto id = document.find_external_hyperlink_id(*link.href)) {
        link.rId = std::move(*id);
        return;
    }
    // The new id comes from the document, and the address is escaped as attribute text.
    std::string id = document.next_id();
    document.add_relationship(id, HYPERLINK_RELATIONSHIP_TYPE, serializer::escape_xml(*link.href),
                              true);
    link.rId = std::move(id);
}

serializer::CheckResult write_story_hyperlinks(serializer::PartStore& store,
                                               std::string_view rels_name,
                                               std::vector<BlockContent>& blocks) {
    RelsDocument document(load_rels_document(store, rels_name));
    assign_hyperlink_relationships(blocks, document);
    return commit_rels_document(store, rels_name, document);
}

}  // namespace

bool paragraph_has_external_link(const Paragraph& paragraph) {
    for (const ParagraphContent& item : paragraph.content)
        if (const auto* link = platform::get_if_unboxed<Hyperlink>(&item.value);
            link && is_external(*link))
            return true;
    return false;
}

void assign_hyperlink_relationships(std::vector<BlockContent>& blocks, RelsDocument& document) {
    // Paragraphs without an external link are not visited.
    auto wants = [](const Paragraph& paragraph) { return paragraph_has_external_link(paragraph); };
    auto visit = [&document](Paragraph& paragraph) -> serializer::CheckResult {
        for (ParagraphContent& item : paragraph.content)
            if (auto* link = platform::get_if_unboxed<Hyperlink>(&item.value);
                link && is_external(*link))
                settle(*link, document);
        return {};
    };
    (void)visit_paragraphs<serializer::CheckResult>(blocks, ControlReach::Enter, wants, visit);
}

serializer::CheckResult write_hyperlink_relationships(SaveInput& input,
                                                      serializer::PartStore& store,
                                                      const RelationshipMap& relationships,
                                                      const StorySurvey& survey) {
    // With nothing to settle, only the header and footer relationships paths are checked.
    if (!survey.external_links) return check_header_footer_rels_paths(input, store, relationships);
    TDX_TRY_VOID(
        write_story_hyperlinks(store, DEFAULT_MAIN_RELATIONSHIPS_PART, input.document.content));
    for (NotesStory notes : notes_stories(input)) {
        // All the lists of one notes story share one relationships document, committed once after
        // all its notes are settled.
        RelsDocument document(load_rels_document(store, notes.rels_name));
        for (std::vector<Note>* list : notes.lists)
            for (Note& note : *list) assign_hyperlink_relationships(note.content, document);
        TDX_TRY_VOID(commit_rels_document(store, notes.rels_name, document));
    }
    for (HeaderFooterStory story : header_footer_stories(input, relationships)) {
        // Each header or footer uses the relationships path derived from its own part's target. A
        // failure to derive it stops the step, leaving earlier commits in the store.
        const std::string rels_name =
            TDX_TRY(story_rels_path(store.main_part_name(), story.relationship->target));
        TDX_TRY_VOID(write_story_hyperlinks(store, rels_name, story.entry->story.content));
    }
    return {};
}

}  // namespace docx_parse::save
