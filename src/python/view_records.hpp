#pragma once
// What the read-only model views hold: plain copies of the parsed document,
// or a paragraph's record held as it stood, so a view outlives its Document
// and never changes with it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "docx_parse/model/paragraph.hpp"
#include "docx_parse/model/shared.hpp"
#include "docx_parse/package/parsed_document.hpp"
#include "python/class_types.hpp"

namespace tdx_python {

struct TextRunView : InstanceRecord {
    std::string text;
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<std::string> underline;
    std::optional<bool> strike;
    std::optional<double> font_size;  // points
    std::optional<std::string> font_family;
    std::optional<std::string> color;
    std::optional<std::string> style_id;
};

// Holds the paragraph as it stood when the view was made and builds its
// runs and its text when first asked, so a list of every paragraph costs a
// reference each and the runs nobody reads are never built. The document
// copies a paragraph before changing one a view still holds, so the view
// never changes with it.
class ParagraphView : public InstanceRecord {
  public:
    explicit ParagraphView(docx_parse::Shared<docx_parse::Paragraph> paragraph)
        : paragraph_(std::move(paragraph)) {}

    const std::optional<std::string>& id() const { return paragraph_->paraId; }
    std::optional<std::string> style() const;
    std::optional<std::string> alignment() const;
    const std::vector<TextRunView>& runs() const;
    const std::string& text() const;

  private:
    docx_parse::Shared<docx_parse::Paragraph> paragraph_;
    mutable std::optional<std::vector<TextRunView>> runs_;
    mutable std::optional<std::string> text_;
};

struct TableView;

// Views are immutable once built, so a nested table's view is built once
// and shared by every enclosing cell that lists it. Copying it into each
// cell instead would double the work with every level of nesting.
using SharedTableView = std::shared_ptr<const TableView>;

struct TableCellView : InstanceRecord {
    std::vector<ParagraphView> paragraphs;
    std::vector<SharedTableView> tables;
    std::string text;
};

struct TableRowView : InstanceRecord {
    std::vector<TableCellView> cells;
    std::string text;
};

struct TableView : InstanceRecord {
    std::vector<TableRowView> rows;
    std::optional<std::vector<double>> column_widths;
    std::string text;
};

struct SectionView : InstanceRecord {
    std::optional<std::string> id;
    std::optional<double> page_width;
    std::optional<double> page_height;
    std::optional<std::string> orientation;
    std::optional<double> margin_top;
    std::optional<double> margin_bottom;
    std::optional<double> margin_left;
    std::optional<double> margin_right;
    std::vector<ParagraphView> paragraphs;
    std::string text;
};

struct HeaderFooterView : InstanceRecord {
    std::string rel_id;
    std::string kind;
    std::vector<ParagraphView> paragraphs;
    std::string text;
};

struct StructureView : InstanceRecord {
    std::uint64_t body_paragraphs = 0;
    std::uint64_t body_tables = 0;
    std::uint64_t sections = 0;
    std::uint64_t headers = 0;
    std::uint64_t footers = 0;
    std::uint64_t footnotes = 0;
    std::uint64_t endnotes = 0;
};

// Views of the model. None needs the interpreter.
std::vector<ParagraphView> paragraph_views(const std::vector<docx_parse::BlockContent>& blocks);
std::vector<SharedTableView> table_views(const std::vector<docx_parse::BlockContent>& blocks);
std::vector<SectionView> section_views(const docx_parse::DocumentBody& body);
std::vector<HeaderFooterView> header_footer_views(
    const std::optional<std::vector<docx_parse::HeaderFooterEntry>>& stories);
StructureView structure_counts(const docx_parse::ParsedDocument& document);

// The non-empty paragraph texts of the blocks, one line each.
std::string blocks_text(const std::vector<docx_parse::BlockContent>& blocks);

}  // namespace tdx_python
