/*
 * Reads a story container's children into a list of blocks: paragraphs, tables, content controls
 * and math paragraphs, with other markup between blocks kept as raw XML. BlockReader selects the
 * children through the wrapper walk and reads each into output_ in turn, tracking complex fields
 * that begin in one paragraph and end in a later block. finish then copies the blocks inside each
 * such field into the field's structured code or result. Content controls recurse through
 * read_blocks one depth level down. BlockListReader offers the same reader child by child (begin,
 * read_child for each child, finish), gathering wrapper spans across calls.
 */
#include "docx_parse/content/block_reader.hpp"

#include <algorithm>
#include <span>
#include <string>

#include "docx_parse/content/block_children.hpp"
#include "docx_parse/content/inline_reader.hpp"
#include "docx_parse/content/paragraph_reader.hpp"
#include "docx_parse/content/sdt_properties_reader.hpp"
#include "docx_parse/content/table_reader.hpp"
#include "docx_parse/content/tree_text.hpp"
#include "docx_parse/model/paragraph.hpp"
#include "docx_parse/model/wrapper_spans.hpp"
#include "docx_parse/xml/namespaces.hpp"
#include "docx_parse/xml/parse_limits.hpp"
#include "docx_parse/xml/source_ordinal.hpp"
#include "platform/core/expected.hpp"
#include "platform/xml/descendant_walk.hpp"
#include "platform/xml/queries.hpp"
#include "platform/xml/raw_writer.hpp"

