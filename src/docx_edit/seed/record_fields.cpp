#include "docx_edit/seed/record_fields.hpp"

#include "docx_edit/seed/declaration_order.hpp"
#include "docx_edit/seed/story_writes.hpp"
#include "docx_edit/seed/tracked_changes.hpp"
#include "docx_edit/seed/value_texts.hpp"
#include "docx_parse/model_json/field_json.hpp"
#include "docx_parse/model_json/model_nesting.hpp"
#include "docx_parse/model_json/text_formatting_json.hpp"
#include "platform/core/small_stack.hpp"
#include "platform/json/text_writer.hpp"

namespace docx_edit::seed {

namespace {

namespace json = platform::json;
namespace model = docx_parse;

bool is_move(std::string_view type) {
    const auto kind = model::TRACKED_INLINE_KIND.find(type);
    return kind == TrackedInlineKind::MoveTo || kind == TrackedInlineKind::MoveFrom;
}

// Reads what the field lends its paragraph from its text read back; tells
// whether an object in it holds a "sourceOrdinal".
bool read_facts(const json::Content& content, KeptField& kept) {
    bool ordinal = false;
    platform::SmallStack<const json::Content*, 32> pending(&content);
    while (!pending.empty()) {
        const json::Content* current = pending.back();
        pending.pop_back();
        if (const auto* list = std::get_if<json::Content::Sequence>(&current->storage())) {
            for (const json::Content& element : *list) pending.push_back(&element);
            continue;
        }
        const auto* map = std::get_if<json::Content::Map>(&current->storage());
        if (!map) continue;
        const std::string* type = nullptr;
        bool changes = false;
        for (const json::ContentEntry& entry : *map) {
            if (entry.key == "sourceOrdinal") ordinal = true;
            if (entry.key == "type")
                type = std::get_if<std::string>(&entry.value.storage());
            if (entry.key == "propertyChanges")
                if (const auto* list = std::get_if<json::Content::Sequence>(&entry.value.storage()))
                    changes = !list->empty();
            if (is_font_key(entry.key)) {
                JsonObject font;
                font.insert_or_assign(entry.key, json::to_value(entry.value));
                kept.fonts.emplace_back(std::move(font));
            }
            pending.push_back(&entry.value);
        }
        if (type && *type == "run" && changes) kept.holds_property_changes = true;
        if (type && is_move(*type)) kept.moves.push_back(json::to_value(*current));
    }
    return ordinal;
}

template <class Field, std::size_t N>
std::optional<KeptField> kept_field_with(const Field& field,
                                         const json::RecordCodec<Field, N>& codec,
                                         std::size_t index) {
    json::TextWriter writer;
    codec.write(writer, field);
    const std::string text = std::move(writer).take();
    auto content = model::parse_model_content(text);
    if (!content) return std::nullopt;
    KeptField kept;
    kept.index = index;
    // A field holding "sourceOrdinal" members keeps the text its JSON form
    // gives without them.
    if (read_facts(*content, kept))
        kept.data = declaration_order_text(codec.to_value(field), KeptRecord::Field);
    else
        kept.data = json_scalar_to_text(*content);
    return kept;
}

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
    parts.dirty = field.dirty.value_or(false);
    parts.locked = field.fldLock.value_or(false);
    if (field.fieldTree && field.fieldTree->displayMode)
        parts.display_mode = *field.fieldTree->displayMode;
    parts.display_text = display_text(results);
    parts.data = kept.data;
    parts.field_type = JsonValue(field.fieldType.view());
    parts.instruction = JsonValue(field.instruction.view());
    return parts;
}

const model::TextFormatting* first_formatting(std::span<const model::Run> results) {
    for (const model::Run& run : results)
        if (run.formatting) return &*run.formatting;
    return nullptr;
}

FieldRecord field_record_with(FieldParts parts, const model::TextFormatting* formatting,
                              const JsonValue* base) {
    std::optional<JsonValue> written;
    if (formatting) written = model::TEXT_FORMATTING.to_value(*formatting);
    parts.formatting = ptr(written);
    return field_record(parts, base);
}

}  // namespace

std::optional<KeptField> kept_field(const model::SimpleField& field, std::size_t index) {
    return kept_field_with(field, model::SIMPLE_FIELD, index);
}

std::optional<KeptField> kept_field(const model::ComplexField& field, std::size_t index) {
    return kept_field_with(field, model::COMPLEX_FIELD, index);
}

FieldRecord record_field(const model::SimpleField& field, const KeptField& kept,
                         const JsonValue* base) {
    FieldParts parts = common_parts(field, kept, field.content);
    parts.simple = true;
    return field_record_with(std::move(parts), first_formatting(field.content), base);
}

FieldRecord record_field(const model::ComplexField& field, const KeptField& kept,
                         const JsonValue* base) {
    const model::TextFormatting* formatting = first_formatting(field.fieldResult);
    if (!formatting && field.formatting) formatting = &*field.formatting;
    return field_record_with(common_parts(field, kept, field.fieldResult), formatting, base);
}

}  // namespace docx_edit::seed
