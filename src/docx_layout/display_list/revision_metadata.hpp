#pragma once
// Tracked changes a primitive's content belongs to: an insertion or
// deletion of text, or a change of structure (a paragraph mark, a table, a
// row, a cell).

#include <cstdint>
#include <optional>
#include <string>

#include "platform/json/name_codec.hpp"
#include "platform/json/record.hpp"

namespace docx_layout {

enum class RevisionKind : std::uint8_t { Ins, Del };
enum class StructuralRevisionScope : std::uint8_t { Pmark, Table, Row, Cell };
enum class StructuralRevisionKind : std::uint8_t { Ins, Del, Merge };

struct Revision {
    std::string author;
    std::string date;
    std::string revision_id;
    RevisionKind kind = RevisionKind::Ins;
    bool operator==(const Revision&) const = default;
};

struct StructuralRevision {
    StructuralRevisionScope scope = StructuralRevisionScope::Pmark;
    std::string author;
    std::optional<std::string> date;
    std::string revision_id;
    StructuralRevisionKind kind = StructuralRevisionKind::Ins;
    std::optional<std::uint64_t> row_index, col_index;
    bool operator==(const StructuralRevision&) const = default;
};

extern const platform::json::NameCodec<RevisionKind, 2> REVISION_KIND;
extern const platform::json::NameCodec<StructuralRevisionScope, 4> STRUCTURAL_REVISION_SCOPE;
extern const platform::json::NameCodec<StructuralRevisionKind, 3> STRUCTURAL_REVISION_KIND;
extern const platform::json::RecordCodec<Revision, 4> REVISION;
extern const platform::json::RecordCodec<StructuralRevision, 7> STRUCTURAL_REVISION;

}  // namespace docx_layout
