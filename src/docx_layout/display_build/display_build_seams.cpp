// The seams' neutral bodies; each leaves this file when its painter comes.

#include "docx_layout/display_build/display_build_seams.hpp"

namespace docx_layout {

namespace json = platform::json;

std::optional<HfRegion> header_footer_region(HfRegionKind, const HeadersFootersIn&, const PageIn&,
                                             const BuildContext&) {
    return std::nullopt;
}

NoteRegion build_note_region(const NoteAreaIn&, const BuildContext&) { return {}; }

void paint_table_fragment(std::vector<Primitive>&, const TableFragmentIn&, const TableBlockIn&,
                          const TableExtentIn&, const BuildContext&) {}

void cell_content_post_pass(std::vector<Primitive>&, std::size_t, bool, const TableCellRef*, double,
                            double) {}

void paint_text_box_fragment(std::vector<Primitive>&, const TextBoxFragmentIn&,
                             const TextBoxBlockIn&, const std::vector<ParagraphExtentIn>&,
                             const BuildContext&) {}

void push_chart_fragment(std::vector<Primitive>&, const ChartFragmentIn&, const ChartBlockIn&) {}

void paint_anchored_image(std::vector<Primitive>&, const ParagraphBlockIn&, const ImageRunIn&,
                          const PageGeometry&, double) {}

void apply_image_block_metadata(PrimitiveMetadata&, const ImageBlockIn&, double, double) {}

std::optional<Crop> image_crop_from_block(const ImageBlockIn&) { return std::nullopt; }

std::string comment_author_color(std::string_view) { return "#000000"; }

void apply_comment_state(std::vector<Primitive>&, const CommentState&) {}

}  // namespace docx_layout
