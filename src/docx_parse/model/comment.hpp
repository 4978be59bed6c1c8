#pragma once
// One comment of the comments part, joined with what its companion parts
// say about it (UTC date, reply parent, resolved state, durable Id).

#include <optional>
#include <string>
#include <vector>

#include "docx_parse/model/block.hpp"
#include "docx_parse/model/paragraph.hpp"

namespace docx_parse {

struct Comment {
    double id = 0;
    std::string author = "Unknown";
    std::optional<std::string> initials;
    std::optional<std::string> date;
    std::vector<Paragraph> content;  // the paragraphs among the top-level blocks
    std::optional<double> parentId;
    std::optional<bool> done;       // true or absent
    std::string status = "active";  // "resolved" or "active"
    std::optional<std::string> authorId;
    std::optional<std::string> durableId;
    std::optional<std::string> paraId;  // upper case
    std::optional<std::string> dateUtc;
    double paletteIndex = 0;
    std::vector<BlockContent> blockContent;
    std::vector<WrapperSpan> wrappers;  // around stretches of `blockContent`
    // False for a comment read without an annotation reference mark (as
    // some writers leave it out): a save then adds none.
    std::optional<bool> annotationReference;

    bool operator==(const Comment&) const;
};

}  // namespace docx_parse
