#include "docx_parse/content/inline_reader.hpp"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "docx_parse/content/block_children.hpp"
#include "docx_parse/content/field_assembler.hpp"
#include "docx_parse/content/hyperlink_reader.hpp"
#include "docx_parse/content/run_reader.hpp"
#include "docx_parse/content/sdt_properties_reader.hpp"
#include "docx_parse/content/simple_field_reader.hpp"
#include "docx_parse/content/tree_text.hpp"
#include "docx_parse/model/image.hpp"
#include "docx_parse/model_json/paragraph_json.hpp"
#include "docx_parse/properties/tracked_change_info.hpp"
#include "docx_parse/properties/unread_children.hpp"
#include "docx_parse/xml/namespaces.hpp"
#include "docx_parse/xml/parse_limits.hpp"
#include "docx_parse/xml/source_ordinal.hpp"
#include "platform/core/expected.hpp"
#include "platform/core/saturating.hpp"
#include "platform/unicode/utf16_units.hpp"
#include "platform/xml/queries.hpp"
#include "platform/xml/raw_writer.hpp"

namespace docx_parse {

using platform::xml::XmlElement;
using platform::xml::XmlNode;

namespace {

// Where a list is read. Lists inside a tracked change or a content control
// hold only the nine nesting kinds; what occurs only at paragraph level is
// kept there as written instead of being dropped, since a save rewrites the
// story from the model.
enum class ListScope : bool { Paragraph, Nested };

double marker_id(const XmlElement& element) {
    auto id = element.attribute("w", "id");
    if (!id) return 0;
    return platform::xml::parse_leading_number(*id).value_or(0);
}

CommentRange read_comment_range(CommentRangeKind kind, const XmlElement& element) {
    static constexpr std::string_view READ[] = {"id"};
    return CommentRange{kind, marker_id(element), std::nullopt,
                        properties::kept_own_attributes(element, READ)};
}

std::string marker_name(const XmlElement& element) {
    return std::string(element.attribute("w", "name").value_or(""));
}

// A move range's author and date, and whatever else it carries besides its
// id and name, go back on save as written.
std::vector<RawAttribute> marker_attributes(const XmlElement& element) {
    static constexpr std::string_view READ[] = {"id", "name"};
    return properties::unread_attributes(element, READ);
}

RawInlineXml raw_copy(const XmlElement& element, const BlockReadContext& context) {
    RawInlineXml raw;
    platform::xml::write_raw_xml(element, raw.xml);
    if (context.budget->record_source_ordinals()) raw.sourceOrdinal = find_source_ordinal(element);
    return raw;
}

std::optional<RawInlineXml> capture_raw_inline(const XmlElement& element,
                                               const BlockReadContext& context) {
    if (!is_captured_element_name(element.name())) return std::nullopt;
    return raw_copy(element, context);
}

InlineNode to_inline_node(ParagraphContent&& item) {
    return std::visit(
        [](auto&& value) -> InlineNode {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_constructible_v<decltype(InlineNode::value), T>)
                return InlineNode{std::move(value)};
            else
                // Nested reads never make paragraph-only kinds.
                return InlineNode{RawInlineXml{}};
        },
        std::move(item.value));
}

std::vector<InlineNode> to_inline_nodes(ParagraphContentList&& items) {
    std::vector<InlineNode> nodes;
    nodes.reserve(items.size());
    for (ParagraphContent& item : items) nodes.push_back(to_inline_node(std::move(item)));
    return nodes;
}

// A new item built in place at the end of the list.
template <class T, class Item, class Allocator>
[[gnu::noinline]] T& emplace_item(std::vector<Item, Allocator>& items) {
    return platform::emplace_unboxed<T>(items.emplace_back().value);
}

TrackedInlineKind tracked_kind(std::string_view local) {
    if (local == "ins") return TrackedInlineKind::Insertion;
    if (local == "del") return TrackedInlineKind::Deletion;
    return local == "moveFrom" ? TrackedInlineKind::MoveFrom : TrackedInlineKind::MoveTo;
}

void set_drawing_source(RunContent& item, const SharedText& source) {
    std::visit(
        [&](auto& value) {
            if constexpr (requires { value.source; }) value.source = source;
        },
        item);
}

// Whether a branch's items hold something the engine shows: a picture
// with its data relationship, a shape, a chart or a rule. A graphic of a
// kind the drawing reader does not read (a newer chart kind, say) still
// gives an item: a picture frame without data, or the markup kept whole.
bool holds_readable_drawing(const RunContentList& items) {
    return std::ranges::any_of(items, [](const RunContent& item) {
        if (const auto* drawing = std::get_if<RunDrawing>(&item))
            return drawing->image && !drawing->image->rId.empty();
        return std::holds_alternative<RunShape>(item) || std::holds_alternative<RunChart>(item) ||
               std::holds_alternative<RunHorizontalRule>(item);
    });
}

// The drawing items of one branch, in child order.
std::expected<RunContentList, DocxReadError> read_branch_drawings(const XmlElement& branch,
                                                                 const BlockReadContext& context) {
    const auto& read = context.drawings->read_drawing_element;
    RunContentList items;
    for (const XmlElement& child : branch.elements()) {
        std::string_view local = child.local_name();
        if (local != "pict" && local != "object" && local != "drawing") continue;
        auto read_items = TDX_TRY(read(child, context));
        for (RunContent& item : read_items) items.push_back(std::move(item));
    }
    return items;
}

// The drawing lists of one `AlternateContent`: the first branch, Choices
// before Fallbacks, whose items the engine can show. A branch that gives
// items but nothing readable stands only when no later branch does better,
// so a picture standing in for a graphic the reader does not know is drawn.
// Branches read past such a one are tried as extras: a failure there
// leaves the branch already found.
std::expected<RunContentList, DocxReadError> read_alternate_drawings(
    const XmlElement& alternate, const BlockReadContext& context) {
    std::optional<RunContentList> unreadable;
    for (std::string_view branch_name : {"Choice", "Fallback"}) {
        for (const XmlElement& branch : alternate.elements_by_local_name(branch_name)) {
            auto items = read_branch_drawings(branch, context);
            if (!items) {
                if (unreadable) return std::move(*unreadable);
                return std::unexpected(std::move(items).error());
            }
            if (items->empty()) continue;
            if (holds_readable_drawing(*items)) return std::move(*items);
            if (!unreadable) unreadable = std::move(*items);
        }
    }
    if (unreadable) return std::move(*unreadable);
    return RunContentList{};
}

// The text length of an item that holds no nested list of its own.
template <class T>
std::size_t leaf_text_length(const T& value) {
    auto runs_length = [](const std::vector<Run>& runs) {
        std::size_t length = 0;
        for (const Run& run : runs) length = platform::saturating_add(length, run_text_length(run));
        return length;
    };
    if constexpr (std::is_same_v<T, Run>) {
        return run_text_length(value);
    } else if constexpr (std::is_same_v<T, Hyperlink>) {
        std::size_t length = 0;
        for (const InlineNode& child : value.children)
            if (const Run* run = std::get_if<Run>(&child.value))
                length = platform::saturating_add(length, run_text_length(*run));
        return length;
    } else if constexpr (std::is_same_v<T, SimpleField>) {
        return runs_length(value.content);
    } else if constexpr (std::is_same_v<T, ComplexField>) {
        return runs_length(value.fieldResult);
    } else if constexpr (std::is_same_v<T, MathEquation>) {
        return value.plainText ? platform::unicode::utf16_length(*value.plainText) : 0;
    } else {
        return 0;
    }
}

class InlineReader {
  public:
    InlineReader(const BlockReadContext& context, std::uint64_t depth, RunTextMode text_mode,
                 ListScope level, std::vector<RunItem>* run_items)
        : context_(context),
          depth_(depth),
          text_mode_(text_mode),
          level_(level),
          run_items_(run_items) {}

