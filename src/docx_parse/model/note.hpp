#pragma once
// One footnote or endnote story. Separator notes use the same record and
// are kept in lists of their own.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "docx_parse/model/block.hpp"
#include "docx_parse/model/raw_xml.hpp"

namespace docx_parse {

struct Note {
    std::string type;  // "footnote" or "endnote"
    double id = 0;
    // "normal", "separator", "continuationSeparator" or "continuationNotice"
    std::string noteType = "normal";
    std::vector<BlockContent> content;
    std::vector<WrapperSpan> wrappers;  // around stretches of `content`
    // The whole note as written, when bookmarks or custom XML sit directly
    // in it and the blocks alone could not give them back.
    std::optional<std::string> verbatimXml;
    std::optional<std::uint32_t> sourceOrdinal;
    std::vector<RawAttribute> customRootBindings;

    bool operator==(const Note&) const;
};

}  // namespace docx_parse
