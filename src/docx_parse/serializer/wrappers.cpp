#include "docx_parse/serializer/wrappers.hpp"

#include "docx_parse/serializer/fragments.hpp"
#include "docx_parse/serializer/xml_writer.hpp"

namespace docx_parse::serializer {

namespace {

// The start tag, the properties and the content element's start tag.
std::string opening_markup(const WrapperSpan& span) {
    std::string out = "<" + span.name;
    write_kept_attributes(span.attributes, out);
    out += '>';
    out += span.properties;
    if (span.content) out += "<" + *span.content + ">";
    return out;
}

std::string closing_markup(const WrapperSpan& span) {
    std::string out;
    if (span.content) out += "</" + *span.content + ">";
    out += "</" + span.name + ">";
    return out;
}

}  // namespace

CheckResult WrapperWriter::before(std::size_t index, std::string& out) {
    for (; next_ < spans_.size() && spans_[next_].first <= index; ++next_) {
        const WrapperSpan& span = spans_[next_];
        const std::size_t end = std::size_t{span.first} + span.count;
        if (span.first < index || end > item_count_ || span.level > open_.size()) continue;
        if (!is_writable_attribute_name(span.name) ||
            (span.content && !is_writable_attribute_name(*span.content)))
            return std::unexpected(save_error("a kept wrapper has no usable element name"));
        while (open_.size() > span.level) close(out);
        std::string opening = opening_markup(span);
        TDX_TRY_VOID(validate_replayed_fragment(opening + closing_markup(span)));
        out += opening;
        open_.push_back({end, &span});
    }
    while (!open_.empty() && (open_.back().end <= index || index >= item_count_)) close(out);
    return {};
}

CheckResult WrapperWriter::before(std::size_t index, XmlWriter& writer) {
    std::string markup;
    TDX_TRY_VOID(before(index, markup));
    // Nothing written keeps an empty element's start tag open.
    if (!markup.empty()) writer.write_raw(markup);
    return {};
}

void WrapperWriter::close(std::string& out) {
    out += closing_markup(*open_.back().span);
    open_.pop_back();
}

}  // namespace docx_parse::serializer
