/*
 * Turns a content control's `w:sdtPr` and `w:sdtEndPr` into SdtProperties. read_sdt_properties
 * first takes sdtType from the first child whose local name is in CONTROL_TYPES. It then stores
 * the whole element's markup as rawPropertiesXml and passes every child, in document order, to
 * read_property. read_property dispatches by local name to the date, list, checkbox and gallery
 * readers, and later children overwrite fields set by earlier ones. Attribute lookups fall back
 * between the w namespace and the element's own, w14 or w15 prefix. Text is bounded by truncation,
 * list scanning by a child count and numeric labels by MAX_LABEL.
 */
#include "docx_parse/content/sdt_properties_reader.hpp"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "docx_parse/properties/element_values.hpp"
#include "docx_parse/properties/run_properties.hpp"
#include "docx_parse/properties/unicode_text.hpp"
#include "docx_parse/properties/unread_children.hpp"
#include "platform/core/ascii_case.hpp"
#include "platform/unicode/white_space.hpp"
#include "platform/xml/queries.hpp"
#include "platform/xml/raw_writer.hpp"
#include "platform/unicode/scalar_prefix.hpp"

namespace docx_parse {

using platform::xml::XmlElement;

namespace {

// At most this many element children of a list are examined, whatever their names; listItem
// children beyond that are dropped.
constexpr std::size_t MAX_LIST_CHILDREN = 10000;
// Character limits for the date texts (fullDate, dateFormat) and for the lid and calendar codes.
// Longer values are truncated, not refused.
constexpr std::size_t MAX_DATE_TEXT_CHARS = 255;
constexpr std::size_t MAX_DATE_CODE_CHARS = 63;
// Upper bound for label and tabIndex; parse_integer_label refuses anything above it.
constexpr double MAX_LABEL = 4294967295.0;

struct ControlType {
    std::string_view local;
    std::string_view sdt_type;
};

// Maps the local name of an sdtPr child to the sdtType it sets. The first child in document order
// that appears here decides, and both building-block forms map to one type. read_property sets
// repeatingSection and repeatingSectionItem again, so those override an earlier typed child.
constexpr ControlType CONTROL_TYPES[] = {
    {"richText", "richText"},
    {"text", "plainText"},
    {"picture", "picture"},
    {"date", "date"},
    {"dropDownList", "dropDownList"},
    {"comboBox", "comboBox"},
    {"group", "group"},
    {"bibliography", "bibliography"},
    {"citation", "citation"},
    {"equation", "equation"},
    {"docPartObj", "buildingBlockGallery"},
    {"docPartList", "buildingBlockGallery"},
    {"checkbox", "checkbox"},
    {"repeatingSection", "repeatingSection"},
    {"repeatingSectionItem", "repeatingSectionItem"},
};

std::optional<std::string> copied(std::optional<std::string_view> text) {
    if (!text) return std::nullopt;
    return std::string(*text);
}

// An attribute read the way `read_sdt_val` reads `val`.
std::optional<std::string_view> sdt_attribute(const XmlElement& element, std::string_view name) {
    // Tries the w-qualified attribute first. For an element with another prefix, it then tries an
    // attribute carrying that same prefix, e.g. `xpath` is read as `w15:xpath` on
    // `w15:dataBinding`. Unprefixed elements and w elements get no fallback.
    if (auto value = element.attribute("w", name)) return value;
    auto prefix = element.prefix();
    if (!prefix || *prefix == "w") return std::nullopt;
    std::string qualified(*prefix);
    qualified += ':';
    qualified += name;
    return element.attribute_named(qualified);
}

// The Word 2012 settings write their value under w15, older files under w.
std::optional<std::string_view> w15_or_w_val(const XmlElement& element) {
    if (auto value = element.attribute_named("w15:val")) return value;
    return element.attribute("w", "val");
}

// Prefers the literal `w14:` attribute and falls back to the w one.
std::optional<std::string_view> w14_or_w(const XmlElement& element, std::string_view name) {
    std::string qualified = "w14:";
    qualified += name;
    if (auto value = element.attribute_named(qualified)) return value;
    return element.attribute("w", name);
}

// Only the first matching child counts. A missing child or val gives nothing, and a long value is
// cut to max_chars characters.
std::optional<std::string> child_val(const XmlElement& parent, std::string_view name,
                                     std::size_t max_chars) {
    const XmlElement* child = parent.child("w", name);
    if (!child) return std::nullopt;
    auto value = child->attribute("w", "val");
    if (!value) return std::nullopt;
    return platform::unicode::truncate_chars(*value, max_chars);
}

// Colors must be exactly six ASCII hex digits: `FF00A0` is kept, while `#FF00A0` or `auto` leaves
// color empty.
bool is_six_hex_digits(std::string_view text) {
    if (text.size() != 6) return false;
    for (char c : text)
        if (!platform::is_ascii_hex_digit(c)) return false;
    return true;
}

void read_date(const XmlElement& date, SdtProperties& p) {
    // Cleared first, so a later w:date without dateFormat does not keep an earlier format.
    p.dateFormat = std::nullopt;
    if (const XmlElement* format = date.child("w", "dateFormat"))
        p.dateFormat = copied(format->attribute("w", "val"));
    SdtDateState state;
    auto full_date = date.attribute("w", "fullDate");
    // An empty fullDate is left out of the date state, yet control.value below still copies it as
    // an empty string.
    if (full_date && !full_date->empty())
        state.fullDate = platform::unicode::truncate_chars(*full_date, MAX_DATE_TEXT_CHARS);
    if (p.dateFormat && !p.dateFormat->empty())
        state.format = platform::unicode::truncate_chars(*p.dateFormat, MAX_DATE_TEXT_CHARS);
    state.language = child_val(date, "lid", MAX_DATE_CODE_CHARS);
    state.calendar = child_val(date, "calendar", MAX_DATE_CODE_CHARS);
    // storeMappedDataAs is kept only when it is one of the three listed values.
    state.storageFormat = properties::read_child_choice(date, "storeMappedDataAs", "val",
                                                        {"dateTime", "date", "text"});
    p.dateState = std::move(state);
    SdtControlState control;
    control.value = copied(full_date);
    // Takes showingPlaceholder as read so far, so only a showingPlcHdr that comes before this
    // child in sdtPr is reflected.
    control.placeholder = p.showingPlaceholder;
    p.controlState = std::move(control);
}

void read_list(const XmlElement& list, SdtProperties& p) {
    std::vector<SdtListItem> items = read_list_items(list);
    p.listLastValue = copied(list.attribute("w", "lastValue"));
    SdtControlState control;
    // selectedIndex is the first item whose value equals lastValue; with no match it stays unset.
    // Example: values a, b, b with lastValue b give index 1. An empty lastValue can still match an
    // item but sets no selectedValue.
    if (p.listLastValue) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].value != *p.listLastValue) continue;
            control.selectedIndex = static_cast<double>(i);
            break;
        }
        if (!p.listLastValue->empty()) control.selectedValue = p.listLastValue;
    }
    control.placeholder = p.showingPlaceholder;
    p.listItems = std::move(items);
    p.controlState = std::move(control);
}

