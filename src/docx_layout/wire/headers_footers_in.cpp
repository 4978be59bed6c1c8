/*
 * Defines the JSON codecs that read headers and footers in two shapes. The full shape,
 * HEADERS_FOOTERS_IN, carries the page-selection settings, section lists and watermark. The
 * compact shape, HEADERS_FOOTERS_CONTENT_IN, keeps only the distances and each variant's rId,
 * kind, measured blocks, heights and field widths. Each outer codec nests a variant codec, which
 * in turn nests a field-widths codec. Unmarked fields are required, defaulted ones take the struct
 * default when missing, and left_off ones stay empty optionals. In array form, members are read in
 * the order listed, so that order is part of the input format.
 */
#include "docx_layout/wire/headers_footers_in.hpp"

namespace docx_layout {

namespace json = platform::json;

// pmStart and fallbackWidth are required and come first, so [12, 18.5] is a whole record: pm_start
// 12, fallback_width 18.5 and an empty per_page.
constinit const json::RecordCodec<FieldWidthsIn, 3> FIELD_WIDTHS_IN = json::record<FieldWidthsIn>(
    "FieldWidthsIn", json::field<&FieldWidthsIn::pm_start>("pmStart", json::I64),
    json::field<&FieldWidthsIn::fallback_width>("fallbackWidth", json::F64),
    json::field<&FieldWidthsIn::per_page>("perPage", json::F64).defaulted());

// rId and kind are required and lead the list, so ["r1", "footer"] is a whole variant: type
// Default, no section index, heights or visual top, and no measured blocks or field widths; kind
// and type are read by name through the name codecs.
constinit const json::RecordCodec<HfVariantIn, 9> HF_VARIANT_IN = json::record<HfVariantIn>(
    "HfVariantIn", json::field<&HfVariantIn::r_id>("rId", json::STR),
    json::field<&HfVariantIn::kind>("kind", HF_KIND_IN),
    json::field<&HfVariantIn::type>("type", HF_VARIANT_TYPE_IN).defaulted(),
    json::field<&HfVariantIn::section_index>("sectionIndex", json::USIZE).left_off(),
    json::field<&HfVariantIn::measured>("measured", MEASURED_BLOCK_IN).defaulted(),
    json::field<&HfVariantIn::height>("height", json::F64).left_off(),
    json::field<&HfVariantIn::flow_height>("flowHeight", json::F64).left_off(),
    json::field<&HfVariantIn::visual_top>("visualTop", json::F64).left_off(),
    json::field<&HfVariantIn::field_widths>("fieldWidths", FIELD_WIDTHS_IN).defaulted());

// Nothing here is required: both flags, both distances and the watermark stay absent, and the two
// section lists and the variants come out empty, so {} reads as headers and footers with nothing
// set.
constinit const json::RecordCodec<HeadersFootersIn, 8> HEADERS_FOOTERS_IN =
    json::record<HeadersFootersIn>(
        "HeadersFootersIn", json::field<&HeadersFootersIn::title_pg>("titlePg", json::BOOL).left_off(),
        json::field<&HeadersFootersIn::even_and_odd_headers>("evenAndOddHeaders", json::BOOL)
            .left_off(),
        json::field<&HeadersFootersIn::title_page_sections>("titlePageSections", json::USIZE)
            .defaulted(),
        json::field<&HeadersFootersIn::even_and_odd_sections>("evenAndOddSections", json::USIZE)
            .defaulted(),
        json::field<&HeadersFootersIn::header_distance>("headerDistance", json::F64).left_off(),
        json::field<&HeadersFootersIn::footer_distance>("footerDistance", json::F64).left_off(),
        json::field<&HeadersFootersIn::watermark>("watermark", WATERMARK_IN).left_off(),
        json::field<&HeadersFootersIn::variants>("variants", HF_VARIANT_IN).defaulted());

// Has the same type and the same three fields, in the same order, as FIELD_WIDTHS_IN, so both read
// a given field-widths value alike.
constinit const json::RecordCodec<HfFieldWidthContentIn, 3> HF_FIELD_WIDTH_CONTENT_IN =
    json::record<HfFieldWidthContentIn>(
        "HfFieldWidthContentIn",
        json::field<&HfFieldWidthContentIn::pm_start>("pmStart", json::I64),
        json::field<&HfFieldWidthContentIn::fallback_width>("fallbackWidth", json::F64),
        json::field<&HfFieldWidthContentIn::per_page>("perPage", json::F64).defaulted());

// Keeps rId and kind required but has no type, sectionIndex or visualTop; in object form a full
// variant's extra keys are skipped as unknown.
constinit const json::RecordCodec<HfVariantContentIn, 6> HF_VARIANT_CONTENT_IN =
    json::record<HfVariantContentIn>(
        "HfVariantContentIn", json::field<&HfVariantContentIn::r_id>("rId", json::STR),
        json::field<&HfVariantContentIn::kind>("kind", HF_KIND_IN),
        json::field<&HfVariantContentIn::measured>("measured", MEASURED_BLOCK_IN).defaulted(),
        json::field<&HfVariantContentIn::height>("height", json::F64).left_off(),
        json::field<&HfVariantContentIn::flow_height>("flowHeight", json::F64).left_off(),
        json::field<&HfVariantContentIn::field_widths>("fieldWidths", HF_FIELD_WIDTH_CONTENT_IN)
            .defaulted());

// Holds only the distances and variants, so a full input's titlePg, section lists and watermark
// are not members here.
constinit const json::RecordCodec<HeadersFootersContentIn, 3> HEADERS_FOOTERS_CONTENT_IN =
    json::record<HeadersFootersContentIn>(
        "HeadersFootersContentIn",
        json::field<&HeadersFootersContentIn::header_distance>("headerDistance", json::F64)
            .left_off(),
        json::field<&HeadersFootersContentIn::footer_distance>("footerDistance", json::F64)
            .left_off(),
        json::field<&HeadersFootersContentIn::variants>("variants", HF_VARIANT_CONTENT_IN)
            .defaulted());

}  // namespace docx_layout
