#include "docx_parse/save/comment_references.hpp"

#include <type_traits>
#include <variant>

#include "docx_parse/model/paragraph.hpp"
#include "docx_parse/model/table.hpp"
#include "docx_parse/model/wrapper_spans.hpp"

namespace docx_parse::save {

namespace {

// The hyperlink children the writer writes: the structured list when there
// is one.
template <class Link>
auto& written_children(Link& link) {
    return link.structuredChildren ? *link.structuredChildren : link.children;
}

// A field result held as inline items, when the writer writes it that way.
const std::vector<InlineNode>* result_items(const platform::Boxed<StructuredFieldContent>& result) {
    if (!result || !result->inline_ || result->blocks) return nullptr;
    return &*result->inline_;
}

class Collector {
  public:
    explicit Collector(std::vector<double>& ids) : ids_(ids) {}

    void paragraph(const Paragraph& paragraph) {
        for (const ParagraphContent& item : paragraph.content)
            platform::visit_unboxed(*this, item.value);
    }

    void operator()(const Run& run) {
        for (const RunContent& item : run.content)
            if (const auto* reference = std::get_if<CommentReference>(&item);
                reference && reference->id)
                ids_.push_back(*reference->id);
    }
    void operator()(const Hyperlink& link) { nodes(written_children(link)); }
    void operator()(const SimpleField& field) {
        if (const auto* items = result_items(field.structuredResult)) return nodes(*items);
        runs(field.content);
    }
    void operator()(const ComplexField& field) {
        runs(field.fieldCode);
        if (const auto* items = result_items(field.structuredResult)) return nodes(*items);
        runs(field.fieldResult);
    }
    void operator()(const InlineSdt& control) { nodes(control.content); }
    void operator()(const TrackedInline& tracked) { nodes(tracked.content); }
    template <class Other>
    void operator()(const Other&) {}

  private:
    void runs(const std::vector<Run>& list) {
        for (const Run& run : list) (*this)(run);
    }
    void nodes(const std::vector<InlineNode>& list) {
        for (const InlineNode& node : list) platform::visit_unboxed(*this, node.value);
    }

    std::vector<double>& ids_;
};

// Drops flagged references, taking one flag per reference with an id in
// the collector's order.
class Remover {
  public:
    Remover(const std::vector<bool>& flags) : flags_(flags) {}

    void paragraph(Paragraph& paragraph) { filter(paragraph.content, paragraph.wrappers); }

  private:
    // False when the item is a run the removal left without content.
    bool keep(Run& run) {
        if (run.content.empty()) return true;
        std::erase_if(run.content, [this](const RunContent& item) {
            const auto* reference = std::get_if<CommentReference>(&item);
            return reference && reference->id && take_flag();
        });
        return !run.content.empty();
    }
    bool keep(Hyperlink& link) {
        filter(written_children(link), link.wrappers);
        return true;
    }
    bool keep(SimpleField& field) {
        if (!filter_result(field.structuredResult)) runs(field.content);
        return true;
    }
    bool keep(ComplexField& field) {
        runs(field.fieldCode);
        if (!filter_result(field.structuredResult)) runs(field.fieldResult);
        return true;
    }
    bool keep(InlineSdt& control) {
        filter(control.content, control.wrappers);
        return true;
    }
    bool keep(TrackedInline& tracked) {
        filter(tracked.content, tracked.wrappers);
        return true;
    }
    template <class Other>
    bool keep(Other&) {
        return true;
    }

    template <class Item, class Allocator>
    void filter(std::vector<Item, Allocator>& items) {
        std::erase_if(items, [this](Item& item) {
            return !platform::visit_unboxed([&](auto& value) { return keep(value); }, item.value);
        });
    }
    // The same for a list with kept wrappers, which follow their items.
    template <class Item, class Allocator>
    void filter(std::vector<Item, Allocator>& items, std::vector<WrapperSpan>& wrappers) {
        erase_items_keeping_spans(items, wrappers, [this](Item& item) {
            return !platform::visit_unboxed([&](auto& value) { return keep(value); }, item.value);
        });
    }
    void runs(std::vector<Run>& list) {
        std::erase_if(list, [this](Run& run) { return !keep(run); });
    }
    // Filters a result held as inline items; false when it is held as runs.
    bool filter_result(platform::Boxed<StructuredFieldContent>& result) {
        if (!result_items(result)) return false;
        std::vector<InlineNode> items = *result->inline_;
        filter(items);
        result->inline_ = std::move(items);
        return true;
    }