    // With `wrappers`, the wrappers looked through are kept as spans over
    // the items.
    std::expected<ParagraphContentList, DocxReadError> read(
        const XmlElement& container, std::vector<WrapperSpan>* wrappers = nullptr) {
        TDX_TRY_VOID(check_nesting(context_, depth_));
        std::vector<WrapperMark> marks;
        const auto children = collect_inline_children(container, wrappers ? &marks : nullptr);
        // Nearly every child becomes one item; reserving spares the list the
        // growth steps that would otherwise leave most paragraphs with spare
        // capacity.
        items_.reserve(children.size());
        if (run_items_) run_items_->reserve(run_items_->size() + children.size());
        std::vector<std::uint32_t> item_at;
        if (!marks.empty()) item_at.reserve(children.size() + 1);
        for (const XmlElement* child : children) {
            if (!marks.empty()) item_at.push_back(item_boundary());
            TDX_TRY_VOID(read_child(*child));
        }
        if (!marks.empty()) {
            item_at.push_back(item_boundary());
            *wrappers = wrapper_spans(marks, item_at);
        }
        close_open_fields(fields_, items_);
        assign_positions();
        return std::move(items_);
    }

  private:
    // While a field is open, what is read goes to the field, so no item
    // boundary falls there.
    std::uint32_t item_boundary() const {
        return fields_.empty() ? static_cast<std::uint32_t>(items_.size()) : NO_ITEM;
    }