void read_checkbox(const XmlElement& checkbox, SdtProperties& p) {
    const XmlElement* checked = checkbox.child_by_local_name("checked");
    // The checked child is found in any namespace and counts only when its value is exactly `1`;
    // `true` or a missing child reads as unchecked.
    p.checked = checked && w14_or_w(*checked, "val") == "1";
    p.checkedState = read_checkbox_glyph(checkbox, "checkedState");
    p.uncheckedState = read_checkbox_glyph(checkbox, "uncheckedState");
    SdtControlState control;
    control.checked = p.checked;
    control.placeholder = p.showingPlaceholder;
    p.controlState = std::move(control);
}

void read_gallery(const XmlElement& gallery, SdtProperties& p) {
    SdtGalleryState state;
    if (const XmlElement* name = gallery.child("w", "docPartGallery"))
        state.gallery = copied(name->attribute("w", "val"));
    if (const XmlElement* category = gallery.child("w", "docPartCategory"))
        state.category = copied(category->attribute("w", "val"));
    // Each gallery field is set only when its child exists.
    if (const XmlElement* unique = gallery.child("w", "docPartUnique"))
        state.unique = properties::read_on_off_val(*unique);
    p.gallery = std::move(state);
}

// One child of `w:sdtPr`; a later element of a name replaces what an
// earlier one set.
void read_property(const XmlElement& child, const ooxml_drawingml::Theme* theme, SdtProperties& p) {
    std::string_view local = child.local_name();
    // The lookup is deferred, so branches that do not use val never read it.
    auto val = [&] { return read_sdt_val(child); };
    if (local == "id") {
        auto value = val();
        // A missing val clears any id read from an earlier id child.
        p.id = value ? platform::xml::parse_leading_number(*value) : std::nullopt;
    } else if (local == "alias") {
        p.alias = copied(val());
    } else if (local == "tag") {
        p.tag = copied(val());
    } else if (local == "lock") {
        // A lock with no val reads as unlocked.
        p.lock = std::string(val().value_or("unlocked"));
    } else if (local == "placeholder") {
        const XmlElement* doc_part = child.child("w", "docPart");
        // Without a w:docPart child the placeholder is cleared.
        p.placeholder = doc_part ? copied(read_sdt_val(*doc_part)) : std::nullopt;
    } else if (local == "showingPlcHdr") {
        auto value = val();
        // The element's presence means on unless val is an off value, so `<w:showingPlcHdr/>`
        // reads as true.
        p.showingPlaceholder = !(value && properties::is_off_value(*value));
    } else if (local == "temporary") {
        p.temporary = properties::read_on_off_val(child);
    } else if (local == "rPr") {
        p.runProperties = read_run_properties_with_effects(&child, theme);
    } else if (local == "label") {
        // A missing val reads as 0, because parse_integer_label treats missing text like empty
        // text.
        p.label = parse_integer_label(child.attribute("w", "val"));
    } else if (local == "tabIndex") {
        p.tabIndex = parse_integer_label(child.attribute("w", "val"));
    } else if (local == "text") {
        auto multi_line = sdt_attribute(child, "multiLine");
        // Accepts `1`, `true` or `on` in any ASCII case; anything else, including absence, is
        // false.
        p.multiLine = multi_line && (*multi_line == "1" ||
                                     platform::equals_ignoring_ascii_case(*multi_line, "true") ||
                                     platform::equals_ignoring_ascii_case(*multi_line, "on"));
    } else if (local == "date") {
        read_date(child, p);
    } else if (local == "dropDownList" || local == "comboBox") {
        read_list(child, p);
    } else if (local == "checkbox") {
        read_checkbox(child, p);
    } else if (local == "docPartObj" || local == "docPartList") {
        read_gallery(child, p);
    } else if (local == "appearance") {
        auto value = w15_or_w_val(child);
        // Only boundingBox, tags and hidden are kept; any other value clears appearance.
        p.appearance = value && (*value == "boundingBox" || *value == "tags" || *value == "hidden")
                           ? copied(value)
                           : std::nullopt;
    } else if (local == "color") {
        auto value = w15_or_w_val(child);
        p.color = std::nullopt;
        if (value && is_six_hex_digits(*value)) p.color = ColorValue{.rgb = std::string(*value)};
    } else if (local == "dataBinding") {
        // Each of the three attributes may be absent independently.
        p.dataBinding = SdtDataBinding{copied(sdt_attribute(child, "xpath")),
                                       copied(sdt_attribute(child, "storeItemID")),
                                       copied(sdt_attribute(child, "prefixMappings"))};
    } else if (local == "repeatingSection") {
        // Overrides whatever sdtType the first pass chose.
        p.repeatingSection = true;
        p.sdtType = "repeatingSection";
    } else if (local == "repeatingSectionItem") {
        p.repeatingSectionItem = true;
        p.sdtType = "repeatingSectionItem";
    }
}

}  // namespace

