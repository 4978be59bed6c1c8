/*
 * Looks through a header's blocks for watermark drawings. For each block it records whether the
 * block is a paragraph holding nothing but watermark drawings. It also records the first watermark
 * such paragraphs show, and whether a watermark drawing also sits in any other block, including
 * tables, content controls, hyperlinks and tracked changes. A drawing counts as a watermark when
 * its VML holds a shape that `is_watermark_shape` accepts. Picture records are compared without
 * their package media fields.
 */
#include "docx_parse/save/watermark_blocks.hpp"

#include <variant>

#include "docx_parse/model/paragraph.hpp"
#include "docx_parse/model/table.hpp"
#include "docx_parse/stories/watermark_reader.hpp"
#include "docx_parse/vml/vml_shapes.hpp"
#include "docx_parse/xml/limited_xml_reader.hpp"
#include "docx_parse/xml/parse_budget.hpp"
#include "docx_parse/xml/parse_limits.hpp"

namespace docx_parse::save {

namespace {

enum class RunShape { None, Watermark, Other };

// What a run holds: nothing, only watermark drawings, or anything else.
RunShape run_shape(const Run& run) {
    // An empty run stays `None`. Any item that is not a watermark drawing makes the run `Other` at
    // once.
    RunShape shape = RunShape::None;
    for (const RunContent& item : run.content) {
        const auto* drawing = std::get_if<OpaqueDrawing>(&item);
        if (drawing == nullptr || !markup_holds_watermark(drawing->xml)) return RunShape::Other;
        shape = RunShape::Watermark;
    }
    return shape;
}

bool runs_hold_watermark(const std::vector<InlineNode>& nodes);

// Looks inside hyperlinks, inline controls and tracked inline content recursively; a run counts as
// soon as one of its drawings holds a watermark.
struct ItemHoldsWatermark {
    bool operator()(const Run& run) const {
        for (const RunContent& item : run.content)
            if (const auto* drawing = std::get_if<OpaqueDrawing>(&item);
                drawing && markup_holds_watermark(drawing->xml))
                return true;
        return false;
    }
    bool operator()(const Hyperlink& link) const { return runs_hold_watermark(link.children); }
    bool operator()(const InlineSdt& control) const { return runs_hold_watermark(control.content); }
    bool operator()(const TrackedInline& tracked) const {
        return runs_hold_watermark(tracked.content);
    }
    // Every other inline item is treated as holding no watermark.
    template <class Other>
    bool operator()(const Other&) const {
        return false;
    }
};

bool runs_hold_watermark(const std::vector<InlineNode>& nodes) {
    for (const InlineNode& node : nodes)
        if (platform::visit_unboxed(ItemHoldsWatermark{}, node.value)) return true;
    return false;
}

bool holds_watermark(const std::vector<BlockContent>& blocks);

bool block_holds_watermark(const BlockContent& block) {
    if (const Paragraph* paragraph = as_paragraph(block)) {
        for (const ParagraphContent& item : paragraph->content)
            if (platform::visit_unboxed(ItemHoldsWatermark{}, item.value)) return true;
    } else if (const auto* table = std::get_if<Shared<Table>>(&block.value)) {
        // A table holds a watermark when any cell's blocks do, searched to any depth.
        for (const TableRow& row : (*table)->rows)
            for (const TableCell& cell : row.cells)
                if (holds_watermark(cell.content)) return true;
    } else if (const auto* control = std::get_if<Shared<BlockSdt>>(&block.value)) {
        return holds_watermark((*control)->content);
    }
    return false;
}

bool holds_watermark(const std::vector<BlockContent>& blocks) {
    for (const BlockContent& block : blocks)
        if (block_holds_watermark(block)) return true;
    return false;
}

bool is_shape_only(const BlockContent& block) {
    const Paragraph* paragraph = as_paragraph(block);
    // An empty paragraph, or a block that is not a paragraph, is never shape-only.
    if (paragraph == nullptr || paragraph->content.empty()) return false;
    bool shape = false;
    for (const ParagraphContent& item : paragraph->content) {
        const auto* run = std::get_if<Run>(&item.value);
        if (run == nullptr) return false;
        const RunShape kind = run_shape(*run);
        if (kind == RunShape::Other) return false;
        // A paragraph of empty runs alone stays false: at least one run must hold a watermark. For
        // example, an empty run followed by a watermark run gives true.
        shape = shape || kind == RunShape::Watermark;
    }
    return shape;
}

// The watermark a paragraph's drawings show, read as a header's is.
std::optional<Watermark> shown_watermark(const BlockContent& block) {
    // Assumes a paragraph, since it dereferences without a check. `find_watermark_blocks` calls it
    // only for shape-only blocks.
    for (const ParagraphContent& item : as_paragraph(block)->content) {
        const auto* run = std::get_if<Run>(&item.value);
        if (run == nullptr) continue;
        for (const RunContent& content : run->content) {
            const auto* drawing = std::get_if<OpaqueDrawing>(&content);
            if (drawing == nullptr) continue;
            // Each drawing is parsed with a fresh budget, so one large drawing does not use up the
            // limits for the next.
            const ParseLimits limits;
            ParseBudget budget(limits);
            auto tree = read_limited_xml(drawing->xml, "header-watermark.xml", budget);
            if (!tree || tree->root() == nullptr) continue;
            if (auto shown = detect_watermark(*tree->root(), nullptr, nullptr)) return shown;
        }
    }
    return std::nullopt;
}

// A picture record's media fields come from the package, which the markup
// alone does not name: its relationship does.
PictureWatermark without_media(PictureWatermark picture) {
    picture.mediaPath.reset();
    picture.contentType.reset();
    picture.dataUrl.reset();
    return picture;
}

}  // namespace

bool shows_record(const Watermark& shown, const Watermark& record) {
    const auto* shown_picture = std::get_if<PictureWatermark>(&shown.value);
    const auto* record_picture = std::get_if<PictureWatermark>(&record.value);
    // Two pictures match when they agree on everything except the media fields. Any other pairing
    // is compared whole.
    if (shown_picture && record_picture)
        return without_media(*shown_picture) == without_media(*record_picture);
    return shown == record;
}

bool markup_holds_watermark(std::string_view xml) {
    // A cheap substring check: markup that contains none of these words is rejected without being
    // parsed.
    if (xml.find("shape") == std::string_view::npos && xml.find("rect") == std::string_view::npos &&
        xml.find("oval") == std::string_view::npos)
        return false;
    const ParseLimits limits;
    ParseBudget budget(limits);
    auto tree = read_limited_xml(xml, "header-watermark.xml", budget);
    if (!tree || tree->root() == nullptr) return false;
    for (const platform::xml::XmlElement* shape : vml::collect_vml_shapes(*tree->root()))
        if (is_watermark_shape(*shape)) return true;
    return false;
}

WatermarkBlocks find_watermark_blocks(const std::vector<BlockContent>& blocks) {
    WatermarkBlocks found;
    // `shape_only` runs in step with `blocks`, so each index here matches the block at the same
    // index.
    found.shape_only.reserve(blocks.size());
    for (const BlockContent& block : blocks) {
        const bool only = is_shape_only(block);
        found.shape_only.push_back(only);
        // A shape-only block whose drawings yield no watermark leaves `shown` empty, so later
        // shape-only blocks are tried.
        if (only && !found.shown) found.shown = shown_watermark(block);
        // Only blocks that are not shape-only can set this flag, so a watermark in a table, a
        // content control or a mixed paragraph is flagged here.
        if (!only && block_holds_watermark(block)) found.shape_elsewhere = true;
    }
    return found;
}

}  // namespace docx_parse::save
