#pragma once
// The comments part, joined with its three companion parts through each
// comment's paragraph Id: a UTC date, the reply parent and resolved state,
// and a durable Id.

#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "docx_parse/model/comment.hpp"
#include "docx_parse/stories/reading_context.hpp"
#include "docx_parse/xml/part_names.hpp"
#include "docx_parse/xml/read_error.hpp"
#include "docx_parse/xml/relationships.hpp"
#include "docx_parse/xml/zip_container.hpp"
#include "platform/xml/element.hpp"

namespace docx_parse {

inline constexpr std::size_t MAX_COMMENT_CHILDREN = 100000;
inline constexpr std::size_t MAX_COMMENT_ID_UNITS = 255;

// Empty when the package has no comments part.
std::expected<std::vector<Comment>, DocxReadError> read_comments_part(
    std::span<const PackageEntry> entries, const RelationshipMap& main_relationships,
    const ReadingContext& context);

// The bytes of the companion parts that the package holds.
struct CommentCompanions {
    std::optional<std::string_view> extensible;
    std::optional<std::string_view> extended;
    std::optional<std::string_view> ids;
};

std::expected<std::vector<Comment>, DocxReadError> read_comments(
    const platform::xml::XmlElement& root, const CommentCompanions& companions,
    const BlockReadContext& context);

struct AttributeName {
    std::string_view prefix;
    std::string_view local;
};

// The first name's value, else the second's; each looked up as
// XmlElement::attribute does (prefixed, then bare).
std::optional<std::string> attribute_of_either(const platform::xml::XmlElement& element,
                                               AttributeName first, AttributeName second);

}  // namespace docx_parse
