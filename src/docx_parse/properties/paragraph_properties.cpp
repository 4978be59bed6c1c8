/*
 * Reads a `pPr` into a ParagraphFormatting record. Both public readers first file the children by
 * local name into a FirstChildren over PARAGRAPH_PROPERTY_NAMES, then take everything but the
 * mark's run properties through read_shared_properties. read_paragraph_properties adds the mark's
 * run properties and stops there. read_direct_paragraph_properties also reads the frame, the
 * explicit-spacing marks, the bidirectional indent names and the mark's tracked change. It then
 * collects the unread children through UnreadChildren and the attributes to write back as written
 * through kept_paragraph_attributes, both built from the same filed children.
 */
#include "docx_parse/properties/paragraph_properties.hpp"

#include <cstdint>

#include "docx_parse/properties/borders.hpp"
#include "docx_parse/properties/color_shading.hpp"
#include "docx_parse/properties/element_values.hpp"
#include "docx_parse/properties/first_children.hpp"
#include "docx_parse/properties/run_properties.hpp"
#include "docx_parse/properties/unread_children.hpp"
#include "platform/xml/raw_writer.hpp"

namespace docx_parse {

using platform::xml::XmlElement;
using namespace properties;

namespace {

// What the paragraph property readers take from a `pPr`, with the mark's
// run properties, the section and the change that the paragraph reader
// takes from it.
enum class Child : std::uint8_t {
    Jc,
    PStyle,
    OutlineLvl,
    Spacing,
    Ind,
    PBdr,
    Shd,
    Tabs,
    Bidi,
    KeepNext,
    KeepLines,
    WidowControl,
    PageBreakBefore,
    ContextualSpacing,
    SuppressLineNumbers,
    SuppressAutoHyphens,
    SnapToGrid,
    AutoSpaceDE,
    AutoSpaceDN,
    RPr,
    // SectPr and PPrChange are filed, so neither is read in this file, and neither reaches the
    // unread list either.
    NumPr,
    FramePr,
    SectPr,
    PPrChange,
    // Count must stay last: ChildNames takes the slot count from it.
    Count
};

// Built at compile time, so a repeated name or slot, an unnamed slot or a name outside the known
// names stops the build.
constexpr ChildNames<Child> PARAGRAPH_PROPERTY_NAMES{
    {Child::Jc, "jc"},
    {Child::PStyle, "pStyle"},
    {Child::OutlineLvl, "outlineLvl"},
    {Child::Spacing, "spacing"},
    {Child::Ind, "ind"},
    {Child::PBdr, "pBdr"},
    {Child::Shd, "shd"},
    {Child::Tabs, "tabs"},
    {Child::Bidi, "bidi"},
    {Child::KeepNext, "keepNext"},
    {Child::KeepLines, "keepLines"},
    {Child::WidowControl, "widowControl"},
    {Child::PageBreakBefore, "pageBreakBefore"},
    {Child::ContextualSpacing, "contextualSpacing"},
    {Child::SuppressLineNumbers, "suppressLineNumbers"},
    {Child::SuppressAutoHyphens, "suppressAutoHyphens"},
    {Child::SnapToGrid, "snapToGrid"},
    {Child::AutoSpaceDE, "autoSpaceDE"},
    {Child::AutoSpaceDN, "autoSpaceDN"},
    {Child::RPr, "rPr"},
    {Child::NumPr, "numPr"},
    {Child::FramePr, "framePr"},
    {Child::SectPr, "sectPr"},
    {Child::PPrChange, "pPrChange"},
};

using ParagraphChildren = FirstChildren<Child>;

// A frame's drop cap, its line count and the rest go back as written.
constexpr std::string_view FRAME_ATTRIBUTES[] = {"w", "h",      "hAnchor", "vAnchor", "x",
                                                 "y", "xAlign", "yAlign",  "wrap"};

// Unlike the flags in element_values, an empty value gives nothing here, while any other text
// besides "1" or "true" records false instead of nothing.
std::optional<bool> autospacing(const XmlElement& spacing, std::string_view name) {
    auto value = w_attr(spacing, name);
    if (!value || value->empty()) return std::nullopt;
    return is_true_word(*value);
}

// Every field is assigned, absent ones too. The three measures accept units such as "12pt" through
// w_measure, while the line counts are only leading numbers.
void read_spacing(const XmlElement& spacing, ParagraphFormatting& f) {
    f.spaceBefore = w_measure(spacing, "before");
    f.spaceAfter = w_measure(spacing, "after");
    f.spaceBeforeLines = w_number(spacing, "beforeLines");
    f.spaceAfterLines = w_number(spacing, "afterLines");
    f.lineSpacing = w_measure(spacing, "line");
    f.lineSpacingRule = w_text(spacing, "lineRule");
    f.beforeAutospacing = autospacing(spacing, "beforeAutospacing");
    f.afterAutospacing = autospacing(spacing, "afterAutospacing");
}

void read_indents(const XmlElement& ind, ParagraphFormatting& f) {
    f.indentLeft = w_measure(ind, "left");
    f.indentRight = w_measure(ind, "right");
    f.indentFirstLine = w_measure(ind, "firstLine");
    f.indentLeftChars = w_number(ind, "leftChars");
    f.indentRightChars = w_number(ind, "rightChars");
    f.indentFirstLineChars = w_number(ind, "firstLineChars");
    // A hanging indent is a negative first line; a hanging 0 keeps its sign
    // as -0 so the hanging flag and the value still agree.
    if (auto hanging = w_measure(ind, "hanging")) {
        // Because it is read after firstLine, a hanging indent replaces it: firstLine="200"
        // hanging="360" gives -360.
        f.indentFirstLine = -*hanging;
        f.hangingIndent = true;
    }
    // The same happens in character units: hangingChars="100" replaces firstLineChars with -100.
    if (auto hanging = w_number(ind, "hangingChars")) {
        f.indentFirstLineChars = -*hanging;
        f.hangingIndentChars = true;
    }
}

// Each side is the first `w` child of that name, read by read_border_spec. A `pBdr` whose sides
// all read as nothing gives no borders, and the direct reader then passes the element to
// keep_unless.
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

// Only tabs that have both a position and an alignment become stops. A `tabs` with none gives
// nothing, though both readers still count its presence as a reason to return a record.
std::optional<std::vector<TabStop>> read_tabs(const XmlElement* tabs) {
    if (!tabs) return std::nullopt;
    std::vector<TabStop> stops;
    for (const XmlElement& tab : tabs->elements_matching("w", "tab"))
        if (auto stop = read_tab_stop(tab)) stops.push_back(std::move(*stop));
    if (stops.empty()) return std::nullopt;
    return stops;
}

// One child is enough: an `ilvl` without `numId` gives numbering with only a level, and a child
// without val leaves its field unset.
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

// Anything other than exactly text, margin or page leaves the anchor unset.
std::optional<std::string> anchor(const XmlElement& frame, std::string_view name) {
    auto value = w_attr(frame, name);
    if (value && (*value == "text" || *value == "margin" || *value == "page"))
        return std::string(*value);
    return std::nullopt;
}

std::optional<ParagraphFrame> read_frame(const XmlElement* framePr) {
    if (!framePr) return std::nullopt;
    ParagraphFrame frame;
    frame.width = w_measure(*framePr, "w");
    frame.height = w_measure(*framePr, "h");
    frame.hAnchor = anchor(*framePr, "hAnchor");
    frame.vAnchor = anchor(*framePr, "vAnchor");
    frame.x = w_measure(*framePr, "x");
    frame.y = w_measure(*framePr, "y");
    frame.xAlign = w_text(*framePr, "xAlign");
    frame.yAlign = w_text(*framePr, "yAlign");
    frame.wrap = w_text(*framePr, "wrap");
    // When the frame carries any attribute outside FRAME_ATTRIBUTES, every one of its attributes
    // is copied, including those already read into fields.
    if (!unread_attributes(*framePr, FRAME_ATTRIBUTES).empty())
        for (const auto& attribute : framePr->attributes())
            frame.extraAttributes.push_back(
                {std::string(attribute.name), std::string(attribute.value)});
    // A `framePr` that yields nothing gives no frame, and the direct reader then passes the
    // element to keep_unless.
    if (frame == ParagraphFrame{}) return std::nullopt;
    return frame;
}

// What both readers take: everything but the mark's run properties, which
// each reads its own way.
void read_shared_properties(const ParagraphChildren& children, ParagraphFormatting& f) {
    // Only first children count: a second `jc` is filed under the same slot and so is neither read
    // nor kept as unread.
    f.alignment = children.val_text(Child::Jc);
    f.styleId = children.val_text(Child::PStyle);
    f.outlineLevel = children.val_number(Child::OutlineLvl);
    // Spacing and indents write straight into the record, so a missing element leaves those fields
    // as the record starts them.
    if (const XmlElement* spacing = children[Child::Spacing]) read_spacing(*spacing, f);
    if (const XmlElement* ind = children[Child::Ind]) read_indents(*ind, f);
    f.borders = read_paragraph_borders(children[Child::PBdr]);
    f.shading = read_shading(children[Child::Shd]);
    f.tabs = read_tabs(children[Child::Tabs]);
    f.bidi = children.toggle(Child::Bidi);
    f.keepNext = children.toggle(Child::KeepNext);
    f.keepLines = children.toggle(Child::KeepLines);
    f.widowControl = children.toggle(Child::WidowControl);
    f.pageBreakBefore = children.toggle(Child::PageBreakBefore);
    f.contextualSpacing = children.toggle(Child::ContextualSpacing);
    f.suppressLineNumbers = children.toggle(Child::SuppressLineNumbers);
    f.suppressAutoHyphens = children.toggle(Child::SuppressAutoHyphens);
    f.snapToGrid = children.toggle(Child::SnapToGrid);
    f.autoSpaceDE = children.toggle(Child::AutoSpaceDE);
    f.autoSpaceDN = children.toggle(Child::AutoSpaceDN);
    f.numPr = read_numbering(children[Child::NumPr]);
}

// The toggles' spellings and the attributes the readers above do not take,
// kept as written.
platform::Boxed<std::vector<KeptAttributes>> kept_paragraph_attributes(
    const XmlElement& pPr, const ParagraphChildren& children, const UnreadChildren& unread) {
    KeptAttributeList kept;
    // The list's own attributes: the record reads none of them.
    kept.keep_own_attributes(pPr);
    for (Child toggle :
         {Child::Bidi, Child::KeepNext, Child::KeepLines, Child::WidowControl,
          Child::PageBreakBefore, Child::ContextualSpacing, Child::SuppressLineNumbers,
          Child::SuppressAutoHyphens, Child::SnapToGrid, Child::AutoSpaceDE, Child::AutoSpaceDN})
        if (const XmlElement* child = children[toggle]) kept.keep_toggle(*child);
    // val_text drops an empty val, so the record alone cannot show that one was written.
    for (Child text : {Child::Jc, Child::PStyle})
        if (const XmlElement* child = children[text]) kept.keep_unread_or_empty(*child, {"val"});
    // The level is read as a leading number, so its val is also passed to keep_number.
    if (const XmlElement* level = children[Child::OutlineLvl]) {
        kept.keep_unread(*level, {"val"});
        kept.keep_number(*level, "val");
    }
    // A measure the record holds as a number of twips goes back as written
    // when written otherwise ("12pt", "0.5in").
    if (const XmlElement* spacing = children[Child::Spacing]) {
        kept.keep_unread(*spacing, {"before", "after", "beforeLines", "afterLines", "line",
                                    "lineRule", "beforeAutospacing", "afterAutospacing"});
        // Only the three twips measures go to keep_number; the line counts are not measures.
        for (std::string_view measure : {"before", "after", "line"})
            kept.keep_number(*spacing, measure);
    }
    if (const XmlElement* ind = children[Child::Ind]) {
        kept.keep_unread(*ind, {"left", "right", "firstLine", "leftChars", "rightChars",
                                "firstLineChars", "hanging", "hangingChars", "start", "end"});
        for (std::string_view measure : {"left", "right", "firstLine", "hanging"})
            kept.keep_number(*ind, measure);
        // A side may be written under its bidirectional name, which the
        // record reads as the side's own: kept as written, with the side's
        // plain number when both stand, so the save writes each name back.
        for (const auto& [bidirectional, side] :
             {std::pair<std::string_view, std::string_view>{"start", "left"}, {"end", "right"}}) {
            // For example, start="1in" left="720" keeps start, and also keeps left because it is a
            // plain whole number.
            if (!w_attr(*ind, bidirectional)) continue;
            kept.keep_attribute(*ind, bidirectional);
            if (const auto value = w_attr(*ind, side); value && is_plain_whole_number(*value))
                kept.keep_attribute(*ind, side);
        }
    }
    if (const XmlElement* shd = children[Child::Shd])
        kept.keep_unread_or_empty(*shd, {"val", "color", "themeColor", "themeTint", "themeShade",
                                         "fill", "themeFill", "themeFillTint", "themeFillShade"});
    kept.keep_foreign_attributes(pPr, unread);
    return kept.take_boxed();
}

}  // namespace

// A tab needs both pos and val. The position is read as a twips measure, and the alignment is
// copied as written, even when it is empty.
std::optional<TabStop> read_tab_stop(const XmlElement& tab) {
    auto position = w_measure(tab, "pos");
    auto alignment = w_attr(tab, "val");
    if (!position || !alignment) return std::nullopt;
    TabStop stop{*position, std::string(*alignment), w_text(tab, "leader"), {}};
    // A position written otherwise than in whole twips ("1in") goes back as
    // written, and so does a leader the record leaves out (an empty one).
    KeptAttributeList kept;
    kept.keep_unread_or_empty(tab, {"val", "pos", "leader"});
    kept.keep_number(tab, "pos");
    // A "none" leader is kept in the list as well as in the record's leader field.
    if (stop.leader == "none") kept.keep_attribute(tab, "leader");
    std::vector<KeptAttributes> taken = kept.take();
    // Only one element's attributes were kept, so the first group is the tab's; an empty list
    // leaves them unset.
    if (!taken.empty()) stop.keptAttributes = std::move(taken.front().attributes);
    return stop;
}

std::optional<ParagraphFormatting> read_paragraph_properties(const XmlElement* pPr,
                                                             const ooxml_drawingml::Theme* theme) {
    if (!pPr) return std::nullopt;
    const ParagraphChildren children(*pPr, PARAGRAPH_PROPERTY_NAMES);
    ParagraphFormatting f;
    read_shared_properties(children, f);
    const XmlElement* rPr = children[Child::RPr];
    // Here the mark is read by read_run_properties, without the text effects that the direct
    // reader adds.
    f.runProperties = read_run_properties(rPr, theme);
    // An otherwise empty record is still returned when the `pPr` holds a `tabs`, `shd` or `rPr`,
    // even one that reads as nothing.
    if (f.empty() && !children[Child::Tabs] && !children[Child::Shd] && !rPr) return std::nullopt;
    return f;
}

std::optional<ParagraphFormatting> read_direct_paragraph_properties(
    const XmlElement& pPr, const ooxml_drawingml::Theme* theme) {
    // Only a wholly bare `pPr` is dropped up front; one that holds only attributes goes on, so
    // that those attributes are kept.
    if (pPr.elements().empty() && pPr.attributes().empty()) return std::nullopt;
    ParagraphChildren children(pPr, PARAGRAPH_PROPERTY_NAMES);
    ParagraphFormatting f;
    read_shared_properties(children, f);

    if (const XmlElement* spacing = children[Child::Spacing]) {
        // A side counts as explicit when its twips value or its line count reads: before="0" marks
        // it, while beforeAutospacing="1" alone does not.
        bool before = w_measure(*spacing, "before") || f.spaceBeforeLines;
        bool after = w_measure(*spacing, "after") || f.spaceAfterLines;
        if (before || after) {
            f.spacingExplicit = SpacingExplicit{};
            if (before) f.spacingExplicit->before = true;
            if (after) f.spacingExplicit->after = true;
        }
    }
    if (const XmlElement* ind = children[Child::Ind]) {
        // start and end stand in only for a missing left or right, so when both names are written,
        // left and right win.
        if (!f.indentLeft) f.indentLeft = w_measure(*ind, "start");
        if (!f.indentRight) f.indentRight = w_measure(*ind, "end");
    }
    const XmlElement* framePr = children[Child::FramePr];
    f.frame = read_frame(framePr);
    // The mark is read as a run holding only this `rPr` would be, so its
    // formatting carries the text effects too.
    const XmlElement* rPr = children[Child::RPr];
    if (rPr) f.runProperties = read_run_properties_with_effects(rPr, theme);
    // The mark's tracked formatting has no record of its own: it stays as
    // written among the mark's properties.
    if (const XmlElement* change = rPr ? rPr->child("w", "rPrChange") : nullptr) {
        if (!f.runProperties) f.runProperties = TextFormatting{};
        if (!f.runProperties->extraElements)
            f.runProperties->extraElements = std::vector<std::string>{};
        // The change is written as raw XML into a new string at the end of the mark's extra
        // elements. The run formatting and that list are created first when they are absent.
        platform::xml::write_raw_xml(*change, f.runProperties->extraElements->emplace_back());
    }
    UnreadChildren unread(pPr, children.take_unread());
    // pBdr, numPr and framePr are filed, so they are not among the unread children; each is passed
    // with whether its reader produced a record.
    unread.keep_unless(f.borders.has_value(), children[Child::PBdr]);
    unread.keep_unless(f.numPr.has_value(), children[Child::NumPr]);
    unread.keep_unless(f.frame.has_value(), framePr);
    f.extraElements = unread.take();
    f.keptAttributes = kept_paragraph_attributes(pPr, children, unread);

    // The same fallback as the other reader applies, with `framePr` added, so a frame that reads
    // as nothing still yields a record.
    if (f.empty() && !children[Child::Shd] && !children[Child::Tabs] && !framePr && !rPr)
        return std::nullopt;
    return f;
}

}  // namespace docx_parse
