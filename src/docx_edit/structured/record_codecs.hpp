/*
 * Declares in docx_edit::records the codec constants for the value sets, anchors and export
 * records, with a size helper that works through any of them. The count in a record or union codec
 * type matches what its definition lists: 2 fields for HEADING_INFO, 7 for LIST_INFO and 7
 * alternatives for FORMATTING_MARK. STORY_USE, COMMENT_METADATA, EXPORT_STORY, STRUCTURED_CONTENT
 * and MARKDOWN_ANCHOR are defined in structured_content.cpp. AnchorCodec is the one codec written
 * by hand.
 */
#pragma once
// The JSON descriptions of the export records, one constant per record,
// defined beside each record's writer. Only the record files and the tests
// include this header; callers use the records' own read and write calls.

#include "docx_edit/structured/anchor.hpp"
#include "docx_edit/structured/control_metadata.hpp"
#include "docx_edit/structured/diagnostic.hpp"
#include "docx_edit/structured/export_content.hpp"
#include "docx_edit/structured/heading_list_facts.hpp"
#include "docx_edit/structured/inline_annotations.hpp"
#include "docx_edit/structured/structured_content.hpp"
#include "docx_edit/structured/value_sets.hpp"
#include "platform/json/flat_kind.hpp"
#include "platform/json/name_codec.hpp"
#include "platform/json/record.hpp"
#include "platform/json/union.hpp"

namespace docx_edit::records {

namespace json = platform::json;

// ---- value sets
extern const json::NameCodec<RevisionView, 3> REVISION_VIEW;
extern const json::NameCodec<AnchorScope, 2> ANCHOR_SCOPE;
extern const json::NameCodec<StoryCategory, 6> STORY_CATEGORY;
extern const json::NameCodec<StoryKind, 6> STORY_KIND;
extern const json::NameCodec<HeaderFooterVariant, 3> HEADER_FOOTER_VARIANT;
extern const json::NameCodec<SectionBreakKind, 5> SECTION_BREAK_KIND;
extern const json::NameCodec<BreakKind, 3> BREAK_KIND;
extern const json::NameCodec<ListSuffix, 3> LIST_SUFFIX;
extern const json::NameCodec<VerticalMerge, 3> VERTICAL_MERGE;
extern const json::NameCodec<NoteKind, 2> NOTE_KIND;
extern const json::NameCodec<RevisionKind, 4> REVISION_KIND;
extern const json::NameCodec<RangeView, 2> RANGE_VIEW;
extern const json::NameCodec<UnlocatedReason, 4> UNLOCATED_REASON;
extern const json::NameCodec<DiagnosticSeverity, 3> DIAGNOSTIC_SEVERITY;
extern const json::NameCodec<DiagnosticCode, 18> DIAGNOSTIC_CODE;
extern const json::NameCodec<ControlPlacement, 2> CONTROL_PLACEMENT;
extern const json::NameCodec<ValueUnavailableReason, 4> VALUE_UNAVAILABLE_REASON;

// ---- anchors
extern const json::RecordCodec<TextPosition, 2> TEXT_POSITION;
extern const json::RecordCodec<TextRange, 4> TEXT_RANGE;

// An Anchor read and written as its kind.
struct AnchorCodec final : json::Codec<Anchor> {
    // The constexpr constructor lets ANCHOR be initialized as a constant, like the other codec
    // objects.
    constexpr AnchorCodec() = default;
    std::expected<void, json::Error> read(json::Source& source, Anchor& out) const override;
    json::Value to_value(const Anchor& anchor) const override;
    void write(json::TextWriter& writer, const Anchor& anchor) const override;
};
extern const AnchorCodec ANCHOR;

// ---- records
extern const json::RecordCodec<Diagnostic, 4> DIAGNOSTIC;
extern const json::RecordCodec<ControlMetadata, 8> CONTROL_METADATA;
extern const json::UnionCodec<FormattingMark, 7> FORMATTING_MARK;
extern const json::RecordCodec<Link, 2> LINK;
extern const json::RecordCodec<Revision, 4> REVISION;
extern const json::UnionCodec<OutlineSource, 4> OUTLINE_SOURCE;
extern const json::RecordCodec<HeadingInfo, 2> HEADING_INFO;
extern const json::RecordCodec<ListInfo, 7> LIST_INFO;
extern const json::RecordCodec<CellPosition, 2> CELL_POSITION;
extern const json::RecordCodec<TableCell, 8> TABLE_CELL;
extern const json::RecordCodec<TableRow, 4> TABLE_ROW;
extern const json::RecordCodec<TableData, 2> TABLE_DATA;
extern const json::RecordCodec<ParagraphData, 2> PARAGRAPH_DATA;
extern const json::UnionCodec<CachedResult, 3> CACHED_RESULT;
// These two codecs are built on the kind member of Inline and of Block, the variant whose
// alternative holds the inline's or block's own data.
extern const json::FlatKindCodec<Inline, &Inline::kind> INLINE;
extern const json::FlatKindCodec<Block, &Block::kind> BLOCK;
extern const json::RecordCodec<StoryUse, 2> STORY_USE;
extern const json::RecordCodec<CommentMetadata, 6> COMMENT_METADATA;
extern const json::RecordCodec<ExportStory, 7> EXPORT_STORY;
extern const json::RecordCodec<DocxStructuredContent, 8> STRUCTURED_CONTENT;
extern const json::RecordCodec<MarkdownAnchor, 2> MARKDOWN_ANCHOR;

// The bytes of a value as a codec writes it.
template <class T>
std::size_t json_size_of(const T& value, const json::Codec<T>& codec) {
    // A counting writer runs the full write of the value instead of building text, so the measured
    // size follows the same write path that real output takes. The cost is one walk of the whole
    // value per call.
    json::TextWriter counter = json::TextWriter::counter();
    codec.write(counter, value);
    return counter.size();
}

}  // namespace docx_edit::records
