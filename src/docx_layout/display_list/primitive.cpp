/*
 * Reads and writes one drawing primitive through a tagged union of seven kind codecs, keyed by the
 * "kind" member. Reading hands the source straight to that union. Writing first passes the kind
 * through undoubled, which drops the metadata's copy of opacity or decorative when the kind
 * already holds one, so each key appears once in the object. Primitive::metadata reaches the
 * shared metadata whichever alternative is held.
 */
#include "docx_layout/display_list/primitive.hpp"

#include <optional>

#include "platform/json/union.hpp"

namespace docx_layout {

namespace json = platform::json;

namespace {

constinit const json::UnionCodec<PrimitiveKind, 7> PRIMITIVE_KINDS = json::tagged<PrimitiveKind>(
    "Primitive", "kind", json::alt("text", TEXT_RUN_PRIMITIVE), json::alt("glyphRun", GLYPH_RUN),
    json::alt("rect", RECT), json::alt("line", LINE), json::alt("image", IMAGE),
    json::alt("shape", SHAPE), json::alt("decoration", DECORATION));

// The kinds whose own fields share a name with a metadata key.
template <class Kind>
bool doubles_a_key(const Kind& kind) {
    bool doubled = false;
    // The requires test is checked at compile time, so kinds without opacity or decorative skip it
    // and yield false.
    if constexpr (requires { kind.opacity; })
        doubled |= kind.opacity.has_value() && kind.metadata.opacity.has_value();
    // decorative is a plain bool, so only a true value counts as doubled.
    if constexpr (requires { kind.decorative; })
        doubled |= kind.decorative && kind.metadata.decorative.has_value();
    return doubled;
}

// The same primitive with the metadata's copy of a doubled key dropped; only
// made when a key is doubled, which display-list construction can do but a
// read never does.
std::optional<PrimitiveKind> undoubled(const PrimitiveKind& kind) {
    return std::visit(
        [](const auto& k) -> std::optional<PrimitiveKind> {
            if (!doubles_a_key(k)) return std::nullopt;
            auto copy = k;
            // Each key is checked again: a copy made because decorative was doubled may hold no
            // opacity, and then the metadata's opacity must stay. Example: an image with opacity
            // 0.5 and metadata opacity 0.8 writes opacity 0.5 once.
            if constexpr (requires { copy.opacity; })
                if (copy.opacity) copy.metadata.opacity.reset();
            if constexpr (requires { copy.decorative; })
                if (copy.decorative) copy.metadata.decorative.reset();
            return PrimitiveKind(std::move(copy));
        },
        kind);
}

}  // namespace

constinit const PrimitiveCodec PRIMITIVE;

std::expected<void, json::Error> PrimitiveCodec::read(json::Source& source, Primitive& out) const {
    return PRIMITIVE_KINDS.read(source, out.kind);
}

platform::json::Value PrimitiveCodec::to_value(const Primitive& primitive) const {
    if (auto mended = undoubled(primitive.kind)) return PRIMITIVE_KINDS.to_value(*mended);
    return PRIMITIVE_KINDS.to_value(primitive.kind);
}

void PrimitiveCodec::write(platform::json::TextWriter& writer, const Primitive& primitive) const {
    if (auto mended = undoubled(primitive.kind)) return PRIMITIVE_KINDS.write(writer, *mended);
    PRIMITIVE_KINDS.write(writer, primitive.kind);
}

PrimitiveMetadata& Primitive::metadata() {
    // Every alternative must have a metadata member of type PrimitiveMetadata, or this visit does
    // not compile.
    return std::visit([](auto& kind) -> PrimitiveMetadata& { return kind.metadata; }, kind);
}

const PrimitiveMetadata& Primitive::metadata() const {
    return std::visit([](const auto& kind) -> const PrimitiveMetadata& { return kind.metadata; },
                      kind);
}

std::expected<Primitive, platform::json::Error> Primitive::read_json(std::string_view text) {
    return platform::json::read_text(text, PRIMITIVE);
}

void Primitive::write_json(platform::json::TextWriter& writer) const {
    PRIMITIVE.write(writer, *this);
}

}  // namespace docx_layout
