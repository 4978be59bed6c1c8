/*
 * Builds the `w:pPr` element of a paragraph from its formatting record, its mark's revision marks,
 * its section break and its first property change. The public overloads gather these into a
 * ParagraphPropertiesInput and hand a child-writing callback to write_with_kept_children, together
 * with PARAGRAPH_PROPERTY_ORDER. The callback writes the formatting children through the helpers
 * in the anonymous namespace, then the mark's run properties, the section properties and the
 * `w:pPrChange`. The old formatting inside `w:pPrChange` is written by the same function with
 * `nested` set, which stops after the formatting children, so the recursion goes only one level
 * deep. Errors come from run property, section or stored-markup checks and are passed up through
 * TDX_TRY.
 */
#include "docx_parse/serializer/paragraph_properties.hpp"

#include <algorithm>
#include <cmath>

#include "docx_parse/serializer/borders.hpp"
#include "docx_parse/serializer/extra_elements.hpp"
#include "docx_parse/serializer/fragments.hpp"
#include "docx_parse/serializer/properties_element.hpp"
#include "docx_parse/serializer/run.hpp"
#include "docx_parse/serializer/run_properties.hpp"
#include "docx_parse/serializer/section_properties.hpp"

namespace docx_parse::serializer {

namespace {

// Local child names in the order passed to write_with_kept_children. The last three follow the
// order in which the callback writes the mark run properties, the section properties and the
// property change after the formatting children.
constexpr std::string_view PARAGRAPH_PROPERTY_ORDER[] = {"pStyle",
                                                         "keepNext",
                                                         "keepLines",
                                                         "pageBreakBefore",
                                                         "framePr",
                                                         "widowControl",
                                                         "numPr",
                                                         "suppressLineNumbers",
                                                         "pBdr",
                                                         "shd",
                                                         "tabs",
                                                         "suppressAutoHyphens",
                                                         "kinsoku",
                                                         "wordWrap",
                                                         "overflowPunct",
                                                         "topLinePunct",
                                                         "autoSpaceDE",
                                                         "autoSpaceDN",
                                                         "bidi",
                                                         "adjustRightInd",
                                                         "snapToGrid",
                                                         "spacing",
                                                         "ind",
                                                         "contextualSpacing",
                                                         "mirrorIndents",
                                                         "suppressOverlap",
                                                         "jc",
                                                         "textDirection",
                                                         "textAlignment",
                                                         "textboxTightWrap",
                                                         "outlineLvl",
                                                         "divId",
                                                         "cnfStyle",
                                                         "",
                                                         "rPr",
                                                         "sectPr",
                                                         "pPrChange"};

// An absent value writes no attribute at all, so an unset spacing or indentation field leaves no
// trace in the element.
void write_integral_attribute(XmlWriter& w, std::string_view name,
                              const std::optional<double>& value) {
    if (value) w.attribute(name, format_integral_number(*value));
}

// Turns a numeric frame field into an optional string, so it can sit in the same table as the
// frame's text fields.
std::optional<std::string> integral_text(const std::optional<double>& value) {
    if (!value) return std::nullopt;
    return format_integral_number(*value);
}

void write_frame(XmlWriter& w, const std::optional<ParagraphFrame>& frame) {
    if (!frame) return;
    const ParagraphFrame& f = *frame;
    const std::optional<std::string> width = integral_text(f.width);
    const std::optional<std::string> height = integral_text(f.height);
    const std::optional<std::string> x = integral_text(f.x);
    const std::optional<std::string> y = integral_text(f.y);
    // Pairs each attribute name the record owns with a pointer to its value. The pointers reach
    // the locals above and the frame's own fields, so the table lives only for this call.
    const std::pair<std::string_view, const std::optional<std::string>*> owned[] = {
        {"w:w", &width},    {"w:h", &height}, {"w:hAnchor", &f.hAnchor}, {"w:vAnchor", &f.vAnchor},
        {"w:x", &x},        {"w:y", &y},      {"w:xAlign", &f.xAlign},   {"w:yAlign", &f.yAlign},
        {"w:wrap", &f.wrap}};
    const bool any_owned = std::any_of(std::begin(owned), std::end(owned),
                                       [](const auto& o) { return has_text(*o.second); });
    // A frame with no owned value and no kept attribute is dropped entirely, not written as an
    // empty `w:framePr`.
    if (!any_owned && f.extraAttributes.empty()) return;
    w.start_element("w:framePr");
    // A frame kept with its attributes as written keeps their order; the
    // record's values stand in for the ones it owns.
    auto owned_named = [&](std::string_view name) {
        return std::find_if(std::begin(owned), std::end(owned),
                            [&](const auto& o) { return o.first == name; });
    };
    // First pass, in kept order. Names that fail is_writable_attribute_name are skipped, foreign
    // names go out with their stored value, and owned names take the record's current value in the
    // kept position. For example, kept `w:y` then `w:x`, with a record x of 720, writes `w:y`
    // first and then `w:x` with the text made from 720.
    for (const RawAttribute& attribute : f.extraAttributes) {
        if (!is_writable_attribute_name(attribute.name)) continue;
        const auto mine = owned_named(attribute.name);
        if (mine == std::end(owned))
            w.attribute(attribute.name, attribute.value);
        else
            write_text_attribute(w, attribute.name, *mine->second);
    }
    // Second pass: adds owned values whose name was not among the kept attributes, in the table's
    // fixed order. Names are compared exactly, prefix included, so a kept name without `w:` does
    // not count as already written.
    for (const auto& [name, value] : owned) {
        const bool written = std::any_of(f.extraAttributes.begin(), f.extraAttributes.end(),
                                         [&](const RawAttribute& a) { return a.name == name; });
        if (!written) write_text_attribute(w, name, *value);
    }
    w.end_element();
}

// A numbering reference that only repeats the style's is left to the style.
void write_numbering(XmlWriter& w, const ParagraphFormatting& f) {
    // Nothing is written when the reference has neither a level nor a numbering id.
    if (!f.numPr || (!f.numPr->ilvl && !f.numPr->numId)) return;
    // Both fields are compared as optionals, so a level missing on one side and present on the
    // other counts as a difference, and the reference is written.
    if (f.numPrFromStyle && f.numPrFromStyle->numId == f.numPr->numId &&
        f.numPrFromStyle->ilvl == f.numPr->ilvl)
        return;
    w.start_element("w:numPr");
    write_rounded_val_element(w, "w:ilvl", f.numPr->ilvl);
    write_rounded_val_element(w, "w:numId", f.numPr->numId);
    w.end_element();
}

void write_paragraph_borders(XmlWriter& w, const std::optional<Borders>& borders) {
    if (!borders) return;
    const Borders& b = *borders;
    // Borders with every side empty write no `w:pBdr`; otherwise the sides go out in the fixed
    // order top, left, bottom, right, between, bar.
    if (!b.top && !b.left && !b.bottom && !b.right && !b.between && !b.bar) return;
    w.start_element("w:pBdr");
    write_border(w, "w:top", b.top);
    write_border(w, "w:left", b.left);
    write_border(w, "w:bottom", b.bottom);
    write_border(w, "w:right", b.right);
    write_border(w, "w:between", b.between);
    write_border(w, "w:bar", b.bar);
    w.end_element();
}

void write_tabs(XmlWriter& w, const std::optional<std::vector<TabStop>>& tabs) {
    if (!tabs || tabs->empty()) return;
    w.start_element("w:tabs");
    for (const TabStop& tab : *tabs) {
        // Each stop is built in its own writer so that its finished text can have the tab's kept
        // attributes merged in before it is copied raw into the list.
        XmlWriter stop(64);
        stop.start_element("w:tab");
        stop.attribute("w:val", tab.alignment);
        stop.attribute("w:pos", format_integral_number(tab.position));
        // A leader of "none" is left out, as is one that has_text rejects.
        if (has_text(tab.leader) && *tab.leader != "none")
            stop.attribute("w:leader", *tab.leader);
        stop.end_element();
        std::string text = std::move(stop).finish();
        if (tab.keptAttributes) text = with_kept_attributes(text, *tab.keptAttributes);
        w.write_raw(text);
    }
    w.end_element();
}

// Writes `w:spacing` only when at least one of its eight fields is set. The line rule is tested
// with has_text, the others by presence alone.
void write_spacing(XmlWriter& w, const ParagraphFormatting& f) {
    if (!f.spaceBefore && !f.spaceAfter && !f.spaceBeforeLines && !f.spaceAfterLines &&
        !f.lineSpacing && !has_text(f.lineSpacingRule) && !f.beforeAutospacing &&
        !f.afterAutospacing)
        return;
    w.start_element("w:spacing");
    write_integral_attribute(w, "w:before", f.spaceBefore);
    write_integral_attribute(w, "w:after", f.spaceAfter);
    write_integral_attribute(w, "w:beforeLines", f.spaceBeforeLines);
    write_integral_attribute(w, "w:afterLines", f.spaceAfterLines);
    write_integral_attribute(w, "w:line", f.lineSpacing);
    write_text_attribute(w, "w:lineRule", f.lineSpacingRule);
    // The autospacing flags are written as "1" or "0" whenever present, so an explicit false is
    // kept rather than dropped.
    if (f.beforeAutospacing) w.attribute("w:beforeAutospacing", *f.beforeAutospacing ? "1" : "0");
    if (f.afterAutospacing) w.attribute("w:afterAutospacing", *f.afterAutospacing ? "1" : "0");
    w.end_element();
}

// Whether the indentation kept its side written under the bidirectional
// name alone (w:start for w:left, w:end for w:right): the record holds that
// value as the side's, and the save writes it back under the name it had.
bool indent_written_as(const ParagraphFormatting& f, std::string_view bidirectional,
                       std::string_view side) {
    // Scans every kept `ind` entry. A plain side name anywhere returns false at once; only a
    // bidirectional name with no plain one gives true.
    if (!f.keptAttributes) return false;
    bool found = false;
    for (const KeptAttributes& entry : *f.keptAttributes) {
        if (entry.element != "ind") continue;
        for (const RawAttribute& attribute : entry.attributes) {
            // Compares local names, so `w:start` becomes `start`. For a name with no colon, find
            // returns npos, which wraps to 0 after the increment, so the whole name is compared.
            const std::string_view local =
                std::string_view(attribute.name).substr(attribute.name.find(':') + 1);
            if (local == side) return false;
            found = found || local == bidirectional;
        }
    }
    return found;
}

void write_indentation(XmlWriter& w, const ParagraphFormatting& f) {
    if (!f.indentLeft && !f.indentLeftChars && !f.indentRight && !f.indentRightChars &&
        !f.indentFirstLine && !f.indentFirstLineChars)
        return;
    w.start_element("w:ind");
    // The same left value is written under `w:start` or `w:left`, depending on how it was read.
    // For example, a kept `w:start` alone gives `w:start`, while kept `w:start` and `w:left` give
    // `w:left`.
    write_integral_attribute(w, indent_written_as(f, "start", "left") ? "w:start" : "w:left",
                             f.indentLeft);
    write_integral_attribute(w, "w:leftChars", f.indentLeftChars);
    write_integral_attribute(w, indent_written_as(f, "end", "right") ? "w:end" : "w:right",
                             f.indentRight);
    write_integral_attribute(w, "w:rightChars", f.indentRightChars);
    // With hangingIndent set, the magnitude goes under `w:hanging`: a first-line value of -360
    // becomes `w:hanging` made from 360. Without the flag the value is written signed under
    // `w:firstLine`, so -360 stays negative there.
    if (f.indentFirstLine) {
        if (f.hangingIndent.value_or(false))
            w.attribute("w:hanging", format_integral_number(std::fabs(*f.indentFirstLine)));
        else
            w.attribute("w:firstLine", format_integral_number(*f.indentFirstLine));
    }
    // The character form uses hangingIndentChars when it is present and the sign otherwise. A
    // value of -100 with no flag gives `w:hangingChars` made from 100, while 100 gives
    // `w:firstLineChars`; both forms write the magnitude.
    if (f.indentFirstLineChars) {
        const bool hanging =
            f.hangingIndentChars ? *f.hangingIndentChars : *f.indentFirstLineChars < 0;
        w.attribute(hanging ? "w:hangingChars" : "w:firstLineChars",
                    format_integral_number(std::fabs(*f.indentFirstLineChars)));
    }
    w.end_element();
}

// Writes each formatting child through its helper. The helpers defined in this file write nothing
// for an absent value.
void write_formatting_children(XmlWriter& w, const ParagraphFormatting& f) {
    write_val_element(w, "w:pStyle", f.styleId);
    write_on_off(w, "w:keepNext", f.keepNext);
    write_on_off(w, "w:keepLines", f.keepLines);
    write_on_off(w, "w:contextualSpacing", f.contextualSpacing);
    write_on_off(w, "w:pageBreakBefore", f.pageBreakBefore);
    write_frame(w, f.frame);
    write_on_off(w, "w:widowControl", f.widowControl);
    write_numbering(w, f);
    write_paragraph_borders(w, f.borders);
    write_shading(w, f.shading);
    write_tabs(w, f.tabs);
    write_on_off(w, "w:suppressLineNumbers", f.suppressLineNumbers);
    write_on_off(w, "w:suppressAutoHyphens", f.suppressAutoHyphens);
    write_on_off(w, "w:autoSpaceDE", f.autoSpaceDE);
    write_on_off(w, "w:autoSpaceDN", f.autoSpaceDN);
    write_spacing(w, f);
    write_indentation(w, f);
    write_on_off(w, "w:bidi", f.bidi);
    write_on_off(w, "w:snapToGrid", f.snapToGrid);
    write_val_element(w, "w:jc", f.alignment);
    if (f.outlineLevel) {
        w.start_element("w:outlineLvl");
        w.attribute("w:val", format_number(*f.outlineLevel));
        w.end_element();
    }
}

// The paragraph mark's run properties, its revision marks opening them.
WriteResult write_mark_run_properties(const ParagraphPropertiesInput& input) {
    // Revision marks are built as text first, `w:ins` before `w:del`, and handed to
    // append_run_properties along with the formatting. With neither mark present, the string stays
    // empty.
    std::string marks;
    if (input.inserted_mark || input.deleted_mark) {
        XmlWriter w(marks);
        if (input.inserted_mark) write_change_element(w, "w:ins", *input.inserted_mark);
        if (input.deleted_mark) write_change_element(w, "w:del", *input.deleted_mark);
        w.close();
    }
    // A paragraph with no formatting, or with formatting but no run properties, passes a null
    // pointer.
    const TextFormatting* formatting = input.formatting && input.formatting->runProperties
                                           ? &*input.formatting->runProperties
                                           : nullptr;
    std::string out;
    TDX_TRY_VOID(append_run_properties(formatting, marks, {}, out));
    return out;
}

// Only the first recorded change is written. The caller checks that the list is not empty before
// calling, since front() on an empty vector is undefined.
WriteResult write_first_property_change(const std::vector<ParagraphPropertyChange>& changes) {
    const ParagraphPropertyChange& change = changes.front();
    ParagraphPropertiesInput previous;
    previous.formatting = change.previousFormatting ? &*change.previousFormatting : nullptr;
    // Setting nested limits the inner call to the formatting children, so the old properties carry
    // no mark run properties, section or further change, and the recursion ends here.
    previous.nested = true;
    std::string inner = TDX_TRY(write_paragraph_properties(previous));
    XmlWriter w(256);
    w.start_element("w:pPrChange");
    w.attribute("w:id", revision_id_text(change.info.id));
    w.attribute("w:author", trimmed_author(change.info.author));
    if (auto date = trimmed_date(change.info.date); !date.empty()) w.attribute("w:date", date);
    // An old state with nothing to write still gets an empty `<w:pPr/>`, so `w:pPrChange` always
    // has its child.
    w.write_raw(inner.empty() ? std::string_view("<w:pPr/>") : std::string_view(inner));
    w.end_element();
    return std::move(w).finish();
}

}  // namespace

// The id goes through revision_id_text, and a date is written only when it is present and
// non-empty.
void write_change_element(XmlWriter& w, std::string_view name, const TrackedChangeInfo& info) {
    w.start_element(name);
    w.attribute("w:id", revision_id_text(info.id));
    w.attribute("w:author",
                info.author.empty() ? std::string_view("Unknown") : std::string_view(info.author));
    if (info.date && !info.date->empty()) w.attribute("w:date", *info.date);
    w.end_element();
}

// The callback runs inside write_with_kept_children, which also receives the formatting and the
// order table. A failure from any TDX_TRY returns from the callback and becomes this call's
// result.
CheckResult write_paragraph_properties(const ParagraphPropertiesInput& input, std::string& out) {
    return write_with_kept_children(
        out, "w:pPr", input.formatting, PARAGRAPH_PROPERTY_ORDER, [&](XmlWriter& w) -> CheckResult {
            if (input.formatting) write_formatting_children(w, *input.formatting);
            if (input.nested) return {};
            w.write_raw(TDX_TRY(write_mark_run_properties(input)));
            // A section record takes precedence over raw markup. Raw markup is used only when
            // there is no record and it is non-empty, and it must pass validate_raw_fragment for
            // `sectPr` before it is copied.
            if (input.section) {
                w.write_raw(TDX_TRY(write_section_properties(*input.section)));
            } else if (input.raw_section && !input.raw_section->empty()) {
                // Kept as read when no section record was made of it; checked
                // like any stored markup before it is replayed.
                TDX_TRY_VOID(validate_raw_fragment(*input.raw_section, "w", "sectPr"));
                w.write_raw(*input.raw_section);
            }
            // A null or empty change list writes no `w:pPrChange`.
            if (input.property_changes && !input.property_changes->empty())
                w.write_raw(TDX_TRY(write_first_property_change(*input.property_changes)));
            return {};
        });
}

WriteResult write_paragraph_properties(const ParagraphPropertiesInput& input) {
    std::string out;
    TDX_TRY_VOID(write_paragraph_properties(input, out));
    return out;
}

CheckResult write_paragraph_properties(const Paragraph& paragraph, std::string& out) {
    // Most paragraphs of a long document hold nothing that goes here.
    if (!paragraph.formatting && !paragraph.propertyChanges && !paragraph.pPrIns &&
        !paragraph.pPrDel && !paragraph.sectionProperties && !paragraph.rawSectionPropertiesXml)
        return {};
    // Points the input at the paragraph's own optional values, so it is valid only while the
    // paragraph lives, which holds for this call.
    ParagraphPropertiesInput properties;
    properties.formatting = paragraph.formatting ? &*paragraph.formatting : nullptr;
    properties.property_changes = paragraph.propertyChanges ? &*paragraph.propertyChanges : nullptr;
    properties.inserted_mark = paragraph.pPrIns ? &*paragraph.pPrIns : nullptr;
    properties.deleted_mark = paragraph.pPrDel ? &*paragraph.pPrDel : nullptr;
    properties.section = paragraph.sectionProperties ? &*paragraph.sectionProperties : nullptr;
    properties.raw_section =
        paragraph.rawSectionPropertiesXml ? &*paragraph.rawSectionPropertiesXml : nullptr;
    return write_paragraph_properties(properties, out);
}

WriteResult write_paragraph_properties(const Paragraph& paragraph) {
    std::string out;
    TDX_TRY_VOID(write_paragraph_properties(paragraph, out));
    return out;
}

}  // namespace docx_parse::serializer