std::optional<std::string_view> read_sdt_val(const XmlElement& element) {
    return sdt_attribute(element, "val");
}

// Reads a non-negative whole number up to MAX_LABEL as a double. Missing or blank text gives 0;
// any other unreadable text gives nothing.
std::optional<double> parse_integer_label(std::optional<std::string_view> text) {
    std::string_view value =
        text ? platform::unicode::trim_unicode_space(*text) : std::string_view();
    if (value.empty()) return 0.0;
    double number = 0;
    // Hex form: `0x` or `0X`, one optional `+`, then hex digits that must fill the rest. `0x1F`
    // gives 31, `0x` alone or `0x-1` fails, and digits beyond 64 bits fail in from_chars.
    if (value.size() >= 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X')) {
        std::string_view digits = value.substr(2);
        if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
        if (digits.empty()) return std::nullopt;
        std::uint64_t parsed = 0;
        auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), parsed, 16);
        if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
        number = static_cast<double>(parsed);
        if (parsed > static_cast<std::uint64_t>(MAX_LABEL)) return std::nullopt;
    } else {
        std::string_view digits = value;
        // Decimal form: one optional `+`, and a second `+` is refused. The rest must parse
        // entirely as a finite double, so `1e3` gives 1000 while `12abc`, `inf` and `nan` fail.
        if (digits.front() == '+') digits.remove_prefix(1);
        if (digits.empty() || digits.front() == '+') return std::nullopt;
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        if (error != std::errc() || end != digits.data() + digits.size() || !std::isfinite(number))
            return std::nullopt;
    }
    // Negative, too large or fractional values fail: `1.5` and `-1` give nothing, while `-0`
    // passes this test.
    if (number < 0 || number > MAX_LABEL || std::floor(number) != number) return std::nullopt;
    return number + 0.0;  // -0 reads as 0
}

