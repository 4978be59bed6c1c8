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

// Passes the text on once it holds more than its first `held` bytes: the
// start of a control's content element stays tentative until something
// follows it, and what is shown must never be taken back.
class ProgressPast final : public TextProgress {
  public:
    ProgressPast(TextProgress* next, std::size_t held) : next_(next), held_(held) {}
    void grew(std::string_view text) override {
        if (text.size() > held_) next_->grew(text);
    }

  private:
    TextProgress* next_;
    std::size_t held_;
};

// A plain rich-text control that names nothing needs no properties at all.
bool is_bare_rich_text(const SdtProperties& p) {
    return p.sdtType == "richText" && !p.id && !p.alias && !p.tag && !p.lock && !p.placeholder &&
           !p.showingPlaceholder;
}

struct BlockWriter {
    SerializerContext& context;
    BlockSink out;

    CheckResult operator()(const Shared<Paragraph>& paragraph) const {
        return write_paragraph(*paragraph, context, out.text);
    }
    CheckResult operator()(const Shared<Table>& table) const {
        return write_table(*table, context, out);
    }
    CheckResult operator()(const Shared<BlockSdt>& control) const {
        return write_block_sdt(*control, context, out);
    }
    CheckResult operator()(const Shared<RawInlineXml>& raw) const {
        TDX_TRY_VOID(validate_replayed_fragment(raw->xml));
        out.text += raw->xml;
        return {};
    }
};

}  // namespace

CheckResult write_block(const BlockContent& block, SerializerContext& context, BlockSink out) {
    TDX_TRY_VOID(std::visit(BlockWriter{context, out}, block.value));
    out.block_written();
    return {};
}

WriteResult write_block(const BlockContent& block, SerializerContext& context) {
    std::string out;
    TDX_TRY_VOID(write_block(block, context, BlockSink{out}));
    return out;
}

CheckResult write_blocks(std::span<const BlockContent> blocks,
                         std::span<const WrapperSpan> wrappers, SerializerContext& context,
                         BlockSink out, const std::vector<bool>* skipped) {
    WrapperWriter wrapper_writer(wrappers, blocks.size());
    for (std::size_t i = 0;; ++i) {
        TDX_TRY_VOID(wrapper_writer.before(i, out.text));
        if (i == blocks.size()) break;
        if (skipped && i < skipped->size() && (*skipped)[i]) continue;
        TDX_TRY_VOID(write_block(blocks[i], context, out));
    }
    return {};
}

WriteResult write_blocks(std::span<const BlockContent> blocks,
                         std::span<const WrapperSpan> wrappers, SerializerContext& context,
                         const std::vector<bool>* skipped) {
    std::string out;
    TDX_TRY_VOID(write_blocks(blocks, wrappers, context, BlockSink{out}, skipped));
    return out;
}

CheckResult write_block_sdt(const BlockSdt& control, SerializerContext& context, BlockSink out) {
    std::string properties;
    if (control.properties.rawPropertiesXml || !is_bare_rich_text(control.properties))
        properties = TDX_TRY(sdt_properties_text(control.properties));
    const std::string end_properties = TDX_TRY(sdt_end_properties_text(control.properties));
    std::string& text = out.text;
    text.append(control_tag("<w:sdt>", control.properties));
    text.append(properties).append(end_properties);
    // The content element goes even when empty, unless the control was read
    // without one.
    const std::string content_start = control_tag("<w:sdtContent>", control.properties);
    const std::size_t content_at = text.size();
    text.append(content_start);
    ProgressPast past(out.progress, text.size());
    const BlockSink content{text, out.progress ? &past : nullptr};
    TDX_TRY_VOID(write_blocks(control.content, control.wrappers, context, content));
    if (text.size() > content_at + content_start.size()) {
        text.append("</w:sdtContent>");
    } else {
        text.resize(content_at);
        if (!control.noContentElement)
            text.append(control_tag("<w:sdtContent/>", control.properties));
    }
    text.append("</w:sdt>");
    return {};
}

WriteResult write_block_sdt(const BlockSdt& control, SerializerContext& context) {
    std::string out;
    TDX_TRY_VOID(write_block_sdt(control, context, BlockSink{out}));
    return out;
}

}  // namespace docx_parse::serializer
