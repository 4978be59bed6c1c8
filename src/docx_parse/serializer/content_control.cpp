/*
 * Writes the markup of content controls: the `w:sdtPr` and `w:sdtEndPr` texts, the start tags with
 * kept attributes, and the whole inline `w:sdt` around its inline nodes. sdt_properties_text
 * either writes the structured fields through write_sdt_properties, where write_type_element picks
 * the element for the control's kind, or checks and replays the stored markup. write_inline_sdt
 * builds both properties texts first, then the tags from control_tag, then the content, and passes
 * on the first error from validation, wrappers or nodes.
 */
#include "docx_parse/serializer/content_control.hpp"

#include "docx_parse/serializer/extra_elements.hpp"
#include "docx_parse/serializer/fragments.hpp"
#include "docx_parse/serializer/inline.hpp"
#include "docx_parse/serializer/run_properties.hpp"
#include "docx_parse/serializer/wrappers.hpp"
#include "docx_parse/serializer/xml_writer.hpp"

namespace docx_parse::serializer {

namespace {

constexpr std::string_view EMPTY_SDT_PROPERTIES = "<w:sdtPr></w:sdtPr>";

// `w:lastValue` is always written, and always empty. The items follow in model order, and a
// control without `listItems` gets an element with no children.
void write_list(XmlWriter& w, std::string_view name, const SdtProperties& p) {
    w.start_element(name);
    w.attribute("w:lastValue", "");
    if (p.listItems)
        for (const SdtListItem& item : *p.listItems) {
            w.start_element("w:listItem");
            w.attribute("w:displayText", item.displayText);
            w.attribute("w:value", item.value);
            w.end_element();
        }
    w.end_element();
}

void write_checkbox(XmlWriter& w, const SdtProperties& p) {
    w.start_element("w14:checkbox");
    w.start_element("w14:checked");
    // An absent `checked` flag is written as "0".
    w.attribute("w14:val", p.checked.value_or(false) ? "1" : "0");
    w.end_element();
    w.start_element("w14:checkedState");
    w.attribute("w14:val", "2612");
    w.attribute("w14:font", "MS Gothic");
    w.end_element();
    w.start_element("w14:uncheckedState");
    w.attribute("w14:val", "2610");
    w.attribute("w14:font", "MS Gothic");
    w.end_element();
    w.end_element();
}

void write_type_element(XmlWriter& w, const SdtProperties& p) {
    const std::string& type = p.sdtType;
    // A `sdtType` that matches none of these names, an empty one included, writes no type element
    // at all.
    if (type == "date") {
        w.start_element("w:date");
        if (has_text(p.dateFormat)) {
            w.start_element("w:dateFormat");
            w.attribute("w:val", *p.dateFormat);
            w.end_element();
        }
        w.end_element();
    } else if (type == "picture") {
        w.start_element("w:picture");
        w.end_element();
    } else if (type == "checkbox") {
        write_checkbox(w, p);
    } else if (type == "plainText") {
        w.start_element("w:text");
        // `w:multiLine` is written only when the flag is set; otherwise `w:text` has no attribute.
        if (p.multiLine.value_or(false)) w.attribute("w:multiLine", "1");
        w.end_element();
    } else if (type == "comboBox") {
        write_list(w, "w:comboBox", p);
    } else if (type == "dropDownList") {
        write_list(w, "w:dropDownList", p);
    }
}

}  // namespace

// The children come in a fixed order: alias, tag, id, lock, placeholder, showingPlcHdr, then the
// type element. Each one appears only when its field is set.
std::string write_sdt_properties(const SdtProperties& p) {
    XmlWriter w(256);
    w.start_element("w:sdtPr");
    write_val_element(w, "w:alias", p.alias);
    write_val_element(w, "w:tag", p.tag);
    if (p.id) {
        w.start_element("w:id");
        w.attribute("w:val", format_number(*p.id));
        w.end_element();
    }
    // A lock of "unlocked" is left out, the same as a missing lock.
    if (has_text(p.lock) && *p.lock != "unlocked") write_val_element(w, "w:lock", p.lock);
    if (has_text(p.placeholder)) {
        w.start_element("w:placeholder");
        w.start_element("w:docPart");
        w.attribute("w:val", *p.placeholder);
        w.end_element();
        w.end_element();
    }
    if (p.showingPlaceholder.value_or(false)) {
        w.start_element("w:showingPlcHdr");
        w.end_element();
    }
    write_type_element(w, p);
    w.write_raw("");
    w.end_element();
    return std::move(w).finish();
}

WriteResult sdt_properties_text(const SdtProperties& properties) {
    if (!properties.rawPropertiesXml) return write_sdt_properties(properties);
    const std::string& raw = *properties.rawPropertiesXml;
    if (raw.empty()) return std::string(EMPTY_SDT_PROPERTIES);
    // The stored markup must pass as a single `w:sdtPr` fragment. If it fails, that error is
    // returned and nothing is replayed.
    TDX_TRY_VOID(validate_raw_fragment(raw, "w", "sdtPr"));
    return raw;
}

WriteResult sdt_end_properties_text(const SdtProperties& properties) {
    if (!properties.rawEndPropertiesXml) return std::string();
    TDX_TRY_VOID(validate_raw_fragment(*properties.rawEndPropertiesXml, "w", "sdtEndPr"));
    return *properties.rawEndPropertiesXml;
}

std::string control_tag(std::string_view tag, const SdtProperties& properties) {
    if (!properties.keptAttributes) [[likely]]
        return std::string(tag);
    // The local name runs from just after "<w:" up to the first '/' or '>'. For example, "<w:sdt>"
    // gives "sdt" and "<w:sdtContent/>" gives "sdtContent".
    const std::string_view local = tag.substr(3, tag.find_first_of("/>", 3) - 3);
    for (const KeptAttributes& kept : *properties.keptAttributes)
        if (kept.element == local) return with_kept_attributes(tag, kept.attributes);
    return std::string(tag);
}

WriteResult write_inline_sdt(const InlineSdt& control, SerializerContext& context) {
    // Both properties texts are built before any output, so a stored fragment that fails
    // validation ends the call before the tags are written.
    std::string properties = TDX_TRY(sdt_properties_text(*control.properties));
    std::string end_properties = TDX_TRY(sdt_end_properties_text(*control.properties));
    std::string out = control_tag("<w:sdt>", *control.properties);
    out.append(properties).append(end_properties);
    const std::string content_start = control_tag("<w:sdtContent>", *control.properties);
    // This records where the content start tag begins, so an empty content element can be cut off
    // and replaced by its self-closing form.
    const std::size_t content_at = out.size();
    out += content_start;
    WrapperWriter wrappers(control.wrappers, control.content.size());
    // `i` runs one past the last node, so wrappers placed after the final node are still written
    // before the loop ends.
    for (std::size_t i = 0;; ++i) {
        TDX_TRY_VOID(wrappers.before(i, out));
        if (i == control.content.size()) break;
        out += TDX_TRY(write_inline_node(control.content[i], context));
    }
    // Content exists only if the wrappers or nodes added text after the start tag. Otherwise the
    // start tag is removed and `<w:sdtContent/>` is written with the same kept attributes.
    if (out.size() > content_at + content_start.size()) {
        out += "</w:sdtContent>";
    } else {
        out.resize(content_at);
        out += control_tag("<w:sdtContent/>", *control.properties);
    }
    out += "</w:sdt>";
    return out;
}

}  // namespace docx_parse::serializer
