#pragma once
// A page's fragments in their three stacking passes: what lies behind the
// text (pictures anchored behind it, shapes behind the document) by z order,
// then every fragment in layout order through the painter of its kind, then
// the pictures that float over the text.

#include <cstdint>
#include <vector>

#include "docx_layout/display_build/block_index.hpp"
#include "docx_layout/display_build/build_context.hpp"
#include "docx_layout/display_list/primitive.hpp"
#include "docx_layout/wire/page_in.hpp"

namespace docx_layout {

// One object painted behind the text: an anchored picture of a paragraph
// (with the paragraph's top) or a shape behind the document.
struct BehindItem {
    std::uint64_t z_order = 0;
    std::int64_t position = INT64_MAX;  // document position; absent sorts last
    const ParagraphBlockIn* paragraph = nullptr;
    const ImageRunIn* run = nullptr;
    double y = 0;              // the top of the paragraph's first line
    double paragraph_top = 0;  // where the paragraph begins, above its space before
    const ShapeFragmentIn* shape_fragment = nullptr;
    const ShapeBlockIn* shape = nullptr;
};

// The page's behind-the-text objects in painting order: by z order, then
// document position, ties in page order.
std::vector<BehindItem> behind_document_items(const PageIn& page, const BlockIndex& blocks);

void paint_page_fragments(std::vector<Primitive>& primitives, const PageIn& page,
                          const BlockIndex& blocks, const BuildContext& context,
                          const PageGeometry& geometry);

// An image fragment's picture; `block` is null when the id names no image.
ImagePrimitive image_fragment_primitive(const ImageFragmentIn& fragment, const ImageBlockIn* block);

}  // namespace docx_layout
