#pragma once
// A header's watermark: a text drawn along a VML text path, or a picture
// shown through a VML image. The JSON form tags the two with "kind".

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace docx_parse {

struct TextWatermark {
    static constexpr std::string_view kind = "text";
    std::string text;
    std::string font;  // never empty
    std::string color;
    bool semitransparent = false;
    std::string layout;  // "diagonal" or "horizontal"
    std::optional<double> fontSize;

    bool operator==(const TextWatermark&) const = default;
};

struct PictureWatermark {
    static constexpr std::string_view kind = "picture";
    std::optional<std::string> relId;
    std::optional<std::string> mediaPath;
    std::optional<std::string> contentType;
    std::optional<std::string> dataUrl;
    double scale = 1.0;
    bool washout = false;
    std::optional<double> widthEmu;  // whole numbers
    std::optional<double> heightEmu;

    bool operator==(const PictureWatermark&) const = default;
};

struct Watermark {
    std::variant<TextWatermark, PictureWatermark> value;

    bool operator==(const Watermark&) const = default;
};

}  // namespace docx_parse
