#include "docx_parse/save/watermark_media.hpp"

#include <map>
#include <set>
#include <string>
#include <unordered_map>

#include <fmt/format.h>

#include "docx_parse/save/media_parts.hpp"
#include "docx_parse/save/rels_document.hpp"
#include "platform/core/expected.hpp"

namespace docx_parse::save {

namespace {

struct WatermarkMedia {
    serializer::PartStore& store;
    std::uint64_t number;
    std::set<std::string, std::less<>> extensions;
    std::unordered_map<std::string, std::string> names_by_data_url;
    // One document per relationships part, loaded once even when several
    // headers share it.
    std::map<std::string, RelsDocument, std::less<>> documents;

    RelsDocument& document(const std::string& rels_name) {
        auto found = documents.find(rels_name);
        if (found == documents.end())
            found = documents.emplace(rels_name, RelsDocument(load_rels_document(store, rels_name)))
                        .first;
        return found->second;
    }

    // The media file the watermark shows; empty when it names none.
    std::expected<std::string, DocxReadError> file_name(const PictureWatermark& mark) {
        if (mark.mediaPath) {
            const std::size_t slash = mark.mediaPath->rfind('/');
            return slash == std::string::npos ? *mark.mediaPath : mark.mediaPath->substr(slash + 1);
        }
        if (!mark.dataUrl || !mark.dataUrl->starts_with("data:")) return std::string();
        if (auto cached = names_by_data_url.find(*mark.dataUrl); cached != names_by_data_url.end())
            return cached->second;
        DataUrlImage image = TDX_TRY(parse_image_data_url(*mark.dataUrl));
        std::string name = fmt::format("image{}.{}", ++number, image.extension);
        store.put_part("word/media/" + name, std::move(image.bytes));
        extensions.insert(std::move(image.extension));
        names_by_data_url.emplace(*mark.dataUrl, name);
        return name;
    }

    serializer::CheckResult settle(PictureWatermark& mark, const std::string& rels_name) {
        RelsDocument& rels = document(rels_name);
        if (mark.relId && rels.has_id(*mark.relId)) return {};
        const std::string name = TDX_TRY(file_name(mark));
        if (name.empty()) return {};
        const std::string target = "media/" + name;
        if (auto id = rels.find_media_target_id(target)) {
            mark.relId = std::move(*id);
            return {};
        }
        std::string id = rels.next_id();
        rels.add_relationship(id, IMAGE_RELATIONSHIP_TYPE, target, false);
        // Stored at once: a later header sharing the part sees it.
        TDX_TRY_VOID(commit_rels_document(store, rels_name, rels));
        mark.relId = std::move(id);
        return {};
    }
};

}  // namespace

serializer::CheckResult write_watermark_media(std::vector<HeaderFooterEntry>& headers,
                                              const RelationshipMap& relationships,
                                              serializer::PartStore& store) {
    WatermarkMedia media{store, highest_media_number(store), {}, {}, {}};
    for (HeaderFooterEntry& header : headers) {
        if (!header.story.watermark) continue;
        auto* mark = std::get_if<PictureWatermark>(&header.story.watermark->value);
        if (mark == nullptr) continue;
        const Relationship* relationship = relationships.find(header.relId);
        if (relationship == nullptr || relationship->target_mode == TargetMode::External) continue;
        const std::string rels_name =
            TDX_TRY(story_rels_path(store.main_part_name(), relationship->target));
        TDX_TRY_VOID(media.settle(*mark, rels_name));
    }
    add_media_content_types(store, media.extensions);
    return {};
}

}  // namespace docx_parse::save
