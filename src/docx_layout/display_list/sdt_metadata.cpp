#include "docx_layout/display_list/sdt_metadata.hpp"

namespace docx_layout {

namespace json = platform::json;
using Sdt = SdtAttrs;
using Item = InlineSdtListItemAttrs;
using Widget = InlineSdtWidgetAttrs;

// groupId and sdtType are required; the other seven keys may each be left off.
constinit const json::RecordCodec<Sdt, 9> SDT_ATTRS =
    json::record<Sdt>("SdtAttrs", json::field<&Sdt::group_id>("groupId", json::STR),
                      json::field<&Sdt::sdt_type>("sdtType", json::STR),
                      json::field<&Sdt::depth>("depth", json::U64).left_off(),
                      json::field<&Sdt::tag>("tag", json::STR).left_off(),
                      json::field<&Sdt::alias>("alias", json::STR).left_off(),
                      json::field<&Sdt::lock>("lock", json::STR).left_off(),
                      json::field<&Sdt::checked>("checked", json::BOOL).left_off(),
                      json::field<&Sdt::bound>("bound", json::BOOL).left_off(),
                      json::field<&Sdt::repeating_item>("repeatingItem", json::BOOL).left_off());

// Both keys may be left off, so an empty object reads as an item with neither display text nor
// value.
constinit const json::RecordCodec<Item, 2> INLINE_SDT_LIST_ITEM = json::record<Item>(
    "InlineSdtListItemAttrs", json::field<&Item::display_text>("displayText", json::STR).left_off(),
    json::field<&Item::value>("value", json::STR).left_off());

// An array may stop wherever only optional fields follow, and controlKind
// may be left off too: a short array then names the first missing required
// field ("groupId" at 2 for ["checkbox"]).
constinit const json::RecordCodec<Widget, 14> INLINE_SDT_WIDGET = json::record<Widget>(
    "InlineSdtWidgetAttrs", json::field<&Widget::kind>("kind", json::STR),
    json::field<&Widget::control_kind>("controlKind", json::STR).left_off(),
    json::field<&Widget::group_id>("groupId", json::STR),
    json::field<&Widget::pos>("pos", json::I64),
    json::field<&Widget::tag>("tag", json::STR).left_off(),
    json::field<&Widget::alias>("alias", json::STR).left_off(),
    json::field<&Widget::checked>("checked", json::BOOL).left_off(),
    json::field<&Widget::control_id>("controlId", json::I64).left_off(),
    json::field<&Widget::value>("value", json::STR).left_off(),
    json::field<&Widget::selected_index>("selectedIndex", json::I64).left_off(),
    json::field<&Widget::list_items>("listItems", INLINE_SDT_LIST_ITEM).defaulted().omit_empty(),
    json::field<&Widget::date_format>("dateFormat", json::STR).left_off(),
    json::field<&Widget::date_language>("dateLanguage", json::STR).left_off(),
    json::field<&Widget::locked>("locked", json::BOOL).left_off());

// Scans the widget codec's own field table in declaration order, so the position it returns always
// matches what the codec reads. Keys compare byte for byte: "pos" gives 3 (after kind 0,
// controlKind 1, groupId 2), while "Kind" gives nullopt. The shape is fetched on each call and
// walked linearly over its 14 entries.
std::optional<std::size_t> inline_sdt_widget_field(std::string_view key) {
    const json::RecordShape shape = INLINE_SDT_WIDGET.shape();
    for (std::size_t i = 0; i < shape.count; ++i)
        if (shape.fields[i].key == key) return i;
    return std::nullopt;
}

}  // namespace docx_layout
