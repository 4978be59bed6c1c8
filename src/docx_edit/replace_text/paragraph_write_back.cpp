/*
 * Writes an edit's result back into a model paragraph. The content is replaced either by one text
 * run, or by a sequence of plain runs and tracked insertions and deletions, each run carrying the
 * formatting kept from before. The wrapper spans are then fitted to the new content count. A
 * separate call drops the paragraph's rename-map entry when that entry's fresh ID is the
 * paragraph's current ID.
 */
#include "docx_edit/replace_text/paragraph_write_back.hpp"

#include <algorithm>
#include <string>
#include <utility>
#include <variant>

#include "docx_parse/model/wrapper_spans.hpp"
#include "platform/unicode/white_space.hpp"

namespace docx_edit {

using docx_parse::Paragraph;
using docx_parse::ParagraphContent;
using docx_parse::Run;
using docx_parse::RunText;
using platform::crdt::Value;

namespace {

Run text_run(std::string_view text, const std::optional<KeptRunFormatting>& kept) {
    Run run;
    if (kept) {
        run.formatting = kept->formatting;
        run.propertyChanges = kept->propertyChanges;
    }
    RunText item{std::string(text), std::nullopt};
    // Text with leading or trailing Unicode space is marked to keep that space, so "a " gets
    // preserveSpace while "a b" does not.
    if (platform::unicode::trim_unicode_space(text).size() != text.size())
        item.preserveSpace = true;
    run.content.emplace_back(std::move(item));
    return run;
}

// An absent key, a value that is not a map, or an entry that is not a string all give an empty
// string.
std::string map_string(const Value& map, const char* key) {
    if (const auto* entries = map.as_map()) {
        auto found = entries->find(key);
        if (found != entries->end() && found->second.as_string())
            return std::string(*found->second.as_string());
    }
    return {};
}

docx_parse::TrackedChangeInfo change_info(const std::optional<Value>& revision, double number) {
    docx_parse::TrackedChangeInfo info;
    info.id = number;
    info.author = revision ? map_string(*revision, "author") : std::string();
    // A missing or empty author becomes "Unknown"; a missing date leaves the date unset rather
    // than empty.
    if (info.author.empty()) info.author = "Unknown";
    std::string date = revision ? map_string(*revision, "date") : std::string();
    if (!date.empty()) info.date = std::move(date);
    return info;
}

}  // namespace

void set_paragraph_single_run(Paragraph& paragraph, std::string_view text,
                              const std::optional<KeptRunFormatting>& kept) {
    // The old count is taken before clearing, so the wrapper spans can be refitted from it to the
    // new count of 0 or 1.
    const std::size_t old_size = paragraph.content.size();
    paragraph.content.clear();
    if (!text.empty()) paragraph.content.push_back(ParagraphContent{text_run(text, kept)});
    docx_parse::fit_wrapper_spans_to_rewrite(paragraph.wrappers, old_size,
                                             paragraph.content.size());
}

void set_paragraph_tracked_content(Paragraph& paragraph, std::span<const ReadBackSegment> segments,
                                   const std::optional<KeptRunFormatting>& kept,
                                   double first_revision_number) {
    const std::size_t old_size = paragraph.content.size();
    paragraph.content.clear();
    double number = first_revision_number;
    for (const ReadBackSegment& segment : segments) {
        // Empty segments make no run and take no revision number.
        if (segment.text.empty()) continue;
        Run run = text_run(segment.text, kept);
        if (segment.kind == SegmentKind::Plain) {
            paragraph.content.push_back(ParagraphContent{std::move(run)});
            continue;
        }
        docx_parse::TrackedInline change;
        change.type = segment.kind == SegmentKind::Inserted
                          ? docx_parse::TrackedInlineKind::Insertion
                          : docx_parse::TrackedInlineKind::Deletion;
        // Numbers go up only for tracked segments: from 5, the segments inserted, plain, deleted
        // get 5, none and 6.
        change.info = change_info(segment.revision, number++);
        change.content.push_back(docx_parse::InlineNode{std::move(run)});
        paragraph.content.push_back(ParagraphContent{std::move(change)});
    }
    docx_parse::fit_wrapper_spans_to_rewrite(paragraph.wrappers, old_size,
                                             paragraph.content.size());
}

void forget_para_id_rename(docx_parse::ParaIdRenameMap& renames, std::uint64_t ordinal,
                           std::string_view para_id) {
    // The ordinal's entry is erased only when its fresh ID equals the given ID; no entry, or
    // another fresh ID, leaves the map as it is.
    const auto at = renames.find(ordinal);
    if (at != renames.end() && at->second.fresh_id == para_id) renames.erase(at);
}

}  // namespace docx_edit
