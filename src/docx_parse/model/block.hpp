#pragma once
// One block of a story. Blocks live behind shared handles: copies of a
// block list share their blocks, and a block is copied before it changes
// (`Shared::make_mut`, `paragraph_make_mut` in paragraph.hpp).

#include <string_view>
#include <variant>
#include <vector>

#include "docx_parse/model/raw_xml.hpp"
#include "docx_parse/model/sdt_properties.hpp"
#include "docx_parse/model/shared.hpp"

namespace docx_parse {

struct Paragraph;
struct Table;
struct BlockSdt;

struct BlockContent {
    std::variant<Shared<Paragraph>, Shared<Table>, Shared<BlockSdt>, Shared<RawInlineXml>> value;

    bool operator==(const BlockContent&) const;
};

struct BlockSdt {
    static constexpr std::string_view type = "blockSdt";
    SdtProperties properties;
    std::vector<BlockContent> content;
    std::vector<WrapperSpan> wrappers;  // around stretches of `content`
    // Written without a `w:sdtContent`: while it holds nothing, a save
    // leaves the element out again.
    bool noContentElement = false;

    bool operator==(const BlockSdt&) const;
};

}  // namespace docx_parse
