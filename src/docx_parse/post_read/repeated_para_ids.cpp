/*
 * Flags paragraphs whose parsed paragraph ID was already met, with one set shared across stories
 * so the first paragraph in visiting order keeps its ID and later ones are marked.
 */
#include "docx_parse/post_read/repeated_para_ids.hpp"

#include "docx_parse/content/paragraph_reader.hpp"
#include "docx_parse/model/block_walk.hpp"
#include "docx_parse/model/paragraph.hpp"

namespace docx_parse {

void mark_repeated_para_ids_in_blocks(std::vector<BlockContent>& blocks, ParaIdSet& seen) {
    walk_blocks_mut(blocks, [&seen](BlockContent& block) {
        const Paragraph* paragraph = as_paragraph(block);
        // A paragraph without an ID, or whose ID does not parse as hex, neither enters the set nor
        // is marked.
        if (!paragraph || !paragraph->paraId) return;
        const auto value = parse_hex_para_id(*paragraph->paraId);
        if (!value) return;
        // A failed insert means an earlier paragraph holds this value; only then is the paragraph
        // taken for writing.
        if (seen.insert(*value)) return;
        paragraph_make_mut(block)->repeatedParaId = true;
    });
}

void mark_repeated_para_ids(const PostReadStories& stories) {
    ParaIdSet seen;
    // The body goes first, so a body paragraph keeps its ID over a header or note paragraph with
    // the same value.
    if (stories.body) mark_repeated_para_ids_in_blocks(*stories.body, seen);
    for (auto* entries : {stories.headers, stories.footers}) {
        if (!entries) continue;
        for (HeaderFooterEntry& entry : *entries) {
            mark_repeated_para_ids_in_blocks(entry.story.content, seen);
        }
    }
    for (auto* notes : {stories.footnotes, stories.endnotes, stories.footnote_separators,
                        stories.endnote_separators}) {
        if (!notes) continue;
        for (Note& note : *notes) mark_repeated_para_ids_in_blocks(note.content, seen);
    }
}

}  // namespace docx_parse
