/*
 * Writes header and footer parts from the model and registers them in the package.
 * write_header_footer_parts resolves each entry's relationship to a part name and stores the text
 * from write_header_footer_part. That function wraps the story's blocks in a w:hdr or w:ftr root
 * carrying the story's custom root bindings. It may put a watermark paragraph first in place of
 * the paragraphs that held only the shape. register_header_footer_parts separately adds
 * content-type overrides and the main-part relationships the package lacks. Any error from target
 * resolution or block writing stops the work and is returned.
 */
#include "docx_parse/save/header_footer_parts.hpp"

#include <optional>
#include <vector>

#include "docx_parse/save/rels_document.hpp"
#include "docx_parse/save/story_parts.hpp"
#include "docx_parse/save/text_patch.hpp"
#include "docx_parse/save/watermark.hpp"
#include "docx_parse/save/watermark_blocks.hpp"
#include "docx_parse/serializer/block.hpp"
#include "docx_parse/serializer/main_document.hpp"
#include "docx_parse/serializer/namespaces.hpp"
#include "docx_parse/serializer/xml_writer.hpp"
#include "platform/core/expected.hpp"

namespace docx_parse::save {

namespace {

using serializer::CheckResult;
using serializer::escape_xml;

constexpr std::string_view HEADER_CONTENT_TYPE =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml";
constexpr std::string_view FOOTER_CONTENT_TYPE =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.footer+xml";

// Any mode other than External counts as internal.
bool is_internal(const Relationship& relationship) {
    return relationship.target_mode != TargetMode::External;
}

// The part an entry's relationship names, or nothing when the entry is not
// written.
std::expected<std::optional<std::string>, DocxReadError> entry_part(
    const HeaderFooterEntry& entry, const RelationshipType& type,
    const RelationshipMap& relationships, std::string_view main_part) {
    // An entry whose relId is unknown, or whose relationship is not a story relationship of this
    // type, yields nothing, so no part is written for it.
    const Relationship* relationship = relationships.find(entry.relId);
    if (!is_story_relationship(relationship, type)) return std::nullopt;
    // The target is resolved against the main part's name. A target that cannot be resolved is an
    // error, not a skip.
    return TDX_TRY(resolve_part_target(main_part, relationship->target));
}

CheckResult write_entries(std::span<const HeaderFooterEntry> entries, const RelationshipType& type,
                          const RelationshipMap& relationships, serializer::PartStore& store,
                          serializer::SerializerContext& context) {
    for (const HeaderFooterEntry& entry : entries) {
        // An entry without a usable relationship is passed over, leaving whatever the store holds
        // for that part.
        auto part = TDX_TRY(entry_part(entry, type, relationships, store.main_part_name()));
        if (!part) continue;
        // A failing story stops the loop, but parts already stored for earlier entries stay in the
        // store.
        std::string text = TDX_TRY(write_header_footer_part(entry.story, context));
        store.put_part(*part, std::move(text));
    }
    return {};
}

// This points into the caller's relationships span, so it is valid only while
// register_header_footer_parts runs.
struct Registration {
    const Relationship* relationship;
    std::string_view content_type;
};

}  // namespace

CheckResult write_header_footer_parts(std::span<const HeaderFooterEntry> headers,
                                      std::span<const HeaderFooterEntry> footers,
                                      const RelationshipMap& relationships,
                                      serializer::PartStore& store,
                                      serializer::SerializerContext& context) {
    // Headers are written first; a header failure returns before any footer is written.
    TDX_TRY_VOID(write_entries(headers, HEADER_RELATIONSHIP_TYPE, relationships, store, context));
    return write_entries(footers, FOOTER_RELATIONSHIP_TYPE, relationships, store, context);
}

serializer::WriteResult write_header_footer_part(const HeaderFooter& story,
                                                 serializer::SerializerContext& context) {
    std::string body;
    // There is one flag per top-level block, handed to write_blocks; it starts with no block
    // flagged.
    std::vector<bool> skipped(story.content.size(), false);
    if (story.watermark) {
        WatermarkBlocks found = find_watermark_blocks(story.content);
        // A header whose shape still shows its record is written as read.
        const bool as_read = found.shown && shows_record(*found.shown, *story.watermark);
        // When the shape is reported elsewhere, or the shown shape already matches the record, no
        // paragraph is added and the blocks are written with no flags set.
        if (!found.shape_elsewhere && !as_read) {
            body += write_watermark_paragraph(*story.watermark);
            // The record's paragraph stands in for the one that held the
            // shape alone; one that was not written keeps its shape.
            if (!body.empty()) skipped = std::move(found.shape_only);
        }
    }
    body += TDX_TRY(serializer::write_blocks(story.content, story.wrappers, context, &skipped));
    // A story read without blocks is written without them, as it stood.
    const std::string_view root = story.type == "header" ? "w:hdr" : "w:ftr";
    std::string out;
    // The extra capacity beyond the body is for the declaration and root markup; it is only a
    // capacity hint.
    out.reserve(body.size() + 2048);
    out.append(serializer::XML_DECLARATION).append("\n<").append(root);
    out.append(serializer::block_root_declarations_beside(story.customRootBindings));
    out.append(serializer::write_custom_root_bindings(story.customRootBindings));
    // mc:Ignorable is built only when the story's bindings name it.
    if (serializer::has_binding_named(story.customRootBindings, "mc:Ignorable"))
        out.append(serializer::build_mc_ignorable(story.customRootBindings));
    out.append(">").append(body).append("</").append(root).append(">");
    return out;
}

CheckResult register_header_footer_parts(std::span<const Relationship> relationships,
                                         serializer::PartStore& store) {
    std::vector<Registration> registrations;
    for (const Relationship& relationship : relationships) {
        // External header or footer relationships get neither a content type nor a relationship
        // added back.
        if (!is_internal(relationship)) continue;
        if (relationship.type == HEADER_RELATIONSHIP_TYPE)
            registrations.push_back({&relationship, HEADER_CONTENT_TYPE});
        else if (relationship.type == FOOTER_RELATIONSHIP_TYPE)
            registrations.push_back({&relationship, FOOTER_CONTENT_TYPE});
    }
    // With nothing to register, neither the content types nor the relationships part is touched.
    if (registrations.empty()) return {};

    // Every target is resolved before anything is stored, so a refusal
    // leaves the content types as they were.
    if (store.contains(CONTENT_TYPES_PART)) {
        // A package without the content types part gets no overrides, but its relationships are
        // still registered below.
        std::vector<ContentTypeOverride> overrides;
        for (const Registration& registration : registrations) {
            std::string part = TDX_TRY(
                resolve_part_target(store.main_part_name(), registration.relationship->target));
            // Override part names are absolute, hence the leading slash. For example, a resolved
            // word/header1.xml becomes /word/header1.xml.
            overrides.push_back({"/" + part, registration.content_type});
        }
        register_content_type_overrides(store, overrides);
    }

    RelsDocument document(load_rels_document(store, DEFAULT_MAIN_RELATIONSHIPS_PART));
    for (const Registration& registration : registrations) {
        const Relationship& relationship = *registration.relationship;
        const std::string id = escape_xml(relationship.id);
        // The escaped id is both what is looked up and what is added. An id already in the part is
        // left as it stands, so registering twice adds nothing.
        if (document.has_id(id)) continue;
        // Added back as it was read: a Strict package's keeps its Strict
        // type. The type is one of the fixed header or footer texts, so it
        // needs no escaping.
        document.add_relationship(id, relationship.type, escape_xml(relationship.target), false);
    }
    return commit_rels_document(store, DEFAULT_MAIN_RELATIONSHIPS_PART, document);
}

}  // namespace docx_parse::save
