#pragma once
// The save's passes change its own copy of the stories in place. Blocks are
// shared with the Document by reference count, so a pass first asks the
// read-only question and copies a block (and the table or content control
// around it) only when one of its paragraphs is to change.

#include <vector>

#include "docx_parse/model/paragraph.hpp"
#include "docx_parse/model/table.hpp"

namespace docx_parse::save {

// Whether block content controls are entered (tables always are).
enum class ControlReach { Enter, Skip };

template <class Wants>
bool any_paragraph(const std::vector<BlockContent>& blocks, ControlReach reach, Wants& wants) {
    for (const BlockContent& block : blocks) {
        if (const auto* paragraph = std::get_if<Shared<Paragraph>>(&block.value)) {
            if (wants(paragraph->get())) return true;
        } else if (const auto* table = std::get_if<Shared<Table>>(&block.value)) {
            for (const TableRow& row : (*table)->rows)
                for (const TableCell& cell : row.cells)
                    if (any_paragraph(cell.content, reach, wants)) return true;
        } else if (const auto* control = std::get_if<Shared<BlockSdt>>(&block.value)) {
            if (reach == ControlReach::Enter && any_paragraph((*control)->content, reach, wants))
                return true;
        }
    }
    return false;
}

// Calls `visit(Paragraph&)` for every paragraph, in document order, for
// which `wants(const Paragraph&)` holds. `visit` may fail: the first
// failure (an `std::expected<void, E>`) ends the walk and is returned.
template <class Result, class Wants, class Visit>
Result visit_paragraphs(std::vector<BlockContent>& blocks, ControlReach reach, Wants& wants,
                        Visit& visit) {
    for (BlockContent& block : blocks) {
        if (auto* paragraph = std::get_if<Shared<Paragraph>>(&block.value)) {
            if (!wants(paragraph->get())) continue;
            if (Result done = visit(paragraph->make_mut()); !done) return done;
        } else if (auto* table = std::get_if<Shared<Table>>(&block.value)) {
            bool needed = false;
            for (const TableRow& row : (*table)->rows)
                for (const TableCell& cell : row.cells)
                    needed = needed || any_paragraph(cell.content, reach, wants);
            if (!needed) continue;
            for (TableRow& row : table->make_mut().rows)
                for (TableCell& cell : row.cells)
                    if (Result done = visit_paragraphs<Result>(cell.content, reach, wants, visit);
                        !done)
                        return done;
        } else if (auto* control = std::get_if<Shared<BlockSdt>>(&block.value)) {
            if (reach == ControlReach::Skip || !any_paragraph((*control)->content, reach, wants))
                continue;
            if (Result done =
                    visit_paragraphs<Result>(control->make_mut().content, reach, wants, visit);
                !done)
                return done;
        }
    }
    return {};
}

}  // namespace docx_parse::save
