#pragma once
// Every XML part becomes an element tree here, under the package's parse
// budget: DTDs and non-predefined entities are refused, the tree must be well
// formed, and "w:p" elements get their ordinal and paraId attribute name.

#include <cstdint>
#include <string>
#include <string_view>

#include <expected>

#include "docx_parse/xml/parse_budget.hpp"
#include "docx_parse/xml/read_error.hpp"
#include "platform/xml/element.hpp"

namespace docx_parse {

using platform::xml::XmlAttribute;
using platform::xml::XmlElement;
using platform::xml::XmlNode;
using platform::xml::XmlNodeKind;
using platform::xml::XmlTree;

// Whether a tree copies the text it is read from, or keeps views into it.
// Kept, the text must outlive the tree, and a part is read without a copy
// of its bytes; the package reader keeps its inflated parts for the whole
// read, so it reads them so. A part that needs repair or decoding is read
// from a copy the tree owns either way.
enum class PartText : std::uint8_t { Copied, Kept };

// Reads the element children of a document's body one at a time, each as
// soon as its end tag is read, while the rest of the part is still unread:
// the main part is then never held as one whole tree.
class BodyChildReader {
  public:
    enum class Keep : bool { No, Yes };

    virtual ~BodyChildReader() = default;
    // Called for each element child of the body (the first child of a
    // `document` root whose local name is `body`), in order, while its
    // subtree is whole. The children kept are the body's element children
    // in the finished tree, in order; the others are dropped.
    virtual Keep take(const XmlElement& child) = 0;
    // The children taken and not kept are about to be dropped, or the
    // children taken have moved: nothing read from them may be held by
    // reference past this call.
    virtual void release() = 0;
};

// Reads a package part: bare ampersands are repaired first, then the bytes
// are read by read_limited_xml. `part` only labels errors. With `body`, the
// element children of a document's body go to it as they are read (see
// BodyChildReader); every check, limit and error is the same either way.
std::expected<XmlTree, DocxReadError> read_part_tree(std::string_view bytes, std::string_view part,
                                                     ParseBudget& budget,
                                                     PartText text = PartText::Copied,
                                                     BodyChildReader* body = nullptr);

// The reader without the repair, for fragments the engine wrote itself.
std::expected<XmlTree, DocxReadError> read_limited_xml(std::string_view bytes,
                                                       std::string_view part, ParseBudget& budget,
                                                       PartText text = PartText::Copied);

// Replaces every "&" that does not begin a well-formed reference by "&amp;",
// everywhere except inside CDATA sections, whose content is kept as written.
// Returns false, leaving `out` untouched, when nothing needs repair.
bool repair_bare_ampersands(std::string_view bytes, std::string& out);

}  // namespace docx_parse
