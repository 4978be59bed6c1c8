#include "docx_parse/properties/paragraph_properties.hpp"

#include "docx_parse/properties/borders.hpp"
#include "docx_parse/properties/color_shading.hpp"
#include "docx_parse/properties/element_values.hpp"
#include "docx_parse/properties/run_properties.hpp"
#include "docx_parse/properties/unread_children.hpp"

namespace docx_parse {

using platform::xml::XmlElement;
using namespace properties;

namespace {

// What the paragraph property readers take from a `pPr`, with the mark's
// run properties, the section and the change that the paragraph reader
// takes from it.
constexpr std::string_view PARAGRAPH_PROPERTY_NAMES[] = {"jc",
                                                         "pStyle",
                                                         "outlineLvl",
                                                         "spacing",
                                                         "ind",
                                                         "pBdr",
                                                         "shd",
                                                         "tabs",
                                                         "bidi",
                                                         "keepNext",
                                                         "keepLines",
                                                         "widowControl",
                                                         "pageBreakBefore",
                                                         "contextualSpacing",
                                                         "suppressLineNumbers",
                                                         "suppressAutoHyphens",
                                                         "snapToGrid",
                                                         "autoSpaceDE",
                                                         "autoSpaceDN",
                                                         "rPr",
                                                         "numPr",
                                                         "framePr",
                                                         "sectPr",
                                                         "pPrChange"};

// A frame's drop cap, its line count and the rest go back as written.
constexpr std::string_view FRAME_ATTRIBUTES[] = {"w", "h",      "hAnchor", "vAnchor", "x",
                                                 "y", "xAlign", "yAlign",  "wrap"};

std::optional<bool> autospacing(const XmlElement& spacing, std::string_view name) {
    auto value = w_attr(spacing, name);
    if (!value || value->empty()) return std::nullopt;
    return is_true_word(*value);
}

void read_spacing(const XmlElement& spacing, ParagraphFormatting& f) {
    f.spaceBefore = w_number(spacing, "before");
    f.spaceAfter = w_number(spacing, "after");
    f.spaceBeforeLines = w_number(spacing, "beforeLines");
    f.spaceAfterLines = w_number(spacing, "afterLines");
    f.lineSpacing = w_number(spacing, "line");
    f.lineSpacingRule = w_text(spacing, "lineRule");
    f.beforeAutospacing = autospacing(spacing, "beforeAutospacing");
    f.afterAutospacing = autospacing(spacing, "afterAutospacing");
}

void read_indents(const XmlElement& ind, ParagraphFormatting& f) {
    f.indentLeft = w_number(ind, "left");
    f.indentRight = w_number(ind, "right");
    f.indentFirstLine = w_number(ind, "firstLine");
    f.indentLeftChars = w_number(ind, "leftChars");
    f.indentRightChars = w_number(ind, "rightChars");
    f.indentFirstLineChars = w_number(ind, "firstLineChars");
    // A hanging indent is a negative first line; a hanging 0 keeps its sign
    // as -0 so the hanging flag and the value still agree.
    if (auto hanging = w_number(ind, "hanging")) {
        f.indentFirstLine = -*hanging;
        f.hangingIndent = true;
    }
    if (auto hanging = w_number(ind, "hangingChars")) {
        f.indentFirstLineChars = -*hanging;
        f.hangingIndentChars = true;
    }
}

std::optional<Borders> read_paragraph_borders(const XmlElement* pBdr) {
    if (!pBdr) return std::nullopt;
    auto side = [&](std::string_view name) { return read_border_spec(pBdr->child("w", name)); };
    Borders borders;
    borders.top = side("top");
    borders.bottom = side("bottom");
    borders.left = side("left");
    borders.right = side("right");
    borders.between = side("between");
    borders.bar = side("bar");
    if (borders == Borders{}) return std::nullopt;
    return borders;
}

std::optional<std::vector<TabStop>> read_tabs(const XmlElement* tabs) {
    if (!tabs) return std::nullopt;
    std::vector<TabStop> stops;
    for (const XmlElement& tab : tabs->elements_matching("w", "tab"))
        if (auto stop = read_tab_stop(tab)) stops.push_back(std::move(*stop));
    if (stops.empty()) return std::nullopt;
    return stops;
}

std::optional<NumberingProperties> read_numbering(const XmlElement* numPr) {
    if (!numPr) return std::nullopt;
    const XmlElement* num_id = numPr->child("w", "numId");
    const XmlElement* ilvl = numPr->child("w", "ilvl");
    if (!num_id && !ilvl) return std::nullopt;
    NumberingProperties numbering;
    if (num_id) numbering.numId = w_number(*num_id, "val");
    if (ilvl) numbering.ilvl = w_number(*ilvl, "val");
    return numbering;
}

std::optional<std::string> anchor(const XmlElement& frame, std::string_view name) {
    auto value = w_attr(frame, name);
    if (value && (*value == "text" || *value == "margin" || *value == "page"))
        return std::string(*value);
    return std::nullopt;
}

std::optional<ParagraphFrame> read_frame(const XmlElement* framePr) {
    if (!framePr) return std::nullopt;
    ParagraphFrame frame;
    frame.width = w_number(*framePr, "w");
    frame.height = w_number(*framePr, "h");
    frame.hAnchor = anchor(*framePr, "hAnchor");
    frame.vAnchor = anchor(*framePr, "vAnchor");
    frame.x = w_number(*framePr, "x");
    frame.y = w_number(*framePr, "y");
    frame.xAlign = w_text(*framePr, "xAlign");
    frame.yAlign = w_text(*framePr, "yAlign");
    frame.wrap = w_text(*framePr, "wrap");
    if (!unread_attributes(*framePr, FRAME_ATTRIBUTES).empty())
        for (const auto& attribute : framePr->attributes())
            frame.extraAttributes.push_back(
                {std::string(attribute.name), std::string(attribute.value)});
    if (frame == ParagraphFrame{}) return std::nullopt;
    return frame;
}

}  // namespace

std::optional<TabStop> read_tab_stop(const XmlElement& tab) {
    auto position = w_number(tab, "pos");
    auto alignment = w_attr(tab, "val");
    if (!position || !alignment) return std::nullopt;
    return TabStop{*position, std::string(*alignment), w_text(tab, "leader")};
}

std::optional<ParagraphFormatting> read_paragraph_properties(const XmlElement* pPr,
                                                             const ooxml_drawingml::Theme* theme) {
    if (!pPr) return std::nullopt;
    const XmlElement& p = *pPr;
    ParagraphFormatting f;
    f.alignment = child_val_text(p, "jc");
    f.styleId = child_val_text(p, "pStyle");
    f.outlineLevel = child_val_number(p, "outlineLvl");
    if (const XmlElement* spacing = p.child("w", "spacing")) read_spacing(*spacing, f);
    if (const XmlElement* ind = p.child("w", "ind")) read_indents(*ind, f);
    f.borders = read_paragraph_borders(p.child("w", "pBdr"));
    const XmlElement* shd = p.child("w", "shd");
    f.shading = read_shading(shd);
    const XmlElement* tabs = p.child("w", "tabs");
    f.tabs = read_tabs(tabs);
    f.bidi = on_off_child(p, "bidi");
    f.keepNext = on_off_child(p, "keepNext");
    f.keepLines = on_off_child(p, "keepLines");
    f.widowControl = on_off_child(p, "widowControl");
    f.pageBreakBefore = on_off_child(p, "pageBreakBefore");
    f.contextualSpacing = on_off_child(p, "contextualSpacing");
    f.suppressLineNumbers = on_off_child(p, "suppressLineNumbers");
    f.suppressAutoHyphens = on_off_child(p, "suppressAutoHyphens");
    f.snapToGrid = on_off_child(p, "snapToGrid");
    f.autoSpaceDE = on_off_child(p, "autoSpaceDE");
    f.autoSpaceDN = on_off_child(p, "autoSpaceDN");
    const XmlElement* rPr = p.child("w", "rPr");
    f.runProperties = read_run_properties(rPr, theme);
    f.numPr = read_numbering(p.child("w", "numPr"));
    if (f.empty() && !tabs && !shd && !rPr) return std::nullopt;
    return f;
}

std::optional<ParagraphFormatting> read_direct_paragraph_properties(
    const XmlElement& pPr, const ooxml_drawingml::Theme* theme) {
    ParagraphFormatting f = read_paragraph_properties(&pPr, theme).value_or(ParagraphFormatting{});
    if (pPr.elements().empty()) return std::nullopt;

    if (const XmlElement* spacing = pPr.child("w", "spacing")) {
        bool before = w_number(*spacing, "before") || f.spaceBeforeLines;
        bool after = w_number(*spacing, "after") || f.spaceAfterLines;
        if (before || after) {
            f.spacingExplicit = SpacingExplicit{};
            if (before) f.spacingExplicit->before = true;
            if (after) f.spacingExplicit->after = true;
        }
    }
    if (const XmlElement* ind = pPr.child("w", "ind")) {
        if (!f.indentLeft) f.indentLeft = w_number(*ind, "start");
        if (!f.indentRight) f.indentRight = w_number(*ind, "end");
    }
    const XmlElement* framePr = pPr.child("w", "framePr");
    f.frame = read_frame(framePr);
    // The mark is read as a run holding only this `rPr` would be, so its
    // formatting carries the text effects too.
    const XmlElement* rPr = pPr.child("w", "rPr");
    if (rPr) f.runProperties = read_run_properties_with_effects(rPr, theme);
    UnreadChildren unread(pPr, PARAGRAPH_PROPERTY_NAMES);
    unread.keep_unless(f.borders.has_value(), "pBdr");
    unread.keep_unless(f.numPr.has_value(), "numPr");
    unread.keep_unless(f.frame.has_value(), "framePr");
    f.extraElements = unread.take();

    if (f.empty() && !pPr.child("w", "shd") && !pPr.child("w", "tabs") && !framePr && !rPr)
        return std::nullopt;
    return f;
}

}  // namespace docx_parse
