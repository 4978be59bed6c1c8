/*
 * Converts parsed JSON into editing-document values, recursing through arrays and objects and
 * reporting each object member to an optional watcher on the way. It also builds sorted attribute
 * maps from JSON objects. Entries read back from a CRDT map pass through filters that keep only
 * plain values or only nested texts, dropping identity or "_kind" names. A separate check decides
 * which paragraph identity values may stay on a paragraph mark.
 */
#include "docx_edit/seed/crdt_values.hpp"

#include <fmt/format.h>
#include <algorithm>

#include "docx_parse/xml/para_id.hpp"

namespace docx_edit::seed {

namespace crdt = platform::crdt;
using platform::json::Kind;

namespace {

// 2^53 - 1, the largest magnitude a double holds exactly; integers beyond it keep their 64-bit
// form so no precision is lost, e.g. 2^53 is stored as an integer.
constexpr std::int64_t MAX_SAFE_INTEGER = 9007199254740991;
// Names rejected by identity_free_scalar_attribute, matched exactly.
constexpr std::string_view IDENTITY_KEYS[] = {"_kind", "paraId", "paraOrigin", "ooxmlParaId",
                                              "sourceParaId"};

crdt::Value integer_value(std::int64_t v) {
    if (v >= -MAX_SAFE_INTEGER && v <= MAX_SAFE_INTEGER) return crdt::Value(static_cast<double>(v));
    return crdt::Value(v);
}

bool is_plain(const crdt::Out& out) {
    return std::holds_alternative<crdt::Value>(out);
}

}  // namespace

std::expected<crdt::Value, std::string> json_to_crdt_value(const JsonValue& value) {
    return json_to_crdt_value(value, MemberWatch{});
}

std::expected<crdt::Value, std::string> json_to_crdt_value(const JsonValue& value,
                                                          MemberWatch watch) {
    switch (value.kind()) {
        case Kind::Null:
            return crdt::Value(nullptr);
        case Kind::Bool:
            return crdt::Value(value.as_bool());
        case Kind::Unsigned: {
            const std::uint64_t v = value.as_unsigned();
            // Values above 2^63 - 1 cannot become int64_t, so the conversion fails instead; for
            // example 2^64 - 1 gives the error text naming that number.
            if (v > static_cast<std::uint64_t>(INT64_MAX))
                return std::unexpected(fmt::format(
                    "JSON number {} exceeds the integer range of the editing document", v));
            return integer_value(static_cast<std::int64_t>(v));
        }
        case Kind::Negative:
            return integer_value(value.as_negative());
        case Kind::Float:
            return crdt::Value(value.as_float());
        case Kind::String:
            return crdt::Value(std::string(value.as_string()));
        case Kind::Array: {
            crdt::Array out;
            out.reserve(value.as_array().size());
            for (const JsonValue& element : value.as_array())
                out.push_back(TDX_TRY(json_to_crdt_value(element, watch)));
            return crdt::Value(std::move(out));
        }
        case Kind::Object: {
            crdt::ValueMap out;
            out.reserve(value.as_object().size());
            for (const auto& m : value.as_object()) {
                // The watcher sees each member before its value is converted, so an outer member
                // is reported ahead of the members nested inside it.
                if (watch.seen) watch.seen(watch.context, m.key, m.value);
                out.emplace_hint(out.end(), m.key, TDX_TRY(json_to_crdt_value(m.value, watch)));
            }
            return crdt::Value(std::move(out));
        }
    }
    // Reached only for a kind the switch does not cover, which yields null.
    return crdt::Value(nullptr);
}

AttributeMap attribute_members(const JsonValue& object,
                               std::span<const std::string_view> excluded) {
    AttributeMap map;
    if (!object.is_object()) return map;
    map.reserve(object.as_object().size());
    for (const auto& m : object.as_object()) {
        // Null members are skipped just like excluded names.
        if (m.value.is_null() || std::ranges::find(excluded, m.key) != excluded.end()) continue;
        map.append_sorted(m.key, json_to_attribute_value(m.value));
    }
    return map;
}

std::optional<std::pair<std::string, crdt::Value>> identity_free_scalar_attribute(MapEntry entry) {
    // Only the plain-value alternative passes; texts and other nested kinds are rejected.
    if (!is_plain(entry.second)) return std::nullopt;
    if (std::ranges::find(IDENTITY_KEYS, entry.first) != std::end(IDENTITY_KEYS))
        return std::nullopt;
    return std::pair{std::move(entry.first), std::get<crdt::Value>(std::move(entry.second))};
}

std::optional<std::pair<std::string, crdt::Value>> kindless_scalar_attribute(MapEntry entry) {
    if (!is_plain(entry.second) || entry.first == "_kind") return std::nullopt;
    return std::pair{std::move(entry.first), std::get<crdt::Value>(std::move(entry.second))};
}

std::optional<std::pair<std::string, crdt::TextRef>> text_valued_attribute(MapEntry entry) {
    const auto* text = std::get_if<crdt::TextRef>(&entry.second);
    if (!text) return std::nullopt;
    return std::pair{std::move(entry.first), *text};
}

bool identity_attribute_is_kept(std::string_view name, const crdt::Value& value) {
    if (name == "paraOrigin") {
        const auto origin = value.as_string();
        // A non-string value or any origin other than "synthetic" is dropped.
        return origin && *origin == "synthetic";
    }
    if (name == "sourceParaId" || name == "ooxmlParaId") {
        const auto id = value.as_string();
        // Kept only when parse_hex_para_id accepts the string as a hexadecimal paragraph ID.
        return id && docx_parse::parse_hex_para_id(*id).has_value();
    }
    // Names other than the three checked above are always kept, whatever their value.
    return true;
}

}  // namespace docx_edit::seed
