#include "docx_layout/display_list/primitive_metadata.hpp"

namespace docx_layout {

namespace json = platform::json;
using Meta = PrimitiveMetadata;

// Keys the primitive's own kind also has ("opacity", "decorative") are
// claimed by the kind first when reading; this record sees them only on the
// kinds without such a field.
constinit const json::RecordCodec<Meta, PRIMITIVE_METADATA_KEYS> PRIMITIVE_METADATA =
    json::record<Meta>(
        "PrimitiveMetadata", json::field<&Meta::doc_start>("docStart", json::I64),
        json::field<&Meta::doc_end>("docEnd", json::I64),
        json::field<&Meta::block_id>("blockId", DISPLAY_NUMBER),
        json::field<&Meta::block_key>("blockKey", json::STR),
        json::field<&Meta::fragment_doc_start>("fragmentDocStart", json::I64),
        json::field<&Meta::fragment_doc_end>("fragmentDocEnd", json::I64),
        json::field<&Meta::para_id>("paraId", json::STR),
        json::field<&Meta::from_line>("fromLine", json::U64),
        json::field<&Meta::to_line>("toLine", json::U64),
        json::field<&Meta::line_index>("lineIndex", json::U64),
        json::field<&Meta::cell>("cell", TABLE_CELL_REF),
        json::field<&Meta::comment_ids>("commentIds", json::STR),
        json::field<&Meta::field>("field", FIELD_METADATA),
        json::field<&Meta::note_ref>("noteRef", NOTE_REF_METADATA),
        json::field<&Meta::revision>("revision", REVISION),
        json::field<&Meta::list_marker>("listMarker", json::BOOL),
        json::field<&Meta::list_marker_revision>("listMarkerRevision", REVISION_KIND),
        json::field<&Meta::structural_revision>("structuralRevision", STRUCTURAL_REVISION),
        json::field<&Meta::href>("href", json::STR),
        json::field<&Meta::tooltip>("tooltip", json::STR),
        json::field<&Meta::link_title>("linkTitle", json::STR),
        json::field<&Meta::link_target>("linkTarget", json::STR),
        json::field<&Meta::link_history>("linkHistory", json::BOOL),
        json::field<&Meta::link_doc_location>("linkDocLocation", json::STR),
        json::field<&Meta::sdt>("sdt", SDT_ATTRS),
        json::field<&Meta::sdt_path>("sdtPath", SDT_ATTRS).defaulted().omit_empty(),
        json::field<&Meta::inline_sdt_widget>("inlineSdtWidget", INLINE_SDT_WIDGET),
        json::field<&Meta::chart>("chart", CHART_A11Y),
        json::field<&Meta::logical_order>("logicalOrder", json::U64),
        json::field<&Meta::bidi_level>("bidiLevel", json::U8),
        json::field<&Meta::lang>("lang", json::STR),
        json::field<&Meta::decorative>("decorative", json::BOOL),
        json::field<&Meta::aria_label>("ariaLabel", json::STR),
        json::field<&Meta::aria_description>("ariaDescription", json::STR),
        json::field<&Meta::hidden_object>("hiddenObject", json::BOOL),
        json::field<&Meta::group_id>("groupId", json::STR),
        json::field<&Meta::comment>("comment", COMMENT_METADATA),
        json::field<&Meta::clip_group>("clipGroup", CLIP_GROUP),
        json::field<&Meta::leader_glyphs>("leaderGlyphs", LEADER_GLYPHS),
        json::field<&Meta::highlight_slice>("highlightSlice", HIGHLIGHT_SLICE),
        json::field<&Meta::style>("style", BORDER_LINE_STYLE),
        json::field<&Meta::opacity>("opacity", DISPLAY_NUMBER),
        json::field<&Meta::flip_h>("flipH", json::BOOL),
        json::field<&Meta::flip_v>("flipV", json::BOOL),
        json::field<&Meta::shape_type>("shapeType", json::STR),
        json::field<&Meta::content_frame>("contentFrame", CONTENT_FRAME),
        json::field<&Meta::effects>("effects", json::JSON_VALUE).defaulted().omit_empty(),
        json::field<&Meta::border>("border", json::JSON_VALUE),
        json::field<&Meta::fill_paint>("fillPaint", json::JSON_VALUE),
        json::field<&Meta::stroke_paint>("strokePaint", json::JSON_VALUE),
        json::field<&Meta::effect_extent>("effectExtent", json::JSON_VALUE),
        json::field<&Meta::drawing_scene>("drawingScene", json::JSON_VALUE),
        json::field<&Meta::text_body_properties>("textBodyProperties", json::JSON_VALUE),
        json::field<&Meta::fallback_font>("fallbackFont", json::STR),
        json::field<&Meta::modern_effects>("modernEffects", json::JSON_VALUE),
        json::field<&Meta::table>("table", TABLE_METADATA),
        json::field<&Meta::inline_shape_atom>("inlineShapeAtom", json::BOOL))
        .objects_only();

}  // namespace docx_layout
