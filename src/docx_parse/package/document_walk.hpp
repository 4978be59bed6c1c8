#pragma once
// Document order over a story: the paragraphs and tables reachable from a
// block list, table cells and block content controls entered in place,
// preserved markup skipped. Every paragraph-based view and the lookup of a
// paragraph by ID share this order.

#include <vector>

#include "docx_parse/model/block.hpp"

namespace docx_parse {

struct Paragraph;
struct Table;

// Appends references; they stay valid while the blocks are not changed.
void collect_paragraphs(const std::vector<BlockContent>& blocks,
                        std::vector<const Paragraph*>& out);

// Every table at any depth, each before the tables nested inside it.
void collect_tables(const std::vector<BlockContent>& blocks, std::vector<const Table*>& out);

}  // namespace docx_parse
