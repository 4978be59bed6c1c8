#pragma once
// One walk over the children of a property element, for the readers that
// take many names from it: each child is filed by its local name (under any
// prefix) into the slot of that name, where only the first child of a name
// counts; children of names the reader does not read are kept apart, in
// document order, to be written back as they stand.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "docx_parse/properties/element_values.hpp"
#include "platform/xml/element.hpp"

namespace docx_parse::properties {

// The local names a reader reads, each filed under one slot of `Slot`, an
// enum whose last member is Count. Built while compiling: every name must be
// listed in known_names.hpp, and every slot must have exactly one name.
template <class Slot>
class ChildNames {
  public:
    static constexpr std::size_t COUNT = static_cast<std::size_t>(Slot::Count);
    static constexpr std::uint8_t UNREAD = 0xFF;
    static_assert(COUNT < UNREAD);

    struct Entry {
        Slot slot;
        std::string_view name;
    };

    consteval ChildNames(std::initializer_list<Entry> entries) {
        slot_of_.fill(UNREAD);
        std::array<bool, COUNT> named{};
        for (const Entry& entry : entries) {
            const auto slot = static_cast<std::size_t>(entry.slot);
            const platform::xml::NameId id = platform::xml::known_name(entry.name);
            if (slot >= COUNT || named[slot] || slot_of_[id] != UNREAD)
                throw "each slot takes exactly one name, and each name one slot";
            named[slot] = true;
            slot_of_[id] = static_cast<std::uint8_t>(slot);
        }
        for (bool is_named : named)
            if (!is_named) throw "every slot needs a name";
    }

    // The slot of a child's local name, or UNREAD.
    std::uint8_t slot_of(platform::xml::NameId id) const { return slot_of_[id]; }

  private:
    std::array<std::uint8_t, std::size(platform::xml::KNOWN_NAMES) + 1> slot_of_{};
};

template <class Slot>
class FirstChildren {
  public:
    FirstChildren(const platform::xml::XmlElement& parent, const ChildNames<Slot>& names) {
        for (const platform::xml::XmlElement& child : parent.elements()) {
            const std::uint8_t slot = names.slot_of(child.local_id());
            if (slot == ChildNames<Slot>::UNREAD) {
                unread_.push_back(&child);
            } else if (first_[slot] == nullptr) {
                first_[slot] = &child;
            }
        }
    }

    // The first child filed under `slot`, or null.
    const platform::xml::XmlElement* operator[](Slot slot) const {
        return first_[static_cast<std::size_t>(slot)];
    }

    // The toggle of the first child: absent without one.
    std::optional<bool> toggle(Slot slot) const {
        const platform::xml::XmlElement* child = (*this)[slot];
        if (!child) return std::nullopt;
        return read_on_off_val(*child);
    }
    // The first child's w:val copied when present and non-empty.
    std::optional<std::string> val_text(Slot slot) const {
        const platform::xml::XmlElement* child = (*this)[slot];
        if (!child) return std::nullopt;
        return w_text(*child, "val");
    }
    // The first child's w:val read as a leading number.
    std::optional<double> val_number(Slot slot) const {
        const platform::xml::XmlElement* child = (*this)[slot];
        if (!child) return std::nullopt;
        return w_number(*child, "val");
    }
    // The first child's w:val copied when it is exactly one of `allowed`.
    std::optional<std::string> val_choice(Slot slot,
                                          std::initializer_list<std::string_view> allowed) const {
        const platform::xml::XmlElement* child = (*this)[slot];
        if (!child) return std::nullopt;
        return attribute_choice(*child, "val", allowed);
    }
    // The first child's w:val as a closed set's value, when it is one of the
    // set's words.
    template <class Name>
    std::optional<Name> val_name(Slot slot) const {
        const platform::xml::XmlElement* child = (*this)[slot];
        if (!child) return std::nullopt;
        return attribute_name<Name>(*child, "val");
    }

    // The children of names the reader does not read, in document order.
    std::vector<const platform::xml::XmlElement*> take_unread() { return std::move(unread_); }

  private:
    std::array<const platform::xml::XmlElement*, ChildNames<Slot>::COUNT> first_{};
    std::vector<const platform::xml::XmlElement*> unread_;
};

}  // namespace docx_parse::properties
