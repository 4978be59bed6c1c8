#pragma once
// The records that the result classes own: finished values only, never a
// reference to the Document that produced them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "python/class_types.hpp"

namespace tdx_python {

// What replace_text touched; the range fields are None when the engine
// reports no changed range.
struct EditView : InstanceRecord {
    std::optional<std::string> para_id;
    std::optional<std::string> story;
    std::optional<std::uint64_t> start;
    std::optional<std::uint64_t> end;
    std::vector<std::string> new_para_ids;
    std::vector<std::string> revision_ids;
};

}  // namespace tdx_python
