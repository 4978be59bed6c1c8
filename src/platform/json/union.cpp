/*
 * Reads the three union encodings from a Source: internally tagged, externally tagged and
 * untagged. Tagged reads find the tag, pick an alternative of the shape, gather the remaining
 * members or elements as Content, and hand that content to the alternative's read function through
 * a ContentSource carrying the parent's nesting. A source of the Content flavour takes a separate
 * path that edits the held content in place. Untagged reads try the alternatives in declared order
 * on one content and keep the first that reads, passing over any whose guard refuses it. Errors
 * from inner sources are reported through fail on the outer source.
 */
#include "platform/json/union.hpp"

#include <fmt/format.h>

#include <vector>

namespace platform::json {
namespace {

// Fallback alternatives are left out of the names listed in unknown-variant errors.
std::string named_variants(const UnionShape& shape) {
    std::vector<std::string_view> names;
    for (std::size_t i = 0; i < shape.count; ++i)
        if (!shape.alts[i].fallback) names.push_back(shape.alts[i].name);
    return variant_list(names.data(), names.size());
}

// shape.count stands for "no such alternative" here and throughout.
std::size_t fallback_index(const UnionShape& shape) {
    for (std::size_t i = 0; i < shape.count; ++i)
        if (shape.alts[i].fallback) return i;
    return shape.count;
}

// A fallback alternative never matches by name, even when its name equals the word.
std::size_t named_index(const UnionShape& shape, std::string_view name) {
    for (std::size_t i = 0; i < shape.count; ++i)
        if (!shape.alts[i].fallback && shape.alts[i].name == name) return i;
    return shape.count;
}

// The tag's value: a word; in buffered content also the variant's position.
std::expected<std::size_t, Error> read_tag(Source& source, const UnionShape& shape) {
    auto item = TDX_TRY(source.next());
    const std::size_t fallback = fallback_index(shape);
    // A word picks its named alternative, else the fallback, else fails listing the named
    // variants.
    if (item.kind == Kind::String) {
        const std::size_t index = named_index(shape, item.text);
        if (index < shape.count) return index;
        if (fallback < shape.count) return fallback;
        return fail(source, unknown_variant(item.text, named_variants(shape)));
    }
    // A numeric tag is taken only from Content sources and only when the shape is not words_only.
    if (item.kind == Kind::Unsigned && source.flavour() == Flavour::Content && !shape.words_only) {
        // The named count assumes at most one fallback. With alternatives A, fallback F, B: named
        // is 2, and position 1 skips F and returns 2, which is B.
        const std::size_t named = fallback < shape.count ? shape.count - 1 : shape.count;
        if (item.unsigned_value < named) {
            // Positions count the named variants in declared order.
            std::size_t seen = 0;
            for (std::size_t i = 0; i < shape.count; ++i) {
                if (shape.alts[i].fallback) continue;
                if (seen++ == item.unsigned_value) return i;
            }
        }
        // A position out of range falls back when a fallback exists.
        if (fallback < shape.count) return fallback;
        return fail(source, invalid_value(item.describe(),
                                          fmt::format("variant index 0 <= i < {}", named)));
    }
    return fail_type(source, item, "variant identifier");
}

std::expected<void, Error> read_variant(Source& parent, const AltDesc& alt, Content content,
                                        void* out) {
    // The variant reads from its own source with the parent's nesting; its error is passed on
    // through fail on the parent.
    ContentSource source(content, parent.nesting());
    auto ok = alt.read(alt.codec, source, out);
    if (!ok) return fail(parent, std::move(ok).error());
    return {};
}

// Buffered content is held whole already: the tag is found in place and
// taken out, instead of moving every other member into a new map. What is
// refused, and in which order, is what the member-by-member walk refuses.
std::expected<void, Error> read_tagged_content(Source& source, const UnionShape& shape, void* out) {
    // The whole value is taken first; an object or array then needs room for one more level.
    Content whole = TDX_TRY(source.take_content());
    const Kind kind = whole.kind();
    const Nesting nesting = source.nesting();
    if ((kind == Kind::Object || kind == Kind::Array) && !nesting.can_open())
        return fail(source, recursion_limit_exceeded());
    if (kind == Kind::Object) {
        auto& map = whole.as_map();
        std::size_t chosen = shape.count;
        std::size_t at = 0;
        // The scan goes on after the tag is found so that a second tag is refused as a duplicate;
        // a bad tag value fails first.
        for (std::size_t i = 0; i < map.size(); ++i) {
            if (map[i].key != shape.tag_key) continue;
            if (chosen < shape.count) return fail(source, duplicate_field(shape.tag_key));
            // The tag's value is read through its own source over that entry.
            ContentSource tag(static_cast<const Content&>(map[i].value), source.nesting());
            auto index = read_tag(tag, shape);
            if (!index) return fail(source, std::move(index).error());
            chosen = *index;
            at = i;
        }
        if (chosen == shape.count) return fail(source, missing_field(shape.tag_key));
        // Only the tag entry is removed; the other members keep their order.
        map.erase(map.begin() + static_cast<std::ptrdiff_t>(at));
        return read_variant(source, shape.alts[chosen], std::move(whole), out);
    }
    if (kind == Kind::Array) {
        auto& sequence = whole.as_sequence();
        // In array form the first element is the tag; an empty array has none.
        if (sequence.empty()) return fail(source, missing_field(shape.tag_key));
        ContentSource tag(static_cast<const Content&>(sequence.front()), source.nesting());
        auto index = read_tag(tag, shape);
        if (!index) return fail(source, std::move(index).error());
        sequence.erase(sequence.begin());
        return read_variant(source, shape.alts[*index], std::move(whole), out);
    }
    // Any other kind is read once only to name its type in the error.
    ContentSource probe(static_cast<const Content&>(whole));
    auto item = TDX_TRY(probe.next());
    return fail_type(source, item, fmt::format("internally tagged enum {}", shape.name));
}

}  // namespace

std::expected<void, Error> read_tagged(Source& source, const UnionShape& shape, void* out) {
    // Content sources are handled in place.
    if (source.flavour() == Flavour::Content) return read_tagged_content(source, shape, out);
    auto item = TDX_TRY(source.next());
    if (item.kind == Kind::Object) {
        Content::Map rest;
        std::size_t chosen = shape.count;
        for (;;) {
            // Members other than the tag are buffered in input order; the tag itself is read
            // straight from the source.
            auto key = TDX_TRY(source.next_key());
            if (!key) break;
            if (*key == shape.tag_key) {
                if (chosen < shape.count) return fail(source, duplicate_field(shape.tag_key));
                auto tag = TDX_TRY(read_tag(source, shape));
                chosen = tag;
                continue;
            }
            std::string owned_key(*key);
            auto content = TDX_TRY(source.take_content());
            rest.push_back(ContentEntry{std::move(owned_key), std::move(content)});
        }
        // A missing tag is reported only after every member has been read.
        if (chosen == shape.count) return fail(source, missing_field(shape.tag_key));
        return read_variant(source, shape.alts[chosen], Content(std::move(rest)), out);
    }
    if (item.kind == Kind::Array) {
        // In array form the first element is the tag and the rest are buffered as a sequence.
        auto more = TDX_TRY(source.more_elements());
        if (!more) return fail(source, missing_field(shape.tag_key));
        auto tag = TDX_TRY(read_tag(source, shape));
        Content::Sequence rest;
        for (;;) {
            auto next = TDX_TRY(source.more_elements());
            if (!next) break;
            auto content = TDX_TRY(source.take_content());
            rest.push_back(std::move(content));
        }
        return read_variant(source, shape.alts[tag], Content(std::move(rest)), out);
    }
    return fail_type(source, item, fmt::format("internally tagged enum {}", shape.name));
}

std::expected<void, Error> read_external(Source& source, const UnionShape& shape, void* out) {
    auto item = TDX_TRY(source.next());
    // A bare word names a unit variant; a named variant carrying data is refused.
    if (item.kind == Kind::String) {
        const std::size_t index = named_index(shape, item.text);
        if (index == shape.count)
            return fail(source, unknown_variant(item.text, named_variants(shape)));
        const AltDesc& a = shape.alts[index];
        if (!a.unit) return fail(source, invalid_type("unit variant", "newtype variant"));
        // A unit alternative reads an empty map.
        Content empty{Content::Map{}};
        ContentSource unit_source(empty);
        return a.read(a.codec, unit_source, out);
    }
    if (item.kind != Kind::Object) return fail_type(source, item, "string or map");
    auto key = TDX_TRY(source.next_key());
    // An empty object, or one with a second entry, is refused before its key
    // is looked at (the second entry is seen here where the input says how
    // many it holds, after the payload otherwise).
    if (!key || source.remaining_hint() > 0)
        return fail(source, invalid_value("map", "map with a single key"));
    const std::string name(*key);
    const std::size_t index = named_index(shape, name);
    if (index == shape.count) return fail(source, unknown_variant(name, named_variants(shape)));
    const AltDesc& a = shape.alts[index];
    // A unit payload may be null, or, from Content sources, an object with no keys; anything else
    // is a type error.
    if (a.unit) {
        auto null = TDX_TRY(source.take_null());
        if (!null) {
            auto payload = TDX_TRY(source.next());
            bool empty_map = false;
            if (payload.kind == Kind::Object && source.flavour() == Flavour::Content) {
                auto inner = TDX_TRY(source.next_key());
                empty_map = !inner;
            }
            if (!empty_map) return fail_type(source, payload, "unit");
        }
        Content empty{Content::Map{}};
        ContentSource unit_source(empty);
        TDX_TRY_VOID(a.read(a.codec, unit_source, out));
    } else {
        // Alternatives carrying data read their payload directly from the source.
        TDX_TRY_VOID(a.read(a.codec, source, out));
    }
    // After the payload, any further key is refused.
    auto second = TDX_TRY(source.next_key());
    if (second) return fail(source, invalid_value("map", "map with a single key"));
    return {};
}

namespace {

// Whether an object's tag rules the alternative out: the first entry under
// the guard key holds a word the alternative does not take, or one of the
// words an excluding guard names.
bool guard_refuses(const AltDesc& alt, const Content& content) {
    // Guards apply only to objects and only to alternatives that declare guard words.
    if (alt.guard_count == 0 || content.kind() != Kind::Object) return false;
    for (const auto& entry : content.as_map()) {
        // The first entry under the guard key decides; a value that is not a string rules nothing
        // out.
        if (entry.key != alt.guard_key) continue;
        if (entry.value.kind() != Kind::String) return false;
        const std::string& word = entry.value.as_string();
        // A listed word refuses only when the guard excludes; an unlisted word refuses only when
        // it includes. With words {"a"}, not excluding, the word "b" refuses.
        for (std::size_t i = 0; i < alt.guard_count; ++i)
            if (alt.guard_words[i] == word) return alt.guard_excludes;
        return !alt.guard_excludes;
    }
    return false;
}

}  // namespace

namespace {

bool read_first_fitting(const Content& content, Nesting nesting, const UnionShape& shape,
                        void* out) {
    // Declared order is priority; each trial gets a fresh source over the same content, and a
    // failed trial's error is dropped.
    for (std::size_t i = 0; i < shape.count; ++i) {
        const AltDesc& a = shape.alts[i];
        if (guard_refuses(a, content)) continue;
        ContentSource trial(content, nesting);
        if (a.read(a.codec, trial, out)) return true;
    }
    return false;
}

}  // namespace

std::expected<void, Error> read_untagged(Source& source, const UnionShape& shape, void* out) {
    bool read = false;
    // Borrowed content spares a copy; skip() then moves the source past the value.
    if (const Content* held = source.borrow_content()) {
        read = read_first_fitting(*held, source.nesting(), shape, out);
        TDX_TRY_VOID(source.skip());
    } else {
        const Content content = TDX_TRY(source.take_content());
        read = read_first_fitting(content, source.nesting(), shape, out);
    }
    if (read) return {};
    // One error names the union only; the alternatives' own errors are not reported.
    return fail(source, Error{fmt::format("data did not match any variant of untagged enum {}",
                                          shape.name)});
}

}  // namespace platform::json
