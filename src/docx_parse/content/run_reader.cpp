#include "docx_parse/content/run_reader.hpp"

#include <charconv>
#include <cmath>
#include <string>

#include "docx_parse/content/tree_text.hpp"
#include "docx_parse/properties/element_values.hpp"
#include "docx_parse/properties/run_properties.hpp"
#include "docx_parse/properties/tracked_change_info.hpp"
#include "docx_parse/properties/unicode_text.hpp"
#include "docx_parse/properties/unread_children.hpp"
#include "platform/unicode/scalar_prefix.hpp"
#include "platform/unicode/white_space.hpp"
#include "platform/xml/queries.hpp"
#include "platform/xml/raw_writer.hpp"

namespace docx_parse {

using platform::xml::XmlElement;
using platform::xml::XmlNode;

namespace {

constexpr std::size_t MAX_FORM_TEXT = 255;
constexpr std::size_t MAX_FORM_DEFAULT = 32767;
constexpr std::size_t MAX_FORM_TEXT_TYPE = 63;
constexpr std::size_t MAX_LIST_ENTRIES = 1000;

using properties::is_off_value;
using properties::strict_true;
using properties::w_attr;

bool holds_line_break(std::string_view text) {
    // Two byte searches: a search for either of a set tests every byte
    // against the set one call at a time.
    return text.find('\n') != std::string_view::npos || text.find('\r') != std::string_view::npos;
}

// Line breaks inside `t` are not line breaks in Word: each CR LF, lone CR
// and lone LF shows as one space.
std::string fold_line_breaks(std::string text) {
    if (!holds_line_break(text)) return text;
    std::string folded;
    folded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r') {
            folded += ' ';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            folded += ' ';
        } else {
            folded += c;
        }
    }
    return folded;
}

// True when the element asks to keep its blanks; false when it does not
// though its blanks (at an end, or two in a row) would get the attribute
// from a writer, so text read without it is written without it.
std::optional<bool> space_as_read(const XmlElement& element, std::string_view text) {
    if (element.attribute("xml", "space") == "preserve") return true;
    if (!text.empty() &&
        (text.front() == ' ' || text.back() == ' ' || text.find("  ") != std::string_view::npos))
        return false;
    return std::nullopt;
}

// Whether a text element carries attributes besides its space setting
// (markup-compatibility settings, an extension's own): the item then keeps
// its markup as written.
bool has_unread_text_attributes(const XmlElement& t) {
    for (const auto& attribute : t.attributes())
        if (attribute.name != "xml:space") return true;
    return false;
}

RunText read_text(const XmlElement& t) {
    RunText text;
    if (has_unread_text_attributes(t)) [[unlikely]] {
        text.text = fold_line_breaks(element_character_data(t));
        std::string xml;
        platform::xml::write_raw_xml(t, xml);
        text.keptMarkup = std::move(xml);
        return text;
    }
    // Most text is one text child without a line break: copied once,
    // straight from the tree into the model.
    if (auto in_place = character_data_in_place(t); in_place && !holds_line_break(*in_place))
        text.text = *in_place;
    else
        text.text = fold_line_breaks(element_character_data(t));
    text.preserveSpace = space_as_read(t, text.text);
    return text;
}

InstrText read_instruction_text(const XmlElement& element) {
    InstrText item;
    if (auto in_place = character_data_in_place(element))
        item.text = *in_place;
    else
        item.text = element_character_data(element);
    item.preserveSpace = space_as_read(element, item.text);
    if (has_unread_text_attributes(element)) [[unlikely]] {
        static constexpr std::string_view READ[] = {"xml:space"};
        item.keptAttributes = properties::unread_attributes(element, READ);
    }
    return item;
}

RunSymbol read_symbol(const XmlElement& sym) {
    RunSymbol symbol{std::string(w_attr(sym, "font").value_or("")),
                     std::string(w_attr(sym, "char").value_or("")),
                     {}};
    static constexpr std::string_view READ[] = {"font", "char"};
    if (sym.attributes().size() > 2) [[unlikely]]
        if (auto unread = properties::unread_attributes(sym, READ); !unread.empty())
            symbol.keptAttributes = std::move(unread);
    return symbol;
}

// An item that holds nothing but its kind, with the attributes its
// element was written with.
template <class Mark>
Mark read_mark(const XmlElement& element) {
    Mark mark;
    mark.keptAttributes = properties::kept_own_attributes(element);
    return mark;
}

