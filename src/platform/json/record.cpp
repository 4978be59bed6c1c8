/*
 * Reads and writes records described by a RecordShape, which is a table of field descriptors whose
 * function pointers do the typed work. The file also holds the scalar codecs that fields use.
 * read_record takes an object, or an array unless the shape is object_only. In an object, keys are
 * matched to fields, duplicates and missing required fields are refused, and unseen optional
 * fields are cleared. In an array, elements fill the non-extension fields in order. Flattened
 * fields are nested records that share the parent's keys, and writing goes either to a value-tree
 * Object or straight to a TextWriter, with each field following its write rule.
 */
#include "platform/json/record.hpp"

#include "platform/json/keyed_entries.hpp"

#include <fmt/format.h>
#include <array>
#include <bitset>
#include <cmath>
#include <limits>
#include <optional>

namespace platform::json {

std::string RecordShape::expecting() const {
    return fmt::format("{} {}", prefix, name);
}

std::string RecordShape::expecting_elements() const {
    const std::size_t n = array_count();
    // For a shape with three positional fields: "<prefix> <name> with 3 elements"; a single one
    // drops the plural s.
    return fmt::format("{} {} with {} element{}", prefix, name, n, n == 1 ? "" : "s");
}

std::size_t RecordShape::array_count() const {
    std::size_t n = 0;
    // Extension fields take no array position, so they are left out of the expected length.
    for (std::size_t i = 0; i < count; ++i) n += fields[i].extension ? 0 : 1;
    return n;
}

// ---- scalar codecs

std::expected<void, Error> F64Codec::read(Source& source, double& out) const {
    auto item = TDX_TRY(source.next());
    if (!item.is_number()) return fail_type(source, item, "f64");
    // Any numeric kind, whether unsigned, negative or float, is accepted and converted.
    out = item.to_double();
    return {};
}

std::expected<void, Error> F64OrNanCodec::read(Source& source, double& out) const {
    auto item = TDX_TRY(source.next());
    // null reads as a quiet NaN instead of being refused.
    if (item.kind == Kind::Null) {
        out = std::numeric_limits<double>::quiet_NaN();
        return {};
    }
    if (!item.is_number()) return fail_type(source, item, "f64");
    out = item.to_double();
    return {};
}

Value F64Codec::to_value(const double& value) const {
    // Non-finite doubles become a null Value.
    return std::isfinite(value) ? Value(value) : Value();
}

void F64Codec::write(TextWriter& writer, const double& value) const {
    writer.f64(value);
}

std::expected<void, Error> BoolCodec::read(Source& source, bool& out) const {
    auto item = TDX_TRY(source.next());
    if (item.kind != Kind::Bool) return fail_type(source, item, "a boolean");
    out = item.boolean;
    return {};
}

std::expected<void, Error> StringCodec::read(Source& source, std::string& out) const {
    auto item = TDX_TRY(source.next());
    if (item.kind != Kind::String) return fail_type(source, item, "a string");
    out = std::move(item.text);
    return {};
}

template <class T>
std::expected<void, Error> UnsignedCodec<T>::read(Source& source, T& out) const {
    auto item = TDX_TRY(source.next());
    // A negative number is refused as a wrong value, not a wrong type, as is an unsigned one above
    // T's range: 300 for a uint8.
    if (item.kind == Kind::Negative) return fail(source, invalid_value(item.describe(), expecting));
    if (item.kind != Kind::Unsigned) return fail_type(source, item, expecting);
    if (item.unsigned_value > std::numeric_limits<T>::max())
        return fail(source, invalid_value(item.describe(), expecting));
    out = static_cast<T>(item.unsigned_value);
    return {};
}

template struct UnsignedCodec<std::uint8_t>;
template struct UnsignedCodec<std::uint16_t>;
template struct UnsignedCodec<std::uint32_t>;
template struct UnsignedCodec<std::uint64_t>;

std::expected<void, Error> I64Codec::read(Source& source, std::int64_t& out) const {
    auto item = TDX_TRY(source.next());
    if (item.kind == Kind::Negative) {
        out = item.negative_value;
        return {};
    }
    if (item.kind != Kind::Unsigned) return fail_type(source, item, "i64");
    // 2^63 and above fit the unsigned item but not an int64, so they are refused as invalid
    // values.
    if (item.unsigned_value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return fail(source, invalid_value(item.describe(), "i64"));
    out = static_cast<std::int64_t>(item.unsigned_value);
    return {};
}

std::expected<void, Error> WordCodec::read(Source& source, std::string& out) const {
    auto item = TDX_TRY(source.next());
    if (item.kind != Kind::String) return fail_type(source, item, "a string");
    // Only the single fixed word is accepted, and the refusal lists it as the one known variant.
    if (item.text != word) return fail(source, unknown_variant(item.text, variant_list(&word, 1)));
    out = std::move(item.text);
    return {};
}

std::expected<void, Error> JsonValueCodec::read(Source& source, Value& out) const {
    // The whole next value, whatever its kind, is taken as a value tree.
    auto value = TDX_TRY(source.take_value());
    out = std::move(value);
    return {};
}

std::expected<void, Error> JsonNumberCodec::read(Source& source, Value& out) const {
    auto item = TDX_TRY(source.next());
    // The number keeps its kind, so an integer stays an integer in the Value.
    switch (item.kind) {
        case Kind::Unsigned:
            out = Value(item.unsigned_value);
            return {};
        case Kind::Negative:
            out = Value(item.negative_value);
            return {};
        case Kind::Float:
            out = Value(item.float_value);
            return {};
        default:
            return fail_type(source, item, "a JSON number");
    }
}

// ---- keyed entries

Error pair_error(const Source& source, const Item& found) {
    // Unlike short_pair_error, this one is given the source's location.
    return source.locate(invalid_type(found.describe(), "a tuple of size 2"));
}

Error short_pair_error(std::size_t length) {
    return invalid_length(length, "a tuple of size 2");
}

// ---- the record engine

namespace {

// The largest size_t, which no field index reaches.
constexpr std::size_t NOT_FOUND = static_cast<std::size_t>(-1);

std::size_t find_field(const RecordShape& shape, std::string_view key) {
    for (std::size_t i = 0; i < shape.count; ++i) {
        const FieldDesc& f = shape.fields[i];
        // Only the record's own keys match; keys of flattened records are looked up through
        // shape_has_key.
        if (!f.flattened && f.key == key) return i;
    }
    return NOT_FOUND;
}

bool shape_has_key(const RecordShape& shape, std::string_view key) {
    for (std::size_t i = 0; i < shape.count; ++i) {
        const FieldDesc& f = shape.fields[i];
        if (f.flattened) {
            // Recurses, so keys of flattened records nested at any depth count.
            if (shape_has_key(f.flat_shape(f.codec), key)) return true;
        } else if (f.key == key) {
            return true;
        }
    }
    return false;
}

// A flattened record reads the entries its parent did not claim, and takes
// the ones it knows away from any later flattened record. The last one reads
// them in place, moving their values out, since no one reads them after it.
std::expected<void, Error> read_flattened(Source& parent, const FieldDesc& field, void* record,
                                          Content::Map& rest, bool more_follow) {
    // The shape of the nested record, got from the field's codec.
    const RecordShape nested = field.flat_shape(field.codec);
    {
        // The set-aside entries are moved into a Content so that a ContentSource can read them as
        // one object.
        Content view(std::move(rest));
        auto ok = [&] {
            if (more_follow) {
                // Over a const node the source copies what it hands out, which leaves the entries
                // whole for the records that follow.
                ContentSource source(static_cast<const Content&>(view), parent.nesting());
                return read_record(source, nested, field.in(record));
            }
            // The last flattened record reads over a mutable node, which moves values out of
            // entries that nobody reads again.
            ContentSource source(view, parent.nesting());
            return read_record(source, nested, field.in(record));
        }();
        // The map is moved back before the error is checked, so rest holds the entries in either
        // case.
        rest = std::move(view.as_map());
        if (!ok) return fail(parent, std::move(ok).error());
    }
    if (more_follow)
        std::erase_if(rest, [&](const ContentEntry& e) { return shape_has_key(nested, e.key); });
    return {};
}

// Flattened records read from buffered content straight off their parent's
// entries, each value borrowed where it lies, instead of setting the entries
// aside and reading them a second time. It gives what setting aside gives,
// refusals and their order included: a flattened record's first refusal is
// held until the parent's own entries have all been read, and then given in
// the order of the fields. Flattened records that hold flattened records of
// their own, and text, whose errors carry positions, take the long way.
struct FlatReading {
    // Index, in the parent's shape, of the flattened field this state belongs to.
    std::size_t field = 0;
    RecordShape shape;
    std::bitset<MAX_RECORD_FIELDS> seen;
    // The first refusal; once set, the record reads no more entries.
    std::optional<Error> refused;
};

// A parent with more flattened fields than this takes the long way.
constexpr std::size_t MAX_DIRECT_FLATTENED = 4;

struct FlatReadings {
    std::array<FlatReading, MAX_DIRECT_FLATTENED> items;
    std::size_t count = 0;

    FlatReading* of_field(std::size_t field) {
        for (std::size_t i = 0; i < count; ++i)
            if (items[i].field == field) return &items[i];
        return nullptr;
    }
};

// Whether the flattened fields can be read straight off the parent's
// entries, and their states if so.
bool plan_direct_flattening(const Source& source, const RecordShape& shape, FlatReadings& plan) {
    // Only buffered content qualifies; other flavours set entries aside.
    if (source.flavour() != Flavour::Content) return false;
    for (std::size_t i = 0; i < shape.count; ++i) {
        const FieldDesc& f = shape.fields[i];
        if (!f.flattened) continue;
        // Returning false here may leave plan partly filled, but then direct is false and the plan
        // is never read.
        if (plan.count == MAX_DIRECT_FLATTENED) return false;
        const RecordShape nested = f.flat_shape(f.codec);
        for (std::size_t j = 0; j < nested.count; ++j)
            if (nested.fields[j].flattened) return false;
        plan.items[plan.count++] = FlatReading{i, nested, {}, std::nullopt};
    }
    return true;
}

// One entry the parent does not know, offered to the first flattened record
// that does; a refusal is kept for later and ends that record's reading.
std::expected<void, Error> read_flat_entry(Source& source, std::string_view key, void* record,
                                           const RecordShape& shape, FlatReadings& plan) {
    // Records are tried in field order, and the first one that knows the key gets it.
    for (std::size_t k = 0; k < plan.count; ++k) {
        FlatReading& flat = plan.items[k];
        const std::size_t index = find_field(flat.shape, key);
        if (index == NOT_FOUND) continue;
        if (!flat.refused) {
            if (flat.seen[index]) {
                // A repeated key refuses the record at once, in the same way a duplicate in the
                // parent does.
                flat.refused = duplicate_field(key);
            } else {
                flat.seen[index] = true;
                const FieldDesc& f = flat.shape.fields[index];
                const FieldDesc& holder = shape.fields[flat.field];
                // borrow_content gives a const Content, so the value is read as a copy where it
                // lies and the parent's entry stays in place.
                ContentSource value(*source.borrow_content(), source.nesting());
                auto ok = f.read(f.codec, value, f.in(holder.in(record)));
                if (!ok) flat.refused = std::move(ok).error();
            }
        }
        // Even a record that has already refused claims the key, so later flattened records never
        // see it.
        break;
    }
    // The parent always steps past the value, whether it was read, refused or unknown to every
    // record.
    return source.skip();
}

// The end of a flattened record read straight off its parent: its kept
// refusal, else its first missing required field.
std::expected<void, Error> finish_flat(Source& source, const FieldDesc& holder, void* record,
                                       FlatReading& flat) {
    // A kept refusal comes before any missing field.
    if (flat.refused) return fail(source, std::move(*flat.refused));
    void* nested = holder.in(record);
    for (std::size_t j = 0; j < flat.shape.count; ++j) {
        const FieldDesc& f = flat.shape.fields[j];
        if (flat.seen[j]) continue;
        if (f.presence == Presence::Required) return fail(source, missing_field(f.key));
        // Optional fields that were not seen are reset through clear, when they have one.
        if (f.clear != nullptr) f.clear(f.in(nested));
    }
    return {};
}

std::expected<void, Error> read_object_form(Source& source, const RecordShape& shape,
                                            void* record) {
    std::bitset<MAX_RECORD_FIELDS> seen;
    Content::Map rest;
    bool has_flattened = false;
    // The flattened field with the highest index is the one that may move values out of the
    // entries it reads.
    std::size_t last_flattened = 0;
    for (std::size_t i = 0; i < shape.count; ++i)
        if (shape.fields[i].flattened) {
            has_flattened = true;
            last_flattened = i;
        }
    FlatReadings plan;
    // direct is decided once per object, before any key is read.
    const bool direct = has_flattened && plan_direct_flattening(source, shape, plan);
    for (;;) {
        auto key = TDX_TRY(source.next_key());
        if (!key) break;
        const std::size_t index = find_field(shape, *key);
        if (index == NOT_FOUND) {
            if (direct) {
                TDX_TRY_VOID(read_flat_entry(source, *key, record, shape, plan));
                continue;
            }
            // Entries no field knows are kept for the flattened records, which read them after the
            // loop; without flattened fields they are skipped.
            if (has_flattened) {
                std::string owned_key(*key);
                auto content = TDX_TRY(source.take_content());
                rest.push_back(ContentEntry{std::move(owned_key), std::move(content)});
                continue;
            }
            TDX_TRY_VOID(source.skip());
            continue;
        }
        // A key repeated among the parent's own fields is refused at once.
        if (seen[index]) return fail(source, duplicate_field(*key));
        seen[index] = true;
        const FieldDesc& f = shape.fields[index];
        TDX_TRY_VOID(f.read(f.codec, source, f.in(record)));
    }
    // Fields are finished in their declared order, so the errors of flattened records come in
    // field order after the parent's entries have all been read.
    for (std::size_t i = 0; i < shape.count; ++i) {
        const FieldDesc& f = shape.fields[i];
        if (f.flattened) {
            if (direct)
                TDX_TRY_VOID(finish_flat(source, f, record, *plan.of_field(i)));
            else
                TDX_TRY_VOID(read_flattened(source, f, record, rest, i < last_flattened));
            continue;
        }
        if (seen[i]) continue;
        if (f.presence == Presence::Required) return fail(source, missing_field(f.key));
        if (f.clear != nullptr) f.clear(f.in(record));
    }
    return {};
}

std::expected<void, Error> read_array_form(Source& source, const RecordShape& shape, void* record) {
    // Once the array ends, the remaining fields are not read, and more_elements is not called
    // again.
    bool ended = false;
    std::size_t position = 0;
    for (std::size_t i = 0; i < shape.count; ++i) {
        const FieldDesc& f = shape.fields[i];
        if (f.extension) continue;
        // The position among positional fields, which is also the count of elements read so far.
        const std::size_t at = position++;
        if (!ended) {
            auto more = TDX_TRY(source.more_elements());
            ended = !more;
        }
        if (ended) {
            // Only Defaulted fields are cleared at the end of the array; LeftOff ones keep their
            // current value.
            if (f.presence == Presence::Defaulted && f.clear != nullptr) f.clear(f.in(record));
            if (f.presence == Presence::LeftOff || f.presence == Presence::Defaulted) continue;
            // For [1] against three required positional fields, the second field fails with length
            // 1, followed by the text from expecting_elements.
            return fail(source, invalid_length(at, shape.expecting_elements()));
        }
        TDX_TRY_VOID(f.read(f.codec, source, f.in(record)));
    }
    if (ended) return {};
    auto more = TDX_TRY(source.more_elements());
    // After every positional field is read, any further element makes the array too long.
    if (more) return std::unexpected(source.locate(source.too_long(shape.array_count())));
    return {};
}

}  // namespace

std::expected<void, Error> read_record(Source& source, const RecordShape& shape, void* record) {
    auto item = TDX_TRY(source.next());
    if (item.kind == Kind::Object) return read_object_form(source, shape, record);
    // Array form is refused for object_only shapes, which then get the type error.
    if (item.kind == Kind::Array && !shape.object_only)
        return read_array_form(source, shape, record);
    return fail_type(source, item, shape.expecting());
}

namespace {

bool should_write(const FieldDesc& f, const void* record) {
    switch (f.write_rule) {
        case WriteRule::Always:
        case WriteRule::NullWhenAbsent:
            return true;
        case WriteRule::OmitAbsent:
        case WriteRule::OmitEmpty:
        case WriteRule::OmitFalse:
            return f.has_value(f.in(record));
        case WriteRule::Never:
            return false;
    }
    // Reached only for a write_rule outside the listed ones.
    return true;
}

}  // namespace

const FieldDesc* field_of(const RecordShape& shape, std::string_view key) {
    for (std::size_t i = 0; i < shape.count; ++i)
        if (!shape.fields[i].flattened && shape.fields[i].key == key) return &shape.fields[i];
    return nullptr;
}

std::optional<Value> field_to_value(const FieldDesc& field, const void* record) {
    // nullopt means the field's write rule leaves it out.
    if (!should_write(field, record)) return std::nullopt;
    return field.to_value(field.codec, field.in(record));
}

namespace {

// `spare` members more are reserved than the fields written.
void write_record_object(const RecordShape& shape, const void* record, Object& out,
                         std::size_t spare) {
    // The key_order table is used only when the object starts empty; keys are then added with
    // append_sorted in the table's sequence instead of through insert_or_assign.
    if (shape.key_order != nullptr && out.empty()) {
        // Sized for the fields written, not the table: most records leave
        // most of their fields out, and a whole document's value tree holds
        // one such object per run.
        constexpr std::size_t MOST_PICKED = 64;
        std::array<std::uint16_t, MOST_PICKED> picked;
        std::size_t count = 0;
        std::size_t k = 0;
        // The first pass keeps at most 64 fields to write, which lets most records reserve an
        // exact size.
        for (; k < shape.count && count < MOST_PICKED; ++k)
            if (should_write(shape.fields[shape.key_order[k]], record))
                picked[count++] = static_cast<std::uint16_t>(shape.key_order[k]);
        // If the scan stopped early, every unscanned field is counted as if written: with 100
        // fields and 64 picked by k = 80, the reservation is 64 + 20 + spare.
        out.reserve(count + (k < shape.count ? shape.count - k : 0) + spare);
        for (std::size_t p = 0; p < count; ++p) {
            const FieldDesc& f = shape.fields[picked[p]];
            out.append_sorted(std::string(f.key), f.to_value(f.codec, f.in(record)));
        }
        // Goes on from where the first pass stopped, so each field is checked only once.
        for (; k < shape.count; ++k) {
            const FieldDesc& f = shape.fields[shape.key_order[k]];
            if (should_write(f, record))
                out.append_sorted(std::string(f.key), f.to_value(f.codec, f.in(record)));
        }
        return;
    }
    for (std::size_t i = 0; i < shape.count; ++i) {
        const FieldDesc& f = shape.fields[i];
        if (f.flattened) {
            // A flattened record's members are merged into the same object.
            record_to_object(f.flat_shape(f.codec), f.in(record), out);
            continue;
        }
        if (!should_write(f, record)) continue;
        // insert_or_assign lets a later field overwrite an earlier entry with the same key,
        // including one that a flattened record wrote.
        out.insert_or_assign(std::string(f.key), f.to_value(f.codec, f.in(record)));
    }
}

}  // namespace

void record_to_object(const RecordShape& shape, const void* record, Object& out) {
    write_record_object(shape, record, out, 1);  // and a union's tag
}

void record_to_sized_object(const RecordShape& shape, const void* record, Object& out) {
    write_record_object(shape, record, out, 0);
}

void write_record_entries(TextWriter& writer, const RecordShape& shape, const void* record) {
    // Only keys and values are written, with no object delimiters, so flattened records write
    // their entries inline in the same object.
    for (std::size_t i = 0; i < shape.count; ++i) {
        const FieldDesc& f = shape.fields[i];
        if (f.flattened) {
            write_record_entries(writer, f.flat_shape(f.codec), f.in(record));
            continue;
        }
        // The member is found once, for the write rule and the write.
        const void* member = nullptr;
        switch (f.write_rule) {
            case WriteRule::Never:
                continue;
            case WriteRule::OmitAbsent:
            case WriteRule::OmitEmpty:
            case WriteRule::OmitFalse:
                member = f.in(record);
                // A field whose optional value is absent is skipped, and no key is written for it.
                if (!f.has_value(member)) continue;
                break;
            case WriteRule::Always:
            case WriteRule::NullWhenAbsent:
                member = f.in(record);
                break;
        }
        // A key_length of zero means the key is passed without an explicit length.
        if (f.key_length != 0)
            writer.key(f.key, f.key_length);
        else
            writer.key(f.key);
        f.write(f.codec, writer, member);
    }
}

}  // namespace platform::json
