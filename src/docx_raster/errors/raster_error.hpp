#pragma once
// The rasterizer's one error. A page size past a cap keeps its numbers, so
// the caller can report which cap; every other refusal is its message, and
// the first one ends the paint of the page.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include <fmt/format.h>

#include "platform/core/pixmap_caps.hpp"

namespace docx_raster {

class RasterError {
  public:
    struct SideCap {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        std::uint32_t cap = platform::MAX_PIXMAP_DIM;
        bool operator==(const SideCap&) const = default;
    };
    struct PixelCap {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        std::uint64_t cap = platform::MAX_PIXMAP_PIXELS;
        bool operator==(const PixelCap&) const = default;
    };
    struct Refusal {
        std::string message;
        bool operator==(const Refusal&) const = default;
    };

    // The variant index is the kind.
    enum class Kind : std::uint8_t { SideCap, PixelCap, Refusal };
    using Variant = std::variant<SideCap, PixelCap, Refusal>;

    RasterError(SideCap cap) : value_(cap) {}                     // NOLINT: implicit by design
    RasterError(PixelCap cap) : value_(cap) {}                    // NOLINT
    RasterError(Refusal refusal) : value_(std::move(refusal)) {}  // NOLINT

    // "bad color: {}" and the like.
    template <class... Args>
    static RasterError refusal(fmt::format_string<Args...> format, Args&&... args) {
        return Refusal{fmt::format(format, std::forward<Args>(args)...)};
    }

    // A refusal whose text is already made, such as a lower layer's message.
    static RasterError refusal_text(std::string text) { return Refusal{std::move(text)}; }

    // "unsupported {} field: {}": what the painters refuse to draw, named by
    // its owner ("shape strokePaint") and its key.
    static RasterError unsupported_field(std::string_view owner, std::string_view field) {
        return refusal("unsupported {} field: {}", owner, field);
    }

    Kind kind() const { return static_cast<Kind>(value_.index()); }
    const Variant& value() const { return value_; }
    // The text the caller shows, e.g. "page exceeds the 1000000 painted
    // glyph budget".
    std::string message() const;

    bool operator==(const RasterError&) const = default;

  private:
    Variant value_;
};

}  // namespace docx_raster
