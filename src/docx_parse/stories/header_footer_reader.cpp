/*
 * Reads header and footer parts by walking the main document part's relationships. Each internal
 * header or footer relationship is resolved against the main part's path and looked up in a
 * case-folded PartIndex. The part is then parsed under the shared parse budget and read with the
 * body's block reader, against its own relationships or, when it has none, the main part's.
 * Headers also get a watermark search. header_footer_part_paths uses the same relationship filter
 * and path resolution without reading any part, so both agree on which relationships name stories.
 */
#include "docx_parse/stories/header_footer_reader.hpp"

#include <optional>
#include <utility>

#include "docx_parse/content/block_reader.hpp"
#include "docx_parse/stories/story_part.hpp"
#include "docx_parse/stories/watermark_reader.hpp"
#include "docx_parse/xml/limited_xml_reader.hpp"
#include "platform/core/expected.hpp"
#include "platform/xml/queries.hpp"

namespace docx_parse {
namespace {

enum class StoryKind { Header, Footer };

// External targets point outside the package, so they never name a story part. Any relationship
// type other than the two story types is also skipped.
std::optional<StoryKind> story_kind_of(const Relationship& relationship) {
    if (relationship.target_mode == TargetMode::External) return std::nullopt;
    if (relationship.type == HEADER_RELATIONSHIP_TYPE) return StoryKind::Header;
    if (relationship.type == FOOTER_RELATIONSHIP_TYPE) return StoryKind::Footer;
    return std::nullopt;
}

}  // namespace

std::expected<HeaderFooterParts, DocxReadError> read_header_footer_parts(
    std::span<const PackageEntry> entries, const RelationshipMap& main_relationships,
    const ReadingContext& context) {
    ParseBudget& budget = *context.budget;
    // Relationship targets resolve relative to the main part's path. If that path cannot be found,
    // the whole read ends with that error.
    const std::string main_path = TDX_TRY(find_main_document_part(entries, budget));
    // Built once before the loop, so each relationship's lookup is a hash probe rather than a scan
    // of the entries.
    const PartIndex index(entries);
    HeaderFooterParts parts;
    for (const Relationship& relationship : main_relationships) {
        const auto kind = story_kind_of(relationship);
        if (!kind) continue;
        const std::string path = TDX_TRY(resolve_part_target(main_path, relationship.target));
        const PackageEntry* entry = index.find(path);
        if (entry == nullptr) continue;

        auto own_relationships = TDX_TRY(read_story_relationships(index, entry->name, budget));
        const RelationshipMap* relationships =
            own_relationships ? &*own_relationships : &main_relationships;
        const XmlTree tree =
            TDX_TRY(read_part_tree(entry->data, entry->name, budget, PartText::Kept));
        const XmlElement* root = tree.root();
        // An empty tree gives no record for this relationship.
        if (root == nullptr) continue;

        HeaderFooter story;
        story.type = *kind == StoryKind::Header ? "header" : "footer";
        const std::string_view wanted = *kind == StoryKind::Header ? "hdr" : "ftr";
        // A part whose root is not hdr or ftr for its kind still gets a record, with its root
        // bindings and, for headers, a watermark, but with no content.
        if (platform::xml::local_name(root->name()) == wanted) {
            const StoryContext part_context = story_context(context, entry->name, relationships);
            story.content = TDX_TRY(read_blocks(part_context.blocks, *root, 0,
                                                RenderedBreaks::Ignored, &story.wrappers));
        }
        story.customRootBindings = custom_root_bindings_of(*root);
        if (*kind == StoryKind::Header) {
            story.watermark = detect_watermark(*root, relationships, context.media);
        }
        auto& list = *kind == StoryKind::Header ? parts.headers : parts.footers;
        // Stored under the relationship Id, so two relationships that target the same part give
        // two records.
        list.push_back({relationship.id, std::move(story)});
    }
    return parts;
}

std::vector<std::string> header_footer_part_paths(std::span<const Relationship> relationships,
                                                  std::string_view source_path) {
    std::vector<std::string> paths;
    for (const Relationship& relationship : relationships) {
        if (!story_kind_of(relationship)) continue;
        // Targets that resolve_part_target refuses are dropped here, while
        // read_header_footer_parts returns that error instead.
        auto path = resolve_part_target(source_path, relationship.target);
        if (path) paths.push_back(std::move(*path));
    }
    return paths;
}

}  // namespace docx_parse
