/*
 * Turns parsed simple and complex fields, and shapes or charts in runs, into the kept facts and
 * field records a paragraph is seeded with. kept_field pairs a field's read-back text with the
 * field's index in its paragraph. record_field takes that result and gathers the parts both field
 * kinds share through common_parts: the flags, display mode, shown text, kept text, type and
 * instruction. It then picks the formatting of the first formatted shown run, falling back to a
 * complex field's own formatting, and hands both to field_record. A field whose text does not read
 * back gets no KeptField, so record_field is not reached for it.
 */
#include "docx_edit/seed/record_fields.hpp"

#include "docx_edit/seed/value_texts.hpp"
#include "docx_parse/model_json/text_formatting_json.hpp"

namespace docx_edit::seed {

namespace {

namespace model = docx_parse;

// A missing text gives no KeptField. Otherwise the result has in_run empty and in_element false,
// which marks it as a field rather than a drawing.
std::optional<KeptField> kept_field_of(std::optional<KeptText> text, std::size_t index) {
    if (!text) return std::nullopt;
    KeptField kept;
    // Only the KeptText base is assigned through the cast, so the KeptField members keep their
    // defaults until set below.
    static_cast<KeptText&>(kept) = std::move(*text);
    kept.index = index;
    return kept;
}

// Joins only the RunText pieces of the runs, in order. Tabs, breaks and other content add nothing,
// so runs holding "Page ", a tab and "3" give "Page 3".
std::string display_text(std::span<const model::Run> results) {
    std::string text;
    for (const model::Run& run : results)
        for (const model::RunContent& content : run.content)
            if (const auto* piece = std::get_if<model::RunText>(&content))
                text += piece->text.view();
    return text;
}

// The parts both kinds of field share; `results` are the runs it shows.
template <class Field>
FieldParts common_parts(const Field& field, const KeptField& kept,
                        std::span<const model::Run> results) {
    FieldParts parts;
    // An absent dirty or fldLock counts as false.
    parts.dirty = field.dirty.value_or(false);
    parts.locked = field.fldLock.value_or(false);
    if (field.fieldTree && field.fieldTree->displayMode)
        parts.display_mode = *field.fieldTree->displayMode;
    parts.display_text = display_text(results);
    parts.data = kept.text;
    parts.field_type = JsonValue(field.fieldType.view());
    parts.instruction = JsonValue(field.instruction.view());
    return parts;
}

// The pointer refers into `results` and is null when no run has formatting.
const model::TextFormatting* first_formatting(std::span<const model::Run> results) {
    for (const model::Run& run : results)
        if (run.formatting) return &*run.formatting;
    return nullptr;
}

FieldRecord field_record_with(FieldParts parts, const model::TextFormatting* formatting,
                              const JsonValue* base) {
    // The converted formatting is held in this frame so that what ptr(written) gives stays usable
    // through the field_record call.
    std::optional<JsonValue> written;
    if (formatting) written = model::TEXT_FORMATTING.to_value(*formatting);
    parts.formatting = ptr(written);
    return field_record(parts, base);
}

}  // namespace

// Only a shape or chart that carries its record counts. A RunShape or RunChart with a null record
// is seeded without kept text.
bool is_kept_drawing(const model::RunContent& content) {
    if (const auto* shape = std::get_if<model::RunShape>(&content)) return shape->shape != nullptr;
    const auto* chart = std::get_if<model::RunChart>(&content);
    return chart && chart->chart;
}

std::string drawing_mark_name(const model::OpaqueDrawing& drawing) {
    const std::string_view kind = drawing.kind.view();
    // For example, the kind "drawing" gives "w:drawing", and "alternateContent" gives
    // "mc:AlternateContent".
    return kind == "alternateContent" ? "mc:AlternateContent" : "w:" + std::string(kind);
}

std::optional<KeptField> kept_field(const model::SimpleField& field, std::size_t index) {
    return kept_field_of(kept_text(field), index);
}

std::optional<KeptField> kept_field(const model::ComplexField& field, std::size_t index) {
    return kept_field_of(kept_text(field), index);
}

FieldRecord record_field(const model::SimpleField& field, const KeptField& kept,
                         const JsonValue* base) {
    // A simple field shows its own content runs.
    FieldParts parts = common_parts(field, kept, field.content);
    parts.simple = true;
    return field_record_with(std::move(parts), first_formatting(field.content), base);
}

FieldRecord record_field(const model::ComplexField& field, const KeptField& kept,
                         const JsonValue* base) {
    // A complex field shows its fieldResult runs, and its own formatting is used only when none of
    // those runs is formatted.
    const model::TextFormatting* formatting = first_formatting(field.fieldResult);
    if (!formatting && field.formatting) formatting = &*field.formatting;
    return field_record_with(common_parts(field, kept, field.fieldResult), formatting, base);
}

FieldRecord record_field(const model::ComplexField& field, const KeptField& kept,
                         std::span<const model::Run* const> shown, const JsonValue* base) {
    // An empty result span leaves display_text empty, and it is then filled from the shown runs
    // below. Every entry of `shown` is dereferenced, so none may be null.
    FieldParts parts = common_parts(field, kept, {});
    const model::TextFormatting* formatting = nullptr;
    for (const model::Run* run : shown) {
        for (const model::RunContent& content : run->content)
            if (const auto* piece = std::get_if<model::RunText>(&content))
                parts.display_text += piece->text.view();
        if (!formatting && run->formatting) formatting = &*run->formatting;
    }
    if (!formatting && field.formatting) formatting = &*field.formatting;
    return field_record_with(std::move(parts), formatting, base);
}

}  // namespace docx_edit::seed
