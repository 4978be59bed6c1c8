#pragma once
// Text primitives name their font with a CSS font shorthand ("italic 700
// 14.667px Calibri, sans-serif"). Painting needs a family, a pixel size and
// three flags from it, parsed once per page render through a bounded cache.

#include <cstddef>
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "docx_raster/errors/raster_error.hpp"
#include "platform/core/string_hash.hpp"

namespace docx_raster {

struct CssFont {
    std::string family;  // first family, quotes and surrounding white space removed
    float size = 0.0f;   // px, finite and above zero
    bool bold = false;
    bool italic = false;
    bool small_caps = false;
    std::string face_key;  // the key registered faces are filed under
};

inline constexpr std::size_t CSS_FONT_CACHE_MAX_ENTRIES = 256;
inline constexpr std::size_t CSS_FONT_CACHE_MAX_KEY_BYTES = 65'536;

// The font, or the refusal naming what was refused.
std::expected<CssFont, RasterError> parse_css_font(std::string_view text);

// Parsed shorthands of one page render. Never pruned: past its bounds a text
// is parsed at each use instead of stored.
class CssFontCache {
  public:
    std::expected<std::shared_ptr<const CssFont>, RasterError> resolve(std::string_view text);

    std::size_t size() const { return entries_.size(); }
    std::size_t key_bytes() const { return key_bytes_; }

  private:
    // Looked up by view, so a hit allocates nothing.
    platform::StringMap<std::shared_ptr<const CssFont>> entries_;
    std::size_t key_bytes_ = 0;
};

inline std::expected<std::shared_ptr<const CssFont>, RasterError> resolve_css_font(
    CssFontCache& cache, std::string_view text) {
    return cache.resolve(text);
}

}  // namespace docx_raster