    // Content controls and tracked changes recurse through here, so this
    // path keeps its frames small: items are built in helpers that return
    // before any nested read starts.
    std::expected<void, DocxReadError> read_child(const XmlElement& child) {
        std::string_view local = child.local_name();
        bool tracked = local == "ins" || local == "del" || local == "moveFrom" || local == "moveTo";
        if (tracked && level_ == ListScope::Paragraph) return read_tracked(child, local);
        if (local == "sdt") return read_sdt_item(child);
        if (local == "hyperlink") return read_hyperlink_item(child);
        if (local == "fldSimple") return read_simple_field_item(child);
        return read_leaf(child, local);
    }

    [[gnu::noinline]] std::expected<void, DocxReadError> read_leaf(const XmlElement& child,
                                                                   std::string_view local) {
        // A marker inside an open field stays there, as written: the field's
        // items have no place for the marker's own record.
        bool nested = level_ == ListScope::Nested || !fields_.empty();
        if (local == "r") {
            TDX_TRY_VOID(read_run_item(child));
        } else if (local == "ins" || local == "del" || local == "moveFrom" || local == "moveTo") {
            items_.emplace_back(raw_copy(child, context_));
        } else if (local == "bookmarkStart") {
            append_or_give_to_field(InlineNode{read_bookmark_start(child)}, {});
        } else if (local == "bookmarkEnd") {
            append_or_give_to_field(InlineNode{read_bookmark_end(child)}, {});
        } else if (auto move_start = RANGE_START_KIND.find(local)) {
            if (nested)
                keep_raw(child);
            else
                items_.emplace_back(RangeStart{*move_start, marker_id(child), marker_name(child),
                                               marker_attributes(child)});
        } else if (auto move_end = RANGE_END_KIND.find(local)) {
            if (nested)
                keep_raw(child);
            else
                items_.emplace_back(
                    RangeEnd{*move_end, marker_id(child), marker_attributes(child)});
        } else if (auto comment_range = COMMENT_RANGE_KIND.find(local)) {
            if (nested)
                keep_raw(child);
            else
                items_.emplace_back(read_comment_range(*comment_range, child));
        } else if (local == "oMath" || local == "oMathPara") {
            items_.emplace_back(read_math_equation(child));
        } else if (local == "pPr" || local == "proofErr") {
            // The paragraph's properties, read apart; a mark Word writes anew.
        } else if (local == "AlternateContent" || local == "permStart" || local == "permEnd") {
            // Alternatives between runs and the ranges an editing permission
            // covers are kept whole; a save writes the story from the model.
            keep_raw(child);
        } else if (auto raw = capture_raw_inline(child, context_)) {
            append_or_give_to_field(InlineNode{std::move(*raw)}, {});
        }
        return {};
    }

    // Markup kept as written where it stood: in the open field, if any.
    void keep_raw(const XmlElement& child) {
        append_or_give_to_field(InlineNode{raw_copy(child, context_)}, {});
    }

