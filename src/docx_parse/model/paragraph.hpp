#pragma once
// A paragraph with its identity, properties and content. Including this
// header makes every block kind but tables complete.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "docx_parse/model/block.hpp"
#include "docx_parse/model/inline.hpp"
#include "docx_parse/model/list_rendering.hpp"
#include "docx_parse/model/paragraph_formatting.hpp"
#include "docx_parse/model/raw_xml.hpp"
#include "docx_parse/model/section.hpp"
#include "docx_parse/model/tracked_change.hpp"
#include "platform/core/boxed.hpp"

namespace docx_parse {

struct Paragraph {
    static constexpr std::string_view type = "paragraph";
    std::optional<std::string> paraId;  // as written, case kept
    std::optional<bool> repeatedParaId;
    // The two texts below are rare; boxed, a paragraph does not take their room.
    platform::Boxed<std::string> paraIdAttribute;  // name of an unusable w14 id
    std::optional<std::uint32_t> sourceOrdinal;
    std::optional<std::string> textId;
    std::vector<RawAttribute> extraAttributes;
    platform::Boxed<ParagraphFormatting> formatting;
    platform::Boxed<std::vector<ParagraphPropertyChange>> propertyChanges;
    platform::Boxed<TrackedChangeInfo> pPrIns;
    platform::Boxed<TrackedChangeInfo> pPrDel;
    ParagraphContentList content;
    std::vector<WrapperSpan> wrappers;  // around stretches of `content`
    platform::Boxed<ListRendering> listRendering;
    std::optional<bool> renderedPageBreakBefore;  // true or absent
    platform::Boxed<SectionProperties> sectionProperties;
    // The mark's `w:sectPr` as written, kept when no section reader is
    // wired in so that a save can write it back unchanged.
    platform::Boxed<std::string> rawSectionPropertiesXml;

    bool operator==(const Paragraph&) const;
};

// Whether the paragraph, sitting in `arena`'s memory, owns and holds nothing
// that its ending would give back: every text, list and shared formatting
// of it in `arena` itself, and its rare parts unset. Such a paragraph goes
// with the arena's memory unvisited (`Shared::let_drop_with_arena`).
bool drops_with_arena(const Paragraph& paragraph, const platform::RecordArena& arena);

inline BlockContent make_block(Paragraph paragraph) {
    return BlockContent{Shared<Paragraph>::make(std::move(paragraph))};
}
inline BlockContent make_block(BlockSdt sdt) {
    return BlockContent{Shared<BlockSdt>::make(std::move(sdt))};
}
inline BlockContent make_block(RawInlineXml raw) {
    return BlockContent{Shared<RawInlineXml>::make(std::move(raw))};
}

// Read access to a paragraph block, or nothing for other kinds.
inline const Paragraph* as_paragraph(const BlockContent& block) {
    auto* handle = std::get_if<Shared<Paragraph>>(&block.value);
    return handle ? &handle->get() : nullptr;
}

// Write access to a paragraph block, copying it first when it is shared.
inline Paragraph* paragraph_make_mut(BlockContent& block) {
    auto* handle = std::get_if<Shared<Paragraph>>(&block.value);
    return handle ? &handle->make_mut() : nullptr;
}

}  // namespace docx_parse
