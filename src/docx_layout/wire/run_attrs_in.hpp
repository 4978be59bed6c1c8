#pragma once
// The formatting and annotations of text, tab and field runs as drawing
// reads them from the build input: 38 keys standing in the run's own
// object, beside its own keys, never an object of their own. The writer
// adds a few more (font slots, complex-script sizes, grid snapping) that
// drawing does not use; they are skipped with the run's other unknown keys.
// A paragraph may hold thousands of runs, so what most runs leave unset is
// boxed: one pointer each while unset.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "docx_layout/display_list/sdt_metadata.hpp"
#include "platform/core/boxed.hpp"
#include "platform/json/record.hpp"
#include "platform/json/value.hpp"

namespace docx_layout {

struct HyperlinkIn {
    std::optional<std::string> href;
    std::optional<bool> no_default_style;
    std::optional<std::string> tooltip;
    std::optional<std::string> target;
    std::optional<bool> history;
    std::optional<std::string> doc_location;
    bool operator==(const HyperlinkIn&) const = default;
};

// Language tags by script.
struct RunLanguageIn {
    std::optional<std::string> latin;
    std::optional<std::string> east_asia;
    std::optional<std::string> bidi;
    bool operator==(const RunLanguageIn&) const = default;
};

struct RunAttrsIn {
    std::optional<std::string> color;
    std::optional<std::string> font_family;
    std::optional<double> font_size;  // points
    std::optional<std::uint64_t> logical_order;
    // Held as the layout input gave them: a flag or {"style", "color"}.
    platform::Boxed<platform::json::Value> underline;
    platform::Boxed<std::string> highlight;
    platform::Boxed<double> letter_spacing;
    platform::Boxed<double> position_px;
    platform::Boxed<double> horizontal_scale;
    platform::Boxed<double> kerning_min_pt;
    platform::Boxed<std::string> emphasis_mark;
    platform::Boxed<std::string> text_effect;
    platform::Boxed<platform::json::Value> modern_effects;
    platform::Boxed<std::int64_t> footnote_ref_id;
    platform::Boxed<std::int64_t> endnote_ref_id;
    platform::Boxed<std::vector<std::int64_t>> comment_ids;  // present and empty differs
    platform::Boxed<std::string> change_author;
    platform::Boxed<std::string> change_date;
    platform::Boxed<std::int64_t> change_revision_id;
    platform::Boxed<HyperlinkIn> hyperlink;
    platform::Boxed<InlineSdtWidgetAttrs> inline_sdt_widget;
    platform::Boxed<RunLanguageIn> language;
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> strike;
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
    std::optional<bool> is_insertion;
    std::optional<bool> is_deletion;
    std::optional<std::uint8_t> bidi_level;
    bool operator==(const RunAttrsIn&) const = default;
};

extern const platform::json::RecordCodec<HyperlinkIn, 6> HYPERLINK_IN;
extern const platform::json::RecordCodec<RunLanguageIn, 3> RUN_LANGUAGE_IN;
// The keys in declared order (not the members' order above); flattened
// into the runs, never read on its own.
extern const platform::json::RecordCodec<RunAttrsIn, 38> RUN_ATTRS_IN;

}  // namespace docx_layout
