/*
 * Holds the checks and locking around a Document's render state. The two register functions refuse
 * oversize data, full stores and empty names before touching anything, then either add a font face
 * to the store and the face index or copy an image's bytes with a digest keyed per Document.
 * render_page_png checks the page's size caps, takes the three mutexes in the fixed order for the
 * whole paint, and paints with resources that find registered images by key. Raster errors become
 * engine errors, and the side and pixel caps keep their numbers.
 */
#include "python/render_state.hpp"

#include <fmt/format.h>

#include <random>

#include "ooxml_text/fonts/face_key.hpp"
#include "platform/unicode/white_space.hpp"

namespace tdx_python {

namespace {

using docx_edit::EngineError;

std::unexpected<EngineError> store_limit(std::string message) {
    // Every store-capacity refusal shares this kind and differs only in its message.
    return std::unexpected(EngineError(EngineError::StoreLimit{std::move(message)}));
}

EngineError engine_error(docx_raster::RasterError error) {
    using docx_raster::RasterError;
    // Side and pixel caps keep width, height and cap so the caller sees which limit failed; every
    // other raster error keeps only its message.
    if (const auto* cap = std::get_if<RasterError::SideCap>(&error.value()))
        return EngineError::RenderSideCap{cap->width, cap->height, cap->cap};
    if (const auto* cap = std::get_if<RasterError::PixelCap>(&error.value()))
        return EngineError::RenderPixelCap{cap->width, cap->height, cap->cap};
    return EngineError::RenderFailed{error.message()};
}

}  // namespace

std::uint64_t fresh_image_digest_key() {
    std::random_device device;
    // The first draw is shifted into the upper half and XORed with the second, making one 64-bit
    // key from two unsigned int draws.
    return (std::uint64_t{device()} << 32) ^ device();
}

std::mutex& LazyMutex::get() {
    // call_once makes the mutex exactly once, even when two threads take their first lock at the
    // same time.
    std::call_once(once_, [this] { mutex_ = std::make_unique<std::mutex>(); });
    return *mutex_;
}

std::expected<ooxml_text::FontId, EngineError> register_font_face(RenderState& state,
                                                                  std::string_view family,
                                                                  std::span<const std::byte> data,
                                                                  bool bold, bool italic) {
    // Size, then face count, then family are all checked before register_face, so a refusal leaves
    // the store untouched.
    if (data.size() > ooxml_text::MAX_FONT_BYTES)
        return store_limit(fmt::format("font exceeds {} bytes", ooxml_text::MAX_FONT_BYTES));
    // A separate counter is kept because several faces can share one key in face_index, so the
    // map's size would undercount them.
    if (state.registered_face_count >= ooxml_text::MAX_FONT_FACES)
        return store_limit(fmt::format("more than {} font faces", ooxml_text::MAX_FONT_FACES));
    // A family made only of Unicode spaces counts as empty; e.g. two spaces are refused.
    if (platform::unicode::trim_unicode_space(family).empty())
        return std::unexpected(EngineError(EngineError::InvalidFont{"font family is empty"}));
    // The store copies the bytes it keeps.
    auto id = state.font_store.register_face(data);
    if (!id) return std::unexpected(EngineError(EngineError::InvalidFont{id.error().message()}));
    // Faces with the same family, bold and italic collect under one key in registration order.
    state.face_index[ooxml_text::make_face_key(family, bold, italic)].push_back(*id);
    // Counted only after the store accepts the face, so a rejected face does not use up a slot.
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
    // Only rel_id is checked for emptiness; part goes into the key as given.
    std::string key = docx_raster::image_key(scope, part, rel_id);
    // Replacing the bytes of a key already held adds no entry.
    if (!state.registered_images.contains(key) &&
        state.registered_images.size() >= MAX_REGISTERED_IMAGES)
        return store_limit(fmt::format("more than {} images", MAX_REGISTERED_IMAGES));
    const auto* first = reinterpret_cast<const std::uint8_t*>(data.data());
    // The bytes are copied into the state, so the registration does not depend on the caller's
    // buffer.
    std::vector<std::uint8_t> bytes(first, first + data.size());
    const std::uint64_t digest =
        docx_raster::registered_image_digest(bytes, state.image_digest_key);
    // A second registration under the same key replaces both the bytes and the digest.
    state.registered_images.insert_or_assign(
        std::move(key), RenderState::RegisteredBytes{std::move(bytes), digest});
    return {};
}

std::expected<docx_raster::RenderedPage, docx_edit::EngineError> render_page_png(
    RenderState& state, const docx_layout::DisplayList& list, std::size_t page) {
    // The caps are checked before any lock is taken, so an oversized page is refused without
    // waiting on other paints.
    if (auto fits = docx_raster::check_page_caps(list, page); !fits)
        return std::unexpected(engine_error(std::move(fits).error()));
    // Always taken in this one order, so two paints never each hold a lock the other waits for.
    std::lock_guard fonts(state.font_store_mutex.get());
    std::lock_guard outlines(state.text_cache_mutex.get());
    std::lock_guard images(state.image_cache_mutex.get());
    const auto& registered = state.registered_images;
    const docx_raster::PaintResources resources{
        state.font_store, state.face_index,
        [&registered](std::string_view key) -> std::optional<docx_raster::RegisteredImage> {
            // The map's std::less<> comparator finds a string_view key without building a
            // std::string.
            const auto found = registered.find(key);
            if (found == registered.end()) return std::nullopt;
            return docx_raster::RegisteredImage{found->second.bytes, found->second.digest};
        },
        state.image_digest_key};
    auto rendered =
        docx_raster::render_page(list, page, resources, state.glyph_outlines, state.decoded_images);
    if (!rendered) return std::unexpected(engine_error(std::move(rendered).error()));
    return std::move(*rendered);
}

}  // namespace tdx_python