namespace docx_parse {

using platform::xml::Descend;
using platform::xml::XmlElement;
using platform::xml::XmlNode;

namespace {

// What a block list leaves out: its container's own properties (the body's
// final section, a cell's properties), which their readers take, and the
// proofing marks every word processor writes anew.
bool is_left_out_between_blocks(const XmlElement& child) {
    // Tested with the w prefix, so only these elements of the main vocabulary are dropped.
    return child.is("w", "sectPr") || child.is("w", "tcPr") || child.is("w", "proofErr");
}

// local_open is a stack, outermost first, of fields begun in the block and still open at its end;
// the two counters tally separators and ends met with no begin in the block, which belong to
// fields begun in earlier blocks.
struct FieldTallies {
    std::vector<bool> local_open;  // per begin not ended in the block: separator seen
    std::uint64_t separates_without_begin = 0;
    std::uint64_t ends_without_begin = 0;
};

// Every field character of the block, nested containers and both branches
// of alternate content included.
FieldTallies prescan_field_chars(const XmlElement& block) {
    FieldTallies tallies;
    // A block that cannot hold any fldChar is spared the walk.
    if (!block.tree_may_hold("fldChar")) return tallies;
    auto visit = [&](const XmlElement& element) {
        // Compared by interned name ID; any other fldCharType value, or a missing one, changes
        // nothing.
        if (element.local_id() != platform::xml::known_name("fldChar")) return;
        const auto type =
            FieldCharTypeName::find(element.attribute("w", "fldCharType").value_or(""));
        // Characters pair in the order the walk meets them; for example, end, begin, separate in
        // one paragraph gives ends_without_begin 1 and local_open [true].
        if (type == FieldCharType::Begin) {
            tallies.local_open.push_back(false);
        } else if (type == FieldCharType::Separate) {
            if (!tallies.local_open.empty())
                tallies.local_open.back() = true;
            else
                ++tallies.separates_without_begin;
        } else if (type == FieldCharType::End) {
            if (!tallies.local_open.empty())
                tallies.local_open.pop_back();
            else
                ++tallies.ends_without_begin;
        }
    };
    // The block itself is visited first, since the walk reaches only its descendants.
    visit(block);
    platform::xml::walk_descendants(block, XML_DEPTH_CEILING, [&](const XmlNode& node) {
        if (!node.is_element()) return Descend::Over;
        visit(node.as_element());
        return Descend::Into;
    });
    return tallies;
}

}  // namespace

// A field begun in one block and ended in a later one.
struct SpanningField {
    // start_block indexes output_, item is the ComplexField's position in that paragraph's
    // content, and the two lists hold output_ indexes of later blocks inside the field's code or
    // result.
    std::size_t start_block = 0;
    std::size_t item = 0;
    std::vector<std::size_t> code_blocks;
    std::vector<std::size_t> result_blocks;
};

// field indexes fields_; in_result turns true once the field's separator has been met.
struct OpenSpan {
    std::size_t field = 0;
    bool in_result = false;
};

namespace {

StructuredFieldTree& ensure_field_tree(ComplexField& field) {
    // An existing tree is kept as it is; a new one starts at version 1, showing the result.
    if (!field.fieldTree) {
        field.fieldTree = StructuredFieldTree{};
        field.fieldTree->version = 1;
        field.fieldTree->displayMode = "result";
    }
    return *field.fieldTree;
}

void attach_blocks(platform::Boxed<StructuredFieldContent>& part, const std::vector<Run>& runs,
                   std::vector<BlockContent> blocks) {
    // The first attach also copies the field's own code or result runs in front, so the structured
    // content starts with what was read inside the paragraph.
    if (!part) {
        part = StructuredFieldContent{};
        std::vector<InlineNode> copies;
        for (const Run& run : runs) copies.push_back(InlineNode{run});
        part->inline_ = std::move(copies);
    }
    if (!part->blocks) part->blocks = std::vector<BlockContent>{};
    for (BlockContent& block : blocks) part->blocks->push_back(std::move(block));
}

// Completes the fields that ran past their paragraph with the blocks they
// span, latest first, so an enclosing field sees its inner ones finished.
void join_spanning_fields(std::vector<BlockContent>& output, std::vector<SpanningField>& fields) {
    for (auto field = fields.rbegin(); field != fields.rend(); ++field) {
        auto pick = [&](const std::vector<std::size_t>& indexes) {
            std::vector<BlockContent> blocks;
            // Blocks are copied, not moved: they stay in the output where they were read. Because
            // inner fields are joined first, their copies come already complete into any field
            // around them.
            for (std::size_t index : indexes) blocks.push_back(output[index]);
            return blocks;
        };
        std::vector<BlockContent> code = pick(field->code_blocks);
        std::vector<BlockContent> result = pick(field->result_blocks);
        Paragraph* paragraph = paragraph_make_mut(output[field->start_block]);
        // A start block that is no paragraph, or whose item is out of range or is no complex
        // field, is passed over.
        if (!paragraph || field->item >= paragraph->content.size()) continue;
        auto* complex =
            platform::get_if_unboxed<ComplexField>(&paragraph->content[field->item].value);
        if (!complex) continue;
        if (!code.empty()) {
            attach_blocks(complex->structuredCode, complex->fieldCode, std::move(code));
            // The tree's code is pointed at the structured content just built; the result branch
            // below does the same.
            ensure_field_tree(*complex).code = complex->structuredCode;
        }
        if (!result.empty()) {
            attach_blocks(complex->structuredResult, complex->fieldResult, std::move(result));
            ensure_field_tree(*complex).result = complex->structuredResult;
        }
    }
}

}  // namespace

class BlockReader {
  public:
    // The context is held by reference and must outlive the reader; depth is checked on begin and
    // handed to nested readers.
    BlockReader(const BlockReadContext& context, std::uint64_t depth, RenderedBreaks breaks)
        : context_(context), depth_(depth), breaks_(breaks) {}

    // With `wrappers`, the wrappers looked through are kept as spans over
    // the blocks.
    std::expected<std::vector<BlockContent>, DocxReadError> read(
        const XmlElement& container, std::vector<WrapperSpan>* wrappers) {
        TDX_TRY_VOID(begin());
        std::vector<WrapperMark> marks;
        // Marks are gathered only when the caller wants wrapper spans; content controls stay whole
        // here and are read as blocks.
        const auto children =
            collect_block_children(container, ContentControls::Kept, wrappers ? &marks : nullptr);
        TDX_TRY_VOID(read_children(children, marks, wrappers));
        return finish();
    }

    // Must run before read_children; its only work is the nesting check on depth_.
    std::expected<void, DocxReadError> begin() { return check_nesting(context_, depth_); }

