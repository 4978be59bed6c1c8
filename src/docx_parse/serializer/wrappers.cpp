/*
 * Spans are taken in order through `next_`. Each opened wrapper goes on the `open_` stack with the
 * item index where it ends, so closing always pops the innermost first. Both tags of a wrapper
 * come from the two helpers below.
 */
#include "docx_parse/serializer/wrappers.hpp"

#include <algorithm>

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

// Takes the next span, which starts at or before `index`: opens it when it
// fits the list, or passes it over.
CheckResult WrapperWriter::open_next(std::size_t index, std::string& out) {
    // `next_` moves on even when the span is skipped. A span is skipped without error when it
    // starts before `index`, ends past the item count or lies deeper than the wrappers now open.
    const WrapperSpan& span = spans_[next_++];
    const std::size_t end = std::size_t{span.first} + span.count;
    if (span.first < index || end > item_count_ || span.level > open_.size()) return {};
    if (!is_writable_attribute_name(span.name) ||
        (span.content && !is_writable_attribute_name(*span.content)))
        return std::unexpected(save_error("a kept wrapper has no usable element name"));
    while (open_.size() > span.level) close(out);
    std::string opening = opening_markup(span);
    // The opening alone is not well formed, so it is checked together with its closing tags as one
    // fragment.
    TDX_TRY_VOID(validate_replayed_fragment(opening + closing_markup(span)));
    out += opening;
    open_.push_back({end, &span});
    return {};
}

CheckResult WrapperWriter::before(std::size_t index, std::string& out) {
    // Spans starting before `index` reach open_next and are skipped there. A zero-length span
    // opens and closes at once, leaving an empty wrapper.
    while (next_ < spans_.size() && spans_[next_].first <= index)
        TDX_TRY_VOID(open_next(index, out));
    while (!open_.empty() && (open_.back().end <= index || index >= item_count_)) close(out);
    return {};
}

CheckResult WrapperWriter::before_markup(std::size_t index, std::optional<std::uint32_t> inside,
                                         std::string& out) {
    if (!inside || *inside > spans_.size()) return before(index, out);
    const WrapperSpan* target = *inside == 0 ? nullptr : &spans_[*inside - 1];
    const auto holds_target = [&] {
        return std::ranges::any_of(open_, [&](const Open& open) { return open.span == target; });
    };
    // With `target` null, the loop stops only at a wrapper that has not ended, so every ended
    // wrapper closes; nothing is opened here.
    if (target == nullptr || holds_target()) {
        // Only wrappers that end here may close before the markup.
        while (!open_.empty() && open_.back().span != target && open_.back().end <= index)
            close(out);
        return {};
    }
    const std::size_t target_at = *inside - 1;
    if (target_at < next_ || target->first != index) return before(index, out);
    while (next_ <= target_at) TDX_TRY_VOID(open_next(index, out));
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
