#pragma once
// A run's fonts and languages per script slot, as the document states them;
// theme names are not resolved. They travel with the run to the display-list
// build.

#include <optional>
#include <string>

#include "platform/json/record.hpp"

namespace docx_layout {

struct RunFontSlots {
    std::optional<std::string> ascii;
    std::optional<std::string> h_ansi;
    std::optional<std::string> east_asia;
    std::optional<std::string> cs;
    std::optional<std::string> ascii_theme;
    std::optional<std::string> h_ansi_theme;
    std::optional<std::string> east_asia_theme;
    std::optional<std::string> cs_theme;
    std::optional<std::string> hint;  // which slot ambiguous characters take
    bool operator==(const RunFontSlots&) const = default;
};

struct RunLanguageSlots {
    std::optional<std::string> latin;
    std::optional<std::string> east_asia;
    std::optional<std::string> bidi;
    bool operator==(const RunLanguageSlots&) const = default;
};

extern const platform::json::RecordCodec<RunFontSlots, 9> RUN_FONT_SLOTS;
extern const platform::json::RecordCodec<RunLanguageSlots, 3> RUN_LANGUAGE_SLOTS;

}  // namespace docx_layout
