#pragma once
// Header and footer stories, kept by the Id of the main document part's
// relationship that names their part.

#include <optional>
#include <string>
#include <vector>

#include "docx_parse/model/block.hpp"
#include "docx_parse/model/raw_xml.hpp"
#include "docx_parse/model/watermark.hpp"

namespace docx_parse {

struct HeaderFooter {
    std::string type;                    // "header" or "footer"
    std::string hdrFtrType = "default";  // variants live in the section references
    std::vector<BlockContent> content;
    std::vector<WrapperSpan> wrappers;  // around stretches of `content`
    std::vector<RawAttribute> customRootBindings;
    std::optional<Watermark> watermark;  // headers only

    bool operator==(const HeaderFooter&) const;
};

struct HeaderFooterEntry {
    std::string relId;
    HeaderFooter story;
};

// Both lists in the order of the main part's relationships. Relationship
// Ids are unique there, so the lists need no lookup of their own.
struct HeaderFooterParts {
    std::vector<HeaderFooterEntry> headers;
    std::vector<HeaderFooterEntry> footers;
};

}  // namespace docx_parse
