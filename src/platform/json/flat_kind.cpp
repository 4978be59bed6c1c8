/*
 * Reads a record whose internally tagged kind shares the record's own object. read_own_entries
 * reads the record's fields and keeps every other entry in input order. It does this either from
 * the source or from entries that are already buffered. read_tagged_entries then removes the tag
 * from the kept entries and picks an alternative with read_tag. That alternative reads the
 * remaining entries as buffered content.
 */
#include "platform/json/flat_kind.hpp"

#include <fmt/format.h>

#include <bitset>
#include <vector>

namespace platform::json {

namespace {

std::expected<std::size_t, Error> read_tag(const Content& tag, const UnionShape& shape) {
    switch (tag.kind()) {
        case Kind::String:
            // A string tag must equal an alternative's name exactly. With no match, the break
            // leads to the unknown-variant refusal, which lists every name.
            for (std::size_t i = 0; i < shape.count; ++i)
                if (shape.alts[i].name == tag.as_string()) return i;
            break;
        case Kind::Unsigned: {
            // A numeric tag is a position. With three alternatives, 2 picks the third, and 3 fails
            // as an invalid value expecting "variant index 0 <= i < 3".
            const auto index = std::get<std::uint64_t>(tag.storage());
            if (index < shape.count) return static_cast<std::size_t>(index);
            return std::unexpected(invalid_value(
                describe_unsigned(index), fmt::format("variant index 0 <= i < {}", shape.count)));
        }
        default: {
            // Any other kind, a negative number included, is described through a one-off source
            // over the tag, so the refusal names what was found.
            ContentSource source(tag);
            auto item = TDX_TRY(source.next());
            return std::unexpected(invalid_type(item.describe(), "variant identifier"));
        }
    }
    std::vector<std::string_view> names;
    for (std::size_t i = 0; i < shape.count; ++i) names.push_back(shape.alts[i].name);
    return std::unexpected(
        unknown_variant(tag.as_string(), variant_list(names.data(), names.size())));
}

}  // namespace

std::expected<void, Error> read_tagged_entries(Content::Map& entries, const UnionShape& shape,
                                               void* out) {
    // entries.size() marks that no tag has been seen yet. chosen is used only after tag_at has
    // moved off that mark.
    std::size_t tag_at = entries.size();
    std::size_t chosen = shape.count;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].key != shape.tag_key) continue;
        // A second tag entry is refused only after the first has read as a valid tag. A bad first
        // tag fails with its own error.
        if (tag_at < entries.size()) return std::unexpected(duplicate_field(shape.tag_key));
        auto tag = TDX_TRY(read_tag(entries[i].value, shape));
        tag_at = i;
        chosen = tag;
    }
    if (tag_at == entries.size()) return std::unexpected(missing_field(shape.tag_key));
    // The tag entry is removed so the alternative does not meet it among its fields. The rest move
    // into one Content that is read in place, leaving entries moved-from.
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(tag_at));
    Content fields(std::move(entries));
    ContentSource source(fields);
    const AltDesc& alt = shape.alts[chosen];
    return alt.read(alt.codec, source, out);
}

std::expected<void, Error> read_own_entries(Source& source, const RecordShape& shape, void* record,
                                            Content::Map& rest) {
    std::bitset<MAX_RECORD_FIELDS> seen;
    for (;;) {
        auto key = TDX_TRY(source.next_key());
        if (!key) break;
        std::size_t index = shape.count;
        for (std::size_t i = 0; i < shape.count && index == shape.count; ++i)
            if (shape.fields[i].key == *key) index = i;
        if (index == shape.count) {
            // The key view comes from the source, so it is copied before the source moves on to
            // the value.
            std::string owned_key(*key);
            auto content = TDX_TRY(source.take_content());
            rest.push_back(ContentEntry{std::move(owned_key), std::move(content)});
            continue;
        }
        if (seen[index]) return fail(source, duplicate_field(*key));
        seen[index] = true;
        const FieldDesc& f = shape.fields[index];
        TDX_TRY_VOID(f.read(f.codec, source, f.in(record)));
    }
    // Required fields are checked only after the object has ended, so every entry has been read or
    // kept by then.
    for (std::size_t i = 0; i < shape.count; ++i)
        if (!seen[i] && shape.fields[i].presence == Presence::Required)
            return fail(source, missing_field(shape.fields[i].key));
    return {};
}

std::expected<void, Error> read_own_entries(Content::Map& entries, const RecordShape& shape,
                                            void* record) {
    std::bitset<MAX_RECORD_FIELDS> seen;
    std::size_t kept = 0;
    for (std::size_t e = 0; e < entries.size(); ++e) {
        ContentEntry& entry = entries[e];
        std::size_t index = shape.count;
        for (std::size_t i = 0; i < shape.count && index == shape.count; ++i)
            if (shape.fields[i].key == entry.key) index = i;
        if (index == shape.count) {
            // Unknown entries are packed to the front in input order. For entries id, kind and
            // table with id as an own field, kind moves to slot 0 and table to slot 1, and the
            // resize keeps those two. The check skips moving an entry onto itself.
            if (kept != e) entries[kept] = std::move(entry);
            ++kept;
            continue;
        }
        if (seen[index]) return std::unexpected(duplicate_field(entry.key));
        seen[index] = true;
        const FieldDesc& f = shape.fields[index];
        ContentSource value(entry.value);
        TDX_TRY_VOID(f.read(f.codec, value, f.in(record)));
    }
    entries.resize(kept);
    for (std::size_t i = 0; i < shape.count; ++i)
        if (!seen[i] && shape.fields[i].presence == Presence::Required)
            return std::unexpected(missing_field(shape.fields[i].key));
    return {};
}

}  // namespace platform::json
