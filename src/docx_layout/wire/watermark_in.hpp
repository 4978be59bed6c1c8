#pragma once
// The watermark drawn with the headers, as the header and footer settings
// carry it: a text or a picture, told apart by "kind". Values are held as
// given; what they draw is display-list construction's concern. Any other
// kind is refused, and a kind given as a number too, since the tag is always
// a word here.

#include <optional>
#include <string>
#include <variant>

#include "platform/json/union.hpp"

namespace docx_layout {

struct TextWatermarkIn {
    std::string text;
    std::optional<std::string> font;
    std::optional<std::string> color;
    std::optional<bool> semitransparent;
    std::optional<std::string> layout;
    std::optional<double> font_size;
    std::optional<bool> decorative;
    bool operator==(const TextWatermarkIn&) const = default;
};

struct PictureWatermarkIn {
    std::optional<std::string> data_url;
    std::optional<std::string> rel_id;
    std::optional<double> scale;
    std::optional<bool> washout;
    std::optional<double> width_emu;
    std::optional<double> height_emu;
    std::optional<bool> decorative;
    bool operator==(const PictureWatermarkIn&) const = default;
};

using WatermarkIn = std::variant<TextWatermarkIn, PictureWatermarkIn>;

extern const platform::json::UnionCodec<WatermarkIn, 2> WATERMARK_IN;

}  // namespace docx_layout
