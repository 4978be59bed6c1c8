#pragma once
// The blocks of one story as the seeding walks them: either JSON values
// already in hand (table cells, control contents, tests), or the model's own
// block records, which the walk reads as they are, so the body never exists
// as a JSON tree beside the seed's output: a paragraph, a block content
// control (its blocks through a source of their own) and raw markup from
// their records; a table's JSON form is its kind alone, the record holding
// the rest.

#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "docx_edit/seed/json_access.hpp"
#include "docx_edit/seed/record_content.hpp"
#include "docx_parse/model/block.hpp"

namespace docx_edit::seed {

// Collects the font names of the records, as writing them would.
void collect_block_fonts(std::span<const docx_parse::BlockContent> records,
                         std::set<std::string>& fonts);

// What the walk reads of a block before it seeds it. The views stay valid
// until the source lets the block go.
struct BlockHead {
    std::string_view type;                    // its "type" word, empty when it has none
    std::optional<std::string_view> para_id;  // a paragraph's "paraId" text
    bool repeated_para_id = false;            // a truthy "repeatedParaId"
};

class BlockSource {
  public:
    explicit BlockSource(std::span<const JsonValue> values) : values_(values) {}
    // The font names of every block written go into `fonts`.
    BlockSource(std::span<const docx_parse::BlockContent> records, std::set<std::string>& fonts);
    // Blocks nested in one of the parent's records (a table cell's or a
    // content control's), sharing
    // its font names and run formatting; the parent must outlive it.
    BlockSource(std::span<const docx_parse::BlockContent> records, BlockSource& parent);

    std::size_t size() const { return records_.empty() ? values_.size() : records_.size(); }
    bool empty() const { return size() == 0; }
    // The block's kind and identity; a paragraph's font names are collected
    // the first time it is read.
    BlockHead head(std::size_t index);
    // The block's JSON form. Of the records, only a table's is asked for
    // (null for the others).
    const JsonValue& operator[](std::size_t index) const;

    // The paragraph record (a block from the records), or null; its font
    // names are collected as head() does.
    const docx_parse::Paragraph* paragraph_record(std::size_t index);
    // The table record (a block from the records), or null.
    const docx_parse::Table* table_record(std::size_t index) const;
    // The block content control record (a block from the records), or null;
    // the font names of its properties are collected as head() does.
    const docx_parse::BlockSdt* control_record(std::size_t index);
    // The markup of a raw block, from its record or its JSON form.
    std::string_view raw_xml(std::size_t index);
    // Collects the font names of records the walk leaves out (the cells a
    // vertical merge covers), as writing them would have.
    void collect_fonts_of(std::span<const docx_parse::BlockContent> records);
    // The same for a part of a block written apart (an element of a
    // paragraph whose content reads as records).
    void collect_fonts_of(const JsonValue& value);
    // The run formatting of the records, shared by all their paragraphs.
    RunFormattingCache& run_formatting() { return *run_formatting_; }

  private:
    std::span<const JsonValue> values_;
    std::span<const docx_parse::BlockContent> records_;
    // By index: a paragraph or control whose fonts were collected from its
    // record.
    std::vector<bool> fonts_collected_;
    std::set<std::string>* fonts_ = nullptr;
    std::unique_ptr<RunFormattingCache> own_run_formatting_;
    RunFormattingCache* run_formatting_ = nullptr;
};

}  // namespace docx_edit::seed
