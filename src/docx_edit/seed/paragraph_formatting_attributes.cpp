#include <array>
#include <string_view>

#include "docx_edit/seed/formatting_merge.hpp"
#include "docx_edit/seed/paragraph_attribute_parts.hpp"

namespace docx_edit::seed {

namespace {

// Read from the paragraph's formatting and, with styles, inherited from the
// paragraph style's resolved properties.
struct InheritableKey {
    std::string_view name;
    std::uint8_t slot;
};

constexpr std::array<InheritableKey, 23> STYLE_INHERITABLE_KEYS = {{
    {"alignment", paragraph_key("alignment")},
    {"spaceBefore", paragraph_key("spaceBefore")},
    {"spaceAfter", paragraph_key("spaceAfter")},
    {"spaceBeforeLines", paragraph_key("spaceBeforeLines")},
    {"spaceAfterLines", paragraph_key("spaceAfterLines")},
    {"beforeAutospacing", paragraph_key("beforeAutospacing")},
    {"afterAutospacing", paragraph_key("afterAutospacing")},
    {"lineSpacing", paragraph_key("lineSpacing")},
    {"lineSpacingRule", paragraph_key("lineSpacingRule")},
    {"indentRight", paragraph_key("indentRight")},
    {"borders", paragraph_key("borders")},
    {"shading", paragraph_key("shading")},
    {"tabs", paragraph_key("tabs")},
    {"pageBreakBefore", paragraph_key("pageBreakBefore")},
    {"keepNext", paragraph_key("keepNext")},
    {"keepLines", paragraph_key("keepLines")},
    {"widowControl", paragraph_key("widowControl")},
    {"contextualSpacing", paragraph_key("contextualSpacing")},
    {"snapToGrid", paragraph_key("snapToGrid")},
    {"autoSpaceDE", paragraph_key("autoSpaceDE")},
    {"autoSpaceDN", paragraph_key("autoSpaceDN")},
    {"outlineLevel", paragraph_key("outlineLevel")},
    {"bidi", paragraph_key("bidi")},
}};

void put(ParagraphKeys& out, std::uint8_t key, const JsonValue* value) {
    out.put(key, copy_or_null(value));
}

// A "numPr" object whose "numId" is the number zero.
bool numbering_is_zero(const JsonValue* num_pr) {
    return num_pr && num_pr->is_object() && is_number_zero(member(num_pr, "numId"));
}

JsonValue spacing_explicit(const JsonValue* formatting) {
    const JsonValue* value = member(formatting, "spacingExplicit");
    return truthy(value) ? *value : JsonValue();
}

JsonValue or_null(std::optional<JsonValue> value) {
    return value ? std::move(*value) : JsonValue();
}

// The paragraph mark's run formatting: the style's run properties under the
// mark's own, the mark's own first laid over its character style.
JsonValue mark_run_formatting(const JsonValue* formatting, const StyleContext& styles,
                              const ResolvedStyle& resolved) {
    const JsonValue* own = member(formatting, "runProperties");
    std::optional<JsonValue> mark;
    const auto own_style = is_filled_object(own) ? text_member(own, "styleId") : std::nullopt;
    if (own_style) {
        const JsonValue* character = styles.default_character_style
                                         ? styles.style(*styles.default_character_style)
                                         : nullptr;
        std::optional<JsonValue> layers =
            merge_run_formatting(member(ptr(styles.doc_defaults), "rPr"), member(character, "rPr"));
        if (const JsonValue* style = styles.style(*own_style))
            layers = merge_run_formatting(ptr(layers), member(style, "rPr"));
        mark = merge_run_formatting(ptr(layers), own);
    } else {
        mark = merge_run_formatting(nullptr, own);
    }
    return or_null(merge_run_formatting(ptr(resolved.mark_base), ptr(mark)));
}

void write_with_styles(ParagraphKeys& out, const ParagraphSources& sources,
                       const StyleContext& styles) {
    const JsonValue* formatting = sources.formatting;
    const ResolvedStyle& resolved = styles.resolved(sources.style_id);
    const JsonValue* properties = ptr(resolved.paragraph);
    const JsonValue* style = is_filled_object(properties) ? properties : nullptr;

    for (const InheritableKey& key : STYLE_INHERITABLE_KEYS) {
        const JsonValue* own = member(formatting, key.name);
        put(out, key.slot, own ? own : member(style, key.name));
    }
    out.put(paragraph_key("spacingExplicit"), spacing_explicit(formatting));

    const JsonValue* style_numbering = member(properties, "numPr");
    const bool numbering_off = numbering_is_zero(member(formatting, "numPr")) && style_numbering &&
                               !numbering_is_zero(style_numbering);

    const JsonValue* indent_left = member(formatting, "indentLeft");
    if (!indent_left) indent_left = member(sources.list_rendering, "indentLeft");
    if (!indent_left) indent_left = member(style, "indentLeft");
    put(out, paragraph_key("indentLeft"), indent_left);

    const bool style_indents = style && !numbering_off;
    if (sources.has_first_line)
        put(out, paragraph_key("indentFirstLine"), sources.first_line);
    else
        put(out, paragraph_key("indentFirstLine"),
            style_indents ? member(style, "indentFirstLine") : nullptr);

    const JsonValue* hanging = nullptr;
    if (sources.has_first_line)
        hanging = sources.hanging;
    else if (style_indents)
        hanging = member(style, "hangingIndent");
    out.put(paragraph_key("hangingIndent"), hanging ? *hanging : JsonValue(false));

    out.put(paragraph_key("defaultTextFormatting"),
            mark_run_formatting(formatting, styles, resolved));

    if (!member(formatting, "numPr") && is_filled_object(properties) && style_numbering &&
        !numbering_is_zero(style_numbering)) {
        out.put(paragraph_key("numPr"), *style_numbering);
        out.put(paragraph_key("numPrFromStyle"), *style_numbering);
    }
}

void write_without_styles(ParagraphKeys& out, const ParagraphSources& sources) {
    const JsonValue* formatting = sources.formatting;
    for (const InheritableKey& key : STYLE_INHERITABLE_KEYS)
        if (key.name != "contextualSpacing") put(out, key.slot, member(formatting, key.name));
    out.put(paragraph_key("spacingExplicit"), spacing_explicit(formatting));
    const JsonValue* indent_left = member(formatting, "indentLeft");
    if (!indent_left) indent_left = member(sources.list_rendering, "indentLeft");
    put(out, paragraph_key("indentLeft"), indent_left);
    put(out, paragraph_key("indentFirstLine"),
        sources.has_first_line ? sources.first_line : nullptr);
    const JsonValue* hanging = sources.has_first_line ? sources.hanging : nullptr;
    out.put(paragraph_key("hangingIndent"), hanging ? *hanging : JsonValue(false));
    put(out, paragraph_key("defaultTextFormatting"), member(formatting, "runProperties"));
}

}  // namespace

ParagraphSources locate_paragraph_sources(const JsonValue& paragraph) {
    ParagraphSources sources;
    const JsonValue* formatting = member(paragraph, "formatting");
    sources.formatting = formatting && formatting->is_object() ? formatting : nullptr;
    const JsonValue* list = member(paragraph, "listRendering");
    sources.list_rendering = is_filled_object(list) ? list : nullptr;
    sources.style_id = text_member(sources.formatting, "styleId");

    const JsonValue* own = member(sources.formatting, "indentFirstLine");
    const JsonValue* listed = member(sources.list_rendering, "indentFirstLine");
    if (own && !is_number_zero(own)) {
        sources.first_line = own;
        sources.hanging = member(sources.formatting, "hangingIndent");
    } else if (listed) {
        sources.first_line = listed;
        sources.hanging = member(sources.list_rendering, "hangingIndent");
    } else if (own) {
        sources.first_line = own;
        sources.hanging = member(sources.formatting, "hangingIndent");
    }
    sources.has_first_line = sources.first_line != nullptr;
    return sources;
}

void write_paragraph_formatting_keys(ParagraphKeys& out, const ParagraphSources& sources,
                                     const StyleContext& styles) {
    if (styles.has_styles)
        write_with_styles(out, sources, styles);
    else
        write_without_styles(out, sources);
}

}  // namespace docx_edit::seed
