#include "docx_edit/seed/declaration_order.hpp"

#include <optional>
#include <vector>

#include "docx_edit/seed/story_writes.hpp"
#include "docx_edit/seed/tracked_changes.hpp"
#include "docx_edit/seed/value_texts.hpp"
#include "docx_parse/model_json/chart_json.hpp"
#include "docx_parse/model_json/field_json.hpp"
#include "docx_parse/model_json/model_nesting.hpp"
#include "docx_parse/model_json/paragraph_json.hpp"
#include "docx_parse/model_json/sdt_properties_json.hpp"
#include "docx_parse/model_json/shape_json.hpp"
#include "platform/core/small_stack.hpp"
#include "platform/json/text_writer.hpp"

namespace docx_edit::seed {

namespace json = platform::json;

namespace {

constinit const json::ListCodec<docx_parse::SdtListItem> KEPT_LIST_ITEMS =
    json::list_of(docx_parse::SDT_LIST_ITEM);

bool holds_source_ordinal(const JsonValue& value) {
    return any_below(value, [](const JsonValue& object) -> std::optional<bool> {
        return object.find("sourceOrdinal") != nullptr;
    });
}

void strip_source_ordinals(JsonValue& value) {
    std::vector<JsonValue*> pending{&value};
    while (!pending.empty()) {
        JsonValue* current = pending.back();
        pending.pop_back();
        if (current->is_array()) {
            for (JsonValue& element : current->as_array()) pending.push_back(&element);
        } else if (current->is_object()) {
            current->as_object().erase("sourceOrdinal");
            for (auto& m : current->as_object()) pending.push_back(&m.value);
        }
    }
}

// The record read back from the object in hand and written by its own
// codec; its text is read once more only to give its numbers their
// ECMAScript form with the member order kept. The tree in hand was written
// from a model the reader accepted, so the model's nesting ceiling holds.
template <class T>
std::optional<std::string> record_text(const JsonValue& value, const json::Codec<T>& codec) {
    auto record = json::read_value(value, codec, docx_parse::JSON_NESTING_CEILING);
    if (!record) return std::nullopt;
    json::TextWriter writer;
    codec.write(writer, *record);
    auto content = docx_parse::parse_model_content(std::move(writer).take());
    if (!content) return std::nullopt;
    return json_scalar_to_text(*content);
}

std::optional<std::string> kept_record_text(const JsonValue& value, KeptRecord kind) {
    switch (kind) {
        case KeptRecord::Shape:
            return record_text(value, docx_parse::SHAPE);
        case KeptRecord::Chart:
            return record_text(value, docx_parse::CHART);
        case KeptRecord::Field:
            if (has_type(&value, "simpleField"))
                return record_text(value, docx_parse::SIMPLE_FIELD);
            if (has_type(&value, "complexField"))
                return record_text(value, docx_parse::COMPLEX_FIELD);
            return std::nullopt;
        case KeptRecord::ControlProperties:
            return record_text(value, docx_parse::SDT_PROPERTIES);
        case KeptRecord::ListItems:
            return record_text(value, KEPT_LIST_ITEMS);
        case KeptRecord::DataBinding:
            return record_text(value, docx_parse::SDT_DATA_BINDING);
    }
    return std::nullopt;
}

bool is_move(std::string_view type) {
    const auto kind = docx_parse::TRACKED_INLINE_KIND.find(type);
    return kind == TrackedInlineKind::MoveTo || kind == TrackedInlineKind::MoveFrom;
}

// Reads what the record lends its paragraph from its text read back; tells
// whether an object in it holds a "sourceOrdinal".
bool read_facts(const json::Content& content, KeptText& kept) {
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
            if (entry.key == "type") type = std::get_if<std::string>(&entry.value.storage());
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

// The record's text written by its codec, read once more for its numbers'
// form; a text that does not read back gives way to its JSON form's text in
// key order, as the record read from that form would.
template <class T>
std::string written_record_text(const T& record, const json::Codec<T>& codec) {
    json::TextWriter writer;
    codec.write(writer, record);
    auto content = docx_parse::parse_model_content(std::move(writer).take());
    if (!content) return json_value_text(codec.to_value(record));
    return json_scalar_to_text(*content);
}

template <class T>
std::optional<KeptText> kept_text_with(const T& record, const json::Codec<T>& codec,
                                       KeptRecord kind) {
    json::TextWriter writer;
    codec.write(writer, record);
    auto content = docx_parse::parse_model_content(std::move(writer).take());
    if (!content) return std::nullopt;
    KeptText kept;
    // A record holding "sourceOrdinal" members keeps the text its JSON form
    // gives without them.
    if (read_facts(*content, kept))
        kept.text = declaration_order_text(codec.to_value(record), kind);
    else
        kept.text = json_scalar_to_text(*content);
    return kept;
}

}  // namespace

std::optional<KeptText> kept_text(const docx_parse::SimpleField& field) {
    return kept_text_with(field, docx_parse::SIMPLE_FIELD, KeptRecord::Field);
}

std::optional<KeptText> kept_text(const docx_parse::ComplexField& field) {
    return kept_text_with(field, docx_parse::COMPLEX_FIELD, KeptRecord::Field);
}

std::optional<KeptText> kept_text(const docx_parse::Shape& shape) {
    return kept_text_with(shape, docx_parse::SHAPE, KeptRecord::Shape);
}

std::optional<KeptText> kept_text(const docx_parse::Chart& chart) {
    return kept_text_with(chart, docx_parse::CHART, KeptRecord::Chart);
}

std::string declaration_order_text(const docx_parse::SdtProperties& properties) {
    return written_record_text(properties, docx_parse::SDT_PROPERTIES);
}

std::string declaration_order_text(const std::vector<docx_parse::SdtListItem>& items) {
    return written_record_text(items, KEPT_LIST_ITEMS);
}

std::string declaration_order_text(const docx_parse::SdtDataBinding& binding) {
    return written_record_text(binding, docx_parse::SDT_DATA_BINDING);
}

std::string declaration_order_text(const JsonValue& value, KeptRecord kind) {
    // A record holding "sourceOrdinal" members (the blocks of a field's
    // structured result, say) is kept as its own text in key order without
    // them, as editing documents have always held it.
    if (!holds_source_ordinal(value)) {
        if (auto text = kept_record_text(value, kind)) return std::move(*text);
        return json_value_text(value);
    }
    JsonValue stripped = value;
    strip_source_ordinals(stripped);
    return json_value_text(stripped);
}

}  // namespace docx_edit::seed
