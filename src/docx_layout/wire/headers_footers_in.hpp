#pragma once
// The headers and footers a caller hands to display-list construction: the
// settings that choose a variant for a page (title page, even and odd pages,
// per section), the distances, the watermark, and each variant's measured
// content with the page-by-page widths of its fields.
//
// One "headersFooters" value is read twice, as HeadersFootersIn and as the
// compact HeadersFootersContentIn, so its "variants" must suit both. The
// layout call writes none; only the display extras bring it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "docx_layout/wire/block_in.hpp"
#include "docx_layout/wire/watermark_in.hpp"
#include "platform/json/name_codec.hpp"
#include "platform/json/record.hpp"

namespace docx_layout {

enum class HfKindIn : std::uint8_t { Header, Footer };
enum class HfVariantTypeIn : std::uint8_t { Default, First, Even };

inline constexpr platform::json::NameCodec<HfKindIn, 2> HF_KIND_IN{"HfKindIn",
                                                                   {"header", "footer"}};
inline constexpr platform::json::NameCodec<HfVariantTypeIn, 3> HF_VARIANT_TYPE_IN{
    "HfVariantTypeIn", {"default", "first", "even"}};

// The widths of one page-dependent field (a page number, say) of a story.
struct FieldWidthsIn {
    std::int64_t pm_start = 0;
    double fallback_width = 0;
    std::vector<double> per_page;
    bool operator==(const FieldWidthsIn&) const = default;
};
// The compact form's field widths hold the same three values.
using HfFieldWidthContentIn = FieldWidthsIn;

struct HfVariantIn {
    std::string r_id;
    HfKindIn kind = HfKindIn::Header;
    HfVariantTypeIn type = HfVariantTypeIn::Default;
    std::optional<std::uint64_t> section_index;
    std::vector<MeasuredBlockIn> measured;
    std::optional<double> height;
    std::optional<double> flow_height;
    std::optional<double> visual_top;
    std::vector<FieldWidthsIn> field_widths;
    bool operator==(const HfVariantIn&) const = default;
};

struct HeadersFootersIn {
    std::optional<bool> title_pg;
    std::optional<bool> even_and_odd_headers;
    std::vector<std::uint64_t> title_page_sections;
    std::vector<std::uint64_t> even_and_odd_sections;
    std::optional<double> header_distance;
    std::optional<double> footer_distance;
    std::optional<WatermarkIn> watermark;
    std::vector<HfVariantIn> variants;
    bool operator==(const HeadersFootersIn&) const = default;
};

struct HfVariantContentIn {
    std::string r_id;
    HfKindIn kind = HfKindIn::Header;
    std::vector<MeasuredBlockIn> measured;
    std::optional<double> height;
    std::optional<double> flow_height;
    std::vector<HfFieldWidthContentIn> field_widths;
    bool operator==(const HfVariantContentIn&) const = default;
};

struct HeadersFootersContentIn {
    std::optional<double> header_distance;
    std::optional<double> footer_distance;
    std::vector<HfVariantContentIn> variants;
    bool operator==(const HeadersFootersContentIn&) const = default;
};

extern const platform::json::RecordCodec<FieldWidthsIn, 3> FIELD_WIDTHS_IN;
extern const platform::json::RecordCodec<HfVariantIn, 9> HF_VARIANT_IN;
extern const platform::json::RecordCodec<HeadersFootersIn, 8> HEADERS_FOOTERS_IN;
extern const platform::json::RecordCodec<HfFieldWidthContentIn, 3> HF_FIELD_WIDTH_CONTENT_IN;
extern const platform::json::RecordCodec<HfVariantContentIn, 6> HF_VARIANT_CONTENT_IN;
extern const platform::json::RecordCodec<HeadersFootersContentIn, 3> HEADERS_FOOTERS_CONTENT_IN;

}  // namespace docx_layout
