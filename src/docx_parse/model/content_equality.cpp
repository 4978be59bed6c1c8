// The records of block and inline content compare by value. They hold one
// another (a field's result holds blocks, a cell holds paragraphs), so each
// comparison is defined here, where every one of them is complete.

#include "docx_parse/model/body.hpp"
#include "docx_parse/model/chart_part.hpp"
#include "docx_parse/model/header_footer.hpp"
#include "docx_parse/model/horizontal_rule.hpp"
#include "docx_parse/model/image.hpp"
#include "docx_parse/model/note.hpp"
#include "docx_parse/model/shape.hpp"
#include "docx_parse/model/table.hpp"

namespace docx_parse {

namespace {

// A run's drawing records are shared once read; two items are equal when
// their records are, wherever each is held.
template <class T>
bool same_record(const std::shared_ptr<const T>& a, const std::shared_ptr<const T>& b) {
    return a == b || (a && b && *a == *b);
}

}  // namespace

bool RunDrawing::operator==(const RunDrawing& other) const {
    return same_record(image, other.image) && source == other.source;
}
bool RunShape::operator==(const RunShape& other) const {
    return same_record(shape, other.shape) && source == other.source;
}
bool RunHorizontalRule::operator==(const RunHorizontalRule& other) const {
    return same_record(rule, other.rule) && source == other.source;
}
bool RunChart::operator==(const RunChart& other) const {
    return same_record(chart, other.chart) && source == other.source;
}

bool StructuredFieldContent::operator==(const StructuredFieldContent&) const = default;
bool StructuredFieldTree::operator==(const StructuredFieldTree&) const = default;
bool Hyperlink::operator==(const Hyperlink&) const = default;
bool SimpleField::operator==(const SimpleField&) const = default;
bool ComplexField::operator==(const ComplexField&) const = default;
bool InlineSdt::operator==(const InlineSdt&) const = default;
bool InlineNode::operator==(const InlineNode&) const = default;
bool TrackedInline::operator==(const TrackedInline&) const = default;
bool ParagraphContent::operator==(const ParagraphContent&) const = default;
bool BlockContent::operator==(const BlockContent&) const = default;
bool ShapeTextBody::operator==(const ShapeTextBody&) const = default;
bool BlockSdt::operator==(const BlockSdt&) const = default;
bool Paragraph::operator==(const Paragraph&) const = default;
bool TableCell::operator==(const TableCell&) const = default;
bool TableRow::operator==(const TableRow&) const = default;
bool Table::operator==(const Table&) const = default;
bool Note::operator==(const Note&) const = default;
bool HeaderFooter::operator==(const HeaderFooter&) const = default;
bool Comment::operator==(const Comment&) const = default;
bool Section::operator==(const Section&) const = default;
bool DocumentBody::operator==(const DocumentBody&) const = default;

}  // namespace docx_parse
