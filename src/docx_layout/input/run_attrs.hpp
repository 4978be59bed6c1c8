#pragma once
// The formatting and revision attributes of text, tab and field runs. They
// have no object of their own: their keys stand in the run's object beside
// the run's own. All are optional. A paragraph may hold thousands of runs,
// so the attributes most runs leave unset are boxed: one pointer each
// while unset, instead of the full size of their value.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "docx_layout/input/font_slots.hpp"
#include "docx_layout/input/hyperlink_info.hpp"
#include "docx_layout/input/underline_spec.hpp"
#include "platform/core/boxed.hpp"
#include "platform/json/record.hpp"
#include "platform/json/value.hpp"

namespace docx_layout {

struct RunAttrs {
    std::optional<std::string> color;
    std::optional<std::string> font_family;
    std::optional<double> font_size;  // points
    std::optional<std::uint64_t> logical_order;
    platform::Boxed<UnderlineSpec> underline;
    platform::Boxed<std::string> highlight;
    platform::Boxed<RunFontSlots> font_slots;
    platform::Boxed<double> font_size_cs;
    platform::Boxed<RunLanguageSlots> language;
    platform::Boxed<double> letter_spacing;  // px
    platform::Boxed<double> position_px;
    platform::Boxed<double> horizontal_scale;
    platform::Boxed<double> kerning_min_pt;
    platform::Boxed<std::string> emphasis_mark;
    platform::Boxed<std::string> text_effect;
    platform::Boxed<platform::json::Value> modern_effects;
    platform::Boxed<HyperlinkInfo> hyperlink;
    platform::Boxed<double> footnote_ref_id;
    platform::Boxed<double> endnote_ref_id;
    platform::Boxed<std::vector<double>> comment_ids;
    platform::Boxed<std::string> change_author;
    platform::Boxed<std::string> change_date;
    platform::Boxed<double> change_revision_id;
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> strike;
    std::optional<bool> bold_cs;
    std::optional<bool> italic_cs;
    std::optional<bool> complex_script;
    std::optional<bool> superscript;
    std::optional<bool> subscript;
    std::optional<bool> all_caps;
    std::optional<bool> small_caps;
    std::optional<bool> imprint;
    std::optional<bool> emboss;
    std::optional<bool> text_shadow;
    std::optional<bool> text_outline;
    std::optional<bool> hidden;
    std::optional<bool> rtl;
    std::optional<bool> snap_to_grid;
    std::optional<bool> is_insertion;
    std::optional<bool> is_deletion;
    std::optional<std::uint8_t> bidi_level;
    bool operator==(const RunAttrs&) const = default;
};

// The keys in their written order (not the members' order above).
extern const platform::json::RecordCodec<RunAttrs, 43> RUN_ATTRS;

}  // namespace docx_layout