    bool take_flag() {
        // The collector and the remover walk alike, so a list that runs
        // short is a broken invariant; keeping the reference loses nothing.
        if (next_ >= flags_.size()) return false;
        return flags_[next_++];
    }

    const std::vector<bool>& flags_;
    std::size_t next_ = 0;
};

void collect_blocks(const std::vector<BlockContent>& blocks, std::size_t story_index,
                    std::size_t block_index, std::vector<CommentReferenceRecord>& records,
                    bool nested);

void collect_block(const BlockContent& block, std::size_t story_index, std::size_t block_index,
                   std::vector<CommentReferenceRecord>& records, bool nested) {
    if (const Paragraph* paragraph = as_paragraph(block)) {
        CommentReferenceRecord record;
        for (const ParagraphContent& item : paragraph->content)
            if (const auto* range = std::get_if<CommentRange>(&item.value);
                range && range->type == CommentRangeKind::End)
                record.rangeEndIds.push_back(range->id);
        Collector(record.referenceIds).paragraph(*paragraph);
        record.paraId = paragraph->paraId;
        record.storyIndex = story_index;
        record.blockIndex = block_index;
        record.nested = nested;
        records.push_back(std::move(record));
    } else if (const auto* table = std::get_if<Shared<Table>>(&block.value)) {
        for (const TableRow& row : (*table)->rows)
            for (const TableCell& cell : row.cells)
                collect_blocks(cell.content, story_index, block_index, records, true);
    } else if (const auto* control = std::get_if<Shared<BlockSdt>>(&block.value)) {
        collect_blocks((*control)->content, story_index, block_index, records, true);
    }
}

void collect_blocks(const std::vector<BlockContent>& blocks, std::size_t story_index,
                    std::size_t block_index, std::vector<CommentReferenceRecord>& records,
                    bool nested) {
    for (const BlockContent& block : blocks)
        collect_block(block, story_index, block_index, records, nested);
}

bool any_flag(const CommentReferenceFlags& flags, std::size_t first, std::size_t count) {
    for (std::size_t i = first; i < first + count && i < flags.size(); ++i)
        for (bool flag : flags[i])
            if (flag) return true;
    return false;
}

void remove_in_blocks(std::vector<BlockContent>& blocks, const CommentReferenceFlags& flags,
                      std::size_t& ordinal);

// Called only when some paragraph of the block has a flag set.
void remove_in_block(BlockContent& block, const CommentReferenceFlags& flags,
                     std::size_t& ordinal) {
    if (Paragraph* paragraph = paragraph_make_mut(block)) {
        static const std::vector<bool> NONE;
        Remover(ordinal < flags.size() ? flags[ordinal] : NONE).paragraph(*paragraph);
        ++ordinal;
    } else if (auto* table = std::get_if<Shared<Table>>(&block.value)) {
        for (TableRow& row : table->make_mut().rows)
            for (TableCell& cell : row.cells) remove_in_blocks(cell.content, flags, ordinal);
    } else if (auto* control = std::get_if<Shared<BlockSdt>>(&block.value)) {
        remove_in_blocks(control->make_mut().content, flags, ordinal);
    }
}

void remove_in_blocks(std::vector<BlockContent>& blocks, const CommentReferenceFlags& flags,
                      std::size_t& ordinal) {
    for (BlockContent& block : blocks) remove_flagged_comment_references(block, flags, ordinal);
}

}  // namespace

void collect_comment_references(const BlockContent& block, std::size_t story_index,
                                std::size_t block_index,
                                std::vector<CommentReferenceRecord>& records) {
    collect_block(block, story_index, block_index, records, false);
}

std::size_t count_block_paragraphs(const BlockContent& block) {
    if (as_paragraph(block)) return 1;
    std::size_t count = 0;
    auto add = [&count](const std::vector<BlockContent>& blocks) {
        for (const BlockContent& nested : blocks) count += count_block_paragraphs(nested);
    };
    if (const auto* table = std::get_if<Shared<Table>>(&block.value)) {
        for (const TableRow& row : (*table)->rows)
            for (const TableCell& cell : row.cells) add(cell.content);
    } else if (const auto* control = std::get_if<Shared<BlockSdt>>(&block.value)) {
        add((*control)->content);
    }
    return count;
}

void remove_flagged_comment_references(BlockContent& block, const CommentReferenceFlags& flags,
                                       std::size_t& ordinal) {
    const std::size_t count = count_block_paragraphs(block);
    if (!any_flag(flags, ordinal, count)) {
        ordinal += count;
        return;
    }
    remove_in_block(block, flags, ordinal);
}

}  // namespace docx_parse::save
