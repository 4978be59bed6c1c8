#pragma once
// The main document part's root element into the document body: blocks,
// sections, the body's own section properties and the root's bindings.

#include <cstddef>
#include <expected>
#include <optional>
#include <vector>

#include "docx_parse/content/block_reader.hpp"
#include "docx_parse/package/parsed_document.hpp"
#include "docx_parse/stories/reading_context.hpp"
#include "docx_parse/xml/limited_xml_reader.hpp"
#include "docx_parse/xml/read_error.hpp"
#include "platform/xml/element.hpp"

namespace docx_parse {

// Reads the body's children as the XML reader reaches each, so the main
// part is never one whole tree, then the rest from the finished tree. The
// result, and the error, are those read_document_body gives for the tree
// built whole: a child's read error waits for the end of the part, where an
// XML error comes first, and a child that may read parts of its own under
// the package's XML limits waits, with all after it, until the main part's
// XML has been charged whole.
class DocumentBodyReader final : public BodyChildReader {
  public:
    explicit DocumentBodyReader(const BlockReadContext& context);

    Keep take(const XmlElement& child) override;
    void release() override;

    // The body of the finished tree's root, the children read already not
    // read again.
    std::expected<DocumentBody, DocxReadError> finish(const XmlElement& root);

  private:
    void read(const XmlElement& child);
    void read_taken();

    BlockListReader blocks_;
    std::vector<platform::xml::XmlNode> taken_;  // taken, not read yet
    std::optional<DocxReadError> error_;
    bool deferred_ = false;
    std::size_t kept_read_ = 0;  // children read and kept in the tree
};

// A root other than w:document, or one without w:body, gives an empty body
// with sections absent; that is not an error.
std::expected<DocumentBody, DocxReadError> read_document_body(const platform::xml::XmlElement& root,
                                                              const BlockReadContext& context);

}  // namespace docx_parse
