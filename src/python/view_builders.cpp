// The model views built from the parsed document: which runs a paragraph
// shows, what each text reads, and how tables, sections and stories nest.

#include <algorithm>
#include <unordered_map>
#include <variant>

#include "docx_parse/model/block_walk.hpp"
#include "docx_parse/model/table.hpp"
#include "docx_parse/package/document_walk.hpp"
#include "docx_parse/package_parts/paragraph_text.hpp"
#include "python/view_records.hpp"

namespace tdx_python {

namespace {

using docx_parse::BlockContent;

// The run's shown text, and its formatting.
TextRunView make_run_view(const docx_parse::ShownRun& shown) {
    // The text is appended before the formatting check, so a run with no formatting record still
    // returns its text, with every style field left None.
    TextRunView view;
    docx_parse::append_shown_text(shown, view.text);
    const docx_parse::Run& run = *shown.run;
    if (!run.formatting) return view;
    const docx_parse::TextFormatting& f = *run.formatting;
    view.bold = f.bold;
    view.italic = f.italic;
    // Only the underline's style is copied into the view; a missing underline leaves the field
    // None.
    if (f.underline) view.underline = f.underline->style;
    view.strike = f.strike;
    // The model keeps half-points; the view shows points.
    if (f.fontSize) view.font_size = *f.fontSize * 0.5;
    // The ascii font name is preferred; hAnsi is used only when ascii is absent, and if both are
    // absent the family stays empty.
    if (f.fontFamily)
        view.font_family = f.fontFamily->ascii ? f.fontFamily->ascii : f.fontFamily->hAnsi;
    // Only the color's rgb value is kept.
    if (f.color) view.color = f.color->rgb;
    view.style_id = f.styleId;
    return view;
}

// Empty strings are skipped entirely, and `first` tracks whether anything has been written yet
// rather than the position, so leading empties add no separator: {"", "a", "", "b"} with '\n'
// gives "a\nb". An empty or all-empty input gives "".
std::string join_non_empty(const std::vector<std::string>& texts, char separator) {
    std::string joined;
    bool first = true;
    for (const std::string& text : texts) {
        if (text.empty()) continue;
        if (!first) joined += separator;
        joined += text;
        first = false;
    }
    return joined;
}

// Each text() call fills the paragraph's cache, and empty paragraphs drop out, so blank paragraphs
// never become blank lines.
std::string paragraphs_text(const std::vector<ParagraphView>& paragraphs) {
    std::vector<std::string> texts;
    texts.reserve(paragraphs.size());
    for (const ParagraphView& paragraph : paragraphs) texts.push_back(paragraph.text());
    return join_non_empty(texts, '\n');
}

// Builds each table's view once per call, however many enclosing cells list
// it.
class TableViewBuilder {
  public:
    // Returns every table the walk collects, outer and nested alike, in walk order. Each entry is
    // the same shared view that its enclosing cells list.
    std::vector<SharedTableView> views(const std::vector<BlockContent>& blocks) {
        std::vector<const docx_parse::Table*> tables;
        docx_parse::collect_tables(blocks, tables);
        // Innermost first, so every nested view exists before the views of
        // the cells that list it; the walk lists each table before its
        // nested ones.
        for (auto table = tables.rbegin(); table != tables.rend(); ++table) build(**table);
        std::vector<SharedTableView> result;
        result.reserve(tables.size());
        // at() finds every entry, because the loop above built each collected table.
        for (const docx_parse::Table* table : tables) result.push_back(built_.at(table));
        return result;
    }

