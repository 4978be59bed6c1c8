#pragma once
// Who made a tracked change and when: the revision of a paragraph mark, and
// of a table row or a cell marker.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/json/record.hpp"

namespace docx_layout {

struct RevisionInfoIn {
    std::optional<std::int64_t> revision_id;
    std::optional<std::string> author;
    std::optional<std::string> date;  // as the layout input gives it
    bool operator==(const RevisionInfoIn&) const = default;
};

extern const platform::json::RecordCodec<RevisionInfoIn, 3> REVISION_INFO_IN;

}  // namespace docx_layout
