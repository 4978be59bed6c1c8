/*
 * Walks the body's paragraphs in document order, giving each an ordinal, and swaps a derived fresh
 * ID into each paragraph marked as repeating while recording the fresh and read IDs under that
 * ordinal. The restore pass walks the same order and undoes each swap whose fresh ID is still in
 * place. Both passes advance the ordinal for every paragraph before any skip, so their counts line
 * up.
 */
#include "docx_parse/package/para_id_renames.hpp"

#include <optional>
#include <set>

#include <fmt/format.h>

#include "docx_parse/model/block_walk.hpp"
#include "docx_parse/model/paragraph.hpp"
#include "docx_parse/paragraph_identity/paragraph_id_derivation.hpp"

namespace docx_parse {

void assign_fresh_para_ids(std::vector<BlockContent>& blocks, std::span<const PackageEntry> entries,
                           ParaIdRenameMap& renames) {
    std::uint64_t ordinal = 0;
    // Scanning every part for used IDs is costly, and most packages never
    // need it.
    std::optional<std::set<std::uint32_t>> used;
    walk_blocks_mut(blocks, [&](BlockContent& block) {
        const Paragraph* paragraph = as_paragraph(block);
        if (paragraph == nullptr) return;
        const std::uint64_t own_ordinal = ordinal++;
        if (paragraph->repeatedParaId != true) return;
        // The used set is built only when the first repeating paragraph appears, then grows with
        // each fresh ID so later derivations avoid it.
        if (!used) used = collect_used_paragraph_ids(entries);
        const std::optional<std::uint32_t> fresh =
            derive_paragraph_id(fmt::format("body#{}", own_ordinal), *used);
        if (!fresh) return;
        used->insert(*fresh);
        Paragraph& writable = *paragraph_make_mut(block);
        std::string fresh_text = fmt::format("{:08X}", *fresh);
        // A paragraph with no paraId gets a fresh one but no entry, so the restore pass leaves it
        // with the fresh ID.
        if (writable.paraId) renames[own_ordinal] = ParaIdRename{fresh_text, *writable.paraId};
        writable.paraId = std::move(fresh_text);
        writable.repeatedParaId.reset();
    });
}

void restore_original_para_ids(std::vector<BlockContent>& blocks, const ParaIdRenameMap& renames) {
    if (renames.empty()) return;
    std::uint64_t ordinal = 0;
    walk_blocks_mut(blocks, [&](BlockContent& block) {
        const Paragraph* paragraph = as_paragraph(block);
        if (paragraph == nullptr) return;
        auto rename = renames.find(ordinal++);
        if (rename == renames.end()) return;
        // A paragraph whose ID changed since assignment keeps the new value.
        if (paragraph->paraId != rename->second.fresh_id) return;
        Paragraph& writable = *paragraph_make_mut(block);
        writable.paraId = rename->second.read_id;
        writable.repeatedParaId = true;
    });
}

}  // namespace docx_parse
