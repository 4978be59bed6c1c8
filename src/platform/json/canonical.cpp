/*
 * Converts a parsed JSON value into a canonical value tree and writes that tree as one fixed text,
 * from which a SHA-256 fingerprint is taken. Conversion only rejects non-finite numbers; the
 * writer checks duplicate keys, dates and numbers as it reaches them while appending. Object
 * members are emitted in key_less order, maps keep their order inside a $map wrapper, and binary
 * data and dates get $binary and $date wrappers. canonical_document_text frames the JSON with the
 * header line and newlines, and canonical_fingerprint hashes exactly that framed text.
 */
#include "platform/json/canonical.hpp"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <set>

#include "platform/core/expected.hpp"
#include "platform/hash/base64.hpp"
#include "platform/hash/sha256.hpp"
#include "platform/json/number_format.hpp"
#include "platform/json/text_writer.hpp"

namespace platform::json {
namespace {

// Decodes one UTF-8 character; invalid bytes come back one by one as themselves.
std::uint32_t next_code_point(std::string_view text, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    // Only the lead byte sets the length; the bytes after it are taken as continuation bytes and
    // masked to their low six bits.
    std::size_t length = b0 < 0x80 ? 1 : b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC0 ? 2 : 1;
    // A sequence that would run past the end shrinks to its lead byte alone.
    if (i + length > text.size()) length = 1;
    std::uint32_t cp = length == 1   ? b0
                       : length == 2 ? (b0 & 0x1F)
                       : length == 3 ? (b0 & 0x0F)
                                     : (b0 & 0x07);
    // For C3 A9, 0x03 shifted left by six and joined with 0x29 gives U+00E9.
    for (std::size_t k = 1; k < length; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    i += length;
    return cp;
}

}  // namespace

std::string quote_for_message(std::string_view text) {
    std::string out = "\"";
    std::size_t i = 0;
    while (i < text.size()) {
        // start keeps the character's first byte so unescaped text can be copied as its original
        // bytes.
        const std::size_t start = i;
        const std::uint32_t cp = next_code_point(text, i);
        switch (cp) {
            case '"':
                out += "\\\"";
                continue;
            case '\\':
                out += "\\\\";
                continue;
            case '\t':
                out += "\\t";
                continue;
            case '\r':
                out += "\\r";
                continue;
            case '\n':
                out += "\\n";
                continue;
            case 0:
                out += "\\0";
                continue;
            default:
                break;
        }
        if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0))
            out += fmt::format("\\u{{{:x}}}", cp);
        else
            out.append(text.substr(start, i - start));
    }
    out.push_back('"');
    return out;
}

// Keys and dates are quoted through quote_for_message so control characters in them stay readable;
// a Serialization payload is inserted as it stands.
std::string CanonicalJsonError::message() const {
    switch (kind) {
        case Kind::DuplicateObjectKey:
            return fmt::format("canonical object contains duplicate key {}",
                               quote_for_message(payload));
        case Kind::DuplicateMapKey:
            return fmt::format("canonical map contains duplicate key {}",
                               quote_for_message(payload));
        case Kind::NonFiniteNumber:
            return "canonical JSON cannot encode a non-finite number";
        case Kind::NonUtcDate:
            return fmt::format("canonical date is not a UTC ISO-8601 value: {}",
                               quote_for_message(payload));
        case Kind::Serialization:
            return fmt::format("canonical serialization failed: {}", payload);
    }
    // Reached only for a kind outside the enumerators.
    return payload;
}

// Model trees are shallow (the deepest is a record inside a record); the
// conversion and the writer recurse once per level.
std::expected<CanonicalValue, CanonicalJsonError> canonical_value_from_json(const Value& value) {
    switch (value.kind()) {
        case Kind::Null:
            return CanonicalValue();
        case Kind::Bool:
            return CanonicalValue(value.as_bool());
        case Kind::String:
            return CanonicalValue(std::string(value.as_string()));
        case Kind::Unsigned:
        case Kind::Negative:
        case Kind::Float: {
            // Every numeric kind, integer or not, is held as a double from here on.
            const double number = value.to_double();
            if (!std::isfinite(number))
                return std::unexpected(
                    CanonicalJsonError{CanonicalJsonError::Kind::NonFiniteNumber, {}});
            return CanonicalValue(number);
        }
        case Kind::Array: {
            CanonicalValue::Array array;
            array.reserve(value.as_array().size());
            for (const auto& e : value.as_array()) {
                auto converted = canonical_value_from_json(e);
                // The first failing element ends the conversion with its error.
                if (!converted) return converted;
                array.push_back(std::move(*converted));
            }
            return CanonicalValue(std::move(array));
        }
        case Kind::Object: {
            CanonicalObject object;
            object.members.reserve(value.as_object().size());
            for (const auto& m : value.as_object()) {
                auto converted = canonical_value_from_json(m.value);
                if (!converted) return converted;
                // Members keep their input order and duplicates are allowed here; the writer
                // checks them.
                object.members.emplace_back(m.key, std::move(*converted));
            }
            return CanonicalValue(std::move(object));
        }
    }
    return CanonicalValue();
}

void write_canonical_string(std::string_view text, std::string& out) {
    append_escaped_string(out, text);
}

