/*
 * Gives the content-control listing its JSON form and parses the query used to find a control.
 * Each control's facts are written by a record codec. Its value is a tagged union of text or a
 * reason the text is unavailable, and its lock is a record of three flags. The snapshot object is
 * written by hand around those records. A query is read as a tagged union whose four alternatives
 * are wrapped in StrictRecordCodec. Unlike the export records, a query therefore rejects keys it
 * does not recognise.
 */
#include "docx_edit/structured/content_control_records.hpp"

#include <fmt/format.h>

#include <vector>

#include "docx_edit/structured/record_codecs.hpp"

namespace docx_edit {
namespace records {
namespace {

constexpr auto TEXT_VALUE =
    json::record<TextControlValue>("ControlValue::Text",
                                   json::field<&TextControlValue::text>("text", json::STR))
        .with_prefix("struct variant");
constexpr auto UNAVAILABLE_VALUE =
    json::record<UnavailableControlValue>(
        "ControlValue::Unavailable",
        json::field<&UnavailableControlValue::reason>("reason", VALUE_UNAVAILABLE_REASON))
        .with_prefix("struct variant");
// The "kind" tag chooses between "text", which carries the text, and "unavailable", which carries
// a reason code.
constexpr auto CONTROL_VALUE =
    json::tagged<ControlValue>("ControlValue", "kind", json::alt("text", TEXT_VALUE),
                               json::alt("unavailable", UNAVAILABLE_VALUE));

constexpr auto EFFECTIVE_LOCK = json::record<EffectiveLock>(
    "EffectiveLock", json::field<&EffectiveLock::content>("content", json::BOOL),
    json::field<&EffectiveLock::control>("control", json::BOOL),
    json::field<&EffectiveLock::known>("known", json::BOOL));

using Info = ContentControlInfo;
// The order of fields here is the order of keys in every written ContentControlInfo. The fields
// marked null_when_absent are exactly the optional members.
constexpr auto CONTENT_CONTROL_INFO = json::record<Info>(
    "ContentControlInfo", json::field<&Info::control_id>("controlId", json::STR),
    json::field<&Info::ooxml_id>("ooxmlId", json::STR).null_when_absent(),
    json::field<&Info::control_type>("controlType", json::STR),
    json::field<&Info::tag>("tag", json::STR).null_when_absent(),
    json::field<&Info::alias>("alias", json::STR).null_when_absent(),
    json::field<&Info::lock>("lock", json::STR).null_when_absent(),
    json::field<&Info::showing_placeholder>("showingPlaceholder", json::BOOL),
    json::field<&Info::data_bound>("dataBound", json::BOOL),
    json::field<&Info::placement>("placement", CONTROL_PLACEMENT),
    json::field<&Info::anchor>("anchor", ANCHOR),
    json::field<&Info::parent_control_id>("parentControlId", json::STR).null_when_absent(),
    json::field<&Info::value>("value", CONTROL_VALUE),
    json::field<&Info::multi_line>("multiLine", json::BOOL).null_when_absent(),
    json::field<&Info::effective_lock>("effectiveLock", EFFECTIVE_LOCK));

// A record that refuses keys it does not know, with the unknown-field error
// naming the keys it expects. Only the query reads this way; every export
// record skips unknown keys.
template <class R, std::size_t N>
struct StrictRecordCodec final : json::Codec<R> {
    // Holds a pointer rather than a copy, so the wrapped record must have static storage, as the
    // four query records do.
    const json::RecordCodec<R, N>* record;
    constexpr explicit StrictRecordCodec(const json::RecordCodec<R, N>& r) : record(&r) {}

    // The whole value is buffered first so its keys can be checked before any field is decoded.
    // Non-object content skips the key check, and the wrapped record reports the type error.
    std::expected<void, json::Error> read(json::Source& source, R& out) const override {
        auto content = TDX_TRY(source.take_content());
        const json::RecordShape shape = record->shape();
        if (content.kind() == json::Kind::Object) {
            for (const auto& entry : content.as_map()) {
                bool known = false;
                // Each key is compared with every field key of the shape. The first key that
                // matches none of them ends the read, and entries are checked in map order.
                for (std::size_t i = 0; i < shape.count; ++i)
                    known |= shape.fields[i].key == entry.key;
                if (!known) return json::fail(source, unknown_field(entry.key, shape));
            }
        }
        // Once every key is known to be valid, the buffered content is decoded by the plain
        // record. A failure from that inner read is returned through the outer source.
        json::ContentSource fields(content);
        if (auto ok = record->read(fields, out); !ok)
            return json::fail(source, std::move(ok).error());
        return {};
    }
    json::Value to_value(const R& value) const override { return record->to_value(value); }
    void write(json::TextWriter& writer, const R& value) const override {
        record->write(writer, value);
    }

