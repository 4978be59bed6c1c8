/*
 * Decides before a save which comment references to drop, so that each comment whose range ends
 * somewhere keeps one reference where paragraphs are written. plan_stories classifies each story
 * as kept, fully written, written only for changed paragraph IDs, or written only for addressed
 * body blocks. decide_flags reads the collected reference records against those plans and marks
 * each reference to remove. remove_flagged_comment_references then applies the flags while walking
 * stories and blocks in the same order the records were collected. Nothing is done when no story
 * has a comment range end or no record has a reference.
 */
#include "docx_parse/save/story_plan.hpp"

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "docx_parse/save/comment_references.hpp"
#include "docx_parse/save/paragraph_visit.hpp"
#include "docx_parse/save/rels_document.hpp"
#include "docx_parse/save/story_parts.hpp"
#include "docx_parse/xml/part_names.hpp"

namespace docx_parse::save {

namespace {

// ChangedParagraphs writes only the paragraphs whose ID is in changed_ids, and AddressedBlocks
// writes only the top-level body blocks listed in addressed_blocks.
enum class StoryPlan { Kept, Written, ChangedParagraphs, AddressedBlocks };

struct Story {
    std::vector<BlockContent>* blocks;
    StoryPlan plan;
};

bool stamped(const StoryPlanScope& scope, const serializer::PartStore& store,
             std::string_view part) {
    // Stamped parts are compared by store alias; with no stamped set, nothing counts as stamped.
    return scope.stamped != nullptr && scope.stamped->contains(store.alias(part));
}

bool header_footer_written(const HeaderFooterEntry& entry, const RelationshipType& type,
                           const RelationshipMap& relationships, const serializer::PartStore& store,
                           const StoryPlanScope& scope) {
    // A header or footer is written only when its relationship is a story relationship whose
    // target resolves to a part that is not stamped.
    const Relationship* relationship = relationships.find(entry.relId);
    if (!is_story_relationship(relationship, type)) return false;
    auto part = resolve_part_target(store.main_part_name(), relationship->target);
    if (!part) return false;
    return !stamped(scope, store, *part);
}

// Body, headers, footers, footnotes, endnotes, footnote separators, endnote
// separators: the order the records and the flags share.
std::vector<Story> plan_stories(SaveInput& input, const RelationshipMap& relationships,
                                const serializer::PartStore& store, const StoryPlanScope& scope) {
    // For the body, addressing takes precedence over stamping, and stamping over changed IDs.
    const bool addressed = scope.addressed_blocks != nullptr;
    StoryPlan body = StoryPlan::Written;
    if (addressed)
        body = StoryPlan::AddressedBlocks;
    else if (stamped(scope, store, store.main_part_name()))
        body = StoryPlan::Kept;
    else if (scope.changed_ids != nullptr)
        body = StoryPlan::ChangedParagraphs;
    std::vector<Story> stories{{&input.document.content, body}};
    auto written = [&](bool yes) {
        // Gives Written only when no blocks are addressed, so in an addressed save even a writable
        // header is Kept.
        return !addressed && yes ? StoryPlan::Written : StoryPlan::Kept;
    };
    for (HeaderFooterEntry& entry : input.headers)
        stories.push_back(
            {&entry.story.content, written(header_footer_written(entry, HEADER_RELATIONSHIP_TYPE,
                                                                 relationships, store, scope))});
    for (HeaderFooterEntry& entry : input.footers)
        stories.push_back(
            {&entry.story.content, written(header_footer_written(entry, FOOTER_RELATIONSHIP_TYPE,
                                                                 relationships, store, scope))});
    // When changed paragraph IDs are given, every note is kept; otherwise a note is also kept when
    // its part is stamped or it has verbatim XML.
    const bool notes_kept = scope.changed_ids != nullptr;
    const auto add_notes = [&](std::vector<Note>& notes, std::string_view part) {
        for (Note& note : notes)
            stories.push_back({&note.content, written(!notes_kept && !stamped(scope, store, part) &&
                                                      !note.verbatimXml)});
    };
    add_notes(input.footnotes, FOOTNOTES_PART);
    add_notes(input.endnotes, ENDNOTES_PART);
    add_notes(input.footnote_separators, FOOTNOTES_PART);
    add_notes(input.endnote_separators, ENDNOTES_PART);
    return stories;
}

// Whether the record's paragraph is written from the model.
bool is_written(const CommentReferenceRecord& record, const Story& story,
                const StoryPlanScope& scope) {
    switch (story.plan) {
        case StoryPlan::Kept:
            return false;
        case StoryPlan::Written:
            return true;
        case StoryPlan::ChangedParagraphs:
            // A record without a paragraph ID never counts as changed.
            return record.paraId && scope.changed_ids->contains(*record.paraId);
        case StoryPlan::AddressedBlocks:
            // Nested records never count as addressed, since addressing uses top-level block
            // indices.
            return !record.nested && scope.addressed_blocks->contains(record.blockIndex);
    }
    return false;
}

bool contains(const std::vector<double>& ids, double id) {
    for (double candidate : ids)
        if (candidate == id) return true;
    return false;
}

CommentReferenceFlags decide_flags(const std::vector<CommentReferenceRecord>& records,
                                   const std::vector<Story>& stories, const StoryPlanScope& scope) {
    // First pass: ended_somewhere gathers every ID with a range end in any record, and present
    // gathers IDs already covered, either by a range end in a written paragraph or by a reference
    // in a paragraph that is not written.
    std::unordered_set<double> ended_somewhere;
    std::unordered_set<double> present;
    for (const CommentReferenceRecord& record : records) {
        const bool written = is_written(record, stories[record.storyIndex], scope);
        for (double id : record.rangeEndIds) {
            ended_somewhere.insert(id);
            if (written) present.insert(id);
        }
        // References in paragraphs that are not written keep their source markup, so they always
        // stay and count as present.
        if (!written) present.insert(record.referenceIds.begin(), record.referenceIds.end());
    }
    CommentReferenceFlags flags;
    flags.reserve(records.size());
    std::unordered_set<double> seen_in_save;
    for (const CommentReferenceRecord& record : records) {
        // One flag vector per record, in record order, with one entry per reference ID.
        std::vector<bool>& own = flags.emplace_back();
        std::unordered_set<double> seen_in_record;
        const bool written = is_written(record, stories[record.storyIndex], scope);
        for (double id : record.referenceIds) {
            bool remove = false;
            // A reference stays when its comment's range ends nowhere, or when its paragraph is
            // not written.
            if (!ended_somewhere.contains(id) || !written)
                remove = false;
            else if (contains(record.rangeEndIds, id))
                remove = !seen_in_record.insert(id).second;
            else if (present.contains(id))
                remove = true;
            else
                remove = !seen_in_save.insert(id).second;
            own.push_back(remove);
        }
    }
    return flags;
}

}  // namespace

bool paragraph_has_comment_range_end(const Paragraph& paragraph) {
    // Only the paragraph's direct content items are checked for a range end.
    for (const ParagraphContent& item : paragraph.content)
        if (const auto* range = std::get_if<CommentRange>(&item.value);
            range && range->type == CommentRangeKind::End)
            return true;
    return false;
}

std::unordered_set<std::string> changed_paragraph_id_set(std::span<const std::string> ids) {
    // Duplicate IDs collapse into one entry.
    return {ids.begin(), ids.end()};
}

void plan_story_comment_marks(SaveInput& input, const RelationshipMap& relationships,
                              const serializer::PartStore& store, const StoryPlanScope& scope) {
    const std::vector<Story> stories = plan_stories(input, relationships, store, scope);
    // Only a reference whose comment's range ends somewhere can go; without
    // any range end there is nothing to reconcile.
    auto any_range_end = [&] {
        // A survey answers directly; otherwise every story is scanned.
        if (scope.survey != nullptr) return scope.survey->comment_range_ends;
        for (const Story& story : stories)
            if (any_paragraph(*story.blocks, ControlReach::Enter, paragraph_has_comment_range_end))
                return true;
        return false;
    };
    if (!any_range_end()) return;
    std::vector<CommentReferenceRecord> records;
    // Each record carries its story and block indices, which decide_flags uses to look up the
    // story's plan.
    for (std::size_t story = 0; story < stories.size(); ++story) {
        const std::vector<BlockContent>& blocks = *stories[story].blocks;
        for (std::size_t block = 0; block < blocks.size(); ++block)
            collect_comment_references(blocks[block], story, block, records);
    }
    bool any_reference = false;
    for (const CommentReferenceRecord& record : records)
        any_reference = any_reference || !record.referenceIds.empty();
    if (!any_reference) return;

    const CommentReferenceFlags flags = decide_flags(records, stories, scope);
    // The ordinal runs across every block of every story in collection order, so the flag vectors
    // are consumed in the order they were made.
    std::size_t ordinal = 0;
    for (const Story& story : stories)
        for (BlockContent& block : *story.blocks)
            remove_flagged_comment_references(block, flags, ordinal);
}

}  // namespace docx_parse::save
