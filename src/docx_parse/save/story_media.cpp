/*
 * Turns pictures whose image exists only as a data URL into packaged media. Each such picture gets
 * a new media part, an image relationship in the relationships part of the story that holds it,
 * and that relationship's ID. Materializer walks the inline node kinds that contain runs and
 * copies a drawing's image or a shape before changing it, so objects shared with the caller's
 * model are not modified in place. write_story_media loads, walks and commits the relationships
 * document for the body, each notes kind, and each header and footer, then registers content types
 * for the new extensions. The media number in MediaContext carries across all stories, so each new
 * name takes the next number.
 */
#include "docx_parse/save/story_media.hpp"

#include <memory>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "docx_parse/model/image.hpp"
#include "docx_parse/model/paragraph.hpp"
#include "docx_parse/model/shape.hpp"
#include "docx_parse/save/media_parts.hpp"
#include "docx_parse/save/paragraph_visit.hpp"
#include "docx_parse/save/story_parts.hpp"
#include "docx_parse/save/written_runs.hpp"
#include "docx_parse/serializer/inline.hpp"
#include "platform/core/expected.hpp"

namespace docx_parse::save {

namespace {

using serializer::CheckResult;

constexpr std::string_view DATA_URL_SCHEME = "data:";

// A case-sensitive prefix test, so "DATA:" is not taken as a data URL.
bool is_data_url(std::string_view src) {
    return src.size() >= DATA_URL_SCHEME.size() && src.starts_with(DATA_URL_SCHEME);
}

// Items read from the package replay their source and keep what it relates.
bool is_pending(const RunContent& item) {
    // A drawing is pending only with no replayed source, an image with an empty rId, and a src
    // that is a data URL; a drawing whose rId is already set is left alone.
    if (const auto* drawing = std::get_if<RunDrawing>(&item)) {
        return !drawing->source && drawing->image && drawing->image->rId.empty() &&
               drawing->image->src && is_data_url(drawing->image->src->view());
    }
    if (const auto* shape = std::get_if<RunShape>(&item)) {
        // A shape without a replayed source is pending when any paragraph of its text body, walked
        // with ControlReach::Enter, has a pending picture; this reaches pictures nested in text
        // boxes.
        if (shape->source || !shape->shape || !shape->shape->textBody) return false;
        return any_paragraph(shape->shape->textBody->content, ControlReach::Enter,
                             paragraph_has_pending_pictures);
    }
    return false;
}

bool holds_pending(const Run& run) {
    for (const RunContent& item : run.content)
        if (is_pending(item)) return true;
    return false;
}

// Used to decide whether a structured field list needs copying at all.
bool nodes_pending(const std::vector<InlineNode>& nodes) {
    for (const InlineNode& node : nodes)
        if (any_written_run(node, holds_pending)) return true;
    return false;
}

// The changes, made on the save's own copy: a picture or shape someone
// else holds is replaced by a changed copy, never changed in place.
struct Materializer {
    RelsDocument& rels;
    MediaContext& media;

    // Incrementing media.number before use means that, with 4 as the highest existing number and a
    // png data URL, the picture becomes word/media/image5.png with the relative target
    // media/image5.png.
    std::expected<std::string, DocxReadError> relate(std::string_view data_url) const {
        DataUrlImage image = TDX_TRY(parse_image_data_url(data_url));
        const std::string name = fmt::format("image{}.{}", ++media.number, image.extension);
        std::string id = rels.next_id();
        // A data URL that fails to parse returns above, before the number is used or any part or
        // relationship is added.
        media.store.put_part("word/media/" + name, std::move(image.bytes));
        rels.add_relationship(id, IMAGE_RELATIONSHIP_TYPE, "media/" + name, false);
        media.extensions.insert(std::move(image.extension));
        return id;
    }

    CheckResult item(RunContent& item) const {
        if (!is_pending(item)) return {};
        if (auto* drawing = std::get_if<RunDrawing>(&item)) {
            // The image may be shared, so the new rId goes on a copy, which then replaces the
            // drawing's pointer.
            auto image = std::make_shared<Image>(*drawing->image);
            image->rId = TDX_TRY(relate(image->src->view()));
            drawing->image = std::move(image);
            return {};
        }
        auto& holder = std::get<RunShape>(item);
        // The shape is copied, and the pictures in its text body are materialized recursively into
        // the same rels and media context.
        auto shape = std::make_shared<Shape>(*holder.shape);
        TDX_TRY_VOID(materialize_block_images(shape->textBody->content, rels, media));
        holder.shape = std::move(shape);
        return {};
    }