    // Lists every field key of the record after the bad key. For example, {"controlId":"a","x":1}
    // fails on "x" and lists controlId. A record with no fields says "there are no fields"
    // instead.
    static json::Error unknown_field(std::string_view key, const json::RecordShape& shape) {
        std::vector<std::string_view> keys;
        for (std::size_t i = 0; i < shape.count; ++i) keys.push_back(shape.fields[i].key);
        const std::string expected =
            keys.empty() ? "there are no fields" : json::variant_list(keys.data(), keys.size());
        return json::Error{fmt::format("unknown field `{}`, expected {}", key, expected)};
    }
};

constexpr auto ID_QUERY =
    json::record<ControlIdQuery>("ContentControlQuery::Id",
                                 json::field<&ControlIdQuery::control_id>("controlId", json::STR))
        .with_prefix("struct variant");
constexpr auto TAG_QUERY =
    json::record<ControlTagQuery>("ContentControlQuery::Tag",
                                  json::field<&ControlTagQuery::tag>("tag", json::STR))
        .with_prefix("struct variant");
constexpr auto OOXML_ID_QUERY =
    json::record<ControlOoxmlIdQuery>(
        "ContentControlQuery::OoxmlId",
        json::field<&ControlOoxmlIdQuery::ooxml_id>("ooxmlId", json::STR))
        .with_prefix("struct variant");
constexpr auto ALIAS_QUERY =
    json::record<ControlAliasQuery>("ContentControlQuery::Alias",
                                    json::field<&ControlAliasQuery::alias>("alias", json::STR))
        .with_prefix("struct variant");

// Strict versions of the four query records; the matching plain records are used only through
// these.
constexpr StrictRecordCodec STRICT_ID_QUERY{ID_QUERY};
constexpr StrictRecordCodec STRICT_TAG_QUERY{TAG_QUERY};
constexpr StrictRecordCodec STRICT_OOXML_ID_QUERY{OOXML_ID_QUERY};
constexpr StrictRecordCodec STRICT_ALIAS_QUERY{ALIAS_QUERY};

// The tags are "id", "tag", "ooxmlId" and "alias", in the same order as the members of the query's
// variant.
constexpr auto QUERY_KINDS = json::tagged<decltype(ContentControlQuery::kind)>(
    "ContentControlQuery", "kind", json::alt("id", STRICT_ID_QUERY),
    json::alt("tag", STRICT_TAG_QUERY), json::alt("ooxmlId", STRICT_OOXML_ID_QUERY),
    json::alt("alias", STRICT_ALIAS_QUERY));

// Adapts the tagged codec to the whole query struct, whose only member is the variant.
struct QueryCodec final : json::Codec<ContentControlQuery> {
    constexpr QueryCodec() = default;
    std::expected<void, json::Error> read(json::Source& source,
                                          ContentControlQuery& out) const override {
        return QUERY_KINDS.read(source, out.kind);
    }
    json::Value to_value(const ContentControlQuery& query) const override {
        return QUERY_KINDS.to_value(query.kind);
    }
    void write(json::TextWriter& writer, const ContentControlQuery& query) const override {
        QUERY_KINDS.write(writer, query.kind);
    }
};

constexpr QueryCodec QUERY;

}  // namespace
}  // namespace records

void ContentControlInfo::write_json(platform::json::TextWriter& writer) const {
    records::CONTENT_CONTROL_INFO.write(writer, *this);
}

// Keys are written in this fixed order: schemaVersion (always 1), the anchor scope "snapshot",
// includedStories, controls, complete and diagnostics. Each control is written as its own object
// inside the array.
void ContentControlSnapshot::write_json(platform::json::TextWriter& writer) const {
    writer.begin_object();
    writer.key("schemaVersion").u64(1);
    write_anchor_scope_entry(writer, AnchorScope::Snapshot);
    write_included_stories_entry(writer, included_stories);
    writer.key("controls").begin_array();
    for (const auto& control : controls) control.write_json(writer);
    writer.end_array();
    writer.key("complete").boolean(complete);
    write_diagnostics_entry(writer, diagnostics);
    writer.end_object();
}

// Writes into a fresh text writer and moves its buffer out.
std::string ContentControlSnapshot::to_json() const {
    platform::json::TextWriter writer;
    write_json(writer);
    return std::move(writer).take();
}

// Reads one whole JSON text. Both an unknown tag and an unknown key inside the chosen alternative
// are reported as errors.
std::expected<ContentControlQuery, platform::json::Error> ContentControlQuery::deserialize(
    std::string_view text) {
    return platform::json::read_text(text, records::QUERY);
}

}  // namespace docx_edit
