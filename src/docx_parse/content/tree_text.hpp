#pragma once
// Walks over an element's subtree that the content readers share. All are
// iterative: a part's depth is the caller's to raise.

#include <optional>
#include <string>
#include <string_view>

#include "platform/xml/element.hpp"

namespace docx_parse {

// Every text node below the element, in document order (CDATA excluded).
std::string element_text_content(const platform::xml::XmlElement& element);

// Every text node and CDATA section below the element, in document order:
// what a text element holds, however its writer escaped it.
std::string element_character_data(const platform::xml::XmlElement& element);

// element_character_data as a view into the tree, when the element holds
// no more than one text or CDATA child and nothing else, as nearly every
// text element does; nothing otherwise.
std::optional<std::string_view> character_data_in_place(const platform::xml::XmlElement& element);

// element_character_data of every descendant named `local` (any prefix),
// in document order, without looking below such an element.
std::string character_data_of_descendants(const platform::xml::XmlElement& element,
                                          std::string_view local);

// The text nodes directly inside every descendant named `t` (any prefix),
// without looking below such an element.
std::string math_plain_text(const platform::xml::XmlElement& element);

// True for a `drawing`, `pict` or `object` element, or one that holds such
// an element at any depth.
bool contains_drawing(const platform::xml::XmlNode& node);

}  // namespace docx_parse
