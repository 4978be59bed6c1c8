/*
 * Checks stored markup before it is written back into a part. validate_raw_fragment and
 * validate_math_fragment place the markup inside a wrapper root that declares the standard
 * prefixes, parse it under the default limits, and require the wrapper to hold exactly one node,
 * an element with the expected qualified name. validate_replayed_fragment parses the markup as it
 * stands and only requires a non-empty tree. Parse failures propagate from read_limited_xml
 * through TDX_TRY; shape and name mismatches come back as canonical_encoding errors.
 */
#include "docx_parse/serializer/fragments.hpp"

#include "docx_parse/serializer/namespaces.hpp"

#include <string>

#include <fmt/format.h>

#include "docx_parse/xml/limited_xml_reader.hpp"
#include "docx_parse/xml/parse_budget.hpp"
#include "docx_parse/xml/parse_limits.hpp"

namespace docx_parse::serializer {

namespace {

// Stored markup may use the standard prefixes without declaring them, as it
// did inside its source part; the wrapper gives them back their bindings.
const std::string& wrapper_start() {
    // Built once, on first use. "s11" must be among the declared prefixes because the wrapper root
    // itself is named with it.
    static const std::string text =
        "<s11:root" +
        namespace_declarations({"s11",   "mc",     "r",      "m",     "v",        "o",
                                "wp",    "wp14",   "w",      "w10",   "w14",      "w15",
                                "w16",   "w16cex", "w16cid", "w16du", "w16sdtdh", "w16sdtfl",
                                "w16se", "wne",    "wpg",    "wpi",   "wps"}) +
        ">";
    return text;
}
constexpr std::string_view WRAPPER_END = "</s11:root>";

// Each caller passes its own set of messages, so raw and math checks report the kind of fragment
// that failed.
struct WrappedMessages {
    std::string_view no_wrapper;
    std::string_view no_subtree;
    std::string_view not_single;
};

constexpr WrappedMessages RAW_MESSAGES{
    "validated XML fragment has no wrapper root",
    "validated XML fragment has no subtree",
    "validated XML fragment must contain exactly one subtree",
};
constexpr WrappedMessages MATH_MESSAGES{
    "validated math fragment has no wrapper root",
    "validated math fragment has no subtree",
    "validated math fragment must contain exactly one subtree",
};

// Reads the wrapped markup and returns the qualified name of its single
// top-level element.
std::expected<std::string, DocxReadError> single_wrapped_child(std::string_view markup,
                                                               std::string_view label,
                                                               const WrappedMessages& messages) {
    // The markup sits between the wrapper tags byte for byte; the wrapper only supplies prefix
    // bindings, so nothing in the fragment is altered.
    std::string text;
    text.reserve(wrapper_start().size() + markup.size() + WRAPPER_END.size());
    text.append(wrapper_start()).append(markup).append(WRAPPER_END);
    // A fresh budget for each call gives every fragment the full default limits, independent of
    // any other parse.
    const ParseLimits limits = ParseLimits::defaults();
    ParseBudget budget(limits);
    auto tree = TDX_TRY(read_limited_xml(text, label, budget));
    const XmlElement* wrapper = tree.root();
    if (wrapper == nullptr)
        return std::unexpected(DocxReadError::canonical_encoding(std::string(messages.no_wrapper)));
    // The loop counts every child node, not just elements, and keeps the first element it meets.
    // Markup with no element fails as no_subtree before the count is looked at; "<w:p/><w:p/>"
    // finds an element but counts two nodes, so it fails as not_single.
    const XmlElement* child = nullptr;
    std::size_t node_count = 0;
    for (const XmlNode& node : wrapper->children()) {
        ++node_count;
        if (child == nullptr && node.is_element()) child = node.element();
    }
    if (child == nullptr)
        return std::unexpected(DocxReadError::canonical_encoding(std::string(messages.no_subtree)));
    if (node_count != 1)
        return std::unexpected(DocxReadError::canonical_encoding(std::string(messages.not_single)));
    return std::string(child->name());
}

}  // namespace

CheckResult validate_raw_fragment(std::string_view markup, std::string_view prefix,
                                  std::string_view local_name) {
    std::string found =
        TDX_TRY(single_wrapped_child(markup, "serializer-validated-raw.xml", RAW_MESSAGES));
    // The check compares the prefix as written, so an element of the right local name under
    // another prefix does not match.
    std::string expected = fmt::format("{}:{}", prefix, local_name);
    if (found != expected)
        return std::unexpected(DocxReadError::canonical_encoding(
            fmt::format("validated XML fragment expected {}, found {}", expected, found)));
    return {};
}

CheckResult validate_math_fragment(std::string_view markup) {
    std::string found =
        TDX_TRY(single_wrapped_child(markup, "serializer-validated-math.xml", MATH_MESSAGES));
    // Only these two element names pass.
    if (found != "m:oMath" && found != "m:oMathPara")
        return std::unexpected(DocxReadError::canonical_encoding(fmt::format(
            "validated math fragment expected m:oMath or m:oMathPara, found {}", found)));
    return {};
}

// Unlike the two checks above, this one adds no wrapper and looks at neither the element count nor
// the name. It fails only when the parse fails or yields an empty tree.
CheckResult validate_replayed_fragment(std::string_view markup) {
    const ParseLimits limits = ParseLimits::defaults();
    ParseBudget budget(limits);
    auto tree = TDX_TRY(read_limited_xml(markup, "replayed-fragment", budget));
    if (tree.empty())
        return std::unexpected(DocxReadError::canonical_encoding(
            "replayed fragment must contain exactly one element"));
    return {};
}

}  // namespace docx_parse::serializer