namespace {

std::expected<void, CanonicalJsonError> first_duplicate(const CanonicalMembers& members,
                                                        CanonicalJsonError::Kind kind) {
    // The views point into the members' own keys, which outlive the set.
    std::set<std::string_view> keys;
    for (const auto& [key, value] : members)
        if (!keys.insert(key).second) return std::unexpected(CanonicalJsonError{kind, key});
    return {};
}

bool is_utc_millisecond_date(std::string_view text) {
    if (text.size() != 24) return false;
    // Positions of the digits in YYYY-MM-DDTHH:MM:SS.sssZ; only this shape is tested, not the
    // ranges of the fields.
    static constexpr int DIGITS[] = {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18, 20, 21, 22};
    for (const int i : DIGITS)
        if (text[i] < '0' || text[i] > '9') return false;
    return text[4] == '-' && text[7] == '-' && text[10] == 'T' && text[13] == ':' &&
           text[16] == ':' && text[19] == '.' && text[23] == 'Z';
}

}  // namespace

std::expected<void, CanonicalJsonError> write_canonical_json(const CanonicalValue& value,
                                                             std::string& out) {
    using VKind = CanonicalValue::Kind;
    const auto& storage = value.storage();
    // No step removes text on failure, so out keeps whatever was appended before an error.
    switch (value.kind()) {
        case VKind::Null:
            out += "null";
            return {};
        case VKind::Bool:
            out += std::get<bool>(storage) ? "true" : "false";
            return {};
        case VKind::String:
            write_canonical_string(std::get<std::string>(storage), out);
            return {};
        case VKind::Number: {
            const double number = std::get<double>(storage);
            // A Number can be built directly from a double, so the conversion's check does not
            // cover every tree.
            if (!std::isfinite(number))
                return std::unexpected(
                    CanonicalJsonError{CanonicalJsonError::Kind::NonFiniteNumber, {}});
            // format_ecmascript_number fills the buffer and returns the character count that is
            // appended.
            char buffer[FLOAT_TEXT_CAPACITY];
            out.append(buffer, format_ecmascript_number(number, buffer));
            return {};
        }
        case VKind::Array: {
            out.push_back('[');
            bool first = true;
            for (const auto& e : std::get<CanonicalValue::Array>(storage)) {
                if (!first) out.push_back(',');
                first = false;
                TDX_TRY_VOID(write_canonical_json(e, out));
            }
            out.push_back(']');
            return {};
        }
        case VKind::Object: {
            const auto& members = std::get<CanonicalObject>(storage).members;
            // Duplicates are checked before any of the object is written.
            if (auto ok = first_duplicate(members, CanonicalJsonError::Kind::DuplicateObjectKey);
                !ok)
                return ok;
            // Pointers are sorted instead of the members, so the value is written without copying
            // or reordering it.
            std::vector<const std::pair<std::string, CanonicalValue>*> sorted;
            sorted.reserve(members.size());
            for (const auto& m : members) sorted.push_back(&m);
            std::sort(sorted.begin(), sorted.end(),
                      [](auto* a, auto* b) { return key_less(a->first, b->first); });
            out.push_back('{');
            bool first = true;
            for (const auto* m : sorted) {
                if (!first) out.push_back(',');
                first = false;
                write_canonical_string(m->first, out);
                out.push_back(':');
                TDX_TRY_VOID(write_canonical_json(m->second, out));
            }
            out.push_back('}');
            return {};
        }
        case VKind::Map: {
            const auto& members = std::get<CanonicalMap>(storage).members;
            // Map duplicates report DuplicateMapKey; members are written in stored order as
            // two-element arrays, so key a with a null value gives {"$map":[["a",null]]}.
            if (auto ok = first_duplicate(members, CanonicalJsonError::Kind::DuplicateMapKey); !ok)
                return ok;
            out += "{\"$map\":[";
            bool first = true;
            for (const auto& [key, v] : members) {
                if (!first) out.push_back(',');
                first = false;
                out.push_back('[');
                write_canonical_string(key, out);
                out.push_back(',');
                TDX_TRY_VOID(write_canonical_json(v, out));
                out.push_back(']');
            }
            out += "]}";
            return {};
        }
        case VKind::Binary: {
            const auto& bytes = std::get<CanonicalBinary>(storage).bytes;
            out += "{\"$binary\":{\"base64\":";
            write_canonical_string(hash::base64_encode(bytes), out);
            // The doubled braces print as literal braces that close both objects: bytes 1, 2, 3
            // give {"$binary":{"base64":"AQID","byteLength":3}}.
            out += fmt::format(",\"byteLength\":{}}}}}", bytes.size());
            return {};
        }
        case VKind::Date: {
            const auto& text = std::get<CanonicalDate>(storage).text;
            // A date is rejected unless it has the exact millisecond UTC shape, and its text is
            // carried in the error.
            if (!is_utc_millisecond_date(text))
                return std::unexpected(
                    CanonicalJsonError{CanonicalJsonError::Kind::NonUtcDate, text});
            out += "{\"$date\":";
            write_canonical_string(text, out);
            out.push_back('}');
            return {};
        }
    }
    // Only a kind outside the enumerators falls through to here.
    return {};
}

std::expected<std::string, CanonicalJsonError> canonical_document_text(
    const CanonicalValue& value) {
    // The header line, then the JSON, then a final newline: all of it is part of the hashed text.
    std::string text(CANONICAL_DOCUMENT_HEADER);
    text.push_back('\n');
    TDX_TRY_VOID(write_canonical_json(value, text));
    text.push_back('\n');
    return text;
}

std::expected<std::string, CanonicalJsonError> canonical_fingerprint(const CanonicalValue& value) {
    // Any change to the header or the newlines changes every fingerprint, since the hash covers
    // the whole document text.
    auto text = TDX_TRY(canonical_document_text(value));
    return hash::sha256_hex(text);
}

}  // namespace platform::json
