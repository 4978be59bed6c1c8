#include "docx_edit/seed/block_source.hpp"

#include "docx_edit/seed/story_writes.hpp"
#include "docx_parse/model_json/block_json.hpp"

namespace docx_edit::seed {

BlockSource::BlockSource(std::span<const docx_parse::BlockContent> records,
                         std::set<std::string>& fonts)
    : records_(records), written_(records.size()), fonts_(&fonts) {}

const JsonValue& BlockSource::operator[](std::size_t index) {
    if (records_.empty()) return values_[index];
    // A block's JSON form is an object, never null.
    JsonValue& slot = written_[index];
    if (slot.is_null()) {
        slot = docx_parse::BLOCK_CONTENT.to_value(records_[index]);
        collect_fonts(slot, *fonts_);
    }
    return slot;
}

void BlockSource::passed(std::size_t index) {
    for (; released_ < index && released_ < written_.size(); ++released_)
        written_[released_] = JsonValue();
}

}  // namespace docx_edit::seed
