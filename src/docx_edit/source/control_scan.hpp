#pragma once
// The content controls of the source XML: the w:sdt elements of a raw item
// or a comment body (local names only), and those of a whole part (namespaces
// resolved, so any prefix bound to WordprocessingML counts), each with the
// facts of its content and its place in the part.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "docx_edit/seed/json_access.hpp"
#include "docx_edit/source/source_snapshot.hpp"
#include "platform/xml/element.hpp"

namespace docx_edit::source {

using ElementPath = std::vector<std::uint32_t>;

// The most names a control's content facts keep.
inline constexpr std::size_t MAX_FACT_NAMES = 8;

// What a control scan is told about the subtree it scans.
struct SourceOrigin {
    std::optional<std::uint64_t> raw_ordinal;  // set for a raw item
    std::string story;
    std::optional<std::string> part;  // where the subtree's positions are known
    std::string digest;               // the part's SHA-256, with `part`
};

// Appends one record per w:sdt of the subtree, in document order, each
// naming the record of the innermost w:sdt around it (`parent` for those at
// the top of the subtree). `container` is the local name of the element's
// parent (empty at the top of a raw item); `path` is the element's own path
// and is restored.
void scan_xml_controls(const platform::xml::XmlElement& element, std::string_view container,
                       ElementPath& path, const SourceOrigin& origin,
                       std::optional<std::size_t> parent, std::vector<SourceControlRecord>& out);

// "{story}|raw{ordinal}#{path joined by /}".
std::string raw_control_id(std::string_view story, std::uint64_t ordinal, const ElementPath& path);

struct PartControl {
    ControlContentFacts facts;
    ElementPath path;
    const platform::xml::XmlElement* element = nullptr;
    std::optional<std::string> paragraph_id;
};

// Every WordprocessingML w:sdt of a part, nested ones included.
std::vector<PartControl> walk_part_controls(const platform::xml::XmlElement& root);

// The properties text of a ControlKey: the w:sdtPr written back without its
// w:showingPlcHdr children; empty without one.
std::string control_properties_text(const platform::xml::XmlElement* sdt_pr);

// Whether the model JSON value holds a block or inline content control.
bool json_contains_content_control(const seed::JsonValue& value);

// The same for a comment's blocks.
bool comment_contains_content_control(const seed::CommentBlocks& blocks);

}  // namespace docx_edit::source