    // Some of the container's children, in order after those read before;
    // the wrapper spans of `marks` are added to `wrappers`.
    std::expected<void, DocxReadError> read_children(std::span<const XmlElement* const> children,
                                                     std::span<const WrapperMark> marks,
                                                     std::vector<WrapperSpan>* wrappers) {
        // block_at[i] is the output index where child i starts; a raw child adds one block and a
        // left-out one adds none, which converts wrapper positions from children to blocks. It is
        // built only when marks were passed.
        std::vector<std::uint32_t> block_at;
        if (!marks.empty()) block_at.reserve(children.size() + 1);
        for (const XmlElement* child : children) {
            if (!marks.empty()) block_at.push_back(static_cast<std::uint32_t>(output_.size()));
            if (!is_block_element(child->name())) {
                keep_raw_block(*child);
                continue;
            }
            FieldTallies tallies = prescan_field_chars(*child);
            // A separator of a field begun earlier moves the innermost open field into its result
            // before this block is filed, so the block counts as result.
            if (tallies.separates_without_begin != 0 && !open_.empty())
                open_.back().in_result = true;
            // Only block elements are counted against the block budget; raw markup between them is
            // not.
            TDX_TRY_VOID(context_.budget->count_block(context_.partName));
            BlockContent block = TDX_TRY(read_block(*child));
            finish_block(std::move(block), tallies);
        }
        if (!marks.empty()) {
            // The entry past the last child closes the final stretch; output indexes continue from
            // earlier calls, so spans from piecewise reads line up with the whole list.
            block_at.push_back(static_cast<std::uint32_t>(output_.size()));
            std::vector<WrapperSpan> spans = wrapper_spans(marks, block_at);
            wrappers->insert(wrappers->end(), std::make_move_iterator(spans.begin()),
                             std::make_move_iterator(spans.end()));
        }
        return {};
    }

    std::vector<BlockContent> finish() {
        // Fields are joined once, after every block is in place, and only then is output_ moved
        // out.
        join_spanning_fields(output_, fields_);
        return std::move(output_);
    }

  private:
    // Whatever stands between blocks stays where it stood (range markers,
    // chunks, alternatives, markup of other vocabularies and elements no
    // reader knows): the save writes the story from the blocks.
    [[gnu::noinline]] void keep_raw_block(const XmlElement& child) {
        // A left-out element adds no block and so no output entry.
        if (is_left_out_between_blocks(child)) return;
        RawInlineXml raw;
        platform::xml::write_raw_xml(child, raw.xml);
        // The source ordinal is looked up only when the budget asks for it.
        if (context_.budget->record_source_ordinals())
            raw.sourceOrdinal = find_source_ordinal(child);
        output_.push_back(make_block(std::move(raw)));
    }

    // Content controls recurse through here; the paragraph, table and math
    // helpers hold their large records in frames that end before any
    // nested read of this list starts.
    std::expected<BlockContent, DocxReadError> read_block(const XmlElement& child) {
        std::string_view local = child.local_name();
        // Only block elements reach here, so anything other than p, sdt or tbl is oMath or
        // oMathPara.
        if (local == "p") return read_paragraph_block(child);
        if (local == "sdt") return read_block_sdt(child);
        if (local == "tbl") return read_table_block(child);
        return read_math_paragraph(child);
    }

    // The table goes to the heap before its cells are read.
    [[gnu::noinline]] std::expected<BlockContent, DocxReadError> read_table_block(
        const XmlElement& tbl) {
        // Created empty on the heap and filled in place, so the table's record never sits in this
        // frame.
        Shared<Table> table = Shared<Table>::on_heap(Table{});
        TDX_TRY_VOID(read_table_into(table.make_mut(), tbl, context_, depth_, breaks_));
        return BlockContent{std::move(table)};
    }

    [[gnu::noinline]] std::expected<BlockContent, DocxReadError> read_paragraph_block(
        const XmlElement& p) {
        std::vector<RunItem> run_items;
        Shared<Paragraph> paragraph = TDX_TRY(read_shared_paragraph(p, run_items));
        // Text boxes are read only for a paragraph that produced content items, since each box
        // attaches to an item.
        if (!paragraph->content.empty())
            TDX_TRY_VOID(read_text_boxes(paragraph.make_mut(), run_items));
        paragraph.let_drop_with_arena();
        return BlockContent{std::move(paragraph)};
    }

    // The paragraph goes to the heap at once, so text boxes read below it
    // do not stack a copy per level.
    [[gnu::noinline]] std::expected<Shared<Paragraph>, DocxReadError> read_shared_paragraph(
        const XmlElement& p, std::vector<RunItem>& run_items) {
        // The error is passed on by hand before the value is moved into the shared record.
        auto paragraph = read_paragraph(p, context_, depth_, breaks_, &run_items);
        if (!paragraph) return std::unexpected(std::move(paragraph).error());
        return Shared<Paragraph>::make(std::move(*paragraph));
    }

