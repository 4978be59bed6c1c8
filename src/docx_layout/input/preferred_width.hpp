#pragma once
// A width with the type it was stated in, kept as given: the records that
// hold one (tables, rows, cells) say what its types mean.

#include <optional>
#include <string>

#include "platform/json/record.hpp"

namespace docx_layout {

struct PreferredWidth {
    std::optional<double> value;
    std::optional<std::string> type;
    bool operator==(const PreferredWidth&) const = default;
};

extern const platform::json::RecordCodec<PreferredWidth, 2> PREFERRED_WIDTH;

}  // namespace docx_layout
