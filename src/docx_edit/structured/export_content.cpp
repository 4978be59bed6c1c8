/*
 * Encodes exported content as JSON: blocks, the inlines inside paragraphs, tables, content
 * controls and the cached results of fields. These records nest inside one another. Paragraph data
 * holds inlines, table cells and control blocks hold blocks, an inline control holds inlines, and
 * a field's cached result holds either inlines or blocks. Block and Inline each write their own
 * fields and their kind's fields into one object, with "kind" as the tag. The codecs that take
 * part in this recursion are defined outside the unnamed namespace with explicit types. This lets
 * records defined earlier refer to codecs defined later.
 */
#include "docx_edit/structured/export_content.hpp"

#include "docx_edit/structured/record_codecs.hpp"

namespace docx_edit {

// Defaulted here, where Block and Inline are complete.
bool InlineResult::operator==(const InlineResult&) const = default;
bool BlocksResult::operator==(const BlocksResult&) const = default;
bool ContentControlInline::operator==(const ContentControlInline&) const = default;
bool TableCell::operator==(const TableCell&) const = default;
bool ContentControlBlock::operator==(const ContentControlBlock&) const = default;

namespace records {
namespace {

// Builds a field-less record with the "struct variant" prefix; only the "missing" cached result
// uses it.
template <class R>
constexpr auto variant_record(std::string_view name) {
    return json::record<R>(name).with_prefix("struct variant");
}

// ---- cached results

constexpr auto MISSING_RESULT = variant_record<MissingResult>("CachedResult::Missing");
// A cached result holds either inlines or blocks. Each is read through the same INLINE and BLOCK
// codecs that read top-level content.
constexpr auto INLINE_RESULT =
    json::record<InlineResult>("CachedResult::Inline",
                               json::field<&InlineResult::inlines>("inlines", INLINE))
        .with_prefix("struct variant");
constexpr auto BLOCKS_RESULT =
    json::record<BlocksResult>("CachedResult::Blocks",
                               json::field<&BlocksResult::blocks>("blocks", BLOCK))
        .with_prefix("struct variant");

// ---- inline kinds; read from the entries of the inline's own object

constexpr auto TEXT =
    json::record<TextInline>("TextInline", json::field<&TextInline::text>("text", json::STR));
// A tab has no fields of its own, so only its tag and the shared inline fields appear.
constexpr auto TAB = json::record<TabInline>("TabInline");
constexpr auto BREAK = json::record<BreakInline>(
    "BreakInline", json::field<&BreakInline::break_type>("breakType", BREAK_KIND));
using NoteRef = NoteReferenceInline;
// The story of a note or comment reference is optional, written as null when absent.
constexpr auto NOTE_REFERENCE = json::record<NoteRef>(
    "NoteReferenceInline", json::field<&NoteRef::note_kind>("noteKind", NOTE_KIND),
    json::field<&NoteRef::note_id>("noteId", json::STR),
    json::field<&NoteRef::story>("story", json::STR).null_when_absent());
using CommentRef = CommentReferenceInline;
constexpr auto COMMENT_REFERENCE = json::record<CommentRef>(
    "CommentReferenceInline", json::field<&CommentRef::comment_id>("commentId", json::STR),
    json::field<&CommentRef::story>("story", json::STR).null_when_absent());
// CACHED_RESULT is defined further down, so this record can refer to it only because it is
// declared before this point.
constexpr auto FIELD = json::record<FieldInline>(
    "FieldInline", json::field<&FieldInline::field_type>("fieldType", json::STR),
    json::field<&FieldInline::instruction>("instruction", json::STR),
    json::field<&FieldInline::cached_result>("cachedResult", CACHED_RESULT),
    json::field<&FieldInline::dirty>("dirty", json::BOOL),
    json::field<&FieldInline::locked>("locked", json::BOOL));
constexpr auto IMAGE = json::record<ImageInline>(
    "ImageInline", json::field<&ImageInline::alt_text>("altText", json::STR).null_when_absent(),
    json::field<&ImageInline::relationship_id>("relationshipId", json::STR).null_when_absent(),
    json::field<&ImageInline::part>("part", json::STR).null_when_absent(),
    json::field<&ImageInline::external_target>("externalTarget", json::STR).null_when_absent());
// An inline control's metadata uses the shared CONTROL_METADATA record, and its content recurses
// through INLINE.
constexpr auto CONTENT_CONTROL_INLINE = json::record<ContentControlInline>(
    "ContentControlInline",
    json::field<&ContentControlInline::control>("control", CONTROL_METADATA),
    json::field<&ContentControlInline::inlines>("inlines", INLINE));
constexpr auto UNSUPPORTED_INLINE = json::record<UnsupportedInline>(
    "UnsupportedInline", json::field<&UnsupportedInline::element>("element", json::STR),
    json::field<&UnsupportedInline::alt_text>("altText", json::STR).null_when_absent());

// Each alternative gives only the fields specific to its kind. They share one object with the
// entries of INLINE_OWN.
constexpr auto INLINE_KINDS = json::tagged<InlineKind>(
    "InlineKind", "kind", json::alt("text", TEXT), json::alt("tab", TAB), json::alt("break", BREAK),
    json::alt("noteReference", NOTE_REFERENCE), json::alt("commentReference", COMMENT_REFERENCE),
    json::alt("field", FIELD), json::alt("image", IMAGE),
    json::alt("contentControl", CONTENT_CONTROL_INLINE),
    json::alt("unsupported", UNSUPPORTED_INLINE));

// The fields every inline carries whatever its kind. Marks and link are optional, while revisions
// is always present.
constexpr auto INLINE_OWN =
    json::record<Inline>("Inline", json::field<&Inline::id>("id", json::STR),
                         json::field<&Inline::anchor>("anchor", ANCHOR),
                         json::field<&Inline::marks>("marks", FORMATTING_MARK).null_when_absent(),
                         json::field<&Inline::link>("link", LINK).null_when_absent(),
                         json::field<&Inline::revisions>("revisions", REVISION));

// ---- block kinds; read from the entries of the block's own object

constexpr auto PARAGRAPH_BLOCK = json::record<ParagraphBlock>(
    "ParagraphBlock", json::field<&ParagraphBlock::paragraph>("paragraph", PARAGRAPH_DATA));
constexpr auto HEADING_BLOCK = json::record<HeadingBlock>(
    "HeadingBlock", json::field<&HeadingBlock::paragraph>("paragraph", PARAGRAPH_DATA),
    json::field<&HeadingBlock::heading>("heading", HEADING_INFO));
// A list item always has list information and may also be a heading.
constexpr auto LIST_ITEM_BLOCK = json::record<ListItemBlock>(
    "ListItemBlock", json::field<&ListItemBlock::paragraph>("paragraph", PARAGRAPH_DATA),
    json::field<&ListItemBlock::list>("list", LIST_INFO),
    json::field<&ListItemBlock::heading>("heading", HEADING_INFO).null_when_absent());
constexpr auto TABLE_BLOCK =
    json::record<TableBlock>("TableBlock", json::field<&TableBlock::table>("table", TABLE_DATA));
// A block control's story is optional. Its content recurses through BLOCK, so controls can nest to
// any depth.
constexpr auto CONTENT_CONTROL_BLOCK = json::record<ContentControlBlock>(
    "ContentControlBlock", json::field<&ContentControlBlock::control>("control", CONTROL_METADATA),
    json::field<&ContentControlBlock::story>("story", json::STR).null_when_absent(),
    json::field<&ContentControlBlock::blocks>("blocks", BLOCK));
constexpr auto SECTION_BREAK_BLOCK = json::record<SectionBreakBlock>(
    "SectionBreakBlock", json::field<&SectionBreakBlock::section_index>("sectionIndex", json::U32),
    json::field<&SectionBreakBlock::break_type>("breakType", SECTION_BREAK_KIND));
constexpr auto BREAK_BLOCK = json::record<BreakBlock>(
    "BreakBlock", json::field<&BreakBlock::break_type>("breakType", BREAK_KIND));
constexpr auto UNSUPPORTED_BLOCK = json::record<UnsupportedBlock>(
    "UnsupportedBlock", json::field<&UnsupportedBlock::element>("element", json::STR));

// As with inlines, the alternatives hold only kind-specific fields. Their tags are written next to
// the entries of BLOCK_OWN.
constexpr auto BLOCK_KINDS = json::tagged<BlockKind>(
    "BlockKind", "kind", json::alt("paragraph", PARAGRAPH_BLOCK),
    json::alt("heading", HEADING_BLOCK), json::alt("listItem", LIST_ITEM_BLOCK),
    json::alt("table", TABLE_BLOCK), json::alt("contentControl", CONTENT_CONTROL_BLOCK),
    json::alt("sectionBreak", SECTION_BREAK_BLOCK), json::alt("break", BREAK_BLOCK),
    json::alt("unsupported", UNSUPPORTED_BLOCK));

// Every block carries an id and an anchor.
constexpr auto BLOCK_OWN = json::record<Block>("Block", json::field<&Block::id>("id", json::STR),
                                               json::field<&Block::anchor>("anchor", ANCHOR));

// A list codec for the two read_block_list functions at the end.
constexpr auto BLOCKS = json::list_of(BLOCK);

}  // namespace

// Three alternatives, missing, inline and blocks, tagged by "kind"; the field record above refers
// to this one.
constexpr json::UnionCodec<CachedResult, 3> CACHED_RESULT = json::tagged<CachedResult>(
    "CachedResult", "kind", json::alt("missing", MISSING_RESULT),
    json::alt("inline", INLINE_RESULT), json::alt("blocks", BLOCKS_RESULT));

// Combines the shared inline fields with the tagged kind into one flat object, the kind being
// stored in Inline::kind.
constexpr json::FlatKindCodec<Inline, &Inline::kind> INLINE{INLINE_OWN, INLINE_KINDS};

// The row and column of a merge's origin cell.
constexpr json::RecordCodec<CellPosition, 2> CELL_POSITION =
    json::record<CellPosition>("CellPosition", json::field<&CellPosition::row>("row", json::U32),
                               json::field<&CellPosition::column>("column", json::U32));

// A cell's story and merge origin are optional. Its blocks recurse through BLOCK, so a cell can
// hold nested tables.
constexpr json::RecordCodec<TableCell, 8> TABLE_CELL = json::record<TableCell>(
    "TableCell", json::field<&TableCell::anchor>("anchor", ANCHOR),
    json::field<&TableCell::story>("story", json::STR).null_when_absent(),
    json::field<&TableCell::column>("column", json::U32),
    json::field<&TableCell::grid_span>("gridSpan", json::U32),
    json::field<&TableCell::row_span>("rowSpan", json::U32),
    json::field<&TableCell::vertical_merge>("verticalMerge", VERTICAL_MERGE),
    json::field<&TableCell::merge_origin>("mergeOrigin", CELL_POSITION).null_when_absent(),
    json::field<&TableCell::blocks>("blocks", BLOCK));

// Written in this order: header flag, grid columns skipped before the row's cells and after them,
// then the cells.
constexpr json::RecordCodec<TableRow, 4> TABLE_ROW =
    json::record<TableRow>("TableRow", json::field<&TableRow::header>("header", json::BOOL),
                           json::field<&TableRow::grid_before>("gridBefore", json::U32),
                           json::field<&TableRow::grid_after>("gridAfter", json::U32),
                           json::field<&TableRow::cells>("cells", TABLE_CELL));

constexpr json::RecordCodec<TableData, 2> TABLE_DATA = json::record<TableData>(
    "TableData", json::field<&TableData::grid_columns>("gridColumns", json::U32),
    json::field<&TableData::rows>("rows", TABLE_ROW));

constexpr json::RecordCodec<ParagraphData, 2> PARAGRAPH_DATA = json::record<ParagraphData>(
    "ParagraphData", json::field<&ParagraphData::style_id>("styleId", json::STR).null_when_absent(),
    json::field<&ParagraphData::inlines>("inlines", INLINE));

// Block's counterpart to INLINE: shared fields and the kind's fields in one object.
constexpr json::FlatKindCodec<Block, &Block::kind> BLOCK{BLOCK_OWN, BLOCK_KINDS};

}  // namespace records

void Inline::write_json(platform::json::TextWriter& writer) const {
    records::INLINE.write(writer, *this);
}

// Measured with the same codec over a counting writer, so the result matches the written length.
std::size_t Inline::json_size() const {
    return records::json_size_of(*this, records::INLINE);
}

std::expected<Inline, platform::json::Error> Inline::read_content(
    const platform::json::Content& content) {
    return platform::json::read_content(content, records::INLINE);
}

void TableRow::write_json(platform::json::TextWriter& writer) const {
    records::TABLE_ROW.write(writer, *this);
}

void Block::write_json(platform::json::TextWriter& writer) const {
    records::BLOCK.write(writer, *this);
}

std::size_t Block::json_size() const {
    return records::json_size_of(*this, records::BLOCK);
}

std::expected<Block, platform::json::Error> Block::read_content(
    const platform::json::Content& content) {
    return platform::json::read_content(content, records::BLOCK);
}

// Writes the key followed by an array of block objects, so the writer must be positioned inside an
// open object.
void write_blocks_entry(platform::json::TextWriter& writer, std::span<const Block> blocks) {
    writer.key("blocks").begin_array();
    for (const auto& block : blocks) block.write_json(writer);
    writer.end_array();
}

void write_inlines_entry(platform::json::TextWriter& writer, std::span<const Inline> inlines) {
    writer.key("inlines").begin_array();
    for (const auto& item : inlines) item.write_json(writer);
    writer.end_array();
}

// Parses one whole JSON text whose top level is an array of blocks; the function below reads the
// same array from buffered content.
std::expected<std::vector<Block>, platform::json::Error> read_block_list(std::string_view text) {
    return platform::json::read_text(text, records::BLOCKS);
}

std::expected<std::vector<Block>, platform::json::Error> read_block_list_content(
    const platform::json::Content& content) {
    return platform::json::read_content(content, records::BLOCKS);
}

}  // namespace docx_edit
