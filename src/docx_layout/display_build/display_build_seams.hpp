#pragma once
// Seams: the painters the page spine and the paragraph and run painters call
// whose work is not here yet. Until a seam is filled it draws nothing and
// gives the neutral answer noted beside it. Each moves to a file of its own
// when it is filled.
//
//   page borders ................. build_page_border
//   watermarks ................... build_watermark
//   border line styles ........... border_style_from_name
//   paragraph border edges ....... paragraph_border_line
//   paragraph box, mark glyph .... paint_paragraph_box, paint_paragraph_mark
//   list markers, tab leaders .... paint_list_marker, paint_tab_leader,
//     and field widths             field_widths_for
//   content-control metadata ..... sdt_attrs_from_group, sdt_path_from_groups,
//                                  tag_content_controls
//   links, transforms, pictures .. safe_link_target, rotation_from_transform,
//                                  set_image_run_metadata
//   shapes ....................... paint_shape
//   rules, inline pictures ....... paint_horizontal_rule,
//                                  horizontal_rule_fallback_width,
//                                  image_layout_width, paint_inline_image
//   tables (cells are reached
//     from the table painter) .... paint_table_fragment
//   cell content ................. cell_content_post_pass
//   image blocks, text boxes ..... apply_image_block_metadata,
//                                  image_crop_from_block, paint_text_box_fragment
//   charts ....................... push_chart_fragment
//   header and footer regions .... header_footer_region
//   pictures anchored in text .... paint_anchored_image
//   note areas ................... build_note_region
//   comment colours and state .... comment_author_color, apply_comment_state

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "docx_layout/display_build/build_context.hpp"
#include "docx_layout/display_list/display_list.hpp"
#include "docx_layout/wire/block_in.hpp"
#include "docx_layout/wire/comments_in.hpp"
#include "docx_layout/wire/fragment_in.hpp"
#include "docx_layout/wire/headers_footers_in.hpp"
#include "docx_layout/wire/page_in.hpp"

