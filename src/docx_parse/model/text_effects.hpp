#pragma once
// The Word 2010 text effects of a run. Unlike the rest of the run
// formatting these are converted on read: lengths to pixels at 96 per inch,
// angles to degrees, percentages to fractions, colours to "#rrggbb".

#include <optional>
#include <string>
#include <vector>

#include "platform/core/boxed.hpp"

namespace docx_parse {

struct TextGlow {
    std::optional<std::string> color;
    std::optional<double> radius;

    bool operator==(const TextGlow&) const = default;
};

struct TextShadow {
    std::optional<std::string> color;
    std::optional<double> blurRadius;
    std::optional<double> distance;
    std::optional<double> direction;

    bool operator==(const TextShadow&) const = default;
};

struct TextReflection {
    std::optional<double> blurRadius;
    std::optional<double> startOpacity;
    std::optional<double> endOpacity;
    std::optional<double> distance;
    std::optional<double> direction;

    bool operator==(const TextReflection&) const = default;
};

struct TextGradientStop {
    std::optional<double> position;
    std::optional<std::string> color;

    bool operator==(const TextGradientStop&) const = default;
};

struct TextFill {
    std::optional<std::string> kind;  // "none", "solid" or "gradient"
    std::optional<std::string> color;
    std::optional<double> angle;
    std::optional<std::vector<TextGradientStop>> stops;

    bool operator==(const TextFill&) const = default;
};

struct TextOutline {
    std::optional<std::string> color;
    std::optional<double> width;
    std::optional<std::string> dash;
    std::optional<bool> noFill;  // only ever true

    bool operator==(const TextOutline&) const = default;
};

struct TextModernEffects {
    std::optional<TextGlow> glow;
    std::optional<TextShadow> shadow;
    std::optional<TextReflection> reflection;
    std::optional<TextFill> textFill;
    std::optional<TextOutline> textOutline;
    // The effect elements as written, in order: the fields above hold them
    // converted (pixels, resolved colours), so a save writes these instead.
    platform::Boxed<std::vector<std::string>> written;

    bool operator==(const TextModernEffects&) const = default;
};

}  // namespace docx_parse
