#pragma once
// The records that the result classes own: finished values only, never a
// reference to the Document that produced them.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "docx_layout/display_list/display_list.hpp"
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

// A display list and the text its writer made of it; the two never change
// apart.
struct DisplayListView : InstanceRecord {
    docx_layout::DisplayList record;
    std::string json;
    std::optional<std::uint32_t> contract_version;
};

// The one way a DisplayListView is made, by from_json and by layout alike:
// the JSON text is written from the record it sits beside.
std::unique_ptr<DisplayListView> make_display_list_view(docx_layout::DisplayList record);

// A layout: its Layout JSON, its display list and its page count.
struct LayoutView : InstanceRecord {
    std::string json;
    DisplayListView display_list;
    std::uint64_t pages = 0;
};

struct PngView : InstanceRecord {
    std::string bytes;  // the PNG file
    std::uint64_t skipped_images = 0;
};

}  // namespace tdx_python
