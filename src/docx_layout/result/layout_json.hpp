#pragma once
// The Layout JSON's tables: members in their written order, the optional
// ones left out when absent, non-finite numbers written null.

#include "docx_layout/result/layout.hpp"
#include "platform/json/codec.hpp"
#include "platform/json/record.hpp"

namespace docx_layout {

extern const platform::json::RecordCodec<PageHeaderFooterRefs, 6> PAGE_HEADER_FOOTER_REFS;
extern const platform::json::RecordCodec<Page, 23> PAGE;
extern const platform::json::RecordCodec<HeaderFooterRegion, 2> HEADER_FOOTER_REGION;
extern const platform::json::MapCodec<HeaderFooterRegion> HEADER_FOOTER_REGIONS;
extern const platform::json::RecordCodec<Layout, 6> LAYOUT;

// As the display-list build input carries them: fragments without their
// resolved lines.
extern const platform::json::RecordCodec<Page, 23> RESIDENT_PAGE;
extern const platform::json::RecordCodec<HeaderFooterRegion, 2> RESIDENT_HEADER_FOOTER_REGION;
extern const platform::json::MapCodec<HeaderFooterRegion> RESIDENT_HEADER_FOOTER_REGIONS;
extern const platform::json::RecordCodec<Layout, 6> RESIDENT_LAYOUT;

}  // namespace docx_layout
