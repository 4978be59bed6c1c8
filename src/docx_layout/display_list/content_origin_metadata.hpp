#pragma once
// Where a primitive's content came from besides the text itself: the field
// that produced it, the note a reference mark points to, and the chart whose
// accessible label it carries.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/json/record.hpp"

namespace docx_layout {

struct FieldMetadata {
    std::optional<std::string> category, type, instruction;
    bool operator==(const FieldMetadata&) const = default;
};

struct NoteRefMetadata {
    std::optional<std::string> kind;
    std::optional<std::int64_t> id;
    bool operator==(const NoteRefMetadata&) const = default;
};

struct ChartA11yAttrs {
    std::string label;
    bool operator==(const ChartA11yAttrs&) const = default;
};

// The chart record names its array form "struct ChartA11yAttrs with 1
// elements", plural like every other count text of the display list.
struct ChartA11yCodec final : platform::json::Codec<ChartA11yAttrs> {
    constexpr ChartA11yCodec() = default;
    std::expected<void, platform::json::Error> read(platform::json::Source& source,
                                                    ChartA11yAttrs& out) const override;
    platform::json::Value to_value(const ChartA11yAttrs& value) const override;
    void write(platform::json::TextWriter& writer, const ChartA11yAttrs& value) const override;
};

extern const platform::json::RecordCodec<FieldMetadata, 3> FIELD_METADATA;
extern const platform::json::RecordCodec<NoteRefMetadata, 2> NOTE_REF_METADATA;
extern const ChartA11yCodec CHART_A11Y;

}  // namespace docx_layout
