#include "docx_edit/seed/block_source.hpp"

#include "docx_edit/seed/story_writes.hpp"
#include "docx_parse/model_json/block_json.hpp"
#include "docx_parse/model_json/paragraph_json.hpp"

namespace docx_edit::seed {

BlockSource::BlockSource(std::span<const docx_parse::BlockContent> records,
                         std::set<std::string>& fonts)
    : records_(records),
      written_(records.size()),
      without_content_(records.size()),
      fonts_(&fonts),
      run_formatting_(std::make_unique<RunFormattingCache>(fonts)) {}

const JsonValue& BlockSource::operator[](std::size_t index) {
    if (records_.empty()) return values_[index];
    // A block's JSON form is an object, never null.
    JsonValue& slot = written_[index];
    if (slot.is_null()) {
        const docx_parse::Paragraph* paragraph = docx_parse::as_paragraph(records_[index]);
        if (paragraph && content_reads_as_records(*paragraph)) {
            slot = docx_parse::PARAGRAPH_WITHOUT_CONTENT.to_value(*paragraph);
            without_content_[index] = true;
        } else {
            slot = docx_parse::BLOCK_CONTENT.to_value(records_[index]);
        }
        collect_fonts(slot, *fonts_);
    }
    return slot;
}

const docx_parse::Paragraph* BlockSource::paragraph_record(std::size_t index) const {
    if (records_.empty() || !without_content_[index]) return nullptr;
    return docx_parse::as_paragraph(records_[index]);
}

void BlockSource::passed(std::size_t index) {
    for (; released_ < index && released_ < written_.size(); ++released_)
        written_[released_] = JsonValue();
}

}  // namespace docx_edit::seed