    CheckResult operator()(Run& run) const {
        for (RunContent& content : run.content) TDX_TRY_VOID(item(content));
        return {};
    }
    CheckResult operator()(std::vector<Run>& runs) const {
        for (Run& run : runs) TDX_TRY_VOID((*this)(run));
        return {};
    }
    // Only nodes whose written runs hold a pending item are visited, so untouched nodes keep their
    // storage.
    CheckResult operator()(std::vector<InlineNode>& nodes) const {
        for (InlineNode& node : nodes)
            if (any_written_run(node, holds_pending))
                TDX_TRY_VOID(platform::visit_unboxed(*this, node.value));
        return {};
    }
    // A structured list shares its storage with the document's: it is
    // replaced by a changed copy.
    CheckResult structured(platform::Boxed<StructuredFieldContent>& content) const {
        std::vector<InlineNode> items = *content->inline_;
        TDX_TRY_VOID((*this)(items));
        content->inline_ = std::move(items);
        return {};
    }
    CheckResult operator()(Hyperlink& link) const { return (*this)(link.children); }
    CheckResult operator()(SimpleField& field) const {
        // A simple field with structured items has those items changed; otherwise its plain
        // content is changed.
        if (serializer::structured_items(field.structuredResult) != nullptr)
            return structured(field.structuredResult);
        return (*this)(field.content);
    }
    CheckResult operator()(ComplexField& field) const {
        // The code and the result of a complex field are handled separately, and a structured list
        // is copied only when it holds a pending picture.
        if (serializer::structured_items(field.structuredCode) != nullptr) {
            if (nodes_pending(*field.structuredCode->inline_))
                TDX_TRY_VOID(structured(field.structuredCode));
        } else {
            TDX_TRY_VOID((*this)(field.fieldCode));
        }
        if (serializer::structured_items(field.structuredResult) != nullptr) {
            if (nodes_pending(*field.structuredResult->inline_))
                TDX_TRY_VOID(structured(field.structuredResult));
            return {};
        }
        return (*this)(field.fieldResult);
    }
    CheckResult operator()(InlineSdt& control) const { return (*this)(control.content); }
    CheckResult operator()(TrackedInline& change) const { return (*this)(change.content); }
    template <class Other>
    CheckResult operator()(Other&) const {
        return {};
    }
};

// The relationships part is committed only when every picture of the story succeeded; an earlier
// failure returns before the commit.
CheckResult materialize_story_images(std::string_view rels_name, std::vector<BlockContent>& blocks,
                                     MediaContext& media) {
    RelsDocument rels(load_rels_document(media.store, rels_name));
    TDX_TRY_VOID(materialize_block_images(blocks, rels, media));
    return commit_rels_document(media.store, rels_name, rels);
}

}  // namespace

bool paragraph_has_pending_pictures(const Paragraph& paragraph) {
    return any_written_run_of(paragraph, holds_pending);
}

CheckResult materialize_block_images(std::vector<BlockContent>& blocks, RelsDocument& rels,
                                     MediaContext& media) {
    // Only paragraphs that report a pending picture are visited, and each uses a Materializer over
    // the same rels and media.
    auto wants = [](const Paragraph& paragraph) {
        return paragraph_has_pending_pictures(paragraph);
    };
    auto visit = [&](Paragraph& paragraph) -> CheckResult {
        const Materializer materialize{rels, media};
        for (ParagraphContent& item : paragraph.content)
            if (any_written_run(item, holds_pending))
                TDX_TRY_VOID(platform::visit_unboxed(materialize, item.value));
        return {};
    };
    return visit_paragraphs<CheckResult>(blocks, ControlReach::Enter, wants, visit);
}

CheckResult write_story_media(SaveInput& input, serializer::PartStore& store,
                              const RelationshipMap& relationships, const StorySurvey& survey) {
    // Nothing to relate: the header and footer targets are still checked,
    // so that the save fails alike either way.
    if (!survey.pending_pictures) {
        return check_header_footer_rels_paths(input, store, relationships);
    }
    // Numbering starts from the highest media number already in the store.
    MediaContext media{store, highest_media_number(store), {}};
    TDX_TRY_VOID(
        materialize_story_images(DEFAULT_MAIN_RELATIONSHIPS_PART, input.document.content, media));
    for (NotesStory notes : notes_stories(input)) {
        // The separators and notes of one kind share one relationships document, which is
        // committed once after both lists.
        RelsDocument rels(load_rels_document(store, notes.rels_name));
        for (std::vector<Note>* list : notes.lists)
            for (Note& note : *list)
                TDX_TRY_VOID(materialize_block_images(note.content, rels, media));
        TDX_TRY_VOID(commit_rels_document(store, notes.rels_name, rels));
    }
    for (HeaderFooterStory story : header_footer_stories(input, relationships)) {
        // A header or footer whose relationships path cannot be derived fails the save here.
        const std::string rels_name =
            TDX_TRY(story_rels_path(store.main_part_name(), story.relationship->target));
        TDX_TRY_VOID(materialize_story_images(rels_name, story.entry->story.content, media));
    }
    // Registers a content type for each extension collected across all stories.
    add_media_content_types(store, media.extensions);
    return {};
}

}  // namespace docx_parse::save