RunBreak read_break(const XmlElement& br) {
    RunBreak item;
    const auto type = w_attr(br, "type");
    if (type && (*type == "page" || *type == "column" || *type == "textWrapping"))
        item.breakType = std::string(*type);
    const auto clear = w_attr(br, "clear");
    if (clear && (*clear == "none" || *clear == "left" || *clear == "right" || *clear == "all"))
        item.clear = std::string(*clear);
    if (br.attributes().empty()) [[likely]]
        return item;
    // A type or clear the record does not know goes back as written, as do
    // the names it does not read; a clear without a wrapping break is kept
    // too, since the writer writes it only beside one.
    std::vector<RawAttribute> kept = properties::unread_own_attributes(br, {});
    std::erase_if(kept, [&](const RawAttribute& a) {
        const std::string_view name =
            std::string_view(a.name).starts_with("w:") ? std::string_view(a.name).substr(2) : "";
        if (name == "type") return item.breakType.has_value();
        if (name == "clear")
            return item.clear && item.breakType == "textWrapping" && *item.clear != "none";
        return false;
    });
    if (!kept.empty()) item.keptAttributes = std::move(kept);
    return item;
}

RunBreak read_carriage_return(const XmlElement& cr) {
    RunBreak item{std::string("textWrapping"), std::nullopt, true, {}};
    item.keptAttributes = properties::kept_own_attributes(cr);
    return item;
}

// A reference's attributes besides those the writer writes as they stood:
// an id as the number it wrote, a mark flag (for a note) as "1".
platform::Boxed<std::vector<RawAttribute>> unread_reference_attributes(const XmlElement& element) {
    if (element.attributes().empty()) [[likely]]
        return std::nullopt;
    std::vector<RawAttribute> kept = properties::unread_own_attributes(element, {});
    std::erase_if(kept, [](const RawAttribute& a) {
        return (a.name == "w:id" && properties::is_plain_whole_number(a.value)) ||
               (a.name == "w:customMarkFollows" && a.value == "1");
    });
    if (kept.empty()) return std::nullopt;
    return kept;
}

template <class Reference>
Reference read_note_reference(const XmlElement& element) {
    Reference reference;
    if (auto id = w_attr(element, "id"))
        reference.id = platform::xml::parse_leading_number(*id).value_or(0);
    if (auto follows = w_attr(element, "customMarkFollows"); follows && !is_off_value(*follows))
        reference.customMarkFollows = true;
    reference.keptAttributes = unread_reference_attributes(element);
    return reference;
}

CommentReference read_comment_reference(const XmlElement& element) {
    CommentReference reference;
    if (auto id = w_attr(element, "id")) reference.id = platform::xml::parse_leading_number(*id);
    reference.keptAttributes = unread_reference_attributes(element);
    return reference;
}

FieldChar read_field_char(const XmlElement& fldChar) {
    FieldChar item;
    item.charType = FieldCharTypeName::find(w_attr(fldChar, "fldCharType").value_or(""))
                        .value_or(FieldCharType::Begin);
    item.fldLock = strict_true(fldChar, "fldLock");
    item.dirty = strict_true(fldChar, "dirty");
    std::vector<RawAttribute> kept;
    for (const auto& attribute : fldChar.attributes()) {
        std::string_view name = attribute.name;
        if (name.starts_with("w:")) name.remove_prefix(2);
        if (name == "fldCharType" || name.starts_with("xmlns")) continue;
        if ((name == "fldLock" || name == "dirty") && attribute.value == "true") continue;
        kept.push_back({std::string(attribute.name), std::string(attribute.value)});
    }
    if (!kept.empty()) item.keptAttributes = std::move(kept);
    if (const XmlElement* ffData = fldChar.child("w", "ffData"))
        item.formData = read_form_field_data(*ffData);
    static constexpr std::string_view READ[] = {"ffData"};
    item.extraElements = properties::UnreadChildren(fldChar, READ).take();
    return item;
}

// The w:val of the first child of that name, cut to `cap` characters.
std::optional<std::string> capped_val(const XmlElement& parent, std::string_view name,
                                      std::size_t cap) {
    const XmlElement* child = parent.child("w", name);
    if (!child) return std::nullopt;
    auto value = w_attr(*child, "val");
    if (!value) return std::nullopt;
    return platform::unicode::truncate_chars(*value, cap);
}

// A decimal number from the w:val of the first child of that name,
// surrounding white space ignored.
std::optional<double> decimal_val(const XmlElement& parent, std::string_view name) {
    const XmlElement* child = parent.child("w", name);
    if (!child) return std::nullopt;
    auto value = w_attr(*child, "val");
    if (!value) return std::nullopt;
    std::string_view text = platform::unicode::trim_unicode_space(*value);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(number))
        return std::nullopt;
    return number;
}

// Run content kept as written: `text` is what the markup shows.
RunText kept_markup(const XmlElement& element, std::string text) {
    RunText item;
    item.text = fold_line_breaks(std::move(text));
    std::string xml;
    platform::xml::write_raw_xml(element, xml);
    item.keptMarkup = std::move(xml);
    return item;
}