  private:
    // The guard makes a table reached twice cost one build. Cells in a row are joined by tabs even
    // when empty, so columns keep their place: cells "a", "" and "c" give "a\t\tc".
    void build(const docx_parse::Table& table) {
        if (built_.contains(&table)) return;
        auto view = std::make_shared<TableView>();
        std::vector<std::string> row_texts;
        for (const auto& row : table.rows) {
            TableRowView row_view;
            for (const auto& cell : row.cells) {
                TableCellView cell_view;
                // The cell's nested tables must already be in built_, which holds because views()
                // builds innermost first.
                cell_view.paragraphs = paragraph_views(cell.content);
                cell_view.tables = nested(cell.content);
                cell_view.text = paragraphs_text(cell_view.paragraphs);
                // The tab goes before every cell but the first, so a row of one cell has no tab.
                if (!row_view.cells.empty()) row_view.text += '\t';
                row_view.text += cell_view.text;
                row_view.cells.push_back(std::move(cell_view));
            }
            row_texts.push_back(row_view.text);
            view->rows.push_back(std::move(row_view));
        }
        // Rows are joined with join_non_empty, so only a row whose text is empty is dropped. A row
        // of two empty cells reads "\t" and is kept.
        view->text = join_non_empty(row_texts, '\n');
        // Column widths are copied only when the table has them; otherwise the field stays None.
        if (table.columnWidths) view->column_widths = *table.columnWidths;
        // The view is stored only once fully built, so later lookups never see a partial table.
        built_.emplace(&table, std::move(view));
    }

    // The nested tables were built before their enclosing one.
    std::vector<SharedTableView> nested(const std::vector<BlockContent>& blocks) {
        // at() throws std::out_of_range for a table that was not built first, so this must only be
        // called from build() during views().
        std::vector<const docx_parse::Table*> tables;
        docx_parse::collect_tables(blocks, tables);
        std::vector<SharedTableView> result;
        result.reserve(tables.size());
        for (const docx_parse::Table* table : tables) result.push_back(built_.at(table));
        return result;
    }

