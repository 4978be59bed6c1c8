/*
 * Writes a hyperlink. The content is written first through write_children. It is wrapped in
 * w:hyperlink only when the model holds a link attribute or kept attributes; otherwise the content
 * is returned bare. Kept attributes are merged into the finished start tag last, so their values
 * replace any written under the same name.
 */
#include "docx_parse/serializer/hyperlink.hpp"

#include "docx_parse/serializer/extra_elements.hpp"
#include "docx_parse/serializer/inline.hpp"
#include "docx_parse/serializer/run.hpp"
#include "docx_parse/serializer/run_properties.hpp"
#include "docx_parse/serializer/wrappers.hpp"
#include "docx_parse/serializer/xml_writer.hpp"

namespace docx_parse::serializer {

namespace {

WriteResult write_children(const Hyperlink& hyperlink, SerializerContext& context) {
    std::string out;
    // The structured list holds every item in order, fields and content
    // controls included; the plain list keeps only runs and bookmarks.
    const std::vector<InlineNode>& nodes =
        hyperlink.structuredChildren ? *hyperlink.structuredChildren : hyperlink.children;
    // The loop runs to nodes.size() inclusive, so that wrappers.before can also write wrapper
    // markup that follows the last node. The break comes after that call, for this reason.
    WrapperWriter wrappers(hyperlink.wrappers, nodes.size());
    for (std::size_t i = 0;; ++i) {
        TDX_TRY_VOID(wrappers.before(i, out));
        if (i == nodes.size()) break;
        const InlineNode& node = nodes[i];
        // Without a structured list, nodes other than runs and bookmarks are passed over and write
        // nothing.
        if (hyperlink.structuredChildren)
            out += TDX_TRY(write_inline_node(node, context));
        else if (const auto* run = std::get_if<Run>(&node.value))
            TDX_TRY_VOID(write_run(*run, context, out));
        else if (const auto* start = platform::get_if_unboxed<BookmarkStart>(&node.value))
            out += write_bookmark_start(*start);
        else if (const auto* end = std::get_if<BookmarkEnd>(&node.value))
            out += write_bookmark_end(*end);
    }
    return out;
}

}  // namespace

WriteResult write_hyperlink(const Hyperlink& h, SerializerContext& context) {
    std::string children = TDX_TRY(write_children(h, context));
    // tooltip and history are optionals tested only for presence, so an empty tooltip still makes
    // the element; the text fields need has_text.
    if (!has_text(h.rId) && !has_text(h.href) && !has_text(h.anchor) && !h.tooltip &&
        !has_text(h.target) && !has_text(h.docLocation) && !h.history && !h.keptAttributes)
        return children;
    // The capacity is the content's size plus room for the start tag's attributes.
    XmlWriter w(children.size() + 128);
    w.start_element("w:hyperlink");
    write_text_attribute(w, "r:id", h.rId);
    write_text_attribute(w, "w:anchor", h.anchor);
    if (h.tooltip) w.attribute("w:tooltip", *h.tooltip);
    write_text_attribute(w, "w:tgtFrame", h.target);
    if (h.history) w.attribute("w:history", *h.history ? "1" : "0");
    write_text_attribute(w, "w:docLocation", h.docLocation);
    w.write_raw(children);
    w.end_element();
    // The kept attributes are merged after the element is finished, because with_kept_attributes
    // rewrites a complete start tag.
    if (h.keptAttributes) return with_kept_attributes(std::move(w).finish(), *h.keptAttributes);
    return std::move(w).finish();
}

}  // namespace docx_parse::serializer
