#include "docx_parse/serializer/extra_elements.hpp"

#include <algorithm>

#include "docx_parse/serializer/fragments.hpp"
#include "docx_parse/serializer/xml_writer.hpp"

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

// The key a kept attribute list names its element by: the local name in
// the main vocabulary, the qualified name in any other.
std::string_view kept_key(std::string_view qualified_name) {
    const std::size_t colon = qualified_name.find(':');
    if (colon == std::string_view::npos) return qualified_name;
    return qualified_name.substr(0, colon) == "w" ? qualified_name.substr(colon + 1)
                                                  : qualified_name;
}

struct WrittenAttribute {
    std::string_view name;
    std::string_view quoted;  // the value with its quotes, as written
};

}  // namespace

std::string with_kept_attributes(std::string_view element,
                                 std::span<const RawAttribute> attributes) {
    const std::string_view name = start_tag_name(element);
    // The writers make start tags of name="value" pairs with escaped values,
    // so the tag ends at the first '>'.
    const std::size_t tag_end = element.find('>');
    if (name.empty() || tag_end == std::string_view::npos) return std::string(element);
    const bool self_closed = tag_end > 0 && element[tag_end - 1] == '/';
    std::string_view rest = element.substr(1 + name.size(), tag_end - 1 - name.size() -
                                                                 (self_closed ? 1 : 0));
    std::vector<WrittenAttribute> written;
    while (true) {
        const std::size_t start = rest.find_first_not_of(" \t\r\n");
        if (start == std::string_view::npos) break;
        const std::size_t equals = rest.find('=', start);
        if (equals == std::string_view::npos || equals + 1 >= rest.size()) break;
        const char quote = rest[equals + 1];
        const std::size_t close = rest.find(quote, equals + 2);
        if (close == std::string_view::npos) break;
        written.push_back({rest.substr(start, equals - start),
                           rest.substr(equals + 1, close - equals)});
        rest.remove_prefix(close + 1);
    }
    std::string out = "<";
    out += name;
    auto kept_named = [&](std::string_view attribute) {
        return std::find_if(attributes.begin(), attributes.end(),
                            [&](const RawAttribute& a) { return a.name == attribute; });
    };
    for (const WrittenAttribute& attribute : written) {
        out += ' ';
        out += attribute.name;
        out += '=';
        if (auto kept = kept_named(attribute.name); kept != attributes.end()) {
            out += '"';
            write_escaped_attribute(kept->value, out);
            out += '"';
        } else {
            out += attribute.quoted;
        }
    }
    for (const RawAttribute& attribute : attributes) {
        if (!is_writable_attribute_name(attribute.name)) continue;
        const bool written_already =
            std::any_of(written.begin(), written.end(),
                        [&](const WrittenAttribute& w) { return w.name == attribute.name; });
        if (written_already) continue;
        out += ' ';
        out += attribute.name;
        out += "=\"";
        write_escaped_attribute(attribute.value, out);
        out += '"';
    }
    out += element.substr(tag_end - (self_closed ? 1 : 0));
    return out;
}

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
                                ChildOrder order, std::span<const KeptAttributes> kept_attributes) {
    // The element's own attributes go onto it, written even when it holds
    // nothing else; the rest go onto its children.
    const std::string_view own_key = kept_key(name);
    const auto own = std::find_if(kept_attributes.begin(), kept_attributes.end(),
                                  [&](const KeptAttributes& k) { return k.element == own_key; });
    if (own != kept_attributes.end()) {
        std::vector<KeptAttributes> children(kept_attributes.begin(), own);
        children.insert(children.end(), own + 1, kept_attributes.end());
        const std::string element =
            TDX_TRY(element_with_extras(name, written_children, extras, order, children));
        return with_kept_attributes(element.empty() ? "<" + std::string(name) + "/>" : element,
                                    own->attributes);
    }
    if (!kept_attributes.empty()) {
        // The written children with the kept attributes merged in, and the
        // children the writer left out made from them, placed as kept ones.
        std::vector<std::string> merged;
        std::vector<std::string> added = extras ? *extras : std::vector<std::string>{};
        std::vector<bool> used(kept_attributes.size(), false);
        for (std::string_view child : top_level_elements(written_children)) {
            const std::string_view key = kept_key(start_tag_name(child));
            std::string text(child);
            for (std::size_t k = 0; k < kept_attributes.size(); ++k) {
                if (used[k] || kept_attributes[k].element != key) continue;
                used[k] = true;
                text = with_kept_attributes(text, kept_attributes[k].attributes);
            }
            merged.push_back(std::move(text));
        }
        for (std::size_t k = 0; k < kept_attributes.size(); ++k) {
            if (used[k]) continue;
            // A child written for its kept attributes alone must carry one:
            // written bare it would read back as nothing, so the next save
            // would drop it and two saves of one document would differ.
            const std::vector<RawAttribute>& attributes = kept_attributes[k].attributes;
            if (std::none_of(attributes.begin(), attributes.end(), [](const RawAttribute& a) {
                    return is_writable_attribute_name(a.name);
                }))
                continue;
            const std::string& element = kept_attributes[k].element;
            std::string qualified = element.find(':') == std::string::npos ? "w:" + element : element;
            added.push_back(with_kept_attributes("<" + qualified + "/>", kept_attributes[k].attributes));
        }
        std::string joined;
        for (const std::string& child : merged) joined += child;
        const platform::Boxed<std::vector<std::string>> all =
            added.empty() ? platform::Boxed<std::vector<std::string>>()
                          : platform::Boxed<std::vector<std::string>>(std::move(added));
        return element_with_extras(name, joined, all, order);
    }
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
