#pragma once
// The facts the export reports about one content control, at the head of a
// contentControl block or inline and of each listed control.

#include <cstddef>
#include <expected>
#include <optional>
#include <string>

#include "platform/json/content.hpp"
#include "platform/json/error.hpp"
#include "platform/json/text_writer.hpp"

namespace docx_edit {

struct ControlMetadata {
    // For a block control, the sub-story that holds its content.
    std::string control_id;
    std::optional<std::string> ooxml_id;
    std::string control_type = "richText";
    std::optional<std::string> tag;
    std::optional<std::string> alias;
    std::optional<std::string> lock;
    bool showing_placeholder = false;
    bool data_bound = false;
    bool operator==(const ControlMetadata&) const = default;

    // The entry "control" of the object under construction.
    void write_json_entry(platform::json::TextWriter& writer) const;
    // The bytes of that entry, key included.
    std::size_t json_size() const;
    static std::expected<ControlMetadata, platform::json::Error> read_buffered(
        const platform::json::Content& content);
};

}  // namespace docx_edit
