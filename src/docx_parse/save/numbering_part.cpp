/*
 * Builds a numbering part from the model's abstract list definitions and list instances, then
 * registers it in the package. write_numbering_part writes the declaration and the root element,
 * then every abstract definition, then every instance. It stores the text and calls
 * register_numbering_part, which adds the content-type override and a relationship from the main
 * part. Abstract definitions and level overrides both write levels through write_numbering_level,
 * which adds an indent block only when the paragraph formatting has one.
 */
#include "docx_parse/save/numbering_part.hpp"

#include <algorithm>
#include <cmath>
#include <compare>
#include <vector>

#include "docx_parse/save/attribute_scan.hpp"
#include "docx_parse/save/rels_document.hpp"
#include "docx_parse/save/text_patch.hpp"
#include "docx_parse/serializer/main_document.hpp"
#include "docx_parse/serializer/namespaces.hpp"

namespace docx_parse::save {

namespace {

using serializer::format_integral_number;
using serializer::XmlWriter;

constexpr std::string_view NUMBERING_CONTENT_TYPE =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml";
constexpr std::string_view NUMBERING_RELATIONSHIP_TYPE =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/numbering";

void value_element(XmlWriter& writer, std::string_view name, std::string_view value) {
    writer.start_element(name);
    writer.attribute("w:val", value);
    writer.end_element();
}

// Ends an element in its open-and-close form even when it got no children.
void end_open_element(XmlWriter& writer) {
    // Used for abstractNum, lvlOverride and the root, each of which can end up with no children.
    writer.write_raw("");
    writer.end_element();
}

void write_level_indent(const ParagraphFormatting& pPr, XmlWriter& writer) {
    const bool hanging = pPr.hangingIndent == true;
    const bool first_line = pPr.indentFirstLine && !hanging && *pPr.indentFirstLine != 0;
    const bool hanging_line = pPr.indentFirstLine && hanging;
    // With nothing to write, no w:pPr is emitted at all.
    if (!pPr.indentLeft && !pPr.indentRight && !first_line && !hanging_line) return;
    writer.start_element("w:pPr");
    writer.start_element("w:ind");
    if (pPr.indentLeft) writer.attribute("w:left", format_integral_number(pPr.indentLeft));
    if (pPr.indentRight) writer.attribute("w:right", format_integral_number(pPr.indentRight));
    if (hanging_line)
        writer.attribute("w:hanging", format_integral_number(std::fabs(*pPr.indentFirstLine)));
    else if (first_line)
        writer.attribute("w:firstLine", format_integral_number(pPr.indentFirstLine));
    writer.end_element();
    writer.end_element();
}

void write_abstract_numbering(const AbstractNumbering& abstract, XmlWriter& writer) {
    writer.start_element("w:abstractNum");
    writer.attribute("w:abstractNumId", format_integral_number(abstract.abstractNumId));
    if (serializer::has_text(abstract.multiLevelType))
        value_element(writer, "w:multiLevelType", *abstract.multiLevelType);
    // The sort works on pointers, so the model keeps its own order. stable_sort keeps levels with
    // equal ilvl in model order; model levels 2, 0, 1 are written as 0, 1, 2.
    std::vector<const ListLevel*> levels;
    levels.reserve(abstract.levels.size());
    for (const ListLevel& level : abstract.levels) levels.push_back(&level);
    std::stable_sort(levels.begin(), levels.end(), [](const ListLevel* a, const ListLevel* b) {
        return std::strong_order(a->ilvl, b->ilvl) < 0;
    });
    for (const ListLevel* level : levels) write_numbering_level(*level, writer);
    end_open_element(writer);
}

void write_numbering_instance(const NumberingInstance& num, XmlWriter& writer) {
    writer.start_element("w:num");
    writer.attribute("w:numId", format_integral_number(num.numId));
    // This child is always written, so w:num is never left empty.
    value_element(writer, "w:abstractNumId", format_integral_number(num.abstractNumId));
    if (num.levelOverrides) {
        for (const LevelOverride& override : *num.levelOverrides) {
            writer.start_element("w:lvlOverride");
            writer.attribute("w:ilvl", format_integral_number(override.ilvl));
            if (override.startOverride)
                value_element(writer, "w:startOverride",
                              format_integral_number(override.startOverride));
            // A replacement level is written by the same code as an abstract definition's levels.
            if (override.level) write_numbering_level(*override.level, writer);
            end_open_element(writer);
        }
    }
    writer.end_element();
}

serializer::CheckResult register_numbering_part(serializer::PartStore& store) {
    const ContentTypeOverride override{std::string("/") + std::string(NUMBERING_PART_NAME),
                                       NUMBERING_CONTENT_TYPE};
    register_content_type_overrides(store, {&override, 1});
    RelsDocument relationships(load_rels_document(store, DEFAULT_MAIN_RELATIONSHIPS_PART));
    // The relationship is added only when no Target attribute in the main relationships text
    // equals "numbering.xml" exactly. Its ID is the next free one.
    if (has_attribute_value(relationships.text(), "Target", "numbering.xml")) return {};
    relationships.add_relationship(relationships.next_id(), NUMBERING_RELATIONSHIP_TYPE,
                                   "numbering.xml", false);
    return commit_rels_document(store, DEFAULT_MAIN_RELATIONSHIPS_PART, relationships);
}

}  // namespace

void write_numbering_level(const ListLevel& level, XmlWriter& writer) {
    writer.start_element("w:lvl");
    // Children follow in this order: start, numFmt, suff, lvlText, lvlJc, pPr. numFmt and lvlText
    // are written even when empty; the others only when set or when they have text.
    writer.attribute("w:ilvl", format_integral_number(level.ilvl));
    if (level.start) value_element(writer, "w:start", format_integral_number(level.start));
    value_element(writer, "w:numFmt", level.numFmt);
    if (serializer::has_text(level.suffix)) value_element(writer, "w:suff", *level.suffix);
    value_element(writer, "w:lvlText", level.lvlText);
    if (serializer::has_text(level.lvlJc)) value_element(writer, "w:lvlJc", *level.lvlJc);
    if (level.pPr) write_level_indent(*level.pPr, writer);
    writer.end_element();
}

serializer::CheckResult write_numbering_part(const NumberingDefinitions& numbering,
                                             serializer::PartStore& store) {
    // With no definitions there is nothing to write. An existing numbering part is neither
    // replaced nor registered again.
    if (numbering.abstractNums.empty() && numbering.nums.empty()) return {};
    if (store.contains(NUMBERING_PART_NAME)) return {};
    // The capacity guess grows by 128 bytes for each abstract definition.
    XmlWriter writer(256 + 128 * numbering.abstractNums.size());
    writer.write_raw(serializer::XML_DECLARATION);
    writer.write_raw("\n");
    writer.start_element("w:numbering");
    writer.attribute("xmlns:w", serializer::namespace_uri("w"));
    for (const AbstractNumbering& abstract : numbering.abstractNums)
        write_abstract_numbering(abstract, writer);
    for (const NumberingInstance& num : numbering.nums) write_numbering_instance(num, writer);
    end_open_element(writer);
    store.put_part(NUMBERING_PART_NAME, std::move(writer).finish());
    // Registration runs only after the part is stored, and its result becomes this function's
    // result.
    return register_numbering_part(store);
}

}  // namespace docx_parse::save
