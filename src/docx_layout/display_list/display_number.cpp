/*
 * Implements the rounding, conversion and JSON codec of DisplayNumber. round3_number builds
 * lengths in code, DisplayNumberCodec reads any JSON number into the matching variant alternative,
 * and write picks the writer call for the alternative held, so an integer stays an integer across
 * a read and a write.
 */
#include "docx_layout/display_list/display_number.hpp"

#include <cmath>

#include "platform/json/text_writer.hpp"

namespace docx_layout {

namespace json = platform::json;

constinit const DisplayNumberCodec DISPLAY_NUMBER;

DisplayNumber round3_number(double v) {
    // NaN and infinities are not valid JSON numbers, so they collapse to unsigned 0.
    if (!std::isfinite(v)) return DisplayNumber(std::uint64_t{0});
    const double scaled = std::round(v * 1000);
    // Past 2^53 every double is whole already; only the product overflows.
    const double rounded = std::isfinite(scaled) ? scaled / 1000 : v;
    // Also catches -0: round(-0.4) gives -0, and -0 == 0, so -0.0004 becomes unsigned 0.
    if (rounded == 0) return DisplayNumber(std::uint64_t{0});
    // 9e15 is below 2^53, so the casts are exact; for example 800.0004 scales to 800000, comes
    // back as 800 and is stored as uint64 800, while 1.23456 becomes the double 1.235.
    if (std::abs(rounded) < 9e15 && rounded == std::trunc(rounded)) {
        if (rounded > 0) return DisplayNumber(static_cast<std::uint64_t>(rounded));
        return DisplayNumber(static_cast<std::int64_t>(rounded));
    }
    return DisplayNumber(rounded);
}

double DisplayNumber::to_double() const {
    return std::visit([](auto v) { return static_cast<double>(v); }, value);
}

std::expected<void, json::Error> DisplayNumberCodec::read(json::Source& source,
                                                          DisplayNumber& out) const {
    json::Value number;
    if (auto ok = json::JSON_NUMBER.read(source, number); !ok) return ok;
    switch (number.kind()) {
        case json::Kind::Unsigned:
            out = DisplayNumber(number.as_unsigned());
            break;
        case json::Kind::Negative:
            out = DisplayNumber(number.as_negative());
            break;
        default:
            out = DisplayNumber(number.as_float());
            break;
    }
    return {};
}

json::Value DisplayNumberCodec::to_value(const DisplayNumber& number) const {
    return std::visit([](auto v) { return json::Value(v); }, number.value);
}

void DisplayNumberCodec::write(json::TextWriter& writer, const DisplayNumber& number) const {
    std::visit(
        [&writer](auto v) {
            using V = decltype(v);
            if constexpr (std::is_same_v<V, std::uint64_t>)
                writer.u64(v);
            else if constexpr (std::is_same_v<V, std::int64_t>)
                writer.i64(v);
            else
                writer.f64(v);
        },
        number.value);
}

}  // namespace docx_layout
