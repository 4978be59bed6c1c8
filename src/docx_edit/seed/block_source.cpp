/*
 * Implements `BlockSource` over either JSON values or model block records. With records, `head`
 * and the typed accessors inspect each record's variant. The font names a paragraph or control
 * contributes go into the shared set at most once per index, tracked by `fonts_collected_`. A
 * top-level source owns the run formatting cache, and nested sources point at their parent's cache
 * and font set.
 */
#include "docx_edit/seed/block_source.hpp"

#include "docx_edit/seed/attribute_values.hpp"
#include "docx_edit/seed/control_records.hpp"
#include "docx_edit/seed/paragraph_attributes.hpp"
#include "docx_edit/seed/record_access.hpp"
#include "docx_edit/seed/story_writes.hpp"
#include "docx_parse/model_json/block_json.hpp"
#include "docx_parse/model/table.hpp"

namespace docx_edit::seed {

namespace {

// This is a table's whole JSON form when read from records, {"type":"table"}, built once.
const JsonValue& table_kind() {
    static const JsonValue kind = [] {
        JsonObject object;
        object.append_sorted("type", JsonValue("table"));
        return JsonValue(std::move(object));
    }();
    return kind;
}

// Gives null when the block holds some other alternative; `as_raw` works the same way.
const docx_parse::BlockSdt* as_control(const docx_parse::BlockContent& block) {
    const auto* handle = std::get_if<docx_parse::Shared<docx_parse::BlockSdt>>(&block.value);
    return handle ? &handle->get() : nullptr;
}

const docx_parse::RawInlineXml* as_raw(const docx_parse::BlockContent& block) {
    const auto* handle = std::get_if<docx_parse::Shared<docx_parse::RawInlineXml>>(&block.value);
    return handle ? &handle->get() : nullptr;
}

// The font names the paragraph's JSON form without its content would show:
// its mark's font, its list marker's font and those of its property changes.
void collect_paragraph_fonts(const docx_parse::Paragraph& paragraph,
                             std::set<std::string>& fonts) {
    // Only the mark's run font, the list marker font and the property changes are read here.
    if (paragraph.formatting && paragraph.formatting->runProperties &&
        paragraph.formatting->runProperties->fontFamily)
        collect_fonts_of(*paragraph.formatting->runProperties->fontFamily, fonts);
    if (paragraph.listRendering && paragraph.listRendering->markerFontFamily)
        collect_font_name(*paragraph.listRendering->markerFontFamily, fonts);
    if (paragraph.propertyChanges)
        collect_fonts(paragraph_property_changes_value(*paragraph.propertyChanges), fonts);
}

}  // namespace

// `own_run_formatting_` is declared before `run_formatting_`, so the cache exists by the time its
// pointer is taken.
BlockSource::BlockSource(std::span<const docx_parse::BlockContent> records,
                         std::set<std::string>& fonts)
    : records_(records),
      fonts_collected_(records.size()),
      fonts_(&fonts),
      own_run_formatting_(std::make_unique<RunFormattingCache>(fonts)),
      run_formatting_(own_run_formatting_.get()) {}

// A nested source owns no cache; its pointers are the parent's, which is why the parent must live
// longer.
BlockSource::BlockSource(std::span<const docx_parse::BlockContent> records, BlockSource& parent)
    : records_(records),
      fonts_collected_(records.size()),
      fonts_(parent.fonts_),
      run_formatting_(parent.run_formatting_) {}

// Records are tested in order: paragraph, then control, then table. JSON is read only when the
// source has no records.
BlockHead BlockSource::head(std::size_t index) {
    if (const docx_parse::Paragraph* paragraph = paragraph_record(index))
        return BlockHead{docx_parse::Paragraph::type, optional_view(paragraph->paraId),
                         paragraph->repeatedParaId.value_or(false)};
    if (control_record(index)) return BlockHead{docx_parse::BlockSdt::type, std::nullopt, false};
    if (table_record(index)) return BlockHead{docx_parse::Table::type, std::nullopt, false};
    // A record that is none of the three is reported as raw inline XML.
    if (!records_.empty()) return BlockHead{docx_parse::RawInlineXml::type, std::nullopt, false};
    const JsonValue& block = values_[index];
    // A missing "type" gives an empty type. "repeatedParaId" goes through `truthy`, so 1 or any
    // non-empty text also counts as repeated.
    return BlockHead{text_member(&block, "type").value_or(""), text_member(&block, "paraId"),
                     truthy(member(block, "repeatedParaId"))};
}

const JsonValue& BlockSource::operator[](std::size_t index) const {
    static const JsonValue none;
    if (records_.empty()) return values_[index];
    // With records, a table gets the shared kind object and every other block gets the static null
    // value.
    return docx_parse::as_table(records_[index]) ? table_kind() : none;
}

const docx_parse::Paragraph* BlockSource::paragraph_record(std::size_t index) {
    if (records_.empty()) return nullptr;
    const docx_parse::Paragraph* paragraph = docx_parse::as_paragraph(records_[index]);
    // Fonts are collected only on the first read of an index; later reads return the record alone.
    if (paragraph && !fonts_collected_[index]) {
        collect_paragraph_fonts(*paragraph, *fonts_);
        fonts_collected_[index] = true;
    }
    return paragraph;
}

const docx_parse::Table* BlockSource::table_record(std::size_t index) const {
    return records_.empty() ? nullptr : docx_parse::as_table(records_[index]);
}

const docx_parse::BlockSdt* BlockSource::control_record(std::size_t index) {
    if (records_.empty()) return nullptr;
    const docx_parse::BlockSdt* control = as_control(records_[index]);
    if (control && !fonts_collected_[index]) {
        collect_control_fonts(control->properties, *fonts_);
        fonts_collected_[index] = true;
    }
    return control;
}

std::string_view BlockSource::raw_xml(std::size_t index) {
    if (!records_.empty())
        if (const docx_parse::RawInlineXml* raw = as_raw(records_[index])) return raw->xml;
    // With records, a non-raw block falls through to `operator[]`, which has no "xml" member, so
    // it gives "". A JSON value without "xml" also gives "".
    return text_member(&(*this)[index], "xml").value_or("");
}

void collect_block_fonts(std::span<const docx_parse::BlockContent> records,
                         std::set<std::string>& fonts) {
    // Each record is turned into its JSON form with `BLOCK_CONTENT`, and the fonts are collected
    // from that form.
    for (const docx_parse::BlockContent& record : records)
        collect_fonts(docx_parse::BLOCK_CONTENT.to_value(record), fonts);
}

void BlockSource::collect_fonts_of(std::span<const docx_parse::BlockContent> records) {
    collect_block_fonts(records, *fonts_);
}

void BlockSource::collect_fonts_of(const JsonValue& value) {
    collect_fonts(value, *fonts_);
}

}  // namespace docx_edit::seed
