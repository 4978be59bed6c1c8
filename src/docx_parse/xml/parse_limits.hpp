#pragma once
// The sixteen resource limits under which one package is read. A hostile or
// broken package fails with the name of the limit it hit instead of
// exhausting memory or time.

#include <array>
#include <cstdint>
#include <string_view>

namespace docx_parse {

struct ParseLimits {
    std::uint64_t xml_bytes = 134217728;
    std::uint64_t xml_events = 4000000;
    std::uint64_t xml_text_bytes = 134217728;
    std::uint64_t xml_depth = 256;
    std::uint64_t attributes_per_element = 1024;
    std::uint64_t attribute_bytes = 4194304;
    std::uint64_t relationships = 250000;
    std::uint64_t leaf_values = 1000000;
    std::uint64_t blocks = 500000;
    std::uint64_t paragraphs = 500000;
    std::uint64_t tables = 100000;
    std::uint64_t table_rows = 500000;
    std::uint64_t table_cells = 2000000;
    std::uint64_t notes = 100000;
    std::uint64_t comments = 100000;
    std::uint64_t nesting_depth = 64;

    static ParseLimits defaults() { return ParseLimits{}; }

    bool operator==(const ParseLimits&) const = default;
};

// XML depth is capped at this fixed ceiling whatever `xml_depth` says: part
// readers walk the element tree recursively, and a caller-raised limit must
// not let a hostile file run them off the stack. Every block nesting level
// needs at least one XML level, so this also bounds nesting depth.
inline constexpr std::uint64_t XML_DEPTH_CEILING = 1024;

// The depth the XML reader actually enforces.
inline std::uint64_t effective_xml_depth(const ParseLimits& limits) {
    return limits.xml_depth < XML_DEPTH_CEILING ? limits.xml_depth : XML_DEPTH_CEILING;
}

// One row per limit, in order: the name a ResourceLimit error carries, the key
// of the Python `limits` dict, and the field.
struct ParseLimitField {
    std::string_view limit_name;
    std::string_view dict_key;
    std::uint64_t ParseLimits::*field;
};

inline constexpr std::array<ParseLimitField, 16> PARSE_LIMIT_FIELDS{{
    {"xmlBytes", "max_xml_bytes", &ParseLimits::xml_bytes},
    {"xmlEvents", "max_xml_events", &ParseLimits::xml_events},
    {"xmlTextBytes", "max_xml_text_bytes", &ParseLimits::xml_text_bytes},
    {"xmlDepth", "max_xml_depth", &ParseLimits::xml_depth},
    {"attributesPerElement", "max_attributes_per_element", &ParseLimits::attributes_per_element},
    {"attributeBytes", "max_attribute_bytes", &ParseLimits::attribute_bytes},
    {"relationships", "max_relationships", &ParseLimits::relationships},
    {"leafValues", "max_leaf_values", &ParseLimits::leaf_values},
    {"blocks", "max_blocks", &ParseLimits::blocks},
    {"paragraphs", "max_paragraphs", &ParseLimits::paragraphs},
    {"tables", "max_tables", &ParseLimits::tables},
    {"tableRows", "max_table_rows", &ParseLimits::table_rows},
    {"tableCells", "max_table_cells", &ParseLimits::table_cells},
    {"notes", "max_notes", &ParseLimits::notes},
    {"comments", "max_comments", &ParseLimits::comments},
    {"nestingDepth", "max_nesting_depth", &ParseLimits::nesting_depth},
}};

}  // namespace docx_parse