std::vector<SdtListItem> read_list_items(const XmlElement& list) {
    std::vector<SdtListItem> items;
    std::size_t seen = 0;
    for (const XmlElement& child : list.elements()) {
        // Counts every element child, not just listItems, and stops once MAX_LIST_CHILDREN have
        // been examined.
        if (seen++ == MAX_LIST_CHILDREN) break;
        if (child.local_name() != "listItem") continue;
        // A missing displayText or value becomes an empty string, and the item is still kept.
        items.push_back({std::string(child.attribute("w", "displayText").value_or("")),
                         std::string(child.attribute("w", "value").value_or(""))});
    }
    return items;
}

std::optional<SdtCheckboxGlyph> read_checkbox_glyph(const XmlElement& checkbox,
                                                    std::string_view local) {
    // Found by local name in any namespace; val and font may each be absent.
    const XmlElement* glyph = checkbox.child_by_local_name(local);
    if (!glyph) return std::nullopt;
    return SdtCheckboxGlyph{copied(w14_or_w(*glyph, "val")), copied(w14_or_w(*glyph, "font"))};
}

SdtProperties read_sdt_properties(const XmlElement* sdtPr, const XmlElement* sdtEndPr,
                                  const ooxml_drawingml::Theme* theme) {
    SdtProperties properties;
    // A null sdtPr leaves every field at its default.
    if (sdtPr) {
        bool typed = false;
        for (const XmlElement& child : sdtPr->elements()) {
            for (const ControlType& type : CONTROL_TYPES) {
                if (child.local_name() != type.local) continue;
                properties.sdtType = std::string(type.sdt_type);
                typed = true;
                break;
            }
            if (typed) break;
        }
        std::string xml;
        // rawPropertiesXml copies the whole sdtPr as written, whichever of its children
        // read_property understands.
        platform::xml::write_raw_xml(*sdtPr, xml);
        properties.rawPropertiesXml = std::move(xml);
        // Later children overwrite fields set by earlier ones, so document order matters.
        for (const XmlElement& child : sdtPr->elements()) read_property(child, theme, properties);
    }
    if (sdtEndPr) {
        std::string xml;
        platform::xml::write_raw_xml_with_apos(*sdtEndPr, xml);
        properties.rawEndPropertiesXml = std::move(xml);
    }
    return properties;
}

void keep_control_attributes(const XmlElement& sdt, SdtProperties& properties) {
    const XmlElement* content = sdt.child("w", "sdtContent");
    // When neither w:sdt nor its w:sdtContent carries attributes, keptAttributes is left
    // untouched.
    if (sdt.attributes().empty() && (!content || content->attributes().empty())) [[likely]]
        return;
    properties::KeptAttributeList kept;
    // The sdt element's attributes are kept before those of its sdtContent.
    kept.keep_own_attributes(sdt);
    if (content) kept.keep_own_attributes(*content);
    properties.keptAttributes = kept.take_boxed();
}

}  // namespace docx_parse
