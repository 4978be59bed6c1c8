#pragma once
// A paragraph block as drawing reads it from the build input: its content
// controls, identity, runs, attributes and source range. Read beneath a
// block's tag (buffered), and straight from a value tree for the text of a
// shape read from one, by the one description below.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "docx_layout/wire/para_attrs_in.hpp"
#include "docx_layout/wire/run_in.hpp"
#include "docx_layout/wire/sdt_group_in.hpp"
#include "platform/core/boxed.hpp"
#include "platform/json/record.hpp"
#include "platform/json/value.hpp"

namespace docx_layout {

struct ParagraphBlockIn {
    std::vector<SdtGroupIn> sdt_groups;
    platform::json::Value id;  // as the layout input gave it, null included
    std::optional<std::string> para_id;
    std::vector<RunIn> runs;  // the typeset lines index into it
    // Absent differs from present with nothing set ("attrs": null, "attrs": {}).
    platform::Boxed<ParaAttrsIn> attrs;
    std::optional<std::int64_t> pm_start;
    std::optional<std::int64_t> pm_end;
    bool operator==(const ParagraphBlockIn&) const = default;
};

extern const platform::json::RecordCodec<ParagraphBlockIn, 7> PARAGRAPH_BLOCK_IN;

}  // namespace docx_layout
