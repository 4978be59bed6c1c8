#pragma once
// The children of a property element that its record does not take: names
// its reader never reads, and read children that gave the record nothing
// (a default the model leaves out). A save writes the story from the
// model, so they are kept as written and put back in their place.

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "docx_parse/model/raw_xml.hpp"
#include "platform/core/boxed.hpp"
#include "platform/xml/element.hpp"

namespace docx_parse::properties {

// The attributes of an element other than those its reader reads (named
// w:name or name for each name of `read_names`), as written, in order.
std::vector<RawAttribute> unread_attributes(const platform::xml::XmlElement& element,
                                            std::span<const std::string_view> read_names);

// The attributes of an element other than those its reader reads, as
// written, each namespace declaration only when a kept attribute needs it:
// the part's root declares the rest.
std::vector<RawAttribute> unread_own_attributes(const platform::xml::XmlElement& element,
                                                std::span<const std::string_view> read_names);

// The same in a box: an element without attributes to keep, as most are,
// costs no allocation.
platform::Boxed<std::vector<RawAttribute>> kept_own_attributes(
    const platform::xml::XmlElement& element, std::span<const std::string_view> read_names = {});

class UnreadChildren;

// The attributes of a list's property elements that their record does not
// hold as written, gathered element by element as a reader takes them.
class KeptAttributeList {
  public:
    KeptAttributeList() = default;
    // Goes on from what a reader kept before.
    explicit KeptAttributeList(platform::Boxed<std::vector<KeptAttributes>>&& kept) {
        if (kept) kept_ = std::move(*kept);
    }

    // Keeps the attributes of `element` other than `read_names` (w:name or
    // name), as written.
    void keep_unread(const platform::xml::XmlElement& element,
                     std::span<const std::string_view> read_names);
    void keep_unread(const platform::xml::XmlElement& element,
                     std::initializer_list<std::string_view> read_names) {
        keep_unread(element, std::span<const std::string_view>(read_names.begin(),
                                                               read_names.size()));
    }
    // A toggle: its `val` unless written as the writer writes it (none for
    // on, "0" for off), and every other attribute.
    void keep_toggle(const platform::xml::XmlElement& element);
    // The attributes other than `read_names`, and those of `read_names`
    // written empty, which the record leaves absent.
    void keep_unread_or_empty(const platform::xml::XmlElement& element,
                              std::span<const std::string_view> read_names);
    void keep_unread_or_empty(const platform::xml::XmlElement& element,
                              std::initializer_list<std::string_view> read_names) {
        keep_unread_or_empty(element, std::span<const std::string_view>(read_names.begin(),
                                                                        read_names.size()));
    }
    // A number the record holds as read, when its text is not the whole
    // number the writer would write (a fraction, a sign, a leading zero, a
    // unit, or no number at all).
    void keep_number(const platform::xml::XmlElement& element, std::string_view local_name);
    // The element's own attributes, as unread_own_attributes keeps them.
    void keep_own_attributes(const platform::xml::XmlElement& element);
    // Keeps one attribute of `element` as written, when it has one.
    void keep_attribute(const platform::xml::XmlElement& element, std::string_view local_name);
    // The attributes of another vocabulary than the main one (mc:Ignorable,
    // an extension's), which no property reader reads, of each child of
    // `list` its record took: those `unread` does not keep as written.
    // Children that other records write (nested property lists, tracked
    // changes and revision marks, story references) keep theirs there.
    void keep_foreign_attributes(const platform::xml::XmlElement& list,
                                 const UnreadChildren& unread);
    // The same, the children taken being those named in `taken_names`.
    void keep_foreign_attributes(const platform::xml::XmlElement& list,
                                 std::span<const std::string_view> taken_names);

    bool empty() const { return kept_.empty(); }
    std::vector<KeptAttributes> take() { return std::move(kept_); }
    platform::Boxed<std::vector<KeptAttributes>> take_boxed() {
        if (kept_.empty()) return std::nullopt;
        return std::move(kept_);
    }

  private:
    std::vector<RawAttribute>& entry_for(const platform::xml::XmlElement& element);
    template <class Taken>
    void keep_foreign_of_taken(const platform::xml::XmlElement& list, Taken&& taken);
    std::vector<KeptAttributes> kept_;
};

class UnreadChildren {
  public:
    // Every child element whose local name is not among `read_names`.
    UnreadChildren(const platform::xml::XmlElement& parent,
                   std::span<const std::string_view> read_names);

    // The children of `parent` a reader's own walk found unread.
    UnreadChildren(const platform::xml::XmlElement& parent,
                   std::vector<const platform::xml::XmlElement*> unread)
        : parent_(parent), kept_(std::move(unread)) {}

    // Also keeps the first child of that local name, when there is one and
    // `taken` is false.
    void keep_unless(bool taken, std::string_view local_name);
    // Also keeps `child`, when there is one and `taken` is false.
    void keep_unless(bool taken, const platform::xml::XmlElement* child) {
        if (!taken && child) kept_.push_back(child);
    }

    // Whether `child` is among those kept as written.
    bool keeps(const platform::xml::XmlElement& child) const;

    // The kept children written back as they stand, in document order;
    // none when nothing was kept.
    platform::Boxed<std::vector<std::string>> take() const;

  private:
    const platform::xml::XmlElement& parent_;
    std::vector<const platform::xml::XmlElement*> kept_;
};

}  // namespace docx_parse::properties
