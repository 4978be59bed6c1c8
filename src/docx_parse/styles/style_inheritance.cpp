#include "docx_parse/styles/style_inheritance.hpp"

#include <cstddef>
#include <string>
#include <vector>

#include "docx_parse/styles/formatting_merge.hpp"
#include "docx_parse/styles/table_formatting_merge.hpp"

namespace docx_parse {

namespace {

// What a style's chain accumulates, folded from the root-most style down.
// The table fields stay borrowed from the last style met that keeps its own
// (any style that is not a table style) until a table style merges into
// them, so a chain of paragraph styles never copies them.
struct InheritedFormatting {
    std::optional<ParagraphFormatting> pPr;
    std::optional<TextFormatting> rPr;
    const StyleDefinition* table_fields_of = nullptr;
    std::optional<TableFormatting> tblPr;
    std::optional<TableRowFormatting> trPr;
    std::optional<TableCellFormatting> tcPr;
    std::optional<std::vector<TableStyleOverride>> tblStylePr;

    explicit InheritedFormatting(const StyleDefinition& root)
        : pPr(root.pPr), rPr(root.rPr), table_fields_of(&root) {}

    // `style` laid over what has accumulated.
    void lay_under(const StyleDefinition& style) {
        merge_paragraph_formatting_into(pPr, style.pPr);
        merge_text_formatting_into(rPr, style.rPr);
        // Only table styles inherit table formatting; any other style keeps
        // its own table fields as written.
        if (style.type != "table") {
            table_fields_of = &style;
            return;
        }
        own_table_fields();
        merge_table_formatting_into(tblPr, style.tblPr);
        merge_table_row_formatting_into(trPr, style.trPr);
        merge_table_cell_formatting_into(tcPr, style.tcPr);
        merge_table_style_overrides_into(tblStylePr, style.tblStylePr);
    }

    void own_table_fields() {
        if (table_fields_of == nullptr) return;
        tblPr = table_fields_of->tblPr;
        trPr = table_fields_of->trPr;
        tcPr = table_fields_of->tcPr;
        tblStylePr = table_fields_of->tblStylePr;
        table_fields_of = nullptr;
    }

    // The style the chain started from laid last, in its own place: where
    // nothing has accumulated its own value is the merge, with no copy.
    void lay_last(StyleDefinition& style) && {
        lay_last_field(pPr, style.pPr, merge_paragraph_formatting_into);
        lay_last_field(rPr, style.rPr, merge_text_formatting_into);
        if (style.type != "table") return;
        own_table_fields();
        lay_last_field(tblPr, style.tblPr, merge_table_formatting_into);
        lay_last_field(trPr, style.trPr, merge_table_row_formatting_into);
        lay_last_field(tcPr, style.tcPr, merge_table_cell_formatting_into);
        lay_last_field(tblStylePr, style.tblStylePr, merge_table_style_overrides_into);
    }

    template <class Opt, class MergeInto>
    static void lay_last_field(Opt& accumulated, Opt& own, MergeInto merge_into) {
        if (!accumulated) return;
        if (own) merge_into(accumulated, own);
        own = std::move(accumulated);
    }
};

// A merge of optional records applied to boxed ones. Only blocks of one
// type in a style and its parent both set meet here, which is rare.
template <class T>
void merge_boxed_into(platform::Boxed<T>& base, const platform::Boxed<T>& derived,
                      void (*merge_into)(std::optional<T>&, const std::optional<T>&)) {
    if (!derived) return;
    if (!base) {
        base = derived;
        return;
    }
    std::optional<T> merged(std::move(*base));
    merge_into(merged, std::optional<T>(*derived));
    base = std::move(merged);
}

}  // namespace

void merge_table_style_overrides_into(
    std::optional<std::vector<TableStyleOverride>>& base,
    const std::optional<std::vector<TableStyleOverride>>& derived) {
    if (!derived) return;
    if (!base) {
        base = derived;
        return;
    }
    std::vector<TableStyleOverride>& result = *base;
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
        merge_boxed_into(match->pPr, entry.pPr, merge_paragraph_formatting_into);
        merge_boxed_into(match->rPr, entry.rPr, merge_text_formatting_into);
        merge_boxed_into(match->tblPr, entry.tblPr, merge_table_formatting_into);
        merge_boxed_into(match->trPr, entry.trPr, merge_table_row_formatting_into);
        merge_boxed_into(match->tcPr, entry.tcPr, merge_table_cell_formatting_into);
    }
}

std::optional<std::vector<TableStyleOverride>> merge_table_style_overrides(
    const std::optional<std::vector<TableStyleOverride>>& base,
    const std::optional<std::vector<TableStyleOverride>>& derived) {
    std::optional<std::vector<TableStyleOverride>> result = base;
    merge_table_style_overrides_into(result, derived);
    return result;
}

std::expected<void, DocxReadError> resolve_style_inheritance(StyleMap& styles,
                                                             const ParseBudget& budget,
                                                             std::string_view part_name) {
    const std::uint64_t limit = budget.limits().nesting_depth;
    std::vector<StyleDefinition>& values = styles.values();
    // Styles met on the current walk, marked with the walk's number, so a
    // walk needs no set of its own.
    std::vector<std::size_t> met_on_walk(values.size(), 0);

    // The walk only reads the map; the map changes after each walk, so the
    // pointers in the chain stay valid for the walk that made them.
    std::vector<const StyleDefinition*> chain;
    for (std::size_t walk = 1; walk <= values.size(); ++walk) {
        StyleDefinition& style = values[walk - 1];
        chain.clear();
        const StyleDefinition* current = &style;
        bool cyclic = false;
        while (true) {
            if (chain.size() > limit)
                return std::unexpected(budget_limit_error(part_name, "nestingDepth"));
            std::size_t& mark = met_on_walk[static_cast<std::size_t>(current - values.data())];
            if (mark == walk) {
                cyclic = true;
                break;
            }
            mark = walk;
            if (!current->basedOn) break;
            const StyleDefinition* parent = styles.find(*current->basedOn);
            if (parent == nullptr) break;
            chain.push_back(current);
            current = parent;
        }
        // A style with no parent in the map is its own resolution.
        if (chain.empty()) continue;
        // An ancestor earlier in the map already holds its whole chain
        // folded, so the fold starts there instead of at the root: laying a
        // style over its own ancestors again changes nothing. Cycles keep
        // the whole walk, whose order there is the chain's own.
        std::size_t top = chain.size();
        if (!cyclic) {
            for (std::size_t i = 1; i < chain.size(); ++i) {
                if (chain[i] < &style) {
                    top = i;
                    break;
                }
            }
        }
        InheritedFormatting inherited(top == chain.size() ? *current : *chain[top]);
        for (std::size_t i = top - 1; i > 0; --i) inherited.lay_under(*chain[i]);
        std::move(inherited).lay_last(style);
    }
    return {};
}

}  // namespace docx_parse
