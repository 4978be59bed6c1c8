#include "docx_parse/properties/unread_children.hpp"

#include <algorithm>

#include "docx_parse/properties/element_values.hpp"
#include "docx_parse/xml/namespaces.hpp"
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

namespace {

// Readers take a property element by its local name, so one written under
// a prefix that is not another vocabulary the model reads (w14, w15 ...) is
// read, and written back, as the main vocabulary's: its attributes go back
// on the element the save writes, never on a second one of its own kind.
bool is_main_vocabulary_name(std::string_view qualified_name) {
    const std::size_t colon = qualified_name.find(':');
    if (colon == std::string_view::npos) return true;
    const std::string_view prefix = qualified_name.substr(0, colon);
    return prefix == "w" || !is_non_captured_prefix(prefix);
}

// The name an attribute is read under: w:name and a bare name alike.
std::string_view read_name(std::string_view qualified_name) {
    if (qualified_name.starts_with("w:")) qualified_name.remove_prefix(2);
    return qualified_name;
}

}  // namespace

std::vector<RawAttribute>& KeptAttributeList::entry_for(const XmlElement& element) {
    std::string key = is_main_vocabulary_name(element.name()) ? std::string(element.local_name())
                                                               : std::string(element.name());
    for (KeptAttributes& kept : kept_)
        if (kept.element == key) return kept.attributes;
    kept_.push_back({std::move(key), {}});
    return kept_.back().attributes;
}

void KeptAttributeList::keep_unread(const XmlElement& element,
                                    std::span<const std::string_view> read_names) {
    std::vector<RawAttribute> unread = unread_attributes(element, read_names);
    if (unread.empty()) return;
    std::vector<RawAttribute>& entry = entry_for(element);
    for (RawAttribute& attribute : unread) entry.push_back(std::move(attribute));
}

void KeptAttributeList::keep_toggle(const XmlElement& element) {
    std::vector<RawAttribute> kept;
    for (const auto& attribute : element.attributes()) {
        if (read_name(attribute.name) == "val" && attribute.value == "0") continue;
        kept.push_back({std::string(attribute.name), std::string(attribute.value)});
    }
    if (kept.empty()) return;
    std::vector<RawAttribute>& entry = entry_for(element);
    for (RawAttribute& attribute : kept) entry.push_back(std::move(attribute));
}

std::vector<RawAttribute> unread_own_attributes(const XmlElement& element,
                                                std::span<const std::string_view> read_names) {
    const auto attributes = element.attributes();
    auto declares = [](std::string_view name) {
        return name == "xmlns" || name.starts_with("xmlns:");
    };
    auto read = [&](std::string_view name) {
        return std::find(read_names.begin(), read_names.end(), read_name(name)) !=
               read_names.end();
    };
    auto needed = [&](std::string_view declaration) {
        const std::string_view prefix =
            declaration.substr(std::min<std::size_t>(6, declaration.size()));
        return std::any_of(attributes.begin(), attributes.end(), [&](const auto& attribute) {
            const std::string_view name = attribute.name;
            return !declares(name) && !read(name) && name.size() > prefix.size() &&
                   name.starts_with(prefix) && name[prefix.size()] == ':';
        });
    };
    std::vector<RawAttribute> own;
    for (const auto& attribute : attributes)
        if (declares(attribute.name) ? needed(attribute.name) : !read(attribute.name))
            own.push_back({std::string(attribute.name), std::string(attribute.value)});
    return own;
}

platform::Boxed<std::vector<RawAttribute>> kept_own_attributes(
    const XmlElement& element, std::span<const std::string_view> read_names) {
    if (element.attributes().empty()) [[likely]]
        return std::nullopt;
    std::vector<RawAttribute> kept = unread_own_attributes(element, read_names);
    if (kept.empty()) return std::nullopt;
    return kept;
}

void KeptAttributeList::keep_own_attributes(const XmlElement& element) {
    std::vector<RawAttribute> own =
        unread_own_attributes(element, std::span<const std::string_view>());
    if (own.empty()) return;
    std::vector<RawAttribute>& entry = entry_for(element);
    for (RawAttribute& attribute : own) entry.push_back(std::move(attribute));
}

void KeptAttributeList::keep_attribute(const XmlElement& element, std::string_view local_name) {
    for (const auto& attribute : element.attributes())
        if (read_name(attribute.name) == local_name) {
            entry_for(element).push_back(
                {std::string(attribute.name), std::string(attribute.value)});
            return;
        }
}

