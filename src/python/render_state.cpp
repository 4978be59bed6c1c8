#include "python/render_state.hpp"

#include <fmt/format.h>

#include "ooxml_text/fonts/face_key.hpp"
#include "platform/unicode/white_space.hpp"

namespace tdx_python {

namespace {

using docx_edit::EngineError;

std::unexpected<EngineError> store_limit(std::string message) {
    return std::unexpected(EngineError(EngineError::StoreLimit{std::move(message)}));
}

}  // namespace

std::mutex& LazyMutex::get() {
    std::call_once(once_, [this] { mutex_ = std::make_unique<std::mutex>(); });
    return *mutex_;
}

std::expected<ooxml_text::FontId, EngineError> register_font_face(RenderState& state,
                                                                  std::string_view family,
                                                                  std::span<const std::byte> data,
                                                                  bool bold, bool italic) {
    if (data.size() > ooxml_text::MAX_FONT_BYTES)
        return store_limit(fmt::format("font exceeds {} bytes", ooxml_text::MAX_FONT_BYTES));
    if (state.registered_face_count >= ooxml_text::MAX_FONT_FACES)
        return store_limit(fmt::format("more than {} font faces", ooxml_text::MAX_FONT_FACES));
    if (platform::unicode::trim_unicode_space(family).empty())
        return std::unexpected(EngineError(EngineError::InvalidFont{"font family is empty"}));
    // The store copies the bytes it keeps.
    auto id = state.font_store.register_face(data);
    if (!id) return std::unexpected(EngineError(EngineError::InvalidFont{id.error().message()}));
    state.face_index[ooxml_text::make_face_key(family, bold, italic)].push_back(*id);
    ++state.registered_face_count;
    return *id;
}

std::expected<void, EngineError> register_image_bytes(RenderState& state,
                                                      python_call_rules::ImageScope scope,
                                                      std::string_view part,
                                                      std::string_view rel_id,
                                                      std::span<const std::byte> data) {
    if (data.size() > MAX_IMAGE_BYTES)
        return store_limit(fmt::format("image exceeds {} bytes", MAX_IMAGE_BYTES));
    if (rel_id.empty())
        return std::unexpected(
            EngineError(EngineError::InvalidImage{"image relationship id is empty"}));
    std::string key = docx_raster::image_key(scope, part, rel_id);
    // Replacing the bytes of a key already held adds no entry.
    if (!state.registered_images.contains(key) &&
        state.registered_images.size() >= MAX_REGISTERED_IMAGES)
        return store_limit(fmt::format("more than {} images", MAX_REGISTERED_IMAGES));
    state.registered_images.insert_or_assign(std::move(key),
                                             std::vector<std::byte>(data.begin(), data.end()));
    return {};
}

}  // namespace tdx_python
