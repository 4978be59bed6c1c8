#pragma once
// The display list's number: a JSON number kept in the kind it was read or
// built in, so a list read and written again gives back 800 and not 800.0.

#include <cstdint>
#include <variant>

#include "platform/json/codec.hpp"

namespace docx_layout {

struct DisplayNumber {
    std::variant<std::uint64_t, std::int64_t, double> value{std::uint64_t{0}};

    constexpr DisplayNumber() = default;
    constexpr DisplayNumber(std::uint64_t v) : value(v) {}
    constexpr DisplayNumber(std::int64_t v) : value(v) {}
    constexpr DisplayNumber(double v) : value(v) {}
    // Whole non-negative numbers built in code are unsigned, as a reader would hold them.
    constexpr DisplayNumber(int v)
        : value(v < 0 ? decltype(value){std::int64_t{v}} : decltype(value){std::uint64_t(v)}) {}

    double to_double() const;
    bool operator==(const DisplayNumber&) const = default;
};

// Any JSON number, kept in its kind; anything else is an invalid type.
struct DisplayNumberCodec final : platform::json::Codec<DisplayNumber> {
    constexpr DisplayNumberCodec() = default;
    std::expected<void, platform::json::Error> read(platform::json::Source& source,
                                                    DisplayNumber& out) const override;
    platform::json::Value to_value(const DisplayNumber& number) const override;
    void write(platform::json::TextWriter& writer, const DisplayNumber& number) const override;
};

extern const DisplayNumberCodec DISPLAY_NUMBER;

// Every length a display list is built with: v rounded to three decimals,
// halves away from zero; -0 and non-finite values give 0, and a whole number
// below 9e15 in magnitude is an integer (signed only when negative).
DisplayNumber round3_number(double v);

}  // namespace docx_layout
