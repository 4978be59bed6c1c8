#include "docx_parse/package/document_body.hpp"

#include <utility>

#include "docx_parse/package_parts/body_sections.hpp"
#include "docx_parse/stories/story_part.hpp"
#include "platform/core/expected.hpp"
#include "platform/xml/raw_writer.hpp"

namespace docx_parse {

DocumentBodyReader::DocumentBodyReader(const BlockReadContext& context)
    : blocks_(context, RenderedBreaks::Recorded) {
    if (auto begun = blocks_.begin(); !begun) error_ = std::move(begun).error();
}

BodyChildReader::Keep DocumentBodyReader::take(const XmlElement& child) {
    if (error_) return Keep::No;
    // A diagram reads parts of its own under the package's XML limits; a
    // whole tree would have charged the rest of the main part first, so it
    // and every child after it wait for the finished tree.
    if (deferred_ || child.tree_may_hold("relIds")) {
        deferred_ = true;
        return Keep::Yes;
    }
    // The body's section properties are read from the finished tree.
    if (child.local_name() == "sectPr") {
        read_taken();
        read(child);
        ++kept_read_;
        return Keep::Yes;
    }
    // Read in a batch, when the reader drops them: the part's XML is read
    // and its model built in turns long enough for each to keep its code
    // and data in the cache.
    taken_.push_back(child.as_node());
    return Keep::No;
}

void DocumentBodyReader::release() {
    read_taken();
    blocks_.forget_children();
}

void DocumentBodyReader::read(const XmlElement& child) {
    if (error_) return;
    if (auto read = blocks_.read_child(child); !read) error_ = std::move(read).error();
}

void DocumentBodyReader::read_taken() {
    // By node, which finds the element again wherever the tree's storage
    // has moved since it was taken.
    for (const platform::xml::XmlNode& node : taken_) read(node.as_element());
    taken_.clear();
}

std::expected<DocumentBody, DocxReadError> DocumentBodyReader::finish(const XmlElement& root) {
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

    read_taken();
    if (error_) return std::unexpected(std::move(*error_));
    std::size_t read_already = kept_read_;
    for (const platform::xml::XmlElement& child : w_body->elements()) {
        if (read_already != 0) {
            --read_already;
            continue;
        }
        TDX_TRY_VOID(blocks_.read_child(child));
    }
    body.content = blocks_.finish(body.wrappers);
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

std::expected<DocumentBody, DocxReadError> read_document_body(const platform::xml::XmlElement& root,
                                                              const BlockReadContext& context) {
    return DocumentBodyReader(context).finish(root);
}

}  // namespace docx_parse
