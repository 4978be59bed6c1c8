#pragma once
// The document body: its blocks, its sections, and the comments the package
// gives it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "docx_parse/model/block.hpp"
#include "docx_parse/model/comment.hpp"
#include "docx_parse/model/raw_xml.hpp"
#include "docx_parse/model/section.hpp"

namespace docx_parse {

// One section of the body. The reader builds it with an empty block list;
// once every story is read, its stretch of the body is recorded as the
// half-open block range [contentStart, contentEnd) instead.
struct Section {
    std::optional<std::string> id;
    SectionProperties properties;
    std::vector<BlockContent> content;
    std::uint64_t contentStart = 0;
    std::uint64_t contentEnd = 0;

    bool operator==(const Section&) const;
};

struct DocumentBody {
    std::vector<BlockContent> content;
    std::vector<WrapperSpan> wrappers;  // around stretches of `content`
    // Absent only when the main part has no body at all.
    std::optional<std::vector<Section>> sections;
    std::optional<SectionProperties> finalSectionProperties;
    std::vector<RawAttribute> customRootBindings;
    // The root's children other than its first body (a page background, a
    // second body), as written: `before` 0 stands before the body, 1 after.
    std::vector<PlacedRawXml> rootElements;
    // Present when the comments part yields at least one comment.
    std::optional<std::vector<Comment>> comments;

    DocumentBody() = default;
    DocumentBody(const DocumentBody&) = default;
    DocumentBody(DocumentBody&&) = default;
    DocumentBody& operator=(const DocumentBody&) = default;
    DocumentBody& operator=(DocumentBody&&) = default;
    // Drops a long body with `release_blocks`.
    ~DocumentBody();

    bool operator==(const DocumentBody&) const;
};

}  // namespace docx_parse