namespace docx_layout {

// ---- page ------------------------------------------------------------------

// `page_borders` is the options' "pageBorders" value, unread. None: no border.
std::optional<PageBorderPrimitive> build_page_border(const platform::json::Value& page_borders,
                                                     const PageIn& page, std::uint64_t page_number);

// `watermark` is the headers-and-footers record's watermark. None.
std::optional<Primitive> build_watermark(const WatermarkIn& watermark, const PageIn& page);

// `headers_footers` is the build input's header and footer record. None.
std::optional<HfRegion> header_footer_region(HfRegionKind kind,
                                             const HeadersFootersIn& headers_footers,
                                             const PageIn& page, const BuildContext& context);

// One region per note area of the page. An empty region.
NoteRegion build_note_region(const NoteAreaIn& note_area, const PageIn& page,
                             const BuildContext& context);

// ---- fragments -------------------------------------------------------------

void paint_table_fragment(std::vector<Primitive>& primitives, const TableFragmentIn& fragment,
                          const TableBlockIn& block, const TableExtentIn& measure,
                          const BuildContext& context);

void cell_content_post_pass(std::vector<Primitive>& primitives, std::size_t from,
                            bool keep_positions, const TableCellRef* cell, double clip_top,
                            double clip_bottom);

void paint_text_box_fragment(std::vector<Primitive>& primitives, const TextBoxFragmentIn& fragment,
                             const TextBoxBlockIn& block,
                             const std::vector<ParagraphExtentIn>& inner_measures,
                             const BuildContext& context);

void paint_shape(std::vector<Primitive>& primitives, const ShapeFragmentIn& fragment,
                 const ShapeBlockIn& block, const BuildContext& context);

void push_chart_fragment(std::vector<Primitive>& primitives, const ChartFragmentIn& fragment,
                         const ChartBlockIn& block);

// `y` is the top of the paragraph's first line, `paragraph_top` where the
// paragraph begins above its space before: a picture placed against the
// paragraph is measured from the latter, one placed against the line from
// the former.
void paint_anchored_image(std::vector<Primitive>& primitives, const ParagraphBlockIn& block,
                          const ImageRunIn& run, const PageGeometry& page, double y,
                          double paragraph_top);

// Leaves the metadata as it was.
void apply_image_block_metadata(PrimitiveMetadata& metadata, const ImageBlockIn& block, double x,
                                double y);
// None.
std::optional<Crop> image_crop_from_block(const ImageBlockIn& block);

// ---- paragraph pieces ------------------------------------------------------

struct ParagraphBoxRequest {
    const ParagraphFragmentIn& fragment;
    const ParagraphBlockIn& block;
    const BlockIdentity& identity;
    double x = 0;  // the fragment's top-left corner
    double y = 0;
    double start_indent = 0;  // after the right-to-left exchange
    double end_indent = 0;
    bool rtl = false;  // the start side is the right one
    const ParaBordersIn* previous_borders = nullptr;
    const ParaBordersIn* next_borders = nullptr;
    // The next paragraph's top when it follows this one in the same column.
    std::optional<double> next_top;
};
// Change bar, shading and border edges, before the fragment's lines.
void paint_paragraph_box(std::vector<Primitive>& primitives, const ParagraphBoxRequest& request);

struct ParagraphMarkRequest {
    const ParagraphFragmentIn& fragment;
    const ParagraphBlockIn& block;
    const BlockIdentity& identity;
    std::size_t lines_shown = 0;
    double last_baseline = 0;
    double pen_x = 0;  // the final pen position of the fragment
};
// The glyph of a revised paragraph mark, after the fragment's last line.
void paint_paragraph_mark(std::vector<Primitive>& primitives, const ParagraphMarkRequest& request);

void paragraph_border_line(std::vector<Primitive>& primitives, const BorderEdgeIn& edge, double x1,
                           double y1, double x2, double y2);

// Solid.
BorderLineStyle border_style_from_name(std::optional<std::string_view> name);

struct ListMarkerRequest {
    const ParaAttrsIn& attrs;
    const BlockIdentity& identity;
    double line_start_x = 0;  // after alignment
    double content_width = 0;
    double baseline = 0;
    double hanging = 0;  // clamped at 0
    bool rtl = false;
};
void paint_list_marker(std::vector<Primitive>& primitives, const ListMarkerRequest& request);
// The room a visible list marker takes before its line's start: its size,
// or the hanging indent (clamped at 0) when larger.
double list_marker_width(const ParaAttrsIn& attrs, double hanging);

struct TabLeaderRequest {
    const TabRunIn& run;
    const ParagraphBlockIn& block;
    const BlockIdentity& identity;
    double fragment_x = 0;
    double pen_x = 0;
    double advance = 0;
    double baseline = 0;
    std::optional<std::uint64_t> logical_order;
};
// The tab's leader and its underline.
void paint_tab_leader(std::vector<Primitive>& primitives, const TabLeaderRequest& request);

// The measured widths of the field starting at `pm_start`. None.
const FieldWidthEntry* field_widths_for(const BuildContext& context,
                                        std::optional<std::int64_t> pm_start);

struct HorizontalRuleRequest {
    const ParagraphBlockIn& block;
    const BlockIdentity& identity;
    std::optional<std::int64_t> doc_start;
    std::optional<std::int64_t> doc_end;
    bool run_hidden = false;
    bool alone_on_line = false;
    double line_start_x = 0;  // fragment x + start indent
    double content_width = 0;
    double baseline = 0;
    double pen_x = 0;
};
struct HorizontalRuleOutcome {
    bool matched = false;    // a rule of the paragraph stands at the item's range
    bool skip_item = false;  // the item advances by 0 and is not drawn
    double pen_x = 0;        // where the item's text starts
};
// Not matched.
HorizontalRuleOutcome paint_horizontal_rule(std::vector<Primitive>& primitives,
                                            const HorizontalRuleRequest& request);
// The width a rule at `doc_start` takes in an estimated line. None.
std::optional<double> horizontal_rule_fallback_width(const ParagraphBlockIn& block,
                                                     std::int64_t doc_start, bool run_hidden,
                                                     double content_width);

// The run's width.
double image_layout_width(const ImageRunIn& run);

struct InlineImageRequest {
    const ImageRunIn& run;
    const BlockIdentity& identity;
    const BuildContext& context;
    std::optional<std::int64_t> doc_start;
    std::optional<std::int64_t> doc_end;
    std::optional<std::uint64_t> logical_order;
    std::uint8_t bidi_level = 0;
    bool only_piece = false;
    double pen_x = 0;
    double line_top = 0;
    double line_height = 0;
    double baseline = 0;
};
// Returns how far the pen moves: the layout width.
double paint_inline_image(std::vector<Primitive>& primitives, const InlineImageRequest& request);

// ---- metadata --------------------------------------------------------------

SdtAttrs sdt_attrs_from_group(const SdtGroupIn& group, std::uint64_t depth);
std::vector<SdtAttrs> sdt_path_from_groups(const std::vector<SdtGroupIn>& groups);
// Stamps primitives [from, end) with the block's controls.
void tag_content_controls(std::vector<Primitive>& primitives, std::size_t from,
                          const std::vector<SdtGroupIn>& groups);

// None: no link is passed on until links are checked.
std::optional<std::string> safe_link_target(std::string_view href);
// 0.
double rotation_from_transform(const std::string* transform);
void set_image_run_metadata(PrimitiveMetadata& metadata, const ImageRunIn& run, double x, double y);

// ---- comments --------------------------------------------------------------

// The comment lists of one build, with the lookups every primitive uses
// built once: the resolved ids as a set, authors by id and by name and
// threads by id (the first entry of each in list order).
class CommentState {
  public:
    CommentState(const std::vector<std::int64_t>& resolved_ids,
                 const std::vector<CommentAuthorIn>& authors,
                 const std::vector<CommentThreadIn>& threads);

    bool resolved(std::int64_t id) const { return resolved_.contains(id); }
    bool any_resolved() const { return !resolved_.empty(); }
    const std::vector<CommentAuthorIn>& authors() const { return authors_; }
    // The first author entry whose id is `id`, else `authors().size()`.
    std::size_t author_by_id(std::string_view id) const;
    std::size_t author_by_name(std::string_view name) const;
    const CommentThreadIn* thread(std::int64_t id) const;

  private:
    std::unordered_set<std::int64_t> resolved_;
    const std::vector<CommentAuthorIn>& authors_;
    const std::vector<CommentThreadIn>& threads_;
    std::unordered_map<std::string_view, std::size_t> authors_by_id_, authors_by_name_;
    std::unordered_map<std::int64_t, std::size_t> threads_by_id_;
};
// The author's own colour, else the comment palette's entry for its index.
std::string comment_author_color(const CommentAuthorIn& author);
// Comment metadata on commented primitives; resolved comment ranges dropped.
void apply_comment_state(std::vector<Primitive>& primitives, const CommentState& state);

}  // namespace docx_layout
