#pragma once
// The blocks of one story as the seeding walks them: either JSON values
// already in hand (table cells, control contents, tests), or the model's own
// block records, each written as JSON only when the walk reaches it (or
// looks ahead to it) and let go once the walk has passed it, so the body
// never exists as one JSON tree beside the seed's output.

#include <cstddef>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "docx_edit/seed/json_access.hpp"
#include "docx_parse/model/block.hpp"

namespace docx_edit::seed {

class BlockSource {
  public:
    explicit BlockSource(std::span<const JsonValue> values) : values_(values) {}
    // The font names of every block written go into `fonts`.
    BlockSource(std::span<const docx_parse::BlockContent> records, std::set<std::string>& fonts);

    std::size_t size() const { return records_.empty() ? values_.size() : records_.size(); }
    bool empty() const { return size() == 0; }
    // The block's JSON form; it stays valid until `passed` lets it go.
    const JsonValue& operator[](std::size_t index);
    // The walk is done with every block before `index`.
    void passed(std::size_t index);

  private:
    std::span<const JsonValue> values_;
    std::span<const docx_parse::BlockContent> records_;
    std::vector<JsonValue> written_;  // by index; null until written and once let go
    std::size_t released_ = 0;        // blocks before it are let go
    std::set<std::string>* fonts_ = nullptr;
};

}  // namespace docx_edit::seed
