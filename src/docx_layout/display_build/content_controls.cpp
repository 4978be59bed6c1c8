// The content controls around a block, stamped on the primitives drawn for
// it: the innermost control as "sdt" and the whole chain as "sdtPath".
// Painters of nested blocks stamp their own first, and the tagging of an
// outer block leaves those alone, so the innermost control always wins.

#include "docx_layout/display_build/content_controls.hpp"

namespace docx_layout {

SdtAttrs sdt_attrs_from_group(const SdtGroupIn& group, std::uint64_t depth) {
    return SdtAttrs{
        .group_id = group.id,
        .sdt_type = group.sdt_type,
        .depth = depth,
        .tag = group.tag,
        .alias = group.alias,
        .lock = group.lock,
        .checked = group.checked,
        .bound = group.bound,
        .repeating_item = group.repeating_item,
    };
}

SdtAttrs clone_sdt_attrs(const SdtAttrs& attrs) {
    return attrs;
}

std::vector<SdtAttrs> sdt_path_from_groups(const std::vector<SdtGroupIn>& groups) {
    std::vector<SdtAttrs> path;
    path.reserve(groups.size());
    for (std::size_t i = 0; i < groups.size(); ++i)
        path.push_back(sdt_attrs_from_group(groups[i], i + 1));
    return path;
}

void tag_content_controls(std::vector<Primitive>& primitives, std::size_t from,
                          const std::vector<SdtGroupIn>& groups) {
    if (groups.empty()) return;
    std::vector<SdtAttrs> path = sdt_path_from_groups(groups);
    const SdtAttrs& innermost = path.back();
    for (std::size_t i = from; i < primitives.size(); ++i) {
        if (std::holds_alternative<LinePrimitive>(primitives[i].kind)) continue;
        PrimitiveMetadata& metadata = primitives[i].metadata();
        if (metadata.sdt) continue;
        metadata.sdt = clone_sdt_attrs(innermost);
        metadata.sdt_path = path;
    }
}

}  // namespace docx_layout