    [[gnu::noinline]] std::expected<void, DocxReadError> read_tracked(const XmlElement& wrapper,
                                                                      std::string_view local) {
        const RunTextMode mode =
            local == "del" || local == "moveFrom" ? RunTextMode::Deleted : RunTextMode::Normal;
        InlineReader nested(context_, depth_ + 1, mode, ListScope::Nested, nullptr);
        std::vector<WrapperSpan> spans;
        auto content = TDX_TRY(nested.read(wrapper, &spans));
        append_tracked(wrapper, local, std::move(content), std::move(spans));
        return {};
    }

    [[gnu::noinline]] void append_tracked(const XmlElement& wrapper, std::string_view local,
                                          ParagraphContentList&& content,
                                          std::vector<WrapperSpan>&& spans) {
        static constexpr std::string_view STAMP[] = {"id", "author", "date"};
        items_.emplace_back(TrackedInline{tracked_kind(local), read_tracked_change_info(wrapper),
                                          to_inline_nodes(std::move(content)), std::move(spans),
                                          properties::kept_own_attributes(wrapper, STAMP)});
    }

    // Runs go through the field assembler; the content item a run became
    // is where what belongs to it (a text box) follows it.
    std::expected<void, DocxReadError> read_run_item(const XmlElement& child) {
        std::size_t before = items_.size();
        TDX_TRY_VOID(feed_field_run(TDX_TRY(read_run_with_drawings(child, context_, text_mode_)),
                                    fields_, items_, context_.partName));
        if (run_items_ && items_.size() > before &&
            std::holds_alternative<Run>(items_.back().value))
            run_items_->push_back({&child, items_.size() - 1});
        return {};
    }

    // While a complex field is open, hyperlinks, simple fields and bookmark
    // markers belong to it.
    void append_or_give_to_field(InlineNode&& node, std::vector<Run>&& runs) {
        if (fields_.empty()) {
            std::visit([&](auto&& value) { items_.emplace_back(std::move(value)); },
                       std::move(node.value));
            return;
        }
        add_to_open_field(fields_.back(), std::move(node), std::move(runs));
    }

    // Hyperlinks, simple fields and content controls recurse through the
    // three readers below; inline items are large, so they are made in
    // helpers that return before the next nested read starts.
    std::expected<void, DocxReadError> read_hyperlink_item(const XmlElement& element) {
        give_hyperlink(TDX_TRY(read_hyperlink(element, context_, depth_ + 1)));
        return {};
    }

    [[gnu::noinline]] void give_hyperlink(Hyperlink&& hyperlink) {
        std::vector<Run> runs = collect_run_copies(hyperlink.children);
        append_or_give_to_field(InlineNode{std::move(hyperlink)}, std::move(runs));
    }

    std::expected<void, DocxReadError> read_simple_field_item(const XmlElement& element) {
        give_simple_field(TDX_TRY(read_simple_field(element, context_, depth_ + 1, text_mode_)));
        return {};
    }

    [[gnu::noinline]] void give_simple_field(SimpleField&& field) {
        std::vector<Run> runs = field.content;
        append_or_give_to_field(InlineNode{std::move(field)}, std::move(runs));
    }

    std::expected<void, DocxReadError> read_sdt_item(const XmlElement& sdt) {
        InlineSdt& control = emplace_item<InlineSdt>(items_);
        bool kept = TDX_TRY(
            read_inline_sdt(sdt, context_, depth_ + 1, text_mode_, context_.theme, control));
        if (!kept) items_.pop_back();
        return {};
    }

