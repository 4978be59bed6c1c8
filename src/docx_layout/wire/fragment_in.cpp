/*
 * Defines the codecs for a page's placed fragments, one record per kind, and joins them into a
 * union chosen by the kind key. Each record opens with the same five fields: the block id, then x,
 * y, width and height. After those come the fields of its kind, such as a line range, a row range
 * or document positions. FRAGMENT_IN_KINDS picks the record by tag, and FRAGMENT_IN stores the
 * chosen alternative in FragmentIn's one member.
 */
#include "docx_layout/wire/fragment_in.hpp"

namespace docx_layout {

namespace json = platform::json;

namespace {

// The identifier and the box open every fragment record, in this order.
template <class R>
struct FragmentBoxFields {
    // The block id is neither optional nor defaulted, which makes it the one field every fragment
    // must carry. It is kept as the raw JSON value, so a number and a string id both pass.
    static constexpr auto block_id = json::field<&R::block_id>("blockId", json::JSON_VALUE);
    // The box fields fall back to 0 when missing, so a fragment giving only its block id has a
    // zero box at the origin.
    static constexpr auto x = json::field<&R::x>("x", json::F64).defaulted();
    static constexpr auto y = json::field<&R::y>("y", json::F64).defaulted();
    static constexpr auto width = json::field<&R::width>("width", json::F64).defaulted();
    static constexpr auto height = json::field<&R::height>("height", json::F64).defaulted();
};

using ParagraphFragmentBox = FragmentBoxFields<ParagraphFragmentIn>;
constinit const json::RecordCodec<ParagraphFragmentIn, 11> PARAGRAPH_FRAGMENT_IN =
    json::record<ParagraphFragmentIn>(
        "ParagraphFragmentIn", ParagraphFragmentBox::block_id, ParagraphFragmentBox::x, ParagraphFragmentBox::y,
        ParagraphFragmentBox::width, ParagraphFragmentBox::height,
        json::field<&ParagraphFragmentIn::from_line>("fromLine", json::USIZE).defaulted(),
        json::field<&ParagraphFragmentIn::to_line>("toLine", json::USIZE).defaulted(),
        json::field<&ParagraphFragmentIn::pm_start>("pmStart", json::I64).left_off(),
        json::field<&ParagraphFragmentIn::pm_end>("pmEnd", json::I64).left_off(),
        json::field<&ParagraphFragmentIn::carried_from_prev>("carriedFromPrev", json::BOOL)
            .left_off(),
        json::field<&ParagraphFragmentIn::carried_to_next>("carriedToNext", json::BOOL)
            .left_off());

using TableFragmentBox = FragmentBoxFields<TableFragmentIn>;
// rowStart and rowEnd default to 0, giving an empty row range. clipTop, clipBottom and
// headerRowCount stay unset when missing, and headerRowCount refuses negatives as a usize.
constinit const json::RecordCodec<TableFragmentIn, 12> TABLE_FRAGMENT_IN =
    json::record<TableFragmentIn>(
        "TableFragmentIn", TableFragmentBox::block_id, TableFragmentBox::x, TableFragmentBox::y, TableFragmentBox::width,
        TableFragmentBox::height,
        json::field<&TableFragmentIn::row_start>("rowStart", json::USIZE).defaulted(),
        json::field<&TableFragmentIn::row_end>("rowEnd", json::USIZE).defaulted(),
        json::field<&TableFragmentIn::clip_top>("clipTop", json::F64).left_off(),
        json::field<&TableFragmentIn::clip_bottom>("clipBottom", json::F64).left_off(),
        json::field<&TableFragmentIn::header_row_count>("headerRowCount", json::USIZE)
            .left_off(),
        json::field<&TableFragmentIn::carried_from_prev>("carriedFromPrev", json::BOOL)
            .left_off(),
        json::field<&TableFragmentIn::carried_to_next>("carriedToNext", json::BOOL).left_off());

using ImageFragmentBox = FragmentBoxFields<ImageFragmentIn>;
// An image carries only its positions beyond the shared box.
constinit const json::RecordCodec<ImageFragmentIn, 7> IMAGE_FRAGMENT_IN =
    json::record<ImageFragmentIn>(
        "ImageFragmentIn", ImageFragmentBox::block_id, ImageFragmentBox::x, ImageFragmentBox::y, ImageFragmentBox::width,
        ImageFragmentBox::height, json::field<&ImageFragmentIn::pm_start>("pmStart", json::I64).left_off(),
        json::field<&ImageFragmentIn::pm_end>("pmEnd", json::I64).left_off());

using TextBoxFragmentBox = FragmentBoxFields<TextBoxFragmentIn>;
// zIndex reads as a signed integer, so a text box may sit at a negative depth.
constinit const json::RecordCodec<TextBoxFragmentIn, 9> TEXT_BOX_FRAGMENT_IN =
    json::record<TextBoxFragmentIn>(
        "TextBoxFragmentIn", TextBoxFragmentBox::block_id, TextBoxFragmentBox::x, TextBoxFragmentBox::y,
        TextBoxFragmentBox::width, TextBoxFragmentBox::height,
        json::field<&TextBoxFragmentIn::pm_start>("pmStart", json::I64).left_off(),
        json::field<&TextBoxFragmentIn::pm_end>("pmEnd", json::I64).left_off(),
        json::field<&TextBoxFragmentIn::is_floating>("isFloating", json::BOOL).left_off(),
        json::field<&TextBoxFragmentIn::z_index>("zIndex", json::I64).left_off());

using ShapeFragmentBox = FragmentBoxFields<ShapeFragmentIn>;
// A shape carries both document and editor positions, plus an anchoring flag and a signed zIndex.
constinit const json::RecordCodec<ShapeFragmentIn, 11> SHAPE_FRAGMENT_IN =
    json::record<ShapeFragmentIn>(
        "ShapeFragmentIn", ShapeFragmentBox::block_id, ShapeFragmentBox::x, ShapeFragmentBox::y, ShapeFragmentBox::width,
        ShapeFragmentBox::height, json::field<&ShapeFragmentIn::doc_start>("docStart", json::I64).left_off(),
        json::field<&ShapeFragmentIn::doc_end>("docEnd", json::I64).left_off(),
        json::field<&ShapeFragmentIn::pm_start>("pmStart", json::I64).left_off(),
        json::field<&ShapeFragmentIn::pm_end>("pmEnd", json::I64).left_off(),
        json::field<&ShapeFragmentIn::is_anchored>("isAnchored", json::BOOL).left_off(),
        json::field<&ShapeFragmentIn::z_index>("zIndex", json::I64).left_off());

using ChartFragmentBox = FragmentBoxFields<ChartFragmentIn>;
// A chart carries the same four positions as a shape, but no anchoring flag or depth.
constinit const json::RecordCodec<ChartFragmentIn, 9> CHART_FRAGMENT_IN =
    json::record<ChartFragmentIn>(
        "ChartFragmentIn", ChartFragmentBox::block_id, ChartFragmentBox::x, ChartFragmentBox::y, ChartFragmentBox::width,
        ChartFragmentBox::height, json::field<&ChartFragmentIn::doc_start>("docStart", json::I64).left_off(),
        json::field<&ChartFragmentIn::doc_end>("docEnd", json::I64).left_off(),
        json::field<&ChartFragmentIn::pm_start>("pmStart", json::I64).left_off(),
        json::field<&ChartFragmentIn::pm_end>("pmEnd", json::I64).left_off());

}  // namespace

// The alternatives are listed in the same order as FragmentInKind's variant members, with
// unsupported_alt filling the last member, Unsupported. KIND_KEY names the tag each record is
// chosen by.
constinit const FragmentInKindCodec FRAGMENT_IN_KINDS = json::tagged<FragmentInKind>(
    "FragmentIn", KIND_KEY, json::alt(PARAGRAPH_KIND, PARAGRAPH_FRAGMENT_IN),
    json::alt(TABLE_KIND, TABLE_FRAGMENT_IN), json::alt(IMAGE_KIND, IMAGE_FRAGMENT_IN),
    json::alt(TEXT_BOX_KIND, TEXT_BOX_FRAGMENT_IN), json::alt(SHAPE_KIND, SHAPE_FRAGMENT_IN),
    json::alt(CHART_KIND, CHART_FRAGMENT_IN), unsupported_alt());

// The union read by FRAGMENT_IN_KINDS becomes FragmentIn::kind, so FragmentIn's comparison
// compares the chosen alternative and its fields.
constinit const FragmentInCodec FRAGMENT_IN =
    json::through_member<&FragmentIn::kind>(FRAGMENT_IN_KINDS);

}  // namespace docx_layout
