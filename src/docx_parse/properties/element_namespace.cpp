/*
 * Decides whether an element's prefix resolves to the WordprocessingML main namespace. It looks
 * for an xmlns declaration on the element, then on its parent. Failing both, it uses the
 * standard_namespaces table.
 */
#include "docx_parse/properties/element_namespace.hpp"

#include <optional>
#include <string>
#include <string_view>

#include "docx_parse/xml/namespaces.hpp"

namespace docx_parse::properties {

namespace {

// An empty prefix asks for the default declaration `xmlns`; any other prefix asks for
// `xmlns:prefix`.
std::optional<std::string_view> declared_on(const platform::xml::XmlElement& element,
                                            std::string_view prefix) {
    if (prefix.empty()) return element.attribute_named("xmlns");
    std::string name = "xmlns:";
    name += prefix;
    return element.attribute_named(name);
}

}  // namespace

bool in_main_namespace(const platform::xml::XmlElement& element,
                       const platform::xml::XmlElement& parent) {
    std::string_view prefix = element.prefix().value_or(std::string_view{});
    std::optional<std::string_view> uri = declared_on(element, prefix);
    if (!uri) uri = declared_on(parent, prefix);
    if (!uri) {
        // With no declaration in reach, no prefix and the `w` prefix both count as main without
        // looking at the table.
        if (prefix.empty() || prefix == "w") return true;
        for (const auto& known : standard_namespaces())
            if (known.prefix == prefix) uri = known.uri;
        // A prefix that is neither declared nor in the table is treated as foreign.
        if (!uri) return false;
    }
    return is_wordprocessingml_namespace(*uri);
}

}  // namespace docx_parse::properties
