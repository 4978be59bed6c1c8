#pragma once
// A Document's render state: its font store, the faces registered by
// family, the registered images and the rasterizer's caches. Each starts
// empty at open; the mutexes are made on first lock. A paint takes them in
// the order font store, glyph outlines, decoded images.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "docx_edit/errors/engine_error.hpp"
#include "docx_layout/display_list/display_list.hpp"
#include "docx_raster/fonts/face_selection.hpp"
#include "docx_raster/fonts/glyph_outline_cache.hpp"
#include "docx_raster/images/image_resolver.hpp"
#include "docx_raster/paint/page_render.hpp"
#include "ooxml_text/fonts/font_store.hpp"
#include "python/call_rules/image_scope.hpp"

namespace tdx_python {

inline constexpr std::size_t MAX_IMAGE_BYTES = 33'554'432;
inline constexpr std::size_t MAX_REGISTERED_IMAGES = 256;

// A mutex made on its first lock, so a Document that never renders never
// makes one.
class LazyMutex {
  public:
    std::mutex& get();

  private:
    std::once_flag once_;
    std::unique_ptr<std::mutex> mutex_;
};

std::uint64_t fresh_image_digest_key();

struct RenderState {
    // Face key to the faces registered under it, in registration order.
    docx_raster::FaceMap face_index;
    ooxml_text::FontStore font_store;  // behind font_store_mutex
    LazyMutex font_store_mutex;
    std::uint64_t registered_face_count = 0;
    docx_raster::GlyphOutlineCache glyph_outlines;  // behind text_cache_mutex
    LazyMutex text_cache_mutex;
    // Image key to the image file's bytes, undecoded, with their digest
    // under `image_digest_key`, taken once at registration.
    struct RegisteredBytes {
        std::vector<std::uint8_t> bytes;
        std::uint64_t digest = 0;
    };
    std::map<std::string, RegisteredBytes, std::less<>> registered_images;
    // Drawn per Document, so colliding images cannot be prepared in advance.
    std::uint64_t image_digest_key = fresh_image_digest_key();
    docx_raster::DecodedImageCache decoded_images;  // behind image_cache_mutex
    LazyMutex image_cache_mutex;
};

// Both need the Document held exclusively, so no paint is reading the state
// and the font store is reached without taking its mutex. Every check runs
// before anything changes: a refusal leaves the state as it was.
std::expected<ooxml_text::FontId, docx_edit::EngineError> register_font_face(
    RenderState& state, std::string_view family, std::span<const std::byte> data, bool bold,
    bool italic);

// `part` is read for the header and footer scope only.
std::expected<void, docx_edit::EngineError> register_image_bytes(
    RenderState& state, python_call_rules::ImageScope scope, std::string_view part,
    std::string_view rel_id, std::span<const std::byte> data);

// Paints one page of the display list under the Document's shared borrow:
// the size caps first, then the three mutexes for the whole paint. The caches
// keep what the paint added, also when it fails; nothing else changes.
std::expected<docx_raster::RenderedPage, docx_edit::EngineError> render_page_png(
    RenderState& state, const docx_layout::DisplayList& list, std::size_t page);

}  // namespace tdx_python
