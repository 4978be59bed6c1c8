/*
 * Classifies inline content for seeding. The flag functions push one ContentFlag per run content
 * element, in document order, reading either JSON nodes or parsed records, and they descend into
 * hyperlinks, fields and content controls. The visibility tests scan a tree for non-empty text or
 * an object of a visible type. The last helper strips the showing-placeholder flag from a
 * control's properties markup.
 */
#include "docx_edit/seed/content_tests.hpp"

#include <algorithm>
#include <array>
#include <span>
#include <variant>

#include "docx_edit/seed/tracked_changes.hpp"
#include "docx_parse/content/sdt_placeholder.hpp"
#include "docx_parse/properties/element_values.hpp"

namespace docx_edit::seed {

namespace {

// With runs_only, non-run children are skipped. Without it, every element is read as a run for its
// content.
void flags_of_runs_in(const JsonValue* list, ContentFlags& flags, bool runs_only) {
    const auto* items = as_array(list);
    if (!items) return;
    for (const JsonValue& item : *items)
        if (!runs_only || has_type(&item, "run")) run_content_flags(item, flags);
}

using docx_parse::properties::is_one_of;

constexpr std::array<std::string_view, 5> VISIBLE_TYPES = {"shape", "chart", "drawing",
                                                           "mathEquation", "opaqueDrawing"};

}  // namespace

// Empty text gives no flag. A break of another kind, any non-text element and any element that is
// not a filled object all count as Visible.
void run_content_flags(const JsonValue& run, ContentFlags& flags) {
    const auto* content = as_array(member(run, "content"));
    if (!content) return;
    for (const JsonValue& element : *content) {
        if (!is_filled_object(&element)) {
            flags.push_back(ContentFlag::Visible);
            continue;
        }
        const auto type = text_member(&element, "type");
        if (type == "break") {
            const auto kind = text_member(&element, "breakType");
            if (kind == "column") {
                flags.push_back(ContentFlag::ColumnBreak);
                continue;
            }
            if (kind == "page") {
                flags.push_back(ContentFlag::PageBreak);
                continue;
            }
        }
        if (type != "text") {
            flags.push_back(ContentFlag::Visible);
        } else if (const auto text = text_member(&element, "text"); text && !text->empty()) {
            flags.push_back(ContentFlag::Visible);
        }
    }
}

// A break with no breakType, or any other content, is not a page or column break.
std::optional<BreakKind> record_break_kind(const docx_parse::RunContent& content) {
    const auto* brk = std::get_if<docx_parse::RunBreak>(&content);
    if (!brk || !brk->breakType) return std::nullopt;
    if (*brk->breakType == "page") return BreakKind::Page;
    if (*brk->breakType == "column") return BreakKind::Column;
    return std::nullopt;
}

// Any content that is not text or a page or column break counts as Visible, breaks of other kinds
// included. Text counts only when non-empty.
void record_run_flags(const docx_parse::Run& run, ContentFlags& flags) {
    for (const docx_parse::RunContent& content : run.content) {
        if (const auto kind = record_break_kind(content)) {
            flags.push_back(*kind == BreakKind::Page ? ContentFlag::PageBreak
                                                     : ContentFlag::ColumnBreak);
            continue;
        }
        const auto* text = std::get_if<docx_parse::RunText>(&content);
        if (!text || !text->text.empty()) flags.push_back(ContentFlag::Visible);
    }
}

// Flags come from runs, link children that are runs, both the code and result runs of fields,
// nested controls and equations. Other nodes add nothing.
void record_control_flags(const docx_parse::InlineSdt& control, ContentFlags& flags) {
    // A link's flags are those of its plain children, whatever its
    // structured list holds.
    for (const docx_parse::InlineNode& node : control.content) {
        if (const auto* run = std::get_if<docx_parse::Run>(&node.value)) {
            record_run_flags(*run, flags);
        } else if (const auto* link =
                       platform::get_if_unboxed<docx_parse::Hyperlink>(&node.value)) {
            for (const docx_parse::InlineNode& child : link->children)
                if (const auto* child_run = std::get_if<docx_parse::Run>(&child.value))
                    record_run_flags(*child_run, flags);
        } else if (const auto* field =
                       platform::get_if_unboxed<docx_parse::SimpleField>(&node.value)) {
            for (const docx_parse::Run& field_run : field->content)
                record_run_flags(field_run, flags);
        } else if (const auto* complex =
                       platform::get_if_unboxed<docx_parse::ComplexField>(&node.value)) {
            for (const docx_parse::Run& field_run : complex->fieldCode)
                record_run_flags(field_run, flags);
            for (const docx_parse::Run& field_run : complex->fieldResult)
                record_run_flags(field_run, flags);
        } else if (const auto* inner =
                       platform::get_if_unboxed<docx_parse::InlineSdt>(&node.value)) {
            record_control_flags(*inner, flags);
        } else if (platform::holds_unboxed<docx_parse::MathEquation>(node.value)) {
            flags.push_back(ContentFlag::Visible);
        }
    }
}

// Does nothing unless `items` is an array.
void content_flags(const JsonValue& items, ContentFlags& flags) {
    const auto* list = items.is_array() ? &items.as_array() : nullptr;
    if (!list) return;
    for (const JsonValue& item : *list) element_flags(item, flags);
}

// Untyped items contribute nothing. Tracked changes and simple fields contribute only their run
// children, while complex fields read every code and result element as a run.
void element_flags(const JsonValue& item, ContentFlags& flags) {
    const auto type = text_member(&item, "type");
    if (!type) return;
    if (*type == "run") {
        run_content_flags(item, flags);
    } else if (tracked_inline_kind(item) || *type == "simpleField") {
        flags_of_runs_in(member(item, "content"), flags, true);
    } else if (*type == "hyperlink") {
        flags_of_runs_in(member(item, "children"), flags, true);
    } else if (*type == "inlineSdt") {
        if (const JsonValue* content = member(item, "content")) content_flags(*content, flags);
    } else if (*type == "complexField") {
        flags_of_runs_in(member(item, "fieldCode"), flags, false);
        flags_of_runs_in(member(item, "fieldResult"), flags, false);
    } else if (*type == "mathEquation") {
        flags.push_back(ContentFlag::Visible);
    }
}

// A text object counts only when its text is non-empty. Any object whose type is in the visible
// list counts whatever it holds.
bool has_visible_content(const JsonValue& value) {
    return any_below(value, [](const JsonValue& object) -> std::optional<bool> {
        const auto type = text_member(&object, "type");
        if (type == "text") {
            const auto text = text_member(&object, "text");
            return text && !text->empty() ? std::optional(true) : std::nullopt;
        }
        if (type && is_visible_type(*type)) return true;
        return false;
    });
}

// An exact, case-sensitive match against shape, chart, drawing, mathEquation and opaqueDrawing.
bool is_visible_type(std::string_view type) {
    return is_one_of(type, VISIBLE_TYPES);
}

// A null input gives an empty string. The stripped text is used only when stripping succeeded and
// produced a result; otherwise the input is returned unchanged.
std::string properties_xml_without_placeholder(std::optional<std::string_view> xml) {
    if (!xml) return {};
    auto stripped = docx_parse::strip_showing_placeholder(*xml);
    if (stripped && *stripped) return std::move(**stripped);
    return std::string(*xml);
}

}  // namespace docx_edit::seed
