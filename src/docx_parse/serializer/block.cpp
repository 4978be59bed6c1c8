#include "docx_parse/serializer/block.hpp"

#include "docx_parse/model/paragraph.hpp"
#include "docx_parse/serializer/content_control.hpp"
#include "docx_parse/serializer/fragments.hpp"
#include "docx_parse/serializer/paragraph.hpp"
#include "docx_parse/serializer/table.hpp"
#include "docx_parse/serializer/wrappers.hpp"
#include "docx_parse/serializer/xml_writer.hpp"

namespace docx_parse::serializer {

namespace {

// A plain rich-text control that names nothing needs no properties at all.
bool is_bare_rich_text(const SdtProperties& p) {
    return p.sdtType == "richText" && !p.id && !p.alias && !p.tag && !p.lock && !p.placeholder &&
           !p.showingPlaceholder;
}

struct BlockWriter {
    SerializerContext& context;

    WriteResult operator()(const Shared<Paragraph>& paragraph) const {
        return write_paragraph(*paragraph, context);
    }
    WriteResult operator()(const Shared<Table>& table) const {
        return write_table(*table, context);
    }
    WriteResult operator()(const Shared<BlockSdt>& control) const {
        return write_block_sdt(*control, context);
    }
    WriteResult operator()(const Shared<RawInlineXml>& raw) const {
        TDX_TRY_VOID(validate_replayed_fragment(raw->xml));
        return raw->xml;
    }
};

}  // namespace

WriteResult write_block(const BlockContent& block, SerializerContext& context) {
    return std::visit(BlockWriter{context}, block.value);
}

WriteResult write_blocks(std::span<const BlockContent> blocks,
                         std::span<const WrapperSpan> wrappers, SerializerContext& context,
                         const std::vector<bool>* skipped) {
    std::string out;
    WrapperWriter wrapper_writer(wrappers, blocks.size());
    for (std::size_t i = 0;; ++i) {
        TDX_TRY_VOID(wrapper_writer.before(i, out));
        if (i == blocks.size()) break;
        if (skipped && i < skipped->size() && (*skipped)[i]) continue;
        out += TDX_TRY(write_block(blocks[i], context));
    }
    return out;
}

WriteResult write_block_sdt(const BlockSdt& control, SerializerContext& context) {
    std::string properties;
    if (control.properties.rawPropertiesXml || !is_bare_rich_text(control.properties))
        properties = TDX_TRY(sdt_properties_text(control.properties));
    std::string end_properties = TDX_TRY(sdt_end_properties_text(control.properties));
    XmlWriter w(256);
    w.start_element("w:sdt");
    w.write_raw(properties);
    w.write_raw(end_properties);
    const std::string content = TDX_TRY(write_blocks(control.content, control.wrappers, context));
    if (!content.empty() || !control.noContentElement) {
        w.start_element("w:sdtContent");
        if (!content.empty()) w.write_raw(content);
        w.end_element();
    }
    w.end_element();
    return std::move(w).finish();
}

}  // namespace docx_parse::serializer