// Alternatives that hold no drawing show the text of their first Fallback.
RunText read_alternative_text(const XmlElement& alternate) {
    const XmlElement* fallback = alternate.child_by_local_name("Fallback");
    return kept_markup(alternate,
                       fallback ? character_data_of_descendants(*fallback, "t") : std::string());
}

// Ruby shows its base text; its guide, the reading printed above it, goes
// with it for the exports, and the whole is kept for the save.
RunText read_ruby(const XmlElement& ruby) {
    const XmlElement* base = ruby.child_by_local_name("rubyBase");
    RunText item =
        kept_markup(ruby, base ? character_data_of_descendants(*base, "t") : std::string());
    if (const XmlElement* guide = ruby.child_by_local_name("rt"))
        if (std::string text = fold_line_breaks(character_data_of_descendants(*guide, "t"));
            !text.empty())
            item.rubyText = std::move(text);
    return item;
}

// What a run reader leaves out on purpose: the properties, read apart;
// marks Word writes anew on every save; the comment mark that the comment
// writer adds itself.
bool is_left_out_run_child(std::string_view local) {
    return local == "rPr" || local == "lastRenderedPageBreak" || local == "annotationRef";
}

RunContent opaque(const XmlElement& element, std::string kind) {
    std::string xml;
    platform::xml::write_raw_xml(element, xml);
    return OpaqueDrawing{std::move(kind), std::move(xml)};
}

}  // namespace

std::vector<std::string> read_list_entries(const XmlElement& ddList) {
    std::vector<std::string> entries;
    for (const XmlElement& entry : ddList.elements_matching("w", "listEntry")) {
        if (entries.size() == MAX_LIST_ENTRIES) break;
        auto value = w_attr(entry, "val");
        entries.push_back(value ? platform::unicode::truncate_chars(*value, MAX_FORM_TEXT)
                                : std::string());
    }
    return entries;
}

std::optional<FieldFormData> read_form_field_data(const XmlElement& ffData) {
    FieldFormData data;
    properties::KeptAttributeList kept;
    // An on/off child keeps its word as written ("1", "true").
    auto on_off = [&](const XmlElement& parent, std::string_view name) {
        if (const XmlElement* child = parent.child("w", name)) kept.keep_toggle(*child);
        return properties::on_off_child(parent, name);
    };
    data.name = capped_val(ffData, "name", MAX_FORM_TEXT);
    // A field named empty keeps its empty name.
    if (!data.name && ffData.child("w", "name")) data.name.emplace();
    data.enabled = on_off(ffData, "enabled");
    data.helpText = capped_val(ffData, "helpText", MAX_FORM_TEXT);
    data.statusText = capped_val(ffData, "statusText", MAX_FORM_TEXT);
    data.entryMacro = capped_val(ffData, "entryMacro", MAX_FORM_TEXT);
    data.exitMacro = capped_val(ffData, "exitMacro", MAX_FORM_TEXT);
    data.calculateOnExit = on_off(ffData, "calcOnExit");
    if (const XmlElement* input = ffData.child("w", "textInput")) {
        data.controlType = "text";
        data.defaultValue = capped_val(*input, "default", MAX_FORM_DEFAULT);
        data.textType = capped_val(*input, "type", MAX_FORM_TEXT_TYPE);
        data.textFormat = capped_val(*input, "format", MAX_FORM_TEXT);
        if (auto length = decimal_val(*input, "maxLength");
            length && *length >= 0 && *length <= 32767 && std::floor(*length) == *length)
            data.maxLength = length;
    } else if (const XmlElement* box = ffData.child("w", "checkBox")) {
        data.controlType = "checkbox";
        data.checked = on_off(*box, "checked");
        data.defaultChecked = on_off(*box, "default");
        if (auto size = decimal_val(*box, "size"); size && *size >= 0 && *size <= 3276)
            data.checkboxSize = size;
    } else if (const XmlElement* list = ffData.child("w", "ddList")) {
        data.controlType = "dropDown";
        if (auto entries = read_list_entries(*list); !entries.empty())
            data.listEntries = std::move(entries);
        if (auto index = decimal_val(*list, "result");
            index && *index >= 0 && *index < 1000 && std::floor(*index) == *index)
            data.selectedIndex = index;
    }
    data.keptAttributes = kept.take_boxed();
    if (data == FieldFormData{}) return std::nullopt;
    return data;
}

