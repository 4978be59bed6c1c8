#include "docx_parse/styles/style_inheritance.hpp"

#include <string>
#include <unordered_set>

#include "docx_parse/styles/formatting_merge.hpp"
#include "docx_parse/styles/table_formatting_merge.hpp"

namespace docx_parse {

namespace {

// C laid over the accumulated ancestors.
StyleDefinition lay_over(const StyleDefinition& accumulated, const StyleDefinition& style) {
    StyleDefinition result = style;
    result.pPr = merge_paragraph_formatting(accumulated.pPr, style.pPr);
    result.rPr = merge_text_formatting(accumulated.rPr, style.rPr);
    // Only table styles inherit table formatting; any other style keeps its
    // own table fields as written.
    if (style.type != "table") return result;
    result.tblPr = merge_table_formatting(accumulated.tblPr, style.tblPr);
    result.trPr = merge_table_row_formatting(accumulated.trPr, style.trPr);
    result.tcPr = merge_table_cell_formatting(accumulated.tcPr, style.tcPr);
    result.tblStylePr = merge_table_style_overrides(accumulated.tblStylePr, style.tblStylePr);
    return result;
}

}  // namespace

std::optional<std::vector<TableStyleOverride>> merge_table_style_overrides(
    const std::optional<std::vector<TableStyleOverride>>& base,
    const std::optional<std::vector<TableStyleOverride>>& derived) {
    if (!derived) return base;
    if (!base) return derived;
    std::vector<TableStyleOverride> result = *base;
    for (const TableStyleOverride& entry : *derived) {
        TableStyleOverride* match = nullptr;
        for (TableStyleOverride& existing : result) {
            if (existing.type == entry.type) {
                match = &existing;
                break;
            }
        }
        if (match == nullptr) {
            result.push_back(entry);
            continue;
        }
        match->pPr = merge_paragraph_formatting(match->pPr, entry.pPr);
        match->rPr = merge_text_formatting(match->rPr, entry.rPr);
        match->tblPr = merge_table_formatting(match->tblPr, entry.tblPr);
        match->trPr = merge_table_row_formatting(match->trPr, entry.trPr);
        match->tcPr = merge_table_cell_formatting(match->tcPr, entry.tcPr);
    }
    return result;
}

std::expected<void, DocxReadError> resolve_style_inheritance(StyleMap& styles,
                                                             const ParseBudget& budget,
                                                             std::string_view part_name) {
    const std::uint64_t limit = budget.limits().nesting_depth;
    std::vector<std::string> keys;
    keys.reserve(styles.size());
    for (const StyleDefinition& style : styles.values()) keys.push_back(style.styleId);

    // The walk only reads the map; the map changes after each walk, so the
    // pointers in the chain stay valid for the walk that made them.
    std::vector<const StyleDefinition*> chain;
    std::unordered_set<std::string_view> visited;
    for (const std::string& key : keys) {
        chain.clear();
        visited.clear();
        const StyleDefinition* current = styles.find(key);
        while (true) {
            if (chain.size() > limit)
                return std::unexpected(budget_limit_error(part_name, "nestingDepth"));
            if (!visited.insert(current->styleId).second) break;
            if (!current->basedOn) break;
            const StyleDefinition* parent = styles.find(*current->basedOn);
            if (parent == nullptr) break;
            chain.push_back(current);
            current = parent;
        }
        StyleDefinition accumulated = *current;
        while (!chain.empty()) {
            accumulated = lay_over(accumulated, *chain.back());
            chain.pop_back();
        }
        *styles.find(key) = std::move(accumulated);
    }
    return {};
}

}  // namespace docx_parse
