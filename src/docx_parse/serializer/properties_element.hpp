#pragma once
// A properties element (`w:pPr`, `w:tblPr`, `w:trPr`, `w:tcPr`) appended to
// the text of the element that holds it, with the children its record kept
// as written placed among those its writer makes.

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "docx_parse/serializer/context.hpp"
#include "docx_parse/serializer/extra_elements.hpp"
#include "docx_parse/serializer/xml_writer.hpp"

namespace docx_parse::serializer {

// The element `children` writes, appended to `out` with the children kept
// as written (`extras`) and the kept attributes placed among its own; a
// container that received nothing is left out. With nothing kept it is
// written straight into `out`.
template <class Children>
CheckResult write_with_kept_children(std::string& out, std::string_view name,
                                     const platform::Boxed<std::vector<std::string>>& extras,
                                     std::span<const KeptAttributes> kept, ChildOrder order,
                                     Children&& children) {
    if ((!extras || extras->empty()) && kept.empty()) {
        const std::size_t at = out.size();
        XmlWriter w(out);
        w.start_element(name);
        TDX_TRY_VOID(children(w));
        w.end_element();
        w.close();
        drop_if_empty(out, at, name);
        return {};
    }
    XmlWriter w(128);
    w.start_element(name);
    TDX_TRY_VOID(children(w));
    w.end_element();
    const std::string text = std::move(w).finish();
    out += TDX_TRY(element_with_extras(name, element_inner(text, name), extras, order, kept));
    return {};
}

// As above, with what `formatting` (when there is one) kept.
template <class Formatting, class Children>
CheckResult write_with_kept_children(std::string& out, std::string_view name,
                                     const Formatting* formatting, ChildOrder order,
                                     Children&& children) {
    const platform::Boxed<std::vector<std::string>> none;
    std::span<const KeptAttributes> kept;
    if constexpr (requires { formatting->keptAttributes; })
        if (formatting) kept = kept_attribute_list(formatting->keptAttributes);
    return write_with_kept_children(out, name, formatting ? formatting->extraElements : none, kept,
                                    order, std::forward<Children>(children));
}

}  // namespace docx_parse::serializer