    // Keyed by the parsed table's address, so entries are valid only while the blocks passed to
    // views() live; table_views makes a fresh builder for each call.
    std::unordered_map<const docx_parse::Table*, SharedTableView> built_;
};

}  // namespace

// None when the paragraph has no formatting record, as well as when the record has no style.
std::optional<std::string> ParagraphView::style() const {
    if (!paragraph_->formatting) return std::nullopt;
    return paragraph_->formatting->styleId;
}

std::optional<std::string> ParagraphView::alignment() const {
    if (!paragraph_->formatting) return std::nullopt;
    return paragraph_->formatting->alignment;
}

// Built on the first call and cached in the mutable runs_, so later calls return the same vector
// without walking the content again.
const std::vector<TextRunView>& ParagraphView::runs() const {
    if (!runs_) {
        const std::vector<docx_parse::ShownRun> shown_runs =
            docx_parse::shown_runs(paragraph_->content);
        std::vector<TextRunView>& views = runs_.emplace();
        views.reserve(shown_runs.size());
        for (const docx_parse::ShownRun& shown : shown_runs) views.push_back(make_run_view(shown));
    }
    return *runs_;
}

// The plain text is the shown runs' texts joined.
const std::string& ParagraphView::text() const {
    // The text is cached too. All three paths below give the same text as joining runs(), but they
    // avoid building run views that nobody reads.
    if (!text_) {
        std::string& text = text_.emplace();
        // When the runs were already built, their texts are reused rather than walking the content
        // again.
        if (runs_) {
            for (const TextRunView& run : *runs_) text += run.text;
        } else if (std::ranges::all_of(paragraph_->content, [](const auto& item) {
                       return std::holds_alternative<docx_parse::Run>(item.value);
                   })) {
            // Runs alone, as most paragraphs hold, are each shown directly.
            for (const docx_parse::ParagraphContent& item : paragraph_->content)
                docx_parse::append_shown_text({&std::get<docx_parse::Run>(item.value), true}, text);
        } else {
            // Mixed content goes through shown_runs, which decides which runs are shown.
            for (const docx_parse::ShownRun& shown : docx_parse::shown_runs(paragraph_->content))
                docx_parse::append_shown_text(shown, text);
        }
    }
    return *text_;
}

// Each view holds the paragraph's shared record, not a copy. Only Paragraph blocks found by the
// walk become views.
std::vector<ParagraphView> paragraph_views(const std::vector<BlockContent>& blocks) {
    std::vector<ParagraphView> views;
    docx_parse::walk_blocks(blocks, [&](const BlockContent& block) {
        if (const auto* paragraph =
                std::get_if<docx_parse::Shared<docx_parse::Paragraph>>(&block.value))
            views.emplace_back(*paragraph);
    });
    return views;
}

// A new builder per call, so its address-keyed cache never outlives the blocks.
std::vector<SharedTableView> table_views(const std::vector<BlockContent>& blocks) {
    return TableViewBuilder().views(blocks);
}

// A body with no section list gives an empty list.
std::vector<SectionView> section_views(const docx_parse::DocumentBody& body) {
    std::vector<SectionView> views;
    if (!body.sections) return views;
    const std::uint64_t block_count = body.content.size();
    for (const docx_parse::Section& section : *body.sections) {
        SectionView view;
        // section.id is used when present; otherwise the properties' sectionId is used.
        view.id = section.id ? section.id : section.properties.sectionId;
        const docx_parse::SectionProperties& p = section.properties;
        view.page_width = p.pageWidth;
        view.page_height = p.pageHeight;
        if (p.orientation) view.orientation = std::string(p.orientation->text());
        view.margin_top = p.marginTop;
        view.margin_bottom = p.marginBottom;
        view.margin_left = p.marginLeft;
        view.margin_right = p.marginRight;
        // A range that does not lie within the body shows no blocks.
        if (section.contentStart <= section.contentEnd && section.contentEnd <= block_count) {
            // The blocks in [contentStart, contentEnd) are copied into a temporary vector: start 2
            // and end 5 take blocks 2, 3 and 4.
            const std::vector<BlockContent> blocks(
                body.content.begin() + static_cast<std::ptrdiff_t>(section.contentStart),
                body.content.begin() + static_cast<std::ptrdiff_t>(section.contentEnd));
            view.paragraphs = paragraph_views(blocks);
        }
        // A section whose range was rejected still gets a view, with no paragraphs and text "".
        view.text = paragraphs_text(view.paragraphs);
        views.push_back(std::move(view));
    }
    return views;
}

std::vector<HeaderFooterView> header_footer_views(
    const std::optional<std::vector<docx_parse::HeaderFooterEntry>>& stories) {
    std::vector<HeaderFooterView> views;
    // No header or footer list gives an empty list.
    if (!stories) return views;
    for (const docx_parse::HeaderFooterEntry& entry : *stories) {
        HeaderFooterView view;
        view.rel_id = entry.relId;
        view.kind = entry.story.hdrFtrType;
        view.paragraphs = paragraph_views(entry.story.content);
        view.text = paragraphs_text(view.paragraphs);
        views.push_back(std::move(view));
    }
    return views;
}

// The paragraph and table counts are whatever the collectors gather from the body content. The
// other counts are list sizes, and 0 when a list is absent.
StructureView structure_counts(const docx_parse::ParsedDocument& document) {
    std::vector<const docx_parse::Paragraph*> paragraphs;
    docx_parse::collect_paragraphs(document.document.content, paragraphs);
    std::vector<const docx_parse::Table*> tables;
    docx_parse::collect_tables(document.document.content, tables);
    // size_of takes any optional list, so absent and empty both count 0.
    auto size_of = [](const auto& list) -> std::uint64_t { return list ? list->size() : 0; };
    StructureView counts;
    counts.body_paragraphs = paragraphs.size();
    counts.body_tables = tables.size();
    counts.sections = size_of(document.document.sections);
    counts.headers = size_of(document.headerEntries);
    counts.footers = size_of(document.footerEntries);
    counts.footnotes = size_of(document.footnotes);
    counts.endnotes = size_of(document.endnotes);
    return counts;
}

// Reads each paragraph's plain text directly, with no views or caching, and drops empty texts like
// the view text does.
std::string blocks_text(const std::vector<BlockContent>& blocks) {
    std::vector<const docx_parse::Paragraph*> paragraphs;
    docx_parse::collect_paragraphs(blocks, paragraphs);
    std::vector<std::string> texts;
    texts.reserve(paragraphs.size());
    for (const docx_parse::Paragraph* paragraph : paragraphs)
        texts.push_back(docx_parse::paragraph_plain_text(paragraph->content));
    return join_non_empty(texts, '\n');
}

}  // namespace tdx_python