    [[gnu::noinline]] void assign_positions() {
        // Only markers take a position: a list without one needs no text
        // lengths counted.
        const bool has_marker = std::any_of(items_.begin(), items_.end(), [](const auto& item) {
            return platform::holds_unboxed<BookmarkStart>(item.value) ||
                   std::holds_alternative<BookmarkEnd>(item.value) ||
                   std::holds_alternative<CommentRange>(item.value);
        });
        if (!has_marker) return;
        std::size_t offset = 0;
        for (ParagraphContent& item : items_) {
            platform::visit_unboxed(
                [&](auto& value) {
                    using T = std::decay_t<decltype(value)>;
                    if constexpr (std::is_same_v<T, BookmarkStart> ||
                                  std::is_same_v<T, BookmarkEnd>)
                        value.position = ContentPosition{static_cast<double>(offset)};
                    else if constexpr (std::is_same_v<T, CommentRange>)
                        value.offset = static_cast<double>(offset);
                    else if constexpr (std::is_same_v<T, TrackedInline> ||
                                       std::is_same_v<T, InlineSdt>)
                        offset =
                            platform::saturating_add(offset, inline_text_length(value.content));
                    else
                        offset = platform::saturating_add(offset, leaf_text_length(value));
                },
                item.value);
        }
    }

    const BlockReadContext& context_;
    std::uint64_t depth_;
    RunTextMode text_mode_;
    ListScope level_;
    std::vector<RunItem>* run_items_;
    ParagraphContentList items_;
    OpenFieldStack fields_;
};

[[gnu::noinline]] void read_control_properties(const XmlElement& sdt,
                                               const ooxml_drawingml::Theme* theme,
                                               InlineSdt& control) {
    control.properties =
        read_sdt_properties(sdt.child("w", "sdtPr"), sdt.child("w", "sdtEndPr"), theme);
    keep_control_attributes(sdt, *control.properties);
}

}  // namespace

std::expected<void, DocxReadError> check_nesting(const BlockReadContext& context,
                                                 std::uint64_t depth) {
    // The XML ceiling also bounds how deep reads can recurse, whatever limit
    // the caller raised.
    if (depth > context.budget->limits().nesting_depth || depth > XML_DEPTH_CEILING)
        return std::unexpected(budget_limit_error(context.partName, "nestingDepth"));
    return {};
}

std::expected<ParagraphContentList, DocxReadError> read_inline_content(
    const XmlElement& container, const BlockReadContext& context, std::uint64_t depth,
    RunTextMode text_mode, std::vector<RunItem>* run_items, std::vector<WrapperSpan>* wrappers) {
    return InlineReader(context, depth, text_mode, ListScope::Paragraph, run_items)
        .read(container, wrappers);
}

std::expected<std::vector<InlineNode>, DocxReadError> read_nested_inline_content(
    const XmlElement& container, const BlockReadContext& context, std::uint64_t depth,
    RunTextMode text_mode, std::vector<WrapperSpan>* wrappers) {
    // Every item becomes one node, so spans over the items fit the nodes.
    auto items = TDX_TRY(InlineReader(context, depth, text_mode, ListScope::Nested, nullptr)
                             .read(container, wrappers));
    return to_inline_nodes(std::move(items));
}

std::expected<bool, DocxReadError> read_inline_sdt(const XmlElement& sdt,
                                                   const BlockReadContext& context,
                                                   std::uint64_t depth, RunTextMode text_mode,
                                                   const ooxml_drawingml::Theme* theme,
                                                   InlineSdt& control) {
    const XmlElement* content_element = sdt.child("w", "sdtContent");
    if (!content_element) return false;
    control.content = TDX_TRY(
        read_nested_inline_content(*content_element, context, depth, text_mode, &control.wrappers));
    read_control_properties(sdt, theme, control);
    return true;
}

