#include "docx_parse/content/hyperlink_reader.hpp"

#include <utility>
#include <vector>

#include "docx_parse/content/block_children.hpp"
#include "docx_parse/content/field_assembler.hpp"
#include "docx_parse/content/inline_reader.hpp"
#include "docx_parse/content/simple_field_reader.hpp"
#include "docx_parse/properties/element_values.hpp"
#include "docx_parse/properties/unicode_text.hpp"
#include "docx_parse/properties/unread_children.hpp"
#include "docx_parse/xml/namespaces.hpp"
#include "docx_parse/xml/source_ordinal.hpp"
#include "platform/core/ascii_case.hpp"
#include "platform/core/expected.hpp"
#include "platform/xml/queries.hpp"
#include "platform/xml/raw_writer.hpp"
#include "platform/unicode/scalar_prefix.hpp"

namespace docx_parse {

using platform::xml::XmlElement;

namespace {

constexpr std::size_t MAX_HYPERLINK_CHILDREN = 10000;
constexpr std::size_t MAX_NESTED_FIELD_CHILDREN = 32;
constexpr std::size_t MAX_FIELD_LEVEL = MAX_OPEN_FIELDS;
constexpr std::size_t MAX_ANCHOR_CHARS = 1024;
constexpr std::size_t MAX_TOOLTIP_CHARS = 2048;
constexpr std::size_t MAX_TARGET_FRAME_CHARS = 255;
constexpr std::size_t MAX_DOC_LOCATION_CHARS = 2048;

std::optional<std::string> capped(const XmlElement& element, std::string_view name,
                                  std::size_t max_chars) {
    auto value = element.attribute("w", name);
    if (!value || value->empty()) return std::nullopt;
    return platform::unicode::truncate_chars(*value, max_chars);
}

bool is_scheme_char(char c, bool first) {
    bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (first) return letter;
    return letter || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// The children a hyperlink reads: its element children, wrappers looked
// through (and marked in `marks`), at most the first ten thousand.
std::vector<const XmlElement*> hyperlink_children(const XmlElement& hyperlink,
                                                  std::vector<WrapperMark>& marks) {
    std::vector<const XmlElement*> children = collect_inline_children(hyperlink, &marks);
    // A wrapper reaching past the children read is not kept.
    if (children.size() > MAX_HYPERLINK_CHILDREN) children.resize(MAX_HYPERLINK_CHILDREN);
    return children;
}

// Simple fields nested in one another below the hyperlink are capped by a
// fixed depth; the walk runs before any child is read, so its failure is
// the one reported.
std::expected<void, DocxReadError> check_simple_field_depth(
    const std::vector<const XmlElement*>& children, const BlockReadContext& context) {
    struct Pending {
        const XmlElement* field;
        std::size_t level;
    };
    std::vector<Pending> starts;
    auto add_start = [&](const XmlElement& element) {
        if (element.local_name() == "fldSimple") starts.push_back({&element, 0});
    };
    for (const XmlElement* child : children) {
        add_start(*child);
        if (child->local_name() != "sdt") continue;
        const XmlElement* content = child->child("w", "sdtContent");
        if (!content) continue;
        std::size_t seen = 0;
        for (const XmlElement& inner : content->elements()) {
            if (seen++ == MAX_HYPERLINK_CHILDREN) break;
            add_start(inner);
        }
    }
    // Depth first in document order: the stack pops the first start first.
    std::vector<Pending> stack(starts.rbegin(), starts.rend());
    const std::uint64_t nesting = context.budget->limits().nesting_depth;
    while (!stack.empty()) {
        Pending pending = stack.back();
        stack.pop_back();
        if (pending.level > MAX_FIELD_LEVEL)
            return std::unexpected(budget_limit_error(context.partName, "fieldDepth"));
        if (pending.level > nesting)
            return std::unexpected(budget_limit_error(context.partName, "nestingDepth"));
        std::vector<const XmlElement*> nested;
        for (const XmlElement& child : pending.field->elements_matching("w", "fldSimple")) {
            if (nested.size() == MAX_NESTED_FIELD_CHILDREN) break;
            nested.push_back(&child);
        }
        for (auto it = nested.rbegin(); it != nested.rend(); ++it)
            stack.push_back({*it, pending.level + 1});
    }
    return {};
}

void read_link_attributes(Hyperlink& link, const XmlElement& element,
                          const BlockReadContext& context) {
    if (auto id = element.attribute("r", "id")) {
        link.rId = std::string(*id);
        if (context.relationships) {
            const Relationship* relationship = context.relationships->find(*id);
            if (relationship && !relationship->target.empty())
                link.href = resolve_hyperlink_href(relationship->target);
        }
    }
    link.anchor = capped(element, "anchor", MAX_ANCHOR_CHARS);
    if (!link.href && link.anchor) link.href = "#" + *link.anchor;
    link.tooltip = capped(element, "tooltip", MAX_TOOLTIP_CHARS);
    // An empty tooltip is kept, so the save writes it back as it stood.
    if (!link.tooltip && element.attribute("w", "tooltip")) link.tooltip.emplace();
    link.target = capped(element, "tgtFrame", MAX_TARGET_FRAME_CHARS);
    link.history = properties::strict_bool(element, "history");
    link.docLocation = capped(element, "docLocation", MAX_DOC_LOCATION_CHARS);
    // Attributes the record does not take, and a history in a word other
    // than the save's "1" and "0", go back as written.
    static constexpr std::string_view READ[] = {"r:id", "anchor", "tooltip", "tgtFrame",
                                                "docLocation"};
    std::vector<RawAttribute> kept = properties::unread_own_attributes(element, READ);
    std::erase_if(kept, [](const RawAttribute& a) {
        return (a.name == "w:history" || a.name == "history") && (a.value == "1" || a.value == "0");
    });
    if (!kept.empty()) link.keptAttributes = std::move(kept);
}

RawInlineXml kept_as_written(const XmlElement& element, const BlockReadContext& context) {
    RawInlineXml raw;
    platform::xml::write_raw_xml(element, raw.xml);
    if (context.budget->record_source_ordinals()) raw.sourceOrdinal = find_source_ordinal(element);
    return raw;
}

// A child that holds no nested list of its own.
[[gnu::noinline]] std::expected<void, DocxReadError> read_leaf_child(
    const XmlElement& child, std::string_view local, const BlockReadContext& context,
    std::vector<InlineNode>& items) {
    if (local == "r") {
        items.push_back({TDX_TRY(read_run_with_drawings(child, context))});
    } else if (local == "oMath" || local == "oMathPara") {
        items.push_back({read_math_equation(child)});
    } else if (local == "bookmarkStart") {
        items.push_back({read_bookmark_start(child)});
    } else if (local == "bookmarkEnd") {
        items.push_back({read_bookmark_end(child)});
    } else if (local != "proofErr") {
        // Tracked changes, alternatives, range markers (a comment's, a
        // move's, a permission's) and whatever else stands inside a link
        // have no place of their own in the model; as written, a save still
        // writes them back where they stood. Proofing marks are written
        // anew by every word processor.
        items.push_back({kept_as_written(child, context)});
    }
    return {};
}

[[gnu::noinline]] void append_simple_field(SimpleField&& field, std::vector<InlineNode>& items) {
    platform::emplace_unboxed<SimpleField>(items.emplace_back().value, std::move(field));
}

[[gnu::noinline]] void append_hyperlink(Hyperlink&& link, std::vector<InlineNode>& items) {
    platform::emplace_unboxed<Hyperlink>(items.emplace_back().value, std::move(link));
}

[[gnu::noinline]] InlineSdt& emplace_control(std::vector<InlineNode>& items) {
    return platform::emplace_unboxed<InlineSdt>(items.emplace_back().value);
}

// One child into the structured list. Simple fields, content controls and
// hyperlinks inside this one recurse from here, so this frame holds no item
// of its own.
[[gnu::noinline]] std::expected<void, DocxReadError> read_child(const XmlElement& child,
                                                                const BlockReadContext& context,
                                                                std::uint64_t depth,
                                                                std::vector<InlineNode>& items) {
    std::string_view local = child.local_name();
    if (local == "fldSimple") {
        append_simple_field(TDX_TRY(read_simple_field(child, context, depth + 1)), items);
        return {};
    }
    if (local == "hyperlink") {
        append_hyperlink(TDX_TRY(read_hyperlink(child, context, depth + 1)), items);
        return {};
    }
    if (local != "sdt") return read_leaf_child(child, local, context, items);
    InlineSdt& control = emplace_control(items);
    if (!TDX_TRY(read_inline_sdt(child, context, depth + 1, RunTextMode::Normal, nullptr, control)))
        items.pop_back();
    return {};
}

[[gnu::noinline]] void fill_flat_children(Hyperlink& link) {
    bool only_runs = true;
    for (const InlineNode& item : *link.structuredChildren) {
        const auto& value = item.value;
        if (std::holds_alternative<Run>(value) || platform::holds_unboxed<BookmarkStart>(value) ||
            std::holds_alternative<BookmarkEnd>(value))
            link.children.push_back(item);
        only_runs &= std::holds_alternative<Run>(value);
    }
    if (only_runs) link.structuredChildren.reset();
}

}  // namespace

std::optional<std::string> resolve_hyperlink_href(std::string_view target) {
    std::string working;
    for (char c : target)
        if (c != '\t' && c != '\n' && c != '\r') working += c;
    std::size_t start = 0;
    while (start < working.size() && static_cast<unsigned char>(working[start]) <= 32) ++start;
    std::string_view link = std::string_view(working).substr(start);
    if (link.empty()) return std::nullopt;
    std::size_t colon = link.find(':');
    if (colon == std::string_view::npos || colon == 0) return std::string(target);
    std::string scheme;
    for (std::size_t i = 0; i < colon; ++i) {
        char c = link[i];
        if (!is_scheme_char(c, i == 0)) return std::string(target);
        scheme += platform::ascii_lower(c);
    }
    for (std::string_view allowed : {"http", "https", "mailto", "ftp", "tel"})
        if (scheme == allowed) return std::string(target);
    return std::nullopt;
}

std::expected<Hyperlink, DocxReadError> read_hyperlink(const XmlElement& element,
                                                       const BlockReadContext& context,
                                                       std::uint64_t depth) {
    TDX_TRY_VOID(check_nesting(context, depth));
    Hyperlink link;
    read_link_attributes(link, element, context);
    std::vector<WrapperMark> marks;
    const std::vector<const XmlElement*> children = hyperlink_children(element, marks);
    TDX_TRY_VOID(check_simple_field_depth(children, context));
    link.structuredChildren.emplace();
    std::vector<InlineNode>& items = *link.structuredChildren;
    // A child becomes at most one item; where each began places the
    // wrappers. With only runs the plain list is the same list.
    std::vector<std::uint32_t> item_at;
    if (!marks.empty()) item_at.reserve(children.size() + 1);
    for (const XmlElement* child : children) {
        if (!marks.empty()) item_at.push_back(static_cast<std::uint32_t>(items.size()));
        TDX_TRY_VOID(read_child(*child, context, depth, items));
    }
    if (!marks.empty()) {
        item_at.push_back(static_cast<std::uint32_t>(items.size()));
        link.wrappers = wrapper_spans(marks, item_at);
    }
    fill_flat_children(link);
    return link;
}

}  // namespace docx_parse
