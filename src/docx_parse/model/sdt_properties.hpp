/*
 * SdtProperties gathers a control's settings. Its rarer groups (list items, date state, checkbox
 * glyphs, gallery, control state, data binding, run formatting, color) are boxed, and the rest are
 * optionals, so an unstated setting stays distinct from one written with its default value. The
 * small records above are those groups. Every record compares member by member, and the kept raw
 * markup is a member, so two controls whose modelled fields agree still compare unequal when their
 * markup was written differently.
 */
#pragma once
// Properties of a content control, block or inline. The whole `w:sdtPr`
// and `w:sdtEndPr` are also kept as written so a save can restore what the
// fields do not model.

#include <optional>
#include <string>
#include <vector>

#include "docx_parse/model/color.hpp"
#include "docx_parse/model/text_formatting.hpp"
#include "platform/core/boxed.hpp"

namespace docx_parse {

// One entry of a list control: the text it shows beside the value it stores.
struct SdtListItem {
    std::string displayText;
    std::string value;

    bool operator==(const SdtListItem&) const = default;
};

// The date control's settings, each left absent when the markup does not state it.
struct SdtDateState {
    std::optional<std::string> fullDate;
    std::optional<std::string> format;
    std::optional<std::string> language;
    std::optional<std::string> calendar;
    std::optional<std::string> storageFormat;

    bool operator==(const SdtDateState&) const = default;
};

// One checkbox state's glyph: its character value and the font it is drawn in, either possibly
// absent.
struct SdtCheckboxGlyph {
    std::optional<std::string> value;
    std::optional<std::string> font;

    bool operator==(const SdtCheckboxGlyph&) const = default;
};

struct SdtGalleryState {
    std::optional<std::string> gallery;
    std::optional<std::string> category;
    std::optional<bool> unique;

    bool operator==(const SdtGalleryState&) const = default;
};

// The control's current state as read (value, check, selection, whether enabled or showing its
// placeholder), apart from the declared settings in SdtProperties.
struct SdtControlState {
    std::optional<std::string> value;
    std::optional<bool> checked;
    std::optional<double> selectedIndex;
    std::optional<std::string> selectedValue;
    std::optional<bool> enabled;
    std::optional<bool> placeholder;

    bool operator==(const SdtControlState&) const = default;
};

struct SdtDataBinding {
    std::optional<std::string> xpath;
    std::optional<std::string> storeItemID;
    std::optional<std::string> prefixMappings;

    bool operator==(const SdtDataBinding&) const = default;
};

struct SdtProperties {
    // Defaults to rich text, so a record built without naming a type is a rich-text control.
    std::string sdtType = "richText";
    std::optional<double> id;
    std::optional<std::string> alias;
    std::optional<std::string> tag;
    std::optional<std::string> lock;
    std::optional<std::string> placeholder;
    std::optional<bool> showingPlaceholder;
    std::optional<std::string> dateFormat;
    platform::Boxed<std::vector<SdtListItem>> listItems;
    std::optional<double> label;
    std::optional<double> tabIndex;
    std::optional<bool> multiLine;
    platform::Boxed<SdtDateState> dateState;
    std::optional<std::string> listLastValue;
    std::optional<bool> checked;
    platform::Boxed<TextFormatting> runProperties;
    std::optional<bool> temporary;
    // The glyphs shown when checked and when unchecked are kept apart, so either can be written
    // without the other.
    platform::Boxed<SdtCheckboxGlyph> checkedState;
    platform::Boxed<SdtCheckboxGlyph> uncheckedState;
    platform::Boxed<SdtGalleryState> gallery;
    std::optional<std::string> appearance;
    platform::Boxed<ColorValue> color;
    platform::Boxed<SdtControlState> controlState;
    std::optional<bool> repeatingSection;
    std::optional<bool> repeatingSectionItem;
    platform::Boxed<SdtDataBinding> dataBinding;
    // Both kept whole beside the fields above, so a save can restore whatever those fields leave
    // out.
    std::optional<std::string> rawPropertiesXml;
    std::optional<std::string> rawEndPropertiesXml;
    // The attributes of the control's own element (under "sdt") and of its
    // content element (under "sdtContent"), as written: the record reads
    // none of them.
    platform::Boxed<std::vector<KeptAttributes>> keptAttributes;

    bool operator==(const SdtProperties&) const = default;
};

}  // namespace docx_parse
