#pragma once
// One drawing instruction of a page: a union of seven kinds tagged by "kind",
// the tag written first and the kind's fields beside it in the same object.

#include <expected>
#include <variant>

#include "docx_layout/display_list/primitive_kinds.hpp"
#include "docx_layout/display_list/text_primitives.hpp"
#include "platform/json/codec.hpp"

namespace docx_layout {

using PrimitiveKind =
    std::variant<TextRunPrimitive, GlyphRunPrimitive, RectPrimitive, LinePrimitive, ImagePrimitive,
                 ShapePrimitive, DecorationPrimitive>;

struct Primitive {
    PrimitiveKind kind;

    // Every kind carries one; painters stamp it whatever the kind.
    PrimitiveMetadata& metadata();
    const PrimitiveMetadata& metadata() const;

    static std::expected<Primitive, platform::json::Error> read_json(std::string_view text);
    void write_json(platform::json::TextWriter& writer) const;
    bool operator==(const Primitive&) const = default;
};

// Writes "opacity" and "decorative" once where the kind and its metadata
// both hold one: the kind's value when it has one, else the metadata's,
// which then reads back as the kind's own.
struct PrimitiveCodec final : platform::json::Codec<Primitive> {
    constexpr PrimitiveCodec() = default;
    std::expected<void, platform::json::Error> read(platform::json::Source& source,
                                                    Primitive& out) const override;
    platform::json::Value to_value(const Primitive& primitive) const override;
    void write(platform::json::TextWriter& writer, const Primitive& primitive) const override;
};

extern const PrimitiveCodec PRIMITIVE;

}  // namespace docx_layout
