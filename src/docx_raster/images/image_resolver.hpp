#pragma once
// Finding and decoding the pixels of image primitives under the page's
// decode budget, with a per-page map and a per-document cache so each
// distinct source is decoded at most once while its entry lives.

#include <cstdint>
#include <expected>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>

#include "platform/canvas/image.hpp"

namespace docx_raster {

inline constexpr std::uint64_t MAX_IMAGE_PIXELS = 33554432;
inline constexpr std::uint64_t MAX_IMAGE_DECODE_BYTES = 268435456;
inline constexpr std::uint64_t PAGE_DECODED_PIXELS_LIMIT = 67108864;
inline constexpr std::uint64_t PAGE_DECODED_BYTES_LIMIT = 536870912;
inline constexpr std::size_t DECODER_ALLOCATION_LIMIT = 536870912;
inline constexpr std::uint64_t DECODED_IMAGE_CACHE_COST_LIMIT = 268435456;

// Premultiplied pixels ready to draw; width and height at least 1.
struct DecodedImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    platform::canvas::Image image;

    // What the pixels hold: 4 bytes a pixel.
    std::uint64_t pixel_bytes() const { return std::uint64_t{width} * height * 4; }
};

// What decoding one source charged to its page, charged again on every page
// that takes the image from the cache.
struct DecodeCharges {
    std::uint64_t base64_estimate = 0;
    std::uint64_t pixels = 0;
    std::uint64_t decode_bytes = 0;
};

struct PageDecodeCounters {
    std::uint64_t decoded_pixels = 0;
    std::uint64_t decoded_bytes = 0;
};

enum class DecodeFailure : std::uint8_t {
    Decode,      // the bytes will never decode: remembered for the document
    PageBudget,  // this page cannot afford it: a later page tries afresh
};

// Image file bytes into a premultiplied image, charging `counters` and
// recording the charges in `charges` as it goes.
std::expected<std::shared_ptr<const DecodedImage>, DecodeFailure> decode_image_bytes(
    std::span<const std::uint8_t> bytes, PageDecodeCounters& counters, DecodeCharges& charges);

// Decoded images and decode failures (a null image) kept across pages and
// renders, least recently used dropped first once their cost passes the limit.
// A recency list keeps every use and every eviction constant time.
class DecodedImageCache {
  public:
    struct Entry {
        std::shared_ptr<const DecodedImage> image;
        DecodeCharges charges;
        std::uint64_t cost = 0;
    };

    // The entry for `digest`, now the most recently used, or null.
    const Entry* find(std::uint64_t digest);
    void insert(std::uint64_t digest, std::shared_ptr<const DecodedImage> image,
                DecodeCharges charges);

    std::size_t size() const { return entries_.size(); }
    std::uint64_t total_cost() const { return total_cost_; }

  private:
    struct Slot {
        Entry entry;
        std::list<std::uint64_t>::iterator recency;
    };
    std::unordered_map<std::uint64_t, Slot> entries_;
    std::list<std::uint64_t> recency_;  // most recently used first
    std::uint64_t total_cost_ = 0;
};

// What one page paint knows about images: null marks a source that failed.
struct PageImageState {
    PageDecodeCounters counters;
    std::unordered_map<std::uint64_t, std::shared_ptr<const DecodedImage>> resolved;
};

// A registered image's bytes and the digest taken once, when it was
// registered, so a paint never hashes the whole file again.
struct RegisteredImage {
    std::span<const std::uint8_t> bytes;
    std::uint64_t digest = 0;
};

// The digest of registered bytes and of a data URL's Base64 text under the
// Document's key. The two kinds never share a digest for the same bytes.
std::uint64_t registered_image_digest(std::span<const std::uint8_t> bytes, std::uint64_t key);
std::uint64_t data_url_digest(std::string_view payload, std::uint64_t key);

// The registered image for a relationship ID in the primitive's scope.
using RegisteredImageFinder =
    std::function<std::optional<RegisteredImage>(std::string_view rel_id)>;

// The image an image primitive names, or null when it is skipped. Data
// URLs are digested under `digest_key`, the key registered images were
// digested under.
std::shared_ptr<const DecodedImage> resolve_image(std::string_view rel_id,
                                                  const RegisteredImageFinder& find_registered,
                                                  std::uint64_t digest_key,
                                                  DecodedImageCache& cache, PageImageState& page);

}  // namespace docx_raster
