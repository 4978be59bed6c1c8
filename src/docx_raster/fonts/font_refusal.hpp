#pragma once
// A font store's failure as the raster's refusal, for
// `TDX_TRY_MAP(store.call(...), font_refusal)`.

#include "docx_raster/errors/raster_error.hpp"
#include "ooxml_text/fonts/font_store_error.hpp"

namespace docx_raster {

inline RasterError font_refusal(const ooxml_text::FontStoreError& error) {
    return RasterError::refusal_text(error.message());
}

}  // namespace docx_raster
