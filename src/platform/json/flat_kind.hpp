#pragma once
// A record whose internally tagged kind shares the record's own object: the
// record's fields come first, then the tag and the kind's fields, as in
//
//     {"id":"s0.b1","anchor":{...},"kind":"table","table":{...}}
//
// It reads from objects only. The record's own fields are read where they
// stand (straight from the text when the input is text); every other entry is
// buffered in input order, and the kind is read from those entries after the
// object has ended, so its tag may stand anywhere and, being read from
// buffered content, may also be the variant's position. A field of the record
// met twice fails at once; a missing one fails before the kind is read.
//
//     inline constexpr auto BLOCK_OWN = json::record<Block>("Block",
//         json::field<&Block::id>("id", json::STR), ...);
//     inline constexpr json::FlatKindCodec<Block, &Block::kind> BLOCK{BLOCK_OWN, BLOCK_KINDS};

#include <cstddef>
#include <expected>

#include "platform/json/record.hpp"
#include "platform/json/union.hpp"

namespace platform::json {

// An internally tagged union read from the entries of an object that is
// already buffered: the tag entry is taken out and the variant reads the
// entries left, in place, with no second buffering. As in buffered content,
// the tag may be a name or a position. Unions with a fallback alternative are
// not read this way.
std::expected<void, Error> read_tagged_entries(Content::Map& entries, const UnionShape& shape,
                                               void* out);

// The object form of a record's own fields: the entries that are not among
// them are kept in `rest`, in input order. Called with the object entered.
std::expected<void, Error> read_own_entries(Source& source, const RecordShape& shape, void* record,
                                            Content::Map& rest);
// The same over an object already buffered: its own fields are read and the
// entries left are moved to the front of `entries`, which keeps only them.
std::expected<void, Error> read_own_entries(Content::Map& entries, const RecordShape& shape,
                                            void* record);

template <class R, auto KindMember>
class FlatKindCodec final : public Codec<R> {
    using U = typename detail::member_pointer_traits<decltype(KindMember)>::member;

  public:
    template <std::size_t F, std::size_t N>
    constexpr FlatKindCodec(const RecordCodec<R, F>& own, const UnionCodec<U, N>& kind)
        : own_(&own), kind_(&kind), kind_shape_(&union_shape<N>) {}

    // Reads into `out` directly: records this large are costly to move, and
    // every caller drops the value when the read fails.
    std::expected<void, Error> read(Source& source, R& out) const override {
        const RecordShape shape = own_->shape();
        Content::Map rest;
        if (source.flavour() == Flavour::Content) {
            // Already buffered: the object is taken whole and read in place.
            auto content = TDX_TRY(source.take_content());
            if (content.kind() != Kind::Object) {
                ContentSource found(content);
                auto item = TDX_TRY(found.next());
                return fail_type(source, item, shape.expecting());
            }
            rest = std::move(content.as_map());
            TDX_TRY_VOID(read_own_entries(rest, shape, &out));
        } else {
            auto item = TDX_TRY(source.next());
            if (item.kind != Kind::Object) return fail_type(source, item, shape.expecting());
            rest.reserve(4);
            TDX_TRY_VOID(read_own_entries(source, shape, &out, rest));
        }
        if (auto ok = read_tagged_entries(rest, kind_shape_(kind_), &(out.*KindMember)); !ok)
            return fail(source, std::move(ok).error());
        return {};
    }

    Value to_value(const R& value) const override {
        Object object;
        record_to_object(own_->shape(), &value, object);
        Value kind = kind_->to_value(value.*KindMember);
        if (kind.is_object())
            for (auto& member : kind.as_object().members())
                object.insert_or_assign(member.key, member.value);
        return Value(std::move(object));
    }

    void write(TextWriter& writer, const R& value) const override {
        writer.begin_object();
        write_record_entries(writer, own_->shape(), &value);
        const U& kind = value.*KindMember;
        const UnionShape shape = kind_shape_(kind_);
        const AltDesc& alt = shape.alts[kind.index()];
        writer.key(shape.tag_key).string(alt.name);
        alt.write_entries(alt.codec, writer, &kind);
        writer.end_object();
    }

  private:
    template <std::size_t N>
    static UnionShape union_shape(const Codec<U>* codec) {
        return static_cast<const UnionCodec<U, N>*>(codec)->shape();
    }

    const RecordCodecBase<R>* own_;
    const Codec<U>* kind_;
    UnionShape (*kind_shape_)(const Codec<U>*);
};

}  // namespace platform::json
