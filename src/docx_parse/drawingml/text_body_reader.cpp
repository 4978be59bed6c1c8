/*
 * Reads a DrawingML body-properties element into `ShapeTextBodyProperties`, turning attribute
 * codes into readable names. It then builds the compact `ShapeTextBody` from those properties and
 * a text box's content element. `read_body_properties` runs first, and its result goes to
 * `read_text_body` together with the content, so either input may be missing. Paragraph text is
 * not read here: each `p` element found becomes an empty stub, so the body records only how many
 * paragraphs there are.
 */
#include "docx_parse/drawingml/text_body_reader.hpp"

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace docx_parse::drawingml {

namespace {

// "none" beats "normal" beats "shape", whatever the document order.
std::optional<std::string> auto_fit(const XmlElement& body) {
    if (body.child_by_local_name("noAutofit") != nullptr) return "none";
    if (body.child_by_local_name("normAutofit") != nullptr) return "normal";
    if (body.child_by_local_name("spAutoFit") != nullptr) return "shape";
    // With no autofit child the field stays absent; no kind is assumed as a default.
    return std::nullopt;
}

}  // namespace

std::optional<ShapeTextBodyProperties> read_body_properties(const XmlElement* body) {
    if (body == nullptr) return std::nullopt;
    ShapeTextBodyProperties out;
    // Both `wordArtVert` and `wordArtVertRtl` map to "wordArtVertical", so the difference between
    // the two is not kept.
    out.vertical = mapped_attribute(*body, "vert",
                                    {{"horz", "horizontal"},
                                     {"vert", "vertical"},
                                     {"vert270", "vertical270"},
                                     {"eaVert", "eastAsianVertical"},
                                     {"mongolianVert", "mongolianVertical"},
                                     {"wordArtVert", "wordArtVertical"},
                                     {"wordArtVertRtl", "wordArtVertical"}});
    out.rotation = angle_degrees(body, "rot");
    out.upright = read_bool_attribute(body, "upright");
    out.anchor = mapped_attribute(*body, "anchor",
                                  {{"t", "top"},
                                   {"ctr", "middle"},
                                   {"b", "bottom"},
                                   {"just", "justified"},
                                   {"dist", "distributed"}});
    out.anchorCenter = read_bool_attribute(body, "anchorCtr");
    out.columns = drawing_number(body, "numCol");
    out.columnSpacing = drawing_number(body, "spcCol");
    out.wrap = attribute_one_of(*body, "wrap", {"square", "none"});
    out.horizontalOverflow = attribute_one_of(*body, "horzOverflow", {"overflow", "clip"});
    out.verticalOverflow =
        attribute_one_of(*body, "vertOverflow", {"ellipsis", "overflow", "clip"});
    // The edges are in left, top, right, bottom order from `lIns`, `tIns`, `rIns`, `bIns`, and
    // each may be absent on its own.
    out.margins = {drawing_number(body, "lIns"), drawing_number(body, "tIns"),
                   drawing_number(body, "rIns"), drawing_number(body, "bIns")};
    out.autoFit = auto_fit(*body);
    // These two values come from `normAutofit` even when `auto_fit` reported "none" because a
    // `noAutofit` child was also present.
    if (const XmlElement* normal = body->child_by_local_name("normAutofit")) {
        out.fontScale = drawing_number(normal, "fontScale");
        out.lineSpacingReduction = drawing_number(normal, "lnSpcReduction");
    }
    out.fromWordArt = read_bool_attribute(body, "fromWordArt");
    // The preset warp is the `prst` attribute of the `prstTxWarp` child.
    out.presetTextWarp = copied_attribute(body->child_by_local_name("prstTxWarp"), "prst");
    return out;
}

BlockContent paragraph_stub() {
    Paragraph stub;
    // The formatting is set to an empty value so that it is present but empty rather than absent.
    stub.formatting = ParagraphFormatting{};
    return make_block(std::move(stub));
}

std::optional<ShapeTextBody> read_text_body(
    const std::optional<ShapeTextBodyProperties>& properties, const XmlElement* content) {
    // Properties alone give a body with no content, and content alone gives a body that has only
    // stubs.
    if (!properties && content == nullptr) return std::nullopt;
    ShapeTextBody body;
    if (properties) {
        // Only a set value other than "horizontal" marks the body vertical: "vertical270" sets it,
        // while "horizontal" or an absent value leaves the default.
        if (properties->vertical && *properties->vertical != "horizontal") body.vertical = true;
        body.rotation = properties->rotation;
        body.anchor = properties->anchor;
        body.anchorCenter = properties->anchorCenter;
        body.autoFit = properties->autoFit;
        const RelativeRect& m = properties->margins;
        // The margins are copied only when at least one edge is set, so a body with no inset
        // attributes keeps them absent.
        if (m.left || m.top || m.right || m.bottom) body.margins = m;
    }
    if (content != nullptr) {
        // The paragraph element itself is not read; only the number of paragraphs matters.
        for ([[maybe_unused]] const XmlElement& paragraph : content->elements_by_local_name("p")) {
            body.content.push_back(paragraph_stub());
        }
    }
    return body;
}

}  // namespace docx_parse::drawingml
