/*
 * Resolves an image reference to a decoded, premultiplied image under per-image limits and
 * per-page pixel and byte budgets. resolve_image classifies the source, derives its digest and
 * returns any result already settled on this page. Otherwise it tries the shared
 * DecodedImageCache, charging the page what the original decode cost, and only then decodes. Sizes
 * are charged before decoding. An image that fails to decode is cached as a null entry. A page
 * budget failure is not cached, so a later page can try again.
 */
#include "docx_raster/images/image_resolver.hpp"

#include "docx_raster/images/data_url.hpp"
#include "docx_raster/images/premultiply.hpp"
#include "platform/codec/image_codec.hpp"
#include "platform/core/budget.hpp"
#include "platform/core/expected.hpp"
#include "platform/core/saturating.hpp"
#include "platform/hash/xxh3.hpp"

namespace docx_raster {
namespace {

// Failed entries also take up cache cost, so many failures still lead to evictions.
constexpr std::uint64_t FAILED_ENTRY_COST = 128;

// Every budget overrun becomes PageBudget; the amount is ignored.
constexpr DecodeFailure page_budget_failure(std::uint64_t) {
    return DecodeFailure::PageBudget;
}

// What one page may decode; a later page tries afresh.
constexpr platform::Budget<DecodeFailure> PAGE_PIXELS{PAGE_DECODED_PIXELS_LIMIT,
                                                      page_budget_failure};
constexpr platform::Budget<DecodeFailure> PAGE_BYTES{PAGE_DECODED_BYTES_LIMIT, page_budget_failure};

// The two kinds of source hash under different keys, so a data URL's text
// and registered bytes that happen to match never share an entry.
std::uint64_t source_digest(std::span<const std::uint8_t> source, std::uint8_t kind,
                            std::uint64_t key) {
    // `kind + 1` keeps kind 0 from leaving the key unchanged, so the two kinds hash under
    // different seeds.
    return platform::hash::xxh3_64(source, key ^ (0x9E3779B97F4A7C15ull * (kind + 1u)));
}

// Charges of an image taken from the cache; false when the page cannot pay.
bool charge_cached(const DecodeCharges& charges, PageDecodeCounters& counters) {
    if (!PAGE_BYTES.charge(counters.decoded_bytes, charges.base64_estimate)) return false;
    // Both remaining budgets are checked before either counter grows, so a refusal leaves pixels
    // and decode bytes uncounted.
    if (!PAGE_PIXELS.fits(counters.decoded_pixels, charges.pixels) ||
        !PAGE_BYTES.fits(counters.decoded_bytes, charges.decode_bytes))
        return false;
    counters.decoded_pixels += charges.pixels;
    counters.decoded_bytes += charges.decode_bytes;
    return true;
}

std::expected<std::shared_ptr<const DecodedImage>, DecodeFailure> decode_source(
    const ImageSourceRef& source, std::span<const std::uint8_t> registered,
    PageDecodeCounters& counters, DecodeCharges& charges) {
    if (source.kind != ImageSourceKind::DataUrl)
        return decode_image_bytes(registered, counters, charges);
    // The length cap is tested before charging, so an oversized payload costs the page nothing.
    if (source.payload.size() > MAX_DATA_URL_PAYLOAD) return std::unexpected(DecodeFailure::Decode);
    const std::uint64_t estimate = base64_estimate(source.payload.size());
    // Charged before decoding. A 400-character payload charges 300 bytes.
    TDX_TRY_VOID(PAGE_BYTES.charge(counters.decoded_bytes, estimate));
    charges.base64_estimate = estimate;
    auto bytes = decode_data_url_payload(source.payload);
    if (!bytes) return std::unexpected(DecodeFailure::Decode);
    return decode_image_bytes(*bytes, counters, charges);
}

}  // namespace

std::expected<std::shared_ptr<const DecodedImage>, DecodeFailure> decode_image_bytes(
    std::span<const std::uint8_t> bytes, PageDecodeCounters& counters, DecodeCharges& charges) {
    auto info = platform::codec::read_image_info(bytes);
    if (!info) return std::unexpected(DecodeFailure::Decode);
    // The product is taken in 64 bits: 4000 by 3000 gives 12,000,000 pixels.
    const std::uint64_t pixels = std::uint64_t{info->width} * info->height;
    if (pixels > MAX_IMAGE_PIXELS) return std::unexpected(DecodeFailure::Decode);
    if (!PAGE_PIXELS.fits(counters.decoded_pixels, pixels))
        return std::unexpected(DecodeFailure::PageBudget);
    // Adds the codec's output size to 4 bytes per pixel for the RGBA image. The sum saturates
    // rather than wrapping.
    const std::uint64_t decode_bytes =
        platform::saturating_add(platform::codec::decoded_output_size(*info), pixels * 4);
    if (decode_bytes > MAX_IMAGE_DECODE_BYTES) return std::unexpected(DecodeFailure::Decode);
    if (!PAGE_BYTES.fits(counters.decoded_bytes, decode_bytes))
        return std::unexpected(DecodeFailure::PageBudget);
    // The page is charged before decoding, so a decode that then fails still counts against the
    // page.
    counters.decoded_pixels += pixels;
    counters.decoded_bytes += decode_bytes;
    charges.pixels = pixels;
    charges.decode_bytes = decode_bytes;

    auto decoded = platform::codec::decode_image(bytes, DECODER_ALLOCATION_LIMIT);
    if (!decoded || decoded->width == 0 || decoded->height == 0)
        return std::unexpected(DecodeFailure::Decode);
    // Pixels are premultiplied before the canvas image is built from them.
    premultiply_rgba(decoded->pixels);
    // A picture the drawing library cannot hold (a side past its limit) is
    // as lost as one that does not decode.
    auto image = platform::canvas::Image::from_premultiplied_rgba(decoded->width, decoded->height,
                                                                  decoded->pixels);
    if (!image) return std::unexpected(DecodeFailure::Decode);
    return std::make_shared<const DecodedImage>(
        DecodedImage{decoded->width, decoded->height, std::move(*image)});
}

std::uint64_t registered_image_digest(std::span<const std::uint8_t> bytes, std::uint64_t key) {
    return source_digest(bytes, 1, key);
}

std::uint64_t data_url_digest(std::string_view payload, std::uint64_t key) {
    return source_digest({reinterpret_cast<const std::uint8_t*>(payload.data()), payload.size()}, 0,
                         key);
}

const DecodedImageCache::Entry* DecodedImageCache::find(std::uint64_t digest) {
    const auto it = entries_.find(digest);
    if (it == entries_.end()) return nullptr;
    // splice moves the entry to the front without invalidating the list position stored in its
    // slot.
    recency_.splice(recency_.begin(), recency_, it->second.recency);
    return &it->second.entry;
}

void DecodedImageCache::insert(std::uint64_t digest, std::shared_ptr<const DecodedImage> image,
                               DecodeCharges charges) {
    // A decoded image costs its pixel bytes plus 128; a failure costs 128.
    const std::uint64_t cost = image ? image->pixel_bytes() + 128 : FAILED_ENTRY_COST;
    // Replacing a digest first removes the old entry's cost and recency position.
    if (const auto old = entries_.find(digest); old != entries_.end()) {
        total_cost_ -= old->second.entry.cost;
        recency_.erase(old->second.recency);
        entries_.erase(old);
    }
    recency_.push_front(digest);
    entries_.emplace(digest, Slot{Entry{std::move(image), charges, cost}, recency_.begin()});
    total_cost_ += cost;
    // Evicts the least recently used entries. An entry costlier than the whole limit is evicted as
    // well, which leaves the cache empty.
    while (total_cost_ > DECODED_IMAGE_CACHE_COST_LIMIT && !recency_.empty()) {
        const auto oldest = entries_.find(recency_.back());
        total_cost_ -= oldest->second.entry.cost;
        entries_.erase(oldest);
        recency_.pop_back();
    }
}

std::shared_ptr<const DecodedImage> resolve_image(std::string_view rel_id,
                                                  const RegisteredImageFinder& find_registered,
                                                  std::uint64_t digest_key,
                                                  DecodedImageCache& cache, PageImageState& page) {
    const ImageSourceRef source = classify_image_source(rel_id);
    if (source.kind == ImageSourceKind::BadDataUrl) return nullptr;
    std::span<const std::uint8_t> registered;
    std::uint64_t key = 0;
    if (source.kind == ImageSourceKind::DataUrl) {
        key = data_url_digest(source.payload, digest_key);
    } else {
        // Without a finder, every registered ID counts as missing.
        const auto found = find_registered ? find_registered(rel_id) : std::nullopt;
        if (!found) return nullptr;
        registered = found->bytes;
        key = found->digest;
    }

    // A repeat on the same page returns the earlier result, null included, without charging again.
    if (const auto seen = page.resolved.find(key); seen != page.resolved.end()) return seen->second;

    if (const auto* entry = cache.find(key)) {
        // A cache hit, even a failed null entry, charges the page what its first decode cost. If
        // the page cannot pay, it gets null for the rest of this page.
        auto image = charge_cached(entry->charges, page.counters) ? entry->image : nullptr;
        page.resolved[key] = image;
        return image;
    }

    DecodeCharges charges;
    auto decoded = decode_source(source, registered, page.counters, charges);
    if (decoded) {
        cache.insert(key, *decoded, charges);
        page.resolved[key] = *decoded;
        return *decoded;
    }
    // Only failures of the image itself are cached. PageBudget failures stay out of the cache so a
    // later page with room can decode the image.
    if (decoded.error() == DecodeFailure::Decode) cache.insert(key, nullptr, charges);
    page.resolved[key] = nullptr;
    return nullptr;
}

}  // namespace docx_raster