    // Each text box goes to the content item its run became: markers,
    // tracked changes and fields take item places too, so counting runs
    // would put the box on the wrong item.
    std::expected<void, DocxReadError> read_text_boxes(Paragraph& paragraph,
                                                       const std::vector<RunItem>& run_items) {
        // Without a drawing service or its text box reader, no boxes are read here.
        if (!context_.drawings || !context_.drawings->read_text_box_body) return {};
        const auto& read_box = context_.drawings->read_text_box_body;
        for (const RunItem& run_item : run_items) {
            // Only direct children of each run are examined: a drawing itself, or drawings inside
            // one alternate-content branch.
            for (const XmlElement& child : run_item.run->elements()) {
                std::string_view local = child.local_name();
                if (local == "drawing") {
                    TDX_TRY_VOID(read_box(context_, paragraph, child, run_item.item, depth_));
                } else if (local == "AlternateContent") {
                    // Choice is used if present, otherwise Fallback, so only one branch's boxes
                    // are read and the same box is not attached twice.
                    const XmlElement* branch = child.child_by_local_name("Choice");
                    if (!branch) branch = child.child_by_local_name("Fallback");
                    if (!branch) continue;
                    for (const XmlElement& drawing : branch->elements_by_local_name("drawing"))
                        TDX_TRY_VOID(read_box(context_, paragraph, drawing, run_item.item, depth_));
                }
            }
        }
        return {};
    }

    [[gnu::noinline]] std::expected<BlockContent, DocxReadError> read_block_sdt(
        const XmlElement& sdt) {
        // Checked before recursing, so a deep chain of controls stops with an error instead of
        // reading further.
        TDX_TRY_VOID(check_nesting(context_, depth_ + 1));
        std::vector<BlockContent> content;
        std::vector<WrapperSpan> wrappers;
        if (const XmlElement* inner = sdt.child("w", "sdtContent"))
            content = TDX_TRY(read_blocks(context_, *inner, depth_ + 1, breaks_, &wrappers));
        // A control without sdtContent gets empty content and no wrappers; make_sdt_block records
        // that the element was absent.
        return make_sdt_block(sdt, std::move(content), std::move(wrappers));
    }

    [[gnu::noinline]] BlockContent make_sdt_block(const XmlElement& sdt,
                                                  std::vector<BlockContent>&& content,
                                                  std::vector<WrapperSpan>&& wrappers) {
        BlockSdt control;
        control.content = std::move(content);
        control.wrappers = std::move(wrappers);
        control.noContentElement = sdt.child("w", "sdtContent") == nullptr;
        // Properties come from sdtPr and sdtEndPr, either of which may be null, resolved against
        // the part's theme.
        control.properties = read_sdt_properties(sdt.child("w", "sdtPr"),
                                                 sdt.child("w", "sdtEndPr"), context_.theme);
        keep_control_attributes(sdt, control.properties);
        return BlockContent{Shared<BlockSdt>::on_heap(std::move(control))};
    }

    [[gnu::noinline]] std::expected<BlockContent, DocxReadError> read_math_paragraph(
        const XmlElement& math) {
        // A math paragraph is also counted as a paragraph, on top of the block count taken in
        // read_children.
        TDX_TRY_VOID(context_.budget->count_paragraph(context_.partName));
        MathEquation equation;
        // oMathPara is displayed as a block, a lone oMath inline.
        equation.display = math.local_name() == "oMathPara" ? "block" : "inline";
        std::string markup;
        platform::xml::write_raw_xml(math, markup);
        equation.ommlXml = markup;
        // Plain text is set only when the math holds some text.
        if (std::string text = element_text_content(math); !text.empty())
            equation.plainText = std::move(text);
        Paragraph paragraph;
        // The equation becomes the only content item of a new paragraph.
        paragraph.content.push_back({std::move(equation)});
        return make_block(std::move(paragraph));
    }

