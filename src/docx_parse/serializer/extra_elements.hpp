#pragma once
// Children a record keeps as written (what its reader did not take) go back
// among the children the writer makes, where the element's child order puts
// them: each after the last written child that the order places at or
// before it.
// Kept children are checked like any stored markup before they are written.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "docx_parse/model/raw_xml.hpp"
#include "docx_parse/serializer/context.hpp"
#include "platform/core/boxed.hpp"

namespace docx_parse::serializer {

// The local names of an element's children in the order the format gives
// them; an empty entry marks where names of other vocabularies, and main
// names the list does not hold, belong.
using ChildOrder = std::span<const std::string_view>;

// The children of "<name>…</name>"; nothing for "<name/>", the empty text
// or any other element.
std::string_view element_inner(std::string_view element, std::string_view name);

// `<name>` around the written children with the kept ones placed among
// them; empty when there is neither. Kept attributes go onto the written
// child they belong to, their text in place of the one written for the
// same name; a child the writer left out is written with them alone. Those
// kept for `name` itself go onto the element, which they alone make.
WriteResult element_with_extras(std::string_view name, std::string_view written_children,
                                const platform::Boxed<std::vector<std::string>>& extras,
                                ChildOrder order,
                                std::span<const KeptAttributes> kept_attributes = {});

inline std::span<const KeptAttributes> kept_attribute_list(
    const platform::Boxed<std::vector<KeptAttributes>>& kept) {
    if (!kept) return {};
    return *kept;
}

// One element the writers made with kept attributes merged into its start
// tag as above.
std::string with_kept_attributes(std::string_view element,
                                 std::span<const RawAttribute> attributes);

}  // namespace docx_parse::serializer
