#pragma once
// Content controls around a primitive, and the inline content-control
// widget a primitive draws (check box, list, date). The widget record
// travels in the layout's build input too; both readers match its keys
// through the one table here.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/record.hpp"

namespace docx_layout {

struct SdtAttrs {
    std::string group_id;
    std::string sdt_type;
    std::optional<std::uint64_t> depth;
    std::optional<std::string> tag, alias, lock;
    std::optional<bool> checked, bound, repeating_item;
    bool operator==(const SdtAttrs&) const = default;
};

struct InlineSdtListItemAttrs {
    std::optional<std::string> display_text, value;
    bool operator==(const InlineSdtListItemAttrs&) const = default;
};

struct InlineSdtWidgetAttrs {
    std::string kind;
    std::optional<std::string> control_kind;
    std::string group_id;
    std::int64_t pos = 0;
    std::optional<std::string> tag, alias;
    std::optional<bool> checked;
    std::optional<std::int64_t> control_id;
    std::optional<std::string> value;
    std::optional<std::int64_t> selected_index;
    std::vector<InlineSdtListItemAttrs> list_items;
    std::optional<std::string> date_format, date_language;
    std::optional<bool> locked;
    bool operator==(const InlineSdtWidgetAttrs&) const = default;
};

extern const platform::json::RecordCodec<SdtAttrs, 9> SDT_ATTRS;
extern const platform::json::RecordCodec<InlineSdtListItemAttrs, 2> INLINE_SDT_LIST_ITEM;
extern const platform::json::RecordCodec<InlineSdtWidgetAttrs, 14> INLINE_SDT_WIDGET;

// The field an object key of the widget names, in declaration order ("kind"
// is 0, "locked" 13); exact and case-sensitive. Any other key names none and
// is skipped with its value by the reader.
std::optional<std::size_t> inline_sdt_widget_field(std::string_view key);

}  // namespace docx_layout
