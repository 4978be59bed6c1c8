#include "docx_parse/properties/unread_children.hpp"

#include <algorithm>

#include "platform/xml/raw_writer.hpp"

namespace docx_parse::properties {

using platform::xml::XmlElement;

std::vector<RawAttribute> unread_attributes(const XmlElement& element,
                                            std::span<const std::string_view> read_names) {
    std::vector<RawAttribute> kept;
    for (const auto& attribute : element.attributes()) {
        std::string_view name = attribute.name;
        if (name.starts_with("w:")) name.remove_prefix(2);
        if (std::find(read_names.begin(), read_names.end(), name) != read_names.end()) continue;
        kept.push_back({std::string(attribute.name), std::string(attribute.value)});
    }
    return kept;
}

UnreadChildren::UnreadChildren(const XmlElement& parent,
                               std::span<const std::string_view> read_names)
    : parent_(parent) {
    for (const XmlElement& child : parent.elements())
        if (std::find(read_names.begin(), read_names.end(), child.local_name()) == read_names.end())
            kept_.push_back(&child);
}

void UnreadChildren::keep_unless(bool taken, std::string_view local_name) {
    if (taken) return;
    if (const XmlElement* child = parent_.child_by_local_name(local_name)) kept_.push_back(child);
}

platform::Boxed<std::vector<std::string>> UnreadChildren::take() const {
    if (kept_.empty()) return std::nullopt;
    std::vector<std::string> written;
    written.reserve(kept_.size());
    for (const XmlElement& child : parent_.elements()) {
        if (std::find(kept_.begin(), kept_.end(), &child) == kept_.end()) continue;
        platform::xml::write_raw_xml(child, written.emplace_back());
    }
    return written;
}

}  // namespace docx_parse::properties
