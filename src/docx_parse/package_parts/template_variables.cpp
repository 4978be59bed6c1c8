/*
 * Finds {name} placeholders in the body's shown text and in loose strings.
 * collect_template_variables walks the top-level blocks. It scans paragraphs directly and enters
 * tables through scan_table, and every paragraph goes through scan_paragraph. scan_paragraph joins
 * the shown run texts and hands them to scan_template_placeholders. One UniqueNames is shared by
 * the whole walk, so a name met again in a later paragraph or cell is dropped and the
 * first-appearance order holds. part_may_show_placeholder is a byte-level pre-check that lets a
 * caller skip the walk.
 */
#include "docx_parse/package_parts/template_variables.hpp"

#include <algorithm>
#include <span>
#include <string>
#include <unordered_set>
#include <variant>

#include "docx_parse/model/paragraph.hpp"
#include "docx_parse/model/table.hpp"
#include "docx_parse/package_parts/paragraph_text.hpp"
#include "platform/core/ascii_case.hpp"
#include "platform/xml/byte_scan.hpp"
#include "platform/core/string_hash.hpp"

namespace docx_parse {

namespace {

// "_x", "a.b-c" and "x1" are accepted; "", "1x" and "a b" are rejected. Only ASCII letters and
// digits count.
bool is_placeholder_name(std::string_view candidate) {
    if (candidate.empty()) return false;
    if (!platform::is_ascii_letter(candidate.front()) && candidate.front() != '_') return false;
    return std::ranges::all_of(candidate.substr(1), [](char c) {
        return platform::is_ascii_letter(c) || platform::is_ascii_digit(c) || c == '_' ||
               c == '-' || c == '.';
    });
}

// Names in first-appearance order with a hashed membership test, so a body
// full of distinct placeholders stays linear.
class UniqueNames {
  public:
    // A repeated name is ignored, so the first occurrence of each name fixes its position in the
    // result.
    void add(std::string_view name) {
        if (seen_.contains(name)) return;
        names_.emplace_back(name);
        seen_.insert(names_.back());
    }
    std::vector<std::string> take() && { return std::move(names_); }

  private:
    std::vector<std::string> names_;
    platform::StringSet seen_;
};

// Every placeholder opens with '{', and only text items bring one: most
// paragraphs hold none and are passed over without their text being joined.
bool shows_open_brace(std::span<const ShownRun> runs) {
    return std::ranges::any_of(runs, [](const ShownRun& shown) {
        return std::ranges::any_of(shown.run->content, [](const RunContent& item) {
            const auto* text = std::get_if<RunText>(&item);
            return text != nullptr && text->text.find('{') != std::string::npos;
        });
    });
}

// The text is joined across run boundaries, so a placeholder split as "{na" + "me}" over two runs
// is still found. Only the brace pre-check looks at runs one at a time.
void scan_paragraph(const Paragraph& paragraph, UniqueNames& names) {
    const std::vector<ShownRun> runs = shown_runs(paragraph.content);
    if (!shows_open_brace(runs)) return;
    std::string text;
    for (const ShownRun& shown : runs) append_shown_text(shown, text);
    for (const std::string& name : scan_template_placeholders(text)) names.add(name);
}

// Tables nest inside cells; an explicit stack of block ranges keeps hostile
// nesting off the call stack and still visits blocks in document order.
void scan_table(const Table& outermost, UniqueNames& names) {
    // next is the index of the cell block to visit next. The range is popped once next reaches the
    // block count.
    struct Range {
        std::span<const BlockContent> blocks;
        std::size_t next = 0;
    };
    std::vector<Range> stack;
    auto push_cells = [&stack](const Table& table) {
        // Last cell first, so the first cell is on top of the stack.
        for (auto row = table.rows.rbegin(); row != table.rows.rend(); ++row)
            for (auto cell = row->cells.rbegin(); cell != row->cells.rend(); ++cell)
                stack.push_back(Range{cell->content});
    };
    push_cells(outermost);
    while (!stack.empty()) {
        // This reference must not be used after push_cells, because push_cells can grow the stack
        // and move its elements.
        Range& range = stack.back();
        if (range.next == range.blocks.size()) {
            stack.pop_back();
            continue;
        }
        // next is advanced before the inner table's cells are pushed. When those cells are done,
        // this cell resumes at the block after the table.
        const BlockContent& block = range.blocks[range.next++];
        if (const Paragraph* paragraph = as_paragraph(block)) {
            scan_paragraph(*paragraph, names);
        } else if (const Table* inner = as_table(block)) {
            push_cells(*inner);
        }
    }
}

}  // namespace

// When a candidate is invalid, the search restarts just past its '{'. In "{a b {name}" the
// candidate "a b {name" fails and "name" is then found. In "{{x}}" the result is "x". Scanning
// stops when no '}' follows the last '{'.
std::vector<std::string> scan_template_placeholders(std::string_view text) {
    UniqueNames names;
    std::size_t position = 0;
    while (true) {
        const std::size_t open = text.find('{', position);
        if (open == std::string_view::npos) break;
        const std::size_t close = text.find('}', open + 1);
        if (close == std::string_view::npos) break;
        const std::string_view candidate = text.substr(open + 1, close - open - 1);
        if (!is_placeholder_name(candidate)) {
            position = open + 1;
            continue;
        }
        names.add(candidate);
        position = close + 1;
    }
    return std::move(names).take();
}

// A result equal to end means none of the three bytes occurs, so the part cannot show a
// placeholder. Empty bytes give false.
bool part_may_show_placeholder(std::string_view bytes) {
    const char* end = bytes.data() + bytes.size();
    return platform::xml::byte_scan::find_any_of3(bytes.data(), end, end, '{', '#', '\0') != end;
}

// Blocks that are neither paragraphs nor tables are skipped, so block content controls contribute
// no names.
std::vector<std::string> collect_template_variables(std::span<const BlockContent> blocks) {
    UniqueNames names;
    for (const BlockContent& block : blocks) {
        if (const Paragraph* paragraph = as_paragraph(block)) {
            scan_paragraph(*paragraph, names);
        } else if (const Table* table = as_table(block)) {
            scan_table(*table, names);
        }
    }
    return std::move(names).take();
}

}  // namespace docx_parse