RunContentList read_run_content(const XmlElement& run, RunTextMode mode) {
    const bool deleted = mode == RunTextMode::Deleted;
    RunContentList content;
    for (const XmlElement& child : run.elements()) {
        std::string_view local = child.local_name();
        if (local == "t" || (deleted && local == "delText")) {
            RunText& text = std::get<RunText>(content.emplace_back(read_text(child)));
            if (deleted && local == "t") text.plainInDeletion = true;
        } else if (local == "tab") {
            content.emplace_back(read_mark<RunTab>(child));
        } else if (local == "br") {
            content.emplace_back(read_break(child));
        } else if (local == "cr") {
            content.emplace_back(read_carriage_return(child));
        } else if (local == "sym") {
            content.emplace_back(read_symbol(child));
        } else if (local == "footnoteReference") {
            content.emplace_back(read_note_reference<FootnoteReference>(child));
        } else if (local == "endnoteReference") {
            content.emplace_back(read_note_reference<EndnoteReference>(child));
        } else if (local == "footnoteRef") {
            content.emplace_back(read_mark<FootnoteRefMark>(child));
        } else if (local == "endnoteRef") {
            content.emplace_back(read_mark<EndnoteRefMark>(child));
        } else if (local == "separator") {
            content.emplace_back(read_mark<RunSeparator>(child));
        } else if (local == "continuationSeparator") {
            content.emplace_back(read_mark<ContinuationSeparator>(child));
        } else if (local == "commentReference") {
            content.emplace_back(read_comment_reference(child));
        } else if (local == "fldChar") {
            content.emplace_back(read_field_char(child));
        } else if (local == "instrText" || (deleted && local == "delInstrText")) {
            InstrText& text =
                std::get<InstrText>(content.emplace_back(read_instruction_text(child)));
            if (deleted && local == "instrText") text.plainInDeletion = true;
        } else if (local == "softHyphen") {
            content.emplace_back(read_mark<SoftHyphen>(child));
        } else if (local == "noBreakHyphen") {
            content.emplace_back(read_mark<NoBreakHyphen>(child));
        } else if (local == "drawing" || local == "pict" || local == "object") {
            content.push_back(opaque(child, std::string(local)));
        } else if (local == "AlternateContent") {
            bool holds_drawing = false;
            for (const XmlNode& node : child.children()) holds_drawing |= contains_drawing(node);
            if (holds_drawing)
                content.push_back(opaque(child, "alternateContent"));
            else
                content.emplace_back(read_alternative_text(child));
        } else if (local == "ruby") {
            content.emplace_back(read_ruby(child));
        } else if (!is_left_out_run_child(local)) {
            content.emplace_back(kept_markup(child, {}));
        }
    }
    return content;
}

namespace {

// Revision-session IDs are left out of what a run keeps: nearly every run a
// word processor writes carries them, and keeping them would part runs of
// one formatting into records of their own.
bool is_revision_session_id(std::string_view name) {
    return name.starts_with("w:rsid");
}

// The run element's attributes the model does not read (markup-
// compatibility settings, an extension's), kept with its formatting under
// "r", so runs that carry the same share one record as before.
[[gnu::noinline]] void keep_run_attributes(const XmlElement& run, Run& result,
                                           RunFormattingShare* share) {
    std::vector<RawAttribute> kept = properties::unread_own_attributes(run, {});
    std::erase_if(kept, [](const RawAttribute& a) { return is_revision_session_id(a.name); });
    if (kept.empty()) return;
    TextFormatting formatting = result.formatting ? *result.formatting : TextFormatting{};
    if (!formatting.keptAttributes) formatting.keptAttributes.emplace();
    formatting.keptAttributes->push_back({"r", std::move(kept)});
    if (share)
        result.formatting = share->hold(std::move(formatting));
    else
        result.formatting = std::move(formatting);
}

}  // namespace

Run read_run(const XmlElement& run, const ooxml_drawingml::Theme* theme, RunTextMode mode,
             RunFormattingShare* share) {
    Run result;
    if (const XmlElement* rPr = run.child("w", "rPr")) {
        if (share)
            result.formatting = share->hold_read(
                *rPr, [&] { return read_run_properties_with_effects(rPr, theme); });
        else
            result.formatting = read_run_properties_with_effects(rPr, theme);
        std::vector<RunPropertyChange> changes;
        for (const XmlElement& change : rPr->elements_matching("w", "rPrChange"))
            if (auto record = read_run_property_change(change, theme, result.formatting))
                changes.push_back(std::move(*record));
        if (!changes.empty()) result.propertyChanges = std::move(changes);
    }
    for (const auto& attribute : run.attributes())
        if (!is_revision_session_id(attribute.name)) [[unlikely]] {
            keep_run_attributes(run, result, share);
            break;
        }
    result.content = read_run_content(run, mode);
    return result;
}

}  // namespace docx_parse
