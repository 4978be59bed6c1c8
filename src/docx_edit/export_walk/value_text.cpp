/*
 * Turns editing-document values into texts and JSON values, and copies a record's entries into a
 * plain value map. value_as_text and crdt_value_to_json test a value's kinds in a fixed order and
 * answer from the first that matches. crdt_value_to_json recurses through arrays and maps, and one
 * element it cannot convert makes the whole result none. record_values is record_values_without
 * with nothing left out.
 */
#include "docx_edit/export_walk/value_text.hpp"

#include <cmath>
#include <limits>

#include "platform/json/number_format.hpp"

namespace docx_edit {

std::optional<std::string> value_as_text(const platform::crdt::Value* value) {
    if (value == nullptr) return std::nullopt;
    if (const auto text = value->as_string()) return std::string(*text);
    if (const std::int64_t* integer = value->as_integer()) return std::to_string(*integer);
    const double* number = value->as_number();
    if (number == nullptr) return std::nullopt;
    // The non-finite cases come first: trunc of an infinity equals itself, so it would otherwise
    // pass the integral test below.
    if (std::isnan(*number)) return "NaN";
    if (std::isinf(*number)) return *number > 0 ? "inf" : "-inf";
    // An integral double such as 1e20 is written out in all its digits; 2.5 is written in its
    // shortest plain form.
    if (std::trunc(*number) == *number) return platform::json::format_integral_digits(*number);
    return platform::json::format_plain_shortest(*number);
}

std::optional<platform::json::Value> crdt_value_to_json(const platform::crdt::Value& value) {
    namespace json = platform::json;
    // Null and undefined both become JSON null.
    if (value.is_null() || value.is_undefined()) return json::Value();
    if (const bool* flag = value.as_bool()) return json::Value(*flag);
    if (const std::int64_t* integer = value.as_integer()) return json::Value(*integer);
    if (const auto text = value.as_string()) return json::Value(*text);
    if (const double* number = value.as_number()) {
        // JSON has no NaN or infinity, so these become null.
        if (!std::isfinite(*number)) return json::Value();
        // 2^63 itself is outside the range, whatever the rounding of the bound.
        constexpr double TWO_POW_63 = 9223372036854775808.0;
        // Only integral values in the half-open range [-2^63, 2^63) are cast, so the cast cannot
        // overflow: 3.0 becomes the integer 3, while 3.5 and 1e19 stay floats.
        if (std::trunc(*number) == *number && *number >= -TWO_POW_63 && *number < TWO_POW_63)
            return json::Value(static_cast<std::int64_t>(*number));
        return json::Value(*number);
    }
    if (const auto* bytes = value.as_bytes()) {
        json::Array array;
        array.reserve(bytes->size());
        // Each byte becomes an unsigned integer from 0 to 255.
        for (const std::uint8_t byte : *bytes) array.push_back(json::Value(std::uint64_t{byte}));
        return json::Value(std::move(array));
    }
    if (const auto* elements = value.as_array()) {
        json::Array array;
        array.reserve(elements->size());
        for (const auto& element : *elements) {
            auto converted = crdt_value_to_json(element);
            if (!converted) return std::nullopt;
            array.push_back(std::move(*converted));
        }
        return json::Value(std::move(array));
    }
    if (const auto* map = value.as_map()) {
        json::Object object;
        for (const auto& [key, element] : *map) {
            auto converted = crdt_value_to_json(element);
            if (!converted) return std::nullopt;
            // insert_or_assign means a key met twice keeps the later value.
            object.insert_or_assign(key.str(), std::move(*converted));
        }
        return json::Value(std::move(object));
    }
    // Any other kind of value cannot be converted.
    return std::nullopt;
}

platform::crdt::ValueMap record_values(const platform::crdt::MapRef& record) {
    return record_values_without(record, {});
}

platform::crdt::ValueMap record_values_without(const platform::crdt::MapRef& record,
                                               std::string_view left_out) {
    // Each value is read in place and copied once: the list of entries
    // copied every value (the one left out too), and the list of keys cost
    // a copy of each key and a search per key.
    platform::crdt::ValueMap out;
    // Sized for every entry, including those skipped below.
    out.reserve(record.size());
    record.visit_entries([&](const platform::crdt::MapRef::EntryView& entry) {
        // An empty left_out skips nothing, not even an entry whose key is empty.
        if (!left_out.empty() && entry.key == left_out) return;
        // A plain value is copied and a nested map is converted recursively into a map value; an
        // entry with neither is left out.
        if (entry.value != nullptr)
            out.emplace(entry.key, *entry.value);
        else if (entry.map != nullptr)
            out.emplace(entry.key, platform::crdt::Value(record_values(*entry.map)));
    });
    return out;
}

}  // namespace docx_edit
