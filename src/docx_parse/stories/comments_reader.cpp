/*
 * Reads the comments part, found by a case-insensitive name, into Comment records. Relative paths
 * use the part's own relationships when it has them, otherwise the main ones. Three optional
 * companion parts are first read into tables keyed by upper-cased paragraph Id: UTC dates, reply
 * parents, resolved flags and durable IDs. Each `w:comment` is then read with its blocks and
 * completed from those tables, and authors get palette indexes in order of first appearance. Reply
 * parents are linked only after every comment is read, since a parent may come later in the part.
 */
#include "docx_parse/stories/comments_reader.hpp"

#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "docx_parse/content/block_reader.hpp"
#include "docx_parse/model/paragraph.hpp"
#include "docx_parse/post_read/utf16_truncation.hpp"
#include "docx_parse/properties/element_values.hpp"
#include "docx_parse/stories/story_part.hpp"
#include "docx_parse/xml/limited_xml_reader.hpp"
#include "platform/core/ascii_case.hpp"
#include "platform/core/expected.hpp"
#include "docx_parse/xml/parse_limits.hpp"
#include "platform/xml/descendant_walk.hpp"
#include "platform/xml/queries.hpp"

namespace docx_parse {
namespace {

using platform::ascii_uppercase;
using platform::xml::XmlElement;

// What the companion parts say, keyed by paragraph Id in upper case.
struct CompanionTables {
    // From the extensible part: paragraph Id to dateUtc.
    std::unordered_map<std::string, std::string> utc_dates;
    // From the extended part: paragraph Id to the paragraph Id of its parent, both upper case.
    std::unordered_map<std::string, std::string> parents;
    // Paragraph Ids marked done="1" in the extended part.
    std::unordered_set<std::string> resolved;
    // From the ids part: paragraph Id to durable ID, capped like every other ID.
    std::unordered_map<std::string, std::string> durable_ids;
};

// Truncates to at most MAX_COMMENT_ID_UNITS UTF-16 code units.
std::string capped_id(std::string_view text) {
    return truncate_to_utf16_units(text, MAX_COMMENT_ID_UNITS);
}

// An absent part or an empty tree gives no tree; only a parse failure is an error.
std::expected<std::optional<XmlTree>, DocxReadError> read_companion(
    std::optional<std::string_view> bytes, std::string_view part, ParseBudget& budget) {
    if (!bytes) return std::optional<XmlTree>{};
    auto tree = TDX_TRY(read_part_tree(*bytes, part, budget, PartText::Kept));
    if (tree.root() == nullptr) return std::optional<XmlTree>{};
    return std::optional<XmlTree>(std::move(tree));
}

// Parts are read in a fixed order: extensible, extended, ids. Within each, a repeated paragraph Id
// keeps its last entry.
std::expected<CompanionTables, DocxReadError> read_companion_tables(
    const CommentCompanions& companions, ParseBudget& budget) {
    CompanionTables tables;
    const auto extensible =
        TDX_TRY(read_companion(companions.extensible, COMMENTS_EXTENSIBLE_PART, budget));
    if (extensible) {
        for (const XmlElement& child : extensible->root()->elements()) {
            if (child.local_name() != "comment") continue;
            // The w16cex attribute is preferred to the w15 one; an entry missing either the Id or
            // the date is skipped.
            auto key = attribute_of_either(child, {"w16cex", "paraId"}, {"w15", "paraId"});
            auto date = attribute_of_either(child, {"w16cex", "dateUtc"}, {"w15", "dateUtc"});
            if (!key || !date) continue;
            tables.utc_dates.insert_or_assign(ascii_uppercase(*key), std::move(*date));
        }
    }
    const auto extended =
        TDX_TRY(read_companion(companions.extended, COMMENTS_EXTENDED_PART, budget));
    if (extended) {
        for (const XmlElement& child : extended->root()->elements()) {
            if (child.local_name() != "commentEx") continue;
            const auto key = child.attribute("w15", "paraId");
            if (!key) continue;
            std::string upper = ascii_uppercase(*key);
            if (auto parent = child.attribute("w15", "paraIdParent")) {
                tables.parents.insert_or_assign(upper, ascii_uppercase(*parent));
            }
            // Only the exact value "1" marks a comment resolved here.
            if (child.attribute("w15", "done") == "1") tables.resolved.insert(std::move(upper));
        }
    }
    const auto ids = TDX_TRY(read_companion(companions.ids, COMMENTS_IDS_PART, budget));
    if (ids) {
        for (const XmlElement& child : ids->root()->elements()) {
            if (child.local_name() != "commentId") continue;
            const auto key = child.attribute("w16cid", "paraId");
            const auto durable = child.attribute("w16cid", "durableId");
            if (!key || !durable) continue;
            tables.durable_ids.insert_or_assign(ascii_uppercase(*key), capped_id(*durable));
        }
    }
    return tables;
}

// The w14:paraId of the comment's last paragraph, upper case; empty when
// no paragraph carries one.
std::string comment_paragraph_id(const XmlElement& comment) {
    // A later paragraph without an Id does not clear an earlier one. Paragraphs with Ids A and B
    // followed by one with no Id give "B". Only the first MAX_COMMENT_CHILDREN children are
    // examined.
    std::optional<std::string_view> last;
    std::size_t examined = 0;
    for (const XmlElement& child : comment.elements()) {
        if (examined++ == MAX_COMMENT_CHILDREN) break;
        if (child.local_name() != "p") continue;
        if (auto id = child.attribute("w14", "paraId")) last = id;
    }
    return last ? ascii_uppercase(*last) : std::string();
}

// A pointer into the map, or null when the key is absent; it stays valid only while the map is
// unchanged.
template <class Map>
const typename Map::mapped_type* find_in(const Map& map, const std::string& key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

// Turns paragraph-Id links into comment ids. If comment 5's last paragraph is "AB" and the table
// says "CD" has parent "AB", the comment with paraId "CD" gets parentId 5. A parentId the comment
// already has is kept. When two comments share a paragraph Id, the later one's id is used.
void link_reply_parents(std::vector<Comment>& comments, const CompanionTables& tables) {
    if (tables.parents.empty()) return;
    std::unordered_map<std::string, double> id_by_paragraph;
    for (const Comment& comment : comments) {
        if (comment.paraId) id_by_paragraph.insert_or_assign(*comment.paraId, comment.id);
    }
    for (Comment& comment : comments) {
        if (comment.parentId || !comment.paraId) continue;
        const std::string* parent_paragraph = find_in(tables.parents, *comment.paraId);
        if (!parent_paragraph) continue;
        if (const double* parent = find_in(id_by_paragraph, *parent_paragraph)) {
            comment.parentId = *parent;
        }
    }
}

}  // namespace

// The first attribute wins whenever present, even when empty.
std::optional<std::string> attribute_of_either(const XmlElement& element, AttributeName first,
                                               AttributeName second) {
    if (auto value = element.attribute(first.prefix, first.local)) return std::string(*value);
    if (auto value = element.attribute(second.prefix, second.local)) return std::string(*value);
    return std::nullopt;
}

namespace {

// The run reader leaves the mark out of the model, so whether a comment
// had one is asked of its markup.
bool has_annotation_reference(const XmlElement& comment) {
    using platform::xml::Descend;
    // Stops at the first `annotationRef` element at any depth up to the ceiling; text nodes are
    // passed over.
    return platform::xml::walk_descendants(
        comment, XML_DEPTH_CEILING, [](const platform::xml::XmlNode& node) {
            if (!node.is_element()) return Descend::Over;
            return node.as_element().local_name() == "annotationRef" ? Descend::Stop
                                                                     : Descend::Into;
        });
}

// One w:comment: its attributes, companion-part dates, resolution and
// durable IDs, and its blocks.
std::expected<Comment, DocxReadError> read_comment(const XmlElement& element,
                                                   const CompanionTables& tables,
                                                   const BlockReadContext& context) {
    Comment comment;
    // A missing or non-numeric id becomes 0.
    comment.id = element.attribute_number("w", "id").value_or(0);
    if (auto author = element.attribute("w", "author")) comment.author = std::string(*author);
    if (auto initials = element.attribute("w", "initials")) {
        comment.initials = std::string(*initials);
    }
    if (auto date = element.attribute("w", "date")) comment.date = std::string(*date);
    // The UTC date is looked up by the comment element's own paraId, not its last paragraph's. A
    // match replaces `date` as well as setting `dateUtc`.
    if (auto own = attribute_of_either(element, {"w14", "paraId"}, {"w", "paraId"})) {
        if (const std::string* utc = find_in(tables.utc_dates, ascii_uppercase(*own))) {
            comment.dateUtc = *utc;
            comment.date = *utc;
        }
    }
    const auto done = element.attribute("w", "done");
    if (done && properties::is_true_word(*done)) comment.done = true;
    if (auto parent = attribute_of_either(element, {"w16cid", "parentId"}, {"w", "parentId"})) {
        // Takes the leading number of the parentId text.
        comment.parentId = platform::xml::parse_leading_number(*parent);
    }

    comment.blockContent =
        TDX_TRY(read_blocks(context, element, 0, RenderedBreaks::Recorded, &comment.wrappers));
    // The flag is only ever cleared here, when no mark is found; otherwise it keeps its default.
    if (!has_annotation_reference(element)) comment.annotationReference = false;
    // `content` mirrors only the paragraph blocks; other blocks stay in blockContent alone.
    for (const BlockContent& block : comment.blockContent) {
        if (const Paragraph* paragraph = as_paragraph(block)) comment.content.push_back(*paragraph);
    }

    const std::string paragraph_id = comment_paragraph_id(element);
    // The extended part can mark a comment resolved but never clear a `w:done` set on the element.
    if (!comment.done && !paragraph_id.empty() && tables.resolved.contains(paragraph_id)) {
        comment.done = true;
    }
    // An ID on the element wins; the ids part is consulted by the last paragraph's Id only when
    // the element has none.
    if (auto durable =
            attribute_of_either(element, {"w16cid", "durableId"}, {"w16cex", "durableId"})) {
        comment.durableId = capped_id(*durable);
    } else if (const std::string* listed = find_in(tables.durable_ids, paragraph_id)) {
        comment.durableId = *listed;
    }
    if (auto person = attribute_of_either(element, {"w16du", "personId"}, {"w16cid", "personId"})) {
        comment.authorId = capped_id(*person);
    }
    // Status follows `done` after both the element and the extended part have had their say.
    comment.status = comment.done ? "resolved" : "active";
    // This paragraph Id is what link_reply_parents matches against.
    if (!paragraph_id.empty()) comment.paraId = paragraph_id;
    return comment;
}

}  // namespace

std::expected<std::vector<Comment>, DocxReadError> read_comments(
    const XmlElement& root, const CommentCompanions& companions, const BlockReadContext& context) {
    // A root not named `comments` gives no comments rather than an error.
    if (platform::xml::local_name(root.name()) != "comments") return std::vector<Comment>{};
    ParseBudget& budget = *context.budget;
    const CompanionTables tables = TDX_TRY(read_companion_tables(companions, budget));

    std::vector<Comment> comments;
    std::unordered_map<std::string, std::size_t> palette;
    std::size_t examined = 0;
    for (const XmlElement& element : root.elements()) {
        // At most MAX_COMMENT_CHILDREN children are examined, comments or not.
        if (examined++ == MAX_COMMENT_CHILDREN) break;
        if (element.local_name() != "comment") continue;
        // Every comment is counted against the budget before it is read; exceeding the budget
        // fails the read.
        TDX_TRY_VOID(budget.count_comment(context.partName));

        Comment comment = TDX_TRY(read_comment(element, tables, context));
        // The index is the number of distinct authors seen before this one. Authors A, B, A get 0,
        // 1, 0; a missing author is one more key.
        const auto [slot, fresh] = palette.try_emplace(comment.author, palette.size());
        comment.paletteIndex = static_cast<double>(slot->second);
        comments.push_back(std::move(comment));
    }
    link_reply_parents(comments, tables);
    return comments;
}

// A missing comments part gives an empty list, not an error.
std::expected<std::vector<Comment>, DocxReadError> read_comments_part(
    std::span<const PackageEntry> entries, const RelationshipMap& main_relationships,
    const ReadingContext& context) {
    const PackageEntry* entry = find_part_entry_ci(entries, COMMENTS_PART);
    if (entry == nullptr) return std::vector<Comment>{};
    ParseBudget& budget = *context.budget;
    auto own_relationships = TDX_TRY(read_story_relationships(entries, entry->name, budget));
    // The part's own relationship map wins when it exists.
    const RelationshipMap* relationships =
        own_relationships ? &*own_relationships : &main_relationships;
    const XmlTree tree = TDX_TRY(read_part_tree(entry->data, entry->name, budget, PartText::Kept));
    if (tree.root() == nullptr) return std::vector<Comment>{};

    auto bytes_of = [&entries](std::string_view name) -> std::optional<std::string_view> {
        const PackageEntry* part = find_part_entry_ci(entries, name);
        if (part == nullptr) return std::nullopt;
        return std::string_view(part->data);
    };
    // Companions are looked up case-insensitively; a missing one is simply absent.
    const CommentCompanions companions{bytes_of(COMMENTS_EXTENSIBLE_PART),
                                       bytes_of(COMMENTS_EXTENDED_PART),
                                       bytes_of(COMMENTS_IDS_PART)};
    // Comments are read without numbering.
    const StoryContext part_context =
        story_context(context, entry->name, relationships, /*with_numbering=*/false);
    return read_comments(*tree.root(), companions, part_context.blocks);
}

}  // namespace docx_parse
