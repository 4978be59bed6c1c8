/*
 * Queries and comparisons on parsed XML elements, and the arena their strings live in. Name
 * lookups take a prefix and an XmlName and match on the local name first. They compare the full
 * qualified name only when the prefix holds a colon. operator== walks whole trees with an explicit
 * stack and treats attributes as a map. same_markup recurses only to a caller's depth and compares
 * attributes in order. StringArena hands out byte ranges from heap chunks whose addresses stay
 * fixed as more chunks are added, so views into them stay valid.
 */
#include "platform/xml/element.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/xml/queries.hpp"
#include "platform/xml/raw_writer.hpp"

namespace platform::xml {

// A part holds an element or node per few bytes of markup.
static_assert(sizeof(void*) != 8 || sizeof(XmlElement) == 56);
static_assert(sizeof(void*) != 8 || sizeof(XmlNode) == 16);

namespace {

// True only when name is exactly prefix, a colon, then local: for w and p that is w:p, never w:xp
// or ww:p.
bool is_qualified(std::string_view name, std::string_view prefix, std::string_view local) {
    return name.size() == prefix.size() + 1 + local.size() && name.starts_with(prefix) &&
           name[prefix.size()] == ':' && name.ends_with(local);
}

bool has_colon(std::string_view text) {
    for (char c : text) {
        if (c == ':') return true;
    }
    return false;
}

}  // namespace

XmlNode XmlElement::as_node() const {
    XmlNode node;
    node.kind_ = XmlNodeKind::Element;
    node.tree_ = tree_;
    // An element node stores no pointer to the element, only its index in the tree's elements
    // array, kept in size_.
    node.size_ = static_cast<std::uint32_t>(this - tree_->elements.data());
    return node;
}

bool operator==(const XmlNode& a, const XmlNode& b) {
    if (a.kind() != b.kind()) return false;
    if (a.is_element()) return a.as_element() == b.as_element();
    return a.text() == b.text();
}

// Moves current_ forward to the next element the range's filter accepts, or to the end; text nodes
// are always passed over.
void ElementChildren::iterator::settle() {
    const XmlNode* end = range_->nodes_.data() + range_->nodes_.size();
    while (current_ != end &&
           !(current_->is_element() && range_->accepts(current_->as_element()))) {
        ++current_;
    }
}

bool ElementChildren::accepts(const XmlElement& element) const {
    switch (filter_) {
        case Filter::All:
            return true;
        case Filter::Is:
            return element.is(prefix_, name_);
        case Filter::LocalName:
            return element.has_local_name(name_);
        case Filter::QualifiedName:
            return element.name() == name_.text();
    }
    return false;
}

std::optional<std::string_view> XmlElement::prefix() const {
    return prefix_of(name());
}

bool XmlElement::is(std::string_view prefix, const XmlName& local) const {
    if (has_local_name(local)) return true;
    // prefix:local always has the local name `local`, unless the prefix
    // itself holds a colon.
    return has_colon(prefix) && is_qualified(name(), prefix, local.text());
}

std::optional<std::string_view> XmlElement::attribute(std::optional<std::string_view> prefix,
                                                      const XmlName& local) const {
    const auto attrs = attributes();
    // A prefix holding a colon cannot be matched through local ids, so full names are compared,
    // with the bare qualified name as the fallback.
    if (prefix && has_colon(*prefix)) {
        for (const XmlAttribute& a : attrs) {
            if (is_qualified(a.name, *prefix, local.text())) return a.value;
        }
        return attribute_named(local.text());
    }
    // One pass: the first prefix:local wins, else the first bare `local`.
    const XmlAttribute* bare = nullptr;
    const std::size_t local_size = local.text().size();
    // Example: with prefix w and attributes val="2" then w:val="1", val is noted as bare, then
    // w:val returns 1; without w:val, 2 is returned.
    for (const XmlAttribute& a : attrs) {
        // The id check drops most attributes before any string is compared.
        if (a.local_id != local.id()) continue;
        if (a.name.size() == local_size) {
            if (a.name == local.text() && bare == nullptr) bare = &a;
            continue;
        }
        if (prefix && is_qualified(a.name, *prefix, local.text())) return a.value;
    }
    if (bare != nullptr) return bare->value;
    return std::nullopt;
}

std::optional<std::string_view> XmlElement::attribute_named(std::string_view qualified_name) const {
    for (const XmlAttribute& a : attributes()) {
        if (a.name == qualified_name) return a.value;
    }
    return std::nullopt;
}

std::optional<double> XmlElement::attribute_number(std::optional<std::string_view> prefix,
                                                   const XmlName& local) const {
    // An absent attribute gives nullopt; a present one is read by parse_leading_number.
    auto value = attribute(prefix, local);
    if (!value) return std::nullopt;
    return parse_leading_number(*value);
}

const XmlElement* XmlElement::find_child(std::string_view prefix, const XmlName& local) const {
    // With a colon in the prefix, the first child whose full name matches is taken; otherwise it
    // is the first child with the local name, whatever its prefix.
    if (has_colon(prefix)) {
        auto range = elements_matching(prefix, local);
        auto it = range.begin();
        return it == range.end() ? nullptr : &*it;
    }
    return find_child_by_local_name(local);
}

const XmlElement* XmlElement::find_child_by_local_name(const XmlName& local) const {
    for (const XmlNode& node : children()) {
        const XmlElement* e = node.element();
        if (e != nullptr && e->has_local_name(local)) return e;
    }
    return nullptr;
}

const XmlElement* XmlElement::child_named(std::string_view qualified_name) const {
    auto range = elements_named(qualified_name);
    auto it = range.begin();
    return it == range.end() ? nullptr : &*it;
}

std::vector<const XmlElement*> XmlElement::children_matching(std::string_view prefix,
                                                             const XmlName& local) const {
    std::vector<const XmlElement*> out;
    for (const XmlElement& e : elements_matching(prefix, local)) out.push_back(&e);
    return out;
}

std::string XmlElement::text_content() const {
    std::string out;
    for (const XmlNode& node : children()) {
        // Only direct text children are joined; text inside child elements is left out.
        if (!node.is_element()) out.append(node.text());
    }
    return out;
}

std::string XmlElement::to_xml_string() const {
    std::string out;
    write_raw_xml(*this, out);
    return out;
}

namespace {

bool same_shallow(const XmlElement& a, const XmlElement& b) {
    // Source ordinals and para id attributes must also match, so equal markup with different
    // ordinals compares unequal.
    if (a.name() != b.name() || a.source_ordinal() != b.source_ordinal() ||
        a.para_id_attribute() != b.para_id_attribute() ||
        a.attributes().size() != b.attributes().size() ||
        a.children().size() != b.children().size()) {
        return false;
    }
    // Attributes compare as maps: names are unique on an element, so equal
    // sizes plus every name of a found in b with the same value suffice.
    for (const XmlAttribute& attr : a.attributes()) {
        auto other = b.attribute_named(attr.name);
        if (!other || *other != attr.value) return false;
    }
    return true;
}

}  // namespace

bool operator==(const XmlElement& a, const XmlElement& b) {
    // Depth is only bounded by what the reader accepted, so walk with an
    // explicit stack of element pairs.
    std::vector<std::pair<const XmlElement*, const XmlElement*>> stack{{&a, &b}};
    while (!stack.empty()) {
        auto [x, y] = stack.back();
        stack.pop_back();
        if (!same_shallow(*x, *y)) return false;
        auto xs = x->children();
        auto ys = y->children();
        // same_shallow has already checked that the child counts are equal, so ys[i] is in range.
        for (std::size_t i = 0; i < xs.size(); ++i) {
            if (xs[i].kind() != ys[i].kind()) return false;
            if (xs[i].is_element()) {
                // Pairs are popped last first, so later children are compared before earlier ones,
                // which does not change the result.
                stack.emplace_back(xs[i].element(), ys[i].element());
            } else if (xs[i].text() != ys[i].text()) {
                return false;
            }
        }
    }
    return true;
}

bool same_markup(const XmlElement& a, const XmlElement& b, std::size_t max_depth) {
    // Recursion is bounded by the depth the caller gives, a few levels: no
    // stack of pairs to set up for the one or two levels most calls see.
    if (&a == &b) return true;
    // Once the depth is used up only identical objects compare equal: with max_depth 1, two
    // elements that each have an element child fail at that child.
    if (max_depth == 0) return false;
    const auto aa = a.attributes();
    const auto ba = b.attributes();
    const auto ac = a.children();
    const auto bc = b.children();
    if (aa.size() != ba.size() || ac.size() != bc.size() || a.name() != b.name()) return false;
    // Unlike operator==, attributes here must match position by position, and source ordinals are
    // not compared.
    for (std::size_t i = 0; i < aa.size(); ++i)
        if (aa[i].name != ba[i].name || aa[i].value != ba[i].value) return false;
    for (std::size_t i = 0; i < ac.size(); ++i) {
        if (ac[i].kind() != bc[i].kind()) return false;
        if (!ac[i].is_element()) {
            if (ac[i].text() != bc[i].text()) return false;
        } else if (!same_markup(ac[i].as_element(), bc[i].as_element(), max_depth - 1)) {
            return false;
        }
    }
    return true;
}

std::string_view StringArena::copy(std::string_view text) {
    // Empty text needs no bytes: it gets a view of a literal and nothing is allocated.
    if (text.empty()) return std::string_view("", 0);
    char* dest = allocate(text.size());
    std::memcpy(dest, text.data(), text.size());
    return {dest, text.size()};
}

std::string_view StringArena::adopt(std::string buffer) {
    // Holding the string through unique_ptr keeps its bytes in place when adopted_ grows, so the
    // returned view stays valid.
    adopted_.push_back(std::make_unique<std::string>(std::move(buffer)));
    return *adopted_.back();
}

char* StringArena::allocate(std::size_t n) {
    constexpr std::size_t CHUNK = 64 * 1024;
    // Only the last chunk is ever allocated from; a new one is made when it has fewer than n free
    // bytes.
    if (chunks_.empty() || chunks_.back().size - chunks_.back().used < n) {
        std::size_t size = std::max(CHUNK, n);
        // Example: n = 20000 with 1000 bytes free in the last chunk gets a chunk of its own and
        // leaves those 1000 usable. n = 10000 instead starts a fresh 64 KiB chunk, and the 1000
        // are not used again.
        if (n > CHUNK / 4 && !chunks_.empty()) {
            // A large string gets a chunk of its own, slotted in before the
            // current one so the current chunk's free space stays usable.
            chunks_.insert(chunks_.end() - 1,
                           Chunk{std::make_unique_for_overwrite<char[]>(n), n, n});
            return chunks_[chunks_.size() - 2].bytes.get();
        }
        chunks_.push_back(Chunk{std::make_unique_for_overwrite<char[]>(size), size, 0});
    }
    Chunk& chunk = chunks_.back();
    // Bytes come back uninitialised and with no alignment beyond a char's.
    char* out = chunk.bytes.get() + chunk.used;
    chunk.used += n;
    return out;
}

}  // namespace platform::xml