namespace {

// An attribute of another vocabulary than the main one and the package's
// relationships: no property reader reads one.
bool is_foreign_attribute(std::string_view name) {
    const std::size_t colon = name.find(':');
    if (colon == std::string_view::npos) return false;
    const std::string_view prefix = name.substr(0, colon);
    return prefix != "w" && prefix != "r" && prefix != "xml" && prefix != "xmlns";
}

// Children of a property list that other records read and write.
constexpr std::string_view WRITTEN_BY_OTHERS[] = {
    "rPr",         "pPr",          "sectPr",       "tblPr",       "trPr",
    "tcPr",        "ins",          "del",          "moveFrom",    "moveTo",
    "rPrChange",   "pPrChange",    "tblPrChange",  "trPrChange",  "tcPrChange",
    "sectPrChange", "cellIns",     "cellDel",      "cellMerge",   "numberingChange",
    "headerReference", "footerReference"};

}  // namespace

template <class Taken>
void KeptAttributeList::keep_foreign_of_taken(const XmlElement& list, Taken&& taken) {
    for (const XmlElement& child : list.elements()) {
        const auto attributes = child.attributes();
        if (std::none_of(attributes.begin(), attributes.end(),
                         [](const auto& a) { return is_foreign_attribute(a.name); }))
            continue;
        if (!is_main_vocabulary_name(child.name()) || !taken(child) ||
            std::find(std::begin(WRITTEN_BY_OTHERS), std::end(WRITTEN_BY_OTHERS),
                      child.local_name()) != std::end(WRITTEN_BY_OTHERS))
            continue;
        std::vector<RawAttribute> own = unread_own_attributes(child, {});
        // The foreign ones, and the declarations they need; each once.
        std::erase_if(own, [](const RawAttribute& a) {
            return !is_foreign_attribute(a.name) || a.name.starts_with("xmlns:");
        });
        // The child's own declarations first, then the list's: the save
        // writes the list's attributes it keeps, not its declarations.
        const std::size_t kept_count = own.size();
        for (const auto scope : {attributes, list.attributes()}) {
            for (const auto& attribute : scope) {
                const std::string_view name = attribute.name;
                if (!name.starts_with("xmlns:")) continue;
                const std::string_view prefix = name.substr(6);
                const auto uses = [&](const RawAttribute& a) {
                    return a.name.size() > prefix.size() && a.name.starts_with(prefix) &&
                           a.name[prefix.size()] == ':';
                };
                const auto declares = [&](const RawAttribute& a) { return a.name == name; };
                if (std::any_of(own.begin(), own.begin() + kept_count, uses) &&
                    std::none_of(own.begin() + kept_count, own.end(), declares))
                    own.push_back({std::string(name), std::string(attribute.value)});
            }
        }
        if (own.empty()) continue;
        std::vector<RawAttribute>& entry = entry_for(child);
        for (RawAttribute& attribute : own)
            if (std::none_of(entry.begin(), entry.end(),
                             [&](const RawAttribute& a) { return a.name == attribute.name; }))
                entry.push_back(std::move(attribute));
    }
}

void KeptAttributeList::keep_foreign_attributes(const XmlElement& list,
                                                const UnreadChildren& unread) {
    keep_foreign_of_taken(list, [&](const XmlElement& child) { return !unread.keeps(child); });
}

void KeptAttributeList::keep_foreign_attributes(const XmlElement& list,
                                                std::span<const std::string_view> taken_names) {
    keep_foreign_of_taken(list, [&](const XmlElement& child) {
        return std::find(taken_names.begin(), taken_names.end(), child.local_name()) !=
               taken_names.end();
    });
}

void KeptAttributeList::keep_unread_or_empty(const XmlElement& element,
                                             std::span<const std::string_view> read_names) {
    std::vector<RawAttribute> kept;
    for (const auto& attribute : element.attributes()) {
        const std::string_view name = read_name(attribute.name);
        const bool read =
            std::find(read_names.begin(), read_names.end(), name) != read_names.end();
        if (read && !attribute.value.empty()) continue;
        kept.push_back({std::string(attribute.name), std::string(attribute.value)});
    }
    if (kept.empty()) return;
    std::vector<RawAttribute>& entry = entry_for(element);
    for (RawAttribute& attribute : kept) entry.push_back(std::move(attribute));
}

void KeptAttributeList::keep_number(const XmlElement& element, std::string_view local_name) {
    for (const auto& attribute : element.attributes()) {
        if (read_name(attribute.name) != local_name) continue;
        if (!is_plain_whole_number(attribute.value))
            entry_for(element).push_back(
                {std::string(attribute.name), std::string(attribute.value)});
        return;
    }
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

bool UnreadChildren::keeps(const XmlElement& child) const {
    return std::find(kept_.begin(), kept_.end(), &child) != kept_.end();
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
