#include "docx_parse/serializer/extra_elements.hpp"

#include <algorithm>

#include "docx_parse/serializer/fragments.hpp"

namespace docx_parse::serializer {

namespace {

// The qualified name of the element a piece of markup starts with.
std::string_view start_tag_name(std::string_view markup) {
    if (markup.size() < 2 || markup.front() != '<') return {};
    const std::size_t end = markup.find_first_of(" \t\r\n/>", 1);
    return markup.substr(1, (end == std::string_view::npos ? markup.size() : end) - 1);
}

std::size_t order_index(std::string_view qualified_name, ChildOrder order) {
    const std::size_t colon = qualified_name.find(':');
    const bool main = colon == std::string_view::npos || qualified_name.substr(0, colon) == "w";
    std::string_view local =
        colon == std::string_view::npos ? qualified_name : qualified_name.substr(colon + 1);
    const auto found = std::find(order.begin(), order.end(), main ? local : std::string_view());
    if (found != order.end()) return static_cast<std::size_t>(found - order.begin());
    const auto other = std::find(order.begin(), order.end(), std::string_view());
    return static_cast<std::size_t>(other - order.begin());
}

// Skips from `at` (just past a '<') to just past the end of the markup
// construct that started there: a tag, a comment, CDATA or an instruction.
std::size_t skip_construct(std::string_view markup, std::size_t at, int& depth) {
    auto past = [&](std::string_view terminator) {
        const std::size_t end = markup.find(terminator, at);
        return end == std::string_view::npos ? markup.size() : end + terminator.size();
    };
    if (markup.substr(at).starts_with("!--")) return past("-->");
    if (markup.substr(at).starts_with("![CDATA[")) return past("]]>");
    if (markup.substr(at).starts_with("?")) return past("?>");
    const bool closing = at < markup.size() && markup[at] == '/';
    // Values never hold a raw '>': every writer escapes it.
    const std::size_t end = past(">");
    if (closing)
        --depth;
    else if (end < 2 || markup[end - 2] != '/')
        ++depth;
    return end;
}

// The top-level elements of markup the writers made, in order.
std::vector<std::string_view> top_level_elements(std::string_view markup) {
    std::vector<std::string_view> elements;
    std::size_t at = 0;
    while (at < markup.size()) {
        const std::size_t start = markup.find('<', at);
        if (start == std::string_view::npos) break;
        int depth = 0;
        std::size_t next = skip_construct(markup, start + 1, depth);
        while (depth > 0 && next < markup.size()) {
            const std::size_t open = markup.find('<', next);
            if (open == std::string_view::npos) {
                next = markup.size();
                break;
            }
            next = skip_construct(markup, open + 1, depth);
        }
        elements.push_back(markup.substr(start, next - start));
        at = next;
    }
    return elements;
}

}  // namespace

std::string_view element_inner(std::string_view element, std::string_view name) {
    if (element.size() < 2 * name.size() + 5 || element[0] != '<' ||
        element.substr(1, name.size()) != name || element[name.size() + 1] != '>')
        return {};
    const std::size_t close = element.size() - name.size() - 3;
    if (element.substr(close, 2) != "</" || element.substr(close + 2, name.size()) != name ||
        element.back() != '>')
        return {};
    return element.substr(name.size() + 2, close - name.size() - 2);
}

WriteResult element_with_extras(std::string_view name, std::string_view written_children,
                                const platform::Boxed<std::vector<std::string>>& extras,
                                ChildOrder order) {
    const bool no_extras = !extras || extras->empty();
    if (written_children.empty() && no_extras) return std::string();
    std::string out = "<";
    out += name;
    out += '>';
    if (no_extras) {
        out += written_children;
    } else {
        struct Placed {
            std::size_t before;  // index of the written child it goes before
            const std::string* markup;
        };
        const std::vector<std::string_view> written = top_level_elements(written_children);
        std::vector<Placed> placed;
        for (const std::string& extra : *extras) {
            TDX_TRY_VOID(validate_replayed_fragment(extra));
            const std::size_t index = order_index(start_tag_name(extra), order);
            // After the last written child the order puts at or before it:
            // writers keep their own order, which is not always the format's.
            std::size_t before = 0;
            for (std::size_t j = 0; j < written.size(); ++j)
                if (order_index(start_tag_name(written[j]), order) <= index) before = j + 1;
            placed.push_back({before, &extra});
        }
        std::stable_sort(placed.begin(), placed.end(),
                         [](const Placed& a, const Placed& b) { return a.before < b.before; });
        std::size_t next = 0;
        for (std::size_t i = 0; i <= written.size(); ++i) {
            for (; next < placed.size() && placed[next].before == i; ++next)
                out += *placed[next].markup;
            if (i < written.size()) out += written[i];
        }
    }
    out += "</";
    out += name;
    out += '>';
    return out;
}

}  // namespace docx_parse::serializer
