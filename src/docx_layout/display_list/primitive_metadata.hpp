#pragma once
// What ties a primitive back to the document: positions, block, paragraph
// and line, table and cell, comments, fields, notes, tracked changes, links,
// content controls, bidi order, language, accessibility, grouping and
// clipping, tab leaders, highlight slices, and drawing properties passed
// through untouched. Every field is optional; in JSON the keys sit beside
// the primitive's own, after them, in this order. Rarely set parts are
// boxed, so a primitive that carries few of them stays small.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "docx_layout/display_list/clip_group.hpp"
#include "docx_layout/display_list/comment_metadata.hpp"
#include "docx_layout/display_list/content_frame.hpp"
#include "docx_layout/display_list/content_origin_metadata.hpp"
#include "docx_layout/display_list/display_number.hpp"
#include "docx_layout/display_list/highlight_slice.hpp"
#include "docx_layout/display_list/leader_glyphs.hpp"
#include "docx_layout/display_list/revision_metadata.hpp"
#include "docx_layout/display_list/sdt_metadata.hpp"
#include "docx_layout/display_list/table_metadata.hpp"
#include "docx_layout/display_list/value_names.hpp"
#include "platform/core/boxed.hpp"
#include "platform/json/record.hpp"
#include "platform/json/value.hpp"

namespace docx_layout {

struct PrimitiveMetadata {
    template <class T>
    using Box = platform::Boxed<T>;
    using Value = platform::json::Value;

    std::optional<std::int64_t> doc_start, doc_end;
    std::optional<DisplayNumber> block_id;
    std::optional<std::string> block_key;
    std::optional<std::int64_t> fragment_doc_start, fragment_doc_end;
    std::optional<std::string> para_id;
    std::optional<std::uint64_t> from_line, to_line, line_index;
    Box<TableCellRef> cell;
    // Present and empty is kept apart from absent.
    std::optional<std::vector<std::string>> comment_ids;
    Box<FieldMetadata> field;
    Box<NoteRefMetadata> note_ref;
    Box<Revision> revision;
    std::optional<bool> list_marker;
    std::optional<RevisionKind> list_marker_revision;
    Box<StructuralRevision> structural_revision;
    Box<std::string> href, tooltip, link_title, link_target;
    std::optional<bool> link_history;
    Box<std::string> link_doc_location;
    Box<SdtAttrs> sdt;
    std::vector<SdtAttrs> sdt_path;
    Box<InlineSdtWidgetAttrs> inline_sdt_widget;
    Box<ChartA11yAttrs> chart;
    std::optional<std::uint64_t> logical_order;
    std::optional<std::uint8_t> bidi_level;
    std::optional<std::string> lang;
    std::optional<bool> decorative;
    Box<std::string> aria_label, aria_description;
    std::optional<bool> hidden_object;
    Box<std::string> group_id;
    Box<CommentMetadata> comment;
    Box<ClipGroupMetadata> clip_group;
    Box<LeaderGlyphMetadata> leader_glyphs;
    Box<HighlightSliceMetadata> highlight_slice;
    std::optional<BorderLineStyle> style;
    std::optional<DisplayNumber> opacity;
    std::optional<bool> flip_h, flip_v;
    Box<std::string> shape_type;
    Box<ContentFrame> content_frame;
    // Free values: any JSON, objects written with their keys in byte order.
    std::vector<Value> effects;
    Box<Value> border, fill_paint, stroke_paint, effect_extent, drawing_scene, text_body_properties;
    Box<std::string> fallback_font;
    Box<Value> modern_effects;
    Box<TableMetadata> table;
    std::optional<bool> inline_shape_atom;

    bool operator==(const PrimitiveMetadata&) const = default;
};

inline constexpr std::size_t PRIMITIVE_METADATA_KEYS = 57;

extern const platform::json::RecordCodec<PrimitiveMetadata, PRIMITIVE_METADATA_KEYS>
    PRIMITIVE_METADATA;

}  // namespace docx_layout
