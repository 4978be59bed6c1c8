/*
 * Turns a `w:drawing` whose `wps:wsp` holds a `wps:txbx` into a `Shape` whose text body carries
 * the box's real blocks, then puts that shape in place of the run placeholder left for the
 * drawing. `read_text_box` reads the body properties and calls the supplied content reader on
 * `w:txbxContent`. It takes the shape from `read_shape_frame`, or from `new_text_box_shape` when
 * that gives nothing, and then builds the text body. `place_text_box` runs afterwards: it writes
 * the drawing out as raw XML and looks for the placeholder whose stored XML equals that markup or,
 * for alternate content, contains it.
 */
#include "docx_parse/drawingml/text_box.hpp"

#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "docx_parse/drawingml/anchor_reader.hpp"
#include "docx_parse/drawingml/fill_reader.hpp"
#include "docx_parse/drawingml/frame_reader.hpp"
#include "docx_parse/drawingml/outline_reader.hpp"
#include "docx_parse/drawingml/text_body_reader.hpp"
#include "platform/core/expected.hpp"
#include "platform/xml/raw_writer.hpp"

namespace docx_parse::drawingml {

namespace {

// This is the depth limit for the descendant search in `find_wps_shape`.
constexpr int WPS_SHAPE_LEVELS = 64;

// True for "1" exactly; nothing otherwise.
std::optional<bool> set_only_when_one(const XmlElement& element, std::string_view name) {
    // An absent value, "0" or "true" all give nothing, so these flags can only be true or absent.
    return element.attribute_named(name) == "1" ? std::optional<bool>(true) : std::nullopt;
}

// Each margin edge is tested on its own because the rectangle itself is not optional.
bool any_field(const ShapeTextBodyProperties& p) {
    const RelativeRect& m = p.margins;
    return p.vertical || p.rotation || p.upright || p.anchor || p.anchorCenter || p.columns ||
           p.columnSpacing || p.wrap || p.horizontalOverflow || p.verticalOverflow || m.left ||
           m.top || m.right || m.bottom || p.autoFit || p.fontScale || p.lineSpacingReduction ||
           p.fromWordArt || p.presetTextWarp;
}

// The runs of one paragraph content item: the run itself, or the runs a
// link or a tracked change holds directly.
template <class Visit>
bool visit_item_runs(ParagraphContent& item, Visit&& visit) {
    // The search goes only one level down: a run is visited directly, and links and tracked
    // changes are searched only for the runs they hold as direct children.
    if (Run* run = std::get_if<Run>(&item.value)) return visit(*run);
    std::vector<InlineNode>* nodes = nullptr;
    if (auto* link = platform::get_if_unboxed<Hyperlink>(&item.value)) nodes = &link->children;
    if (auto* tracked = platform::get_if_unboxed<TrackedInline>(&item.value))
        nodes = &tracked->content;
    // Other item kinds hold no runs reachable here.
    if (nodes == nullptr) return false;
    for (InlineNode& node : *nodes) {
        // The loop stops at the first run whose visit returns true, so each call makes at most one
        // replacement.
        if (Run* run = std::get_if<Run>(&node.value); run != nullptr && visit(*run)) return true;
    }
    return false;
}

// The placeholder the run reader left for the drawing: its own markup, or
// the alternative content holding it.
bool holds_drawing(const OpaqueDrawing& placeholder, std::string_view markup) {
    // A "drawing" placeholder must match exactly. An "alternateContent" placeholder holds the
    // drawing together with other markup, so a substring match is used for it.
    if (placeholder.kind == "drawing") return placeholder.xml == markup;
    return placeholder.kind == "alternateContent" &&
           placeholder.xml.find(markup) != std::string::npos;
}

}  // namespace

std::optional<ShapeTextBodyProperties> read_text_box_body_properties(const XmlElement* body) {
    // The shared reader returns nothing only for a null element, so `*body` below is reached only
    // with a non-null element.
    auto properties = read_body_properties(body);
    if (!properties) return std::nullopt;
    // These three replace the shared reader's values so that "0" leaves the flag absent rather
    // than false.
    properties->upright = set_only_when_one(*body, "upright");
    properties->anchorCenter = set_only_when_one(*body, "anchorCtr");
    properties->fromWordArt = set_only_when_one(*body, "fromWordArt");
    // For example, a rotation of 1e300, an infinity or a NaN is dropped rather than kept.
    if (properties->rotation && (!std::isfinite(*properties->rotation) ||
                                 std::abs(*properties->rotation) > MAX_DRAWING_NUMBER)) {
        properties->rotation.reset();
    }
    // After these resets, a `bodyPr` whose only attribute was `upright="0"` has no field left and
    // yields nothing.
    if (!any_field(*properties)) return std::nullopt;
    return properties;
}

Shape new_text_box_shape(const XmlElement& drawing) {
    Shape shape;
    // Even a drawing without a frame returns a "textBox" shape, with every other field left unset.
    shape.shapeType = "textBox";
    const DrawingFrame found = find_drawing_frame(drawing);
    if (found.frame == nullptr) return shape;
    const XmlElement& frame = *found.frame;
    const XmlElement* extent = frame.child_named("wp:extent");
    // A missing extent or an unreadable `cx` or `cy` becomes 0 on that axis.
    shape.size = {drawing_number(extent, "cx").value_or(0),
                  drawing_number(extent, "cy").value_or(0)};
    if (const XmlElement* doc_pr = frame.child_named("wp:docPr")) {
        // Only non-empty values are copied, so `name=""` leaves the shape's name unset.
        for (auto [field, name] : {std::pair{&shape.id, "id"}, std::pair{&shape.name, "name"}}) {
            const auto value = doc_pr->attribute_named(name);
            if (value && !value->empty()) *field = std::string(*value);
        }
    }
    // Inline frames keep the default position and wrap.
    if (found.anchored) {
        shape.position = read_anchor_position(frame);
        shape.wrap = read_anchor_wrap(frame);
    }
    const XmlElement* wps = child_named(found.graphic_data, "wps:wsp");
    const XmlElement* properties = child_named(wps, "wps:spPr");
    shape.fill = read_shape_fill(properties);
    shape.outline = read_line_outline(properties);
    return shape;
}

const XmlElement* find_wps_shape(const XmlElement& element) {
    if (element.name() == "wps:wsp") return &element;
    return find_descendant_if(&element, WPS_SHAPE_LEVELS,
                              [](const XmlElement& child) { return child.name() == "wps:wsp"; });
}

std::expected<std::optional<Shape>, DocxReadError> read_text_box(
    const XmlElement& drawing, const TextBoxContentReader& read_content) {
    // The code below dereferences the frame's graphic data and its `wps:wsp` without further
    // checks, so it relies on this test having found both.
    if (!drawing_has_text_box(drawing)) return std::nullopt;
    const XmlElement* wps = find_drawing_frame(drawing).graphic_data->child_named("wps:wsp");
    // The text-box variant is used, so its flags are true-only and an empty `bodyPr` gives
    // nothing.
    const auto body_properties = read_text_box_body_properties(wps->child_named("wps:bodyPr"));

    std::vector<BlockContent> content;
    std::vector<WrapperSpan> wrappers;
    // The content is found through the depth-limited search, separately from the `wps:wsp` used
    // for the body properties above.
    if (const XmlElement* holder = find_wps_shape(drawing)) {
        const XmlElement* box = holder->child_named("wps:txbx");
        const XmlElement* blocks = box == nullptr ? nullptr : box->child_named("w:txbxContent");
        // A read error returns from `read_text_box` at once, before any shape is built. The reader
        // also fills `wrappers` with spans over these blocks.
        if (blocks != nullptr) content = TDX_TRY(read_content(*blocks, wrappers));
    }

    // A shape from the frame reader is preferred.
    std::optional<Shape> framed = read_shape_frame(drawing);
    Shape shape = framed ? std::move(*framed) : new_text_box_shape(drawing);

    // The body is built the same way as in `read_text_body`, but with the real blocks in place of
    // paragraph stubs.
    ShapeTextBody body;
    if (body_properties) {
        if (body_properties->vertical && *body_properties->vertical != "horizontal") {
            body.vertical = true;
        }
        body.rotation = body_properties->rotation;
        body.anchor = body_properties->anchor;
        body.anchorCenter = body_properties->anchorCenter;
        body.autoFit = body_properties->autoFit;
        const RelativeRect& margins = body_properties->margins;
        if (margins.left || margins.top || margins.right || margins.bottom) {
            body.margins = margins;
        }
    }
    body.content = std::move(content);
    body.wrappers = std::move(wrappers);
    shape.textBody = std::move(body);
    // Body properties already set by the frame reader are kept; the text-box properties only fill
    // them in when they are absent.
    if (!shape.textBodyProperties && body_properties) shape.textBodyProperties = *body_properties;
    return shape;
}

bool place_text_box(Paragraph& paragraph, std::size_t item_index, const XmlElement& drawing,
                    Shape shape) {
    ParagraphContentList& items = paragraph.content;
    ParagraphContent* holder = nullptr;
    // An index past the end falls back to the last item that is itself a `Run`, not a link or a
    // tracked change.
    if (item_index < items.size()) {
        holder = &items[item_index];
    } else {
        for (auto it = items.rbegin(); it != items.rend() && holder == nullptr; ++it) {
            if (std::holds_alternative<Run>(it->value)) holder = &*it;
        }
    }
    // The paragraph is left untouched.
    if (holder == nullptr) return false;

    std::string markup;
    // The drawing's raw markup is what each placeholder's stored XML is compared with.
    platform::xml::write_raw_xml(drawing, markup);
    // The shape is wrapped once, outside the lambda, which may look at many items.
    auto shared = std::make_shared<const Shape>(std::move(shape));
    return visit_item_runs(*holder, [&](Run& run) {
        for (RunContent& item : run.content) {
            auto* placeholder = std::get_if<OpaqueDrawing>(&item);
            if (placeholder == nullptr || !holds_drawing(*placeholder, markup)) continue;
            SharedText source(placeholder->xml.str());
            // Only the first matching placeholder in the run is replaced; any later ones stay as
            // they are.
            item = RunShape{shared, std::move(source)};
            return true;
        }
        return false;
    });
}

}  // namespace docx_parse::drawingml
