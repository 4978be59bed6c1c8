#pragma once
// Revision stamps and the tracked changes of run and paragraph formatting.
// A property change keeps both sides as read; nothing is merged.

#include <optional>
#include <string>
#include <string_view>

#include "docx_parse/model/paragraph_formatting.hpp"
#include "docx_parse/model/text_formatting.hpp"

namespace docx_parse {

struct TrackedChangeInfo {
    double id = 0;
    std::string author;  // never empty once read ("Unknown" by default)
    std::optional<std::string> date;

    bool operator==(const TrackedChangeInfo&) const = default;
};

struct PropertyChangeInfo {
    double id = 0;
    std::string author;
    std::optional<std::string> date;
    std::optional<std::string> rsid;

    bool operator==(const PropertyChangeInfo&) const = default;
};

struct RunPropertyChange {
    static constexpr std::string_view type = "runPropertyChange";
    PropertyChangeInfo info;
    std::optional<TextFormatting> previousFormatting;
    std::optional<TextFormatting> currentFormatting;

    bool operator==(const RunPropertyChange&) const = default;
};

struct ParagraphPropertyChange {
    std::string type = "paragraphPropertyChange";
    TrackedChangeInfo info;
    std::optional<ParagraphFormatting> previousFormatting;
    std::optional<ParagraphFormatting> currentFormatting;

    bool operator==(const ParagraphPropertyChange&) const = default;
};

}  // namespace docx_parse
