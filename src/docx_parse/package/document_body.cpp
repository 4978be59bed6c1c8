#include "docx_parse/package/document_body.hpp"

#include "docx_parse/content/block_reader.hpp"
#include "docx_parse/package_parts/body_sections.hpp"
#include "docx_parse/stories/story_part.hpp"
#include "platform/core/expected.hpp"
#include "platform/xml/raw_writer.hpp"

namespace docx_parse {

std::expected<DocumentBody, DocxReadError> read_document_body(const platform::xml::XmlElement& root,
                                                              const BlockReadContext& context) {
    DocumentBody body;
    if (root.local_name() != "document") return body;
    const platform::xml::XmlElement* w_body = root.child("w", "body");
    // Nothing but the body is read; the rest is saved as it stood. A second
    // body (which no writer should make) keeps its content that way too.
    std::uint32_t placed = 0;
    for (const platform::xml::XmlElement& child : root.elements()) {
        if (&child == w_body) {
            placed = 1;
            continue;
        }
        PlacedRawXml& kept = body.rootElements.emplace_back(PlacedRawXml{placed, {}});
        platform::xml::write_raw_xml(child, kept.xml);
    }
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