std::expected<Run, DocxReadError> read_run_with_drawings(const XmlElement& run_element,
                                                         const BlockReadContext& context,
                                                         RunTextMode text_mode) {
    Run run = read_run(run_element, context.theme, text_mode, context.formatting_share);
    if (!context.drawings || !context.drawings->read_drawing_element) return run;

    // One list per placeholder, in the order the run reader left them.
    std::vector<RunContentList> lists;
    for (const XmlElement& child : run_element.elements()) {
        std::string_view local = child.local_name();
        if (local == "drawing" || local == "pict" || local == "object") {
            lists.push_back(TDX_TRY(context.drawings->read_drawing_element(child, context)));
        } else if (local == "AlternateContent") {
            bool holds_drawing = false;
            for (const XmlNode& node : child.children()) holds_drawing |= contains_drawing(node);
            if (holds_drawing) lists.push_back(TDX_TRY(read_alternate_drawings(child, context)));
        }
    }
    // Most runs hold no drawing: their content stays as the run reader made it.
    if (lists.empty()) return run;
    // Items read from a placeholder replace it and keep its markup as their
    // save source; a placeholder nothing was read from stays, so the save
    // still writes its markup.
    RunContentList content;
    content.reserve(run.content.size());
    std::size_t next_list = 0;
    for (RunContent& item : run.content) {
        auto* placeholder = std::get_if<OpaqueDrawing>(&item);
        if (placeholder == nullptr || next_list == lists.size()) {
            content.push_back(std::move(item));
            continue;
        }
        RunContentList& drawn = lists[next_list++];
        if (drawn.empty()) {
            content.push_back(std::move(item));
            continue;
        }
        const SharedText source(placeholder->xml.str());
        for (RunContent& read : drawn) {
            set_drawing_source(read, source);
            content.push_back(std::move(read));
        }
    }
    run.content = std::move(content);
    return run;
}

BookmarkStart read_bookmark_start(const XmlElement& element) {
    BookmarkStart start;
    start.id = marker_id(element);
    start.name = marker_name(element);
    if (auto first = element.attribute("w", "colFirst"))
        start.colFirst = platform::xml::parse_leading_number(*first);
    if (auto last = element.attribute("w", "colLast"))
        start.colLast = platform::xml::parse_leading_number(*last);
    static constexpr std::string_view READ[] = {"id", "name", "colFirst", "colLast"};
    start.keptAttributes = properties::kept_own_attributes(element, READ);
    return start;
}

BookmarkEnd read_bookmark_end(const XmlElement& element) {
    static constexpr std::string_view READ[] = {"id"};
    return BookmarkEnd{marker_id(element), std::nullopt,
                       properties::kept_own_attributes(element, READ)};
}

MathEquation read_math_equation(const XmlElement& element) {
    MathEquation equation;
    equation.display = element.local_name() == "oMathPara" ? "block" : "inline";
    std::string markup;
    platform::xml::write_raw_xml(element, markup);
    equation.ommlXml = markup;
    if (std::string text = math_plain_text(element); !text.empty())
        equation.plainText = std::move(text);
    return equation;
}

std::vector<Run> collect_run_copies(std::span<const InlineNode> nodes) {
    std::vector<Run> runs;
    for (const InlineNode& node : nodes)
        if (const Run* run = std::get_if<Run>(&node.value)) runs.push_back(*run);
    return runs;
}

std::size_t run_text_length(const Run& run) {
    std::size_t length = 0;
    for (const RunContent& item : run.content) {
        if (const auto* text = std::get_if<RunText>(&item))
            length = platform::saturating_add(length, platform::unicode::utf16_length(text->text));
        else if (const auto* instr = std::get_if<InstrText>(&item))
            length = platform::saturating_add(length, platform::unicode::utf16_length(instr->text));
        else if (std::holds_alternative<RunTab>(item) || std::holds_alternative<RunSymbol>(item) ||
                 std::holds_alternative<SoftHyphen>(item) ||
                 std::holds_alternative<NoBreakHyphen>(item))
            length = platform::saturating_add(length, 1);
    }
    return length;
}

std::size_t inline_text_length(std::span<const InlineNode> nodes) {
    // Content controls nest; an explicit stack keeps hostile depth off the
    // call stack.
    std::size_t length = 0;
    std::vector<std::span<const InlineNode>> stack{nodes};
    while (!stack.empty()) {
        std::span<const InlineNode> list = stack.back();
        stack.pop_back();
        for (const InlineNode& node : list) {
            platform::visit_unboxed(
                [&](const auto& value) {
                    using T = std::decay_t<decltype(value)>;
                    if constexpr (std::is_same_v<T, InlineSdt>)
                        stack.push_back(value.content);
                    else
                        length = platform::saturating_add(length, leaf_text_length(value));
                },
                node.value);
        }
    }
    return length;
}

}  // namespace docx_parse
