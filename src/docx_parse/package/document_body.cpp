#include "docx_parse/package/document_body.hpp"

#include "docx_parse/content/block_reader.hpp"
#include "docx_parse/package_parts/body_sections.hpp"
#include "docx_parse/stories/story_part.hpp"
#include "platform/core/expected.hpp"

namespace docx_parse {

std::expected<DocumentBody, DocxReadError> read_document_body(const platform::xml::XmlElement& root,
                                                              const BlockReadContext& context) {
    DocumentBody body;
    if (root.local_name() != "document") return body;
    const platform::xml::XmlElement* w_body = root.child("w", "body");
    if (w_body == nullptr) return body;

    body.content =
        TDX_TRY(read_blocks(context, *w_body, 0, RenderedBreaks::Recorded, &body.wrappers));
    body.finalSectionProperties = read_final_section_properties(*w_body);
    std::vector<Section> sections;
    for (SectionProperties& properties :
         build_body_sections(body.content, body.finalSectionProperties)) {
        sections.push_back(Section{.properties = std::move(properties)});
    }
    body.sections = std::move(sections);
    body.customRootBindings = custom_root_bindings_of(root);
    return body;
}

}  // namespace docx_parse