    [[gnu::noinline]] void finish_block(BlockContent block, const FieldTallies& tallies) {
        // The end of a field begun in an earlier block stays where it stood:
        // the field's record holds no end of its own, and a save writes the
        // end in this block again.
        std::size_t index = output_.size();
        // The loop index is the place this block is about to take in output_. Each field still
        // open from earlier blocks takes this block into its result or code, including the block
        // that holds its end.
        for (const OpenSpan& open : open_) {
            SpanningField& field = fields_[open.field];
            (open.in_result ? field.result_blocks : field.code_blocks).push_back(index);
        }
        // Each end without a begin closes the innermost open field; the count is clamped, so extra
        // ends close nothing. For example, three open fields and one end leave two.
        open_.resize(open_.size() -
                     std::min<std::uint64_t>(tallies.ends_without_begin, open_.size()));
        output_.push_back(std::move(block));

        const Paragraph* paragraph = as_paragraph(output_.back());
        // Fields left open in a table or content control are not tracked, and a paragraph with no
        // field left open adds nothing.
        if (tallies.local_open.empty() || !paragraph) return;
        std::vector<std::size_t> complex_items;
        for (std::size_t i = 0; i < paragraph->content.size(); ++i)
            if (platform::holds_unboxed<ComplexField>(paragraph->content[i].value))
                complex_items.push_back(i);
        // Open fields are paired in order with the last complex-field items of the paragraph; with
        // fields at items 0, 2 and 5 and local_open [false, true], items 2 and 5 open, and the one
        // at 5 is already in its result.
        std::size_t k = std::min(complex_items.size(), tallies.local_open.size());
        for (std::size_t j = 0; j < k; ++j) {
            fields_.push_back({index, complex_items[complex_items.size() - k + j], {}, {}});
            // open_ grows outer first, so its back is always the innermost open field.
            open_.push_back({fields_.size() - 1, tallies.local_open[j]});
        }
    }

    // output_, fields_ and open_ persist across read_children calls, which is what lets a field
    // span pieces read separately.
    const BlockReadContext& context_;
    std::uint64_t depth_;
    RenderedBreaks breaks_;
    std::vector<BlockContent> output_;
    std::vector<SpanningField> fields_;
    std::vector<OpenSpan> open_;
};

std::expected<std::vector<BlockContent>, DocxReadError> read_blocks(
    const BlockReadContext& context, const XmlElement& container, std::uint64_t depth,
    RenderedBreaks breaks, std::vector<WrapperSpan>* wrappers) {
    // Every run read below comes from the tree holding `container`, which
    // outlives this call.
    RunFormattingShare::MarkupScope scope(context.formatting_share);
    // The reader lives only for this call, inside the share's scope.
    return BlockReader(context, depth, breaks).read(container, wrappers);
}

// The reader starts at depth 0; scope_ covers the reader's whole life, just as read_blocks's scope
// covers one call.
BlockListReader::BlockListReader(const BlockReadContext& context, RenderedBreaks breaks)
    : reader_(std::make_unique<BlockReader>(context, 0, breaks)),
      share_(context.formatting_share),
      scope_(context.formatting_share) {}

BlockListReader::~BlockListReader() = default;

std::expected<void, DocxReadError> BlockListReader::begin() {
    return reader_->begin();
}

std::expected<void, DocxReadError> BlockListReader::read_child(const XmlElement& child) {
    // A child that is not customXml or smartTag goes in alone, with no marks and so no spans.
    const platform::xml::NameId local = child.local_id();
    if (local != platform::xml::known_name("customXml") &&
        local != platform::xml::known_name("smartTag")) {
        const XmlElement* only = &child;
        return reader_->read_children(std::span(&only, 1), {}, &wrappers_);
    }
    // A wrapper is walked as a one-node list: mark positions count from this piece, and the reader
    // turns them into block positions that continue from earlier calls.
    const XmlNode node = child.as_node();
    std::vector<WrapperMark> marks;
    const auto children =
        collect_block_children(std::span(&node, 1), ContentControls::Kept, &marks);
    return reader_->read_children(children, marks, &wrappers_);
}

void BlockListReader::forget_children() {
    // Does nothing when the context had no formatting share.
    if (share_ != nullptr) share_->forget_markup();
}

std::vector<BlockContent> BlockListReader::finish(std::vector<WrapperSpan>& wrappers) {
    // Hands over the spans gathered across all calls; spanning fields are joined by the reader's
    // finish.
    wrappers = std::move(wrappers_);
    return reader_->finish();
}

}  // namespace docx_parse
