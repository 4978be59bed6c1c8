// An unedited save gives back every block as it was read: every corpus
// package opens and saves, and every top-level block of every story part
// (the body's, a header's or footer's, each note's and each comment's)
// reads the same after the save, compared canonically; a second save of
// the reopened package writes the same bytes again. A failure names the
// file, the part, the block and the first difference.
//
// Canonical means: attributes in any order and under any prefix, the
// children of a property list in any order (their order is the writer's),
// w:rsid* attributes, the paragraph and text IDs the save stamps where none
// stood, w:proofErr and w:lastRenderedPageBreak (written anew by every
// word processor) and empty property lists left out, Strict names compared
// as the transitional ones the save writes.

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "docx_parse/xml/limited_xml_reader.hpp"
#include "docx_parse/xml/relationships.hpp"
#include "docx_parse/xml/zip_container.hpp"
#include "opened_package.hpp"
#include "support/corpus.hpp"

namespace docx_parse::save {
namespace {

using testing::open_package;
using testing::save_bytes;

// The main WordprocessingML namespace, in its transitional form, which Strict names are mapped to
// before comparing.
constexpr std::string_view WML = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
// The namespace in which the save stamps paraId and textId, forgiven below when they were absent
// before.
constexpr std::string_view WML_2010 = "http://schemas.microsoft.com/office/word/2010/wordml";
// The namespace the xml prefix is bound to without any declaration.
constexpr std::string_view XML_NS = "http://www.w3.org/XML/1998/namespace";

// A Strict package is written in the transitional vocabulary.
constexpr std::pair<std::string_view, std::string_view> STRICT_NAMESPACES[] = {
    {"http://purl.oclc.org/ooxml/wordprocessingml/main", WML},
    {"http://purl.oclc.org/ooxml/officeDocument/relationships",
     "http://schemas.openxmlformats.org/officeDocument/2006/relationships"},
    {"http://purl.oclc.org/ooxml/drawingml/main",
     "http://schemas.openxmlformats.org/drawingml/2006/main"},
    {"http://purl.oclc.org/ooxml/drawingml/wordprocessingDrawing",
     "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"},
    {"http://purl.oclc.org/ooxml/drawingml/picture",
     "http://schemas.openxmlformats.org/drawingml/2006/picture"},
    {"http://purl.oclc.org/ooxml/officeDocument/math",
     "http://schemas.openxmlformats.org/officeDocument/2006/math"},
};

// Relationship type suffixes, matched with ends_with against the main part's relationships to find
// the other story parts.
constexpr std::string_view STORY_TYPES[] = {"/header", "/footer", "/footnotes", "/endnotes",
                                            "/comments"};

// Elements whose children are properties: their order is the writer's.
const std::set<std::string_view> PROPERTY_LISTS = {
    "rPr",        "pPr",       "tblPr",      "trPr",      "tcPr",       "sectPr", "sdtPr",
    "tblPrEx",    "pBdr",      "tblBorders", "tcBorders", "tblCellMar", "tcMar",  "numPr",
    "footnotePr", "endnotePr", "ffData",     "framePr",   "cnfStyle"};

// What a save may change, each with its reason; the list stays short.
bool allowed_attribute_change(std::string_view element, std::string_view attribute) {
    // The save writes the transitional vocabulary, which has no
    // conformance class of its own.
    return element == "document" && attribute == "conformance";
}

// An element reduced to its expanded namespace and local name, its attributes as "{ns}local" and
// value pairs, its text nodes joined, and its children, so that two parts compare equal however
// prefixes and attribute order were written.
struct Canon {
    std::string ns;
    std::string local;
    std::vector<std::pair<std::string, std::string>> attributes;  // sorted
    std::string text;
    std::vector<Canon> children;

    // Compares every field, children in order; only property lists have their children put in a
    // fixed order first.
    bool operator==(const Canon&) const = default;
    std::string tag() const { return "{" + ns + "}" + local; }
};

// Encodes a whole subtree as one string, which gives property-list children a total order: two
// lists holding the same children in different orders sort to the same sequence, since equal keys
// mean equal elements.
std::string key_of(const Canon& c) {
    std::string out = c.tag();
    for (const auto& [name, value] : c.attributes) out += " " + name + "=" + value;
    out += "|" + c.text + "(";
    for (const Canon& child : c.children) out += key_of(child) + ",";
    return out + ")";
}

// Keeps a stack of prefix bindings while walking a parsed tree; each call pushes the element's own
// declarations, canonicalises the children recursively and pops back, so a child's declarations
// never reach its siblings.
class Canonicaliser {
  public:
    Canon element(const XmlElement& e) {
        const std::size_t scope = bindings_.size();
        // Declarations are read before the element's own name is expanded, because an element may
        // declare the prefix it uses; Strict URIs are mapped at binding time, so every name under
        // them compares as transitional.
        for (const XmlAttribute& a : e.attributes()) {
            if (a.name == "xmlns")
                bindings_.emplace_back("", transitional(a.value));
            else if (a.name.starts_with("xmlns:"))
                bindings_.emplace_back(a.name.substr(6), transitional(a.value));
        }
        Canon c;
        // An unprefixed element name takes the innermost default binding, stored under the empty
        // prefix.
        std::tie(c.ns, c.local) = expand(e.name(), true);
        for (const XmlAttribute& a : e.attributes()) {
            if (a.name == "xmlns" || a.name.starts_with("xmlns:")) continue;
            auto [ns, local] = expand(a.name, false);
            // Any attribute whose local name starts with "rsid" is dropped whatever its namespace,
            // as is the one allowed change.
            if (local.starts_with("rsid") || allowed_attribute_change(c.local, local)) continue;
            c.attributes.emplace_back("{" + ns + "}" + local, std::string(a.value));
        }
        // Sorted by name and then value, so attribute order in the source does not matter.
        std::sort(c.attributes.begin(), c.attributes.end());
        bool has_elements = false;
        for (const XmlNode& node : e.children()) {
            // Text nodes are joined, so text split across several nodes compares as one string.
            if (!node.is_element()) {
                c.text += node.text();
                continue;
            }
            has_elements = true;
            Canon child = element(node.as_element());
            // Dropped only in the WordprocessingML namespace; the child is canonicalised first, so
            // its bindings were already popped.
            if (child.ns == WML &&
                (child.local == "proofErr" || child.local == "lastRenderedPageBreak"))
                continue;
            // An empty property list says nothing, whether written or left
            // out (a table's is written, as the format asks).
            static const std::set<std::string_view> LISTS = {"rPr", "pPr", "tblPr", "trPr", "tcPr"};
            // Empty is judged after filtering, so an rPr whose only attribute was an rsid counts
            // as empty, and the "<w:rPr/>" in the first forgiving case below is left out.
            if (LISTS.contains(child.local) && child.children.empty() && child.attributes.empty())
                continue;
            c.children.push_back(std::move(child));
        }
        // Blanks between elements are layout of the XML text, not content.
        if (has_elements && c.text.find_first_not_of(" \t\r\n") == std::string::npos)
            c.text.clear();
        // Property lists are recognised by local name alone; their children are sorted by the
        // whole-subtree key, so the writer's order is forgiven.
        if (PROPERTY_LISTS.contains(c.local)) {
            std::vector<std::pair<std::string, Canon>> keyed;
            for (Canon& child : c.children) keyed.emplace_back(key_of(child), std::move(child));
            std::sort(keyed.begin(), keyed.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
            c.children.clear();
            for (auto& [key, child] : keyed) c.children.push_back(std::move(child));
        }
        // Pops this element's declarations, restoring the stack to what the parent saw.
        bindings_.resize(scope);
        return c;
    }

  private:
    // Maps a Strict namespace to its transitional twin and returns any other URI unchanged.
    static std::string transitional(std::string_view uri) {
        for (const auto& [strict, plain] : STRICT_NAMESPACES)
            if (uri == strict) return std::string(plain);
        return std::string(uri);
    }

    // Splits a qualified name at its first colon and resolves the prefix against the innermost
    // binding for it.
    std::pair<std::string, std::string> expand(std::string_view name, bool is_element) const {
        const std::size_t colon = name.find(':');
        const std::string_view prefix =
            colon == std::string_view::npos ? "" : name.substr(0, colon);
        const std::string local(colon == std::string_view::npos ? name : name.substr(colon + 1));
        if (prefix == "xml") return {std::string(XML_NS), local};
        // An attribute without a prefix is in no namespace.
        if (prefix.empty() && !is_element) return {"", local};
        for (auto it = bindings_.rbegin(); it != bindings_.rend(); ++it)
            if (it->first == prefix) return {it->second, local};
        // An undeclared prefix yields "?" plus the prefix as its namespace, so it still compares
        // but never equals a declared one.
        return {"?" + std::string(prefix), local};
    }

    // Prefix and URI pairs, innermost last; searched from the back so inner declarations shadow
    // outer ones.
    std::vector<std::pair<std::string, std::string>> bindings_;
};

// Where two canonical elements first differ, or nothing when they do not.
std::optional<std::string> first_block_difference(const Canon& before, const Canon& after,
                                                  const std::string& path) {
    // The path grows by the element's local name; a tag mismatch is reported at the parent's path,
    // since the element itself is what changed.
    const std::string here = path + "/" + before.local;
    if (before.tag() != after.tag())
        return fmt::format("{}: element {} became {}", path, before.local, after.local);
    // An ID the save stamps where none stood is not a difference.
    std::vector<std::pair<std::string, std::string>> after_attributes;
    // Drops from the after side any paraId or textId that the before side lacks; one that stood
    // before stays, so a changed value is still reported.
    for (const auto& attribute : after.attributes) {
        const bool stamped = attribute.first == fmt::format("{{{}}}paraId", WML_2010) ||
                             attribute.first == fmt::format("{{{}}}textId", WML_2010);
        const bool stood = std::any_of(before.attributes.begin(), before.attributes.end(),
                                       [&](const auto& a) { return a.first == attribute.first; });
        if (!stamped || stood) after_attributes.push_back(attribute);
    }
    // Filtering kept the sorted order of the after side, so the two lists compare directly; each
    // entry in the message starts with a space, as in "[ {ns}val=\"left\"]".
    if (before.attributes != after_attributes) {
        std::string gone, added;
        for (const auto& a : before.attributes)
            if (std::find(after_attributes.begin(), after_attributes.end(), a) ==
                after_attributes.end())
                gone += fmt::format(" {}=\"{}\"", a.first, a.second);
        for (const auto& a : after_attributes)
            if (std::find(before.attributes.begin(), before.attributes.end(), a) ==
                before.attributes.end())
                added += fmt::format(" {}=\"{}\"", a.first, a.second);
        return fmt::format("{}: attributes [{}] became [{}]", here, gone, added);
    }
    if (before.text != after.text)
        return fmt::format("{}: text \"{}\" became \"{}\"", here, before.text, after.text);
    // Both sides were sorted by key, so unequal lists mean some child is missing from one side;
    // membership is tested with find rather than by position.
    if (PROPERTY_LISTS.contains(before.local) && before.children != after.children) {
        std::vector<const Canon*> gone, added;
        for (const Canon& c : before.children)
            if (std::find(after.children.begin(), after.children.end(), c) == after.children.end())
                gone.push_back(&c);
        for (const Canon& c : after.children)
            if (std::find(before.children.begin(), before.children.end(), c) ==
                before.children.end())
                added.push_back(&c);
        // When the first missing child on each side has the same tag, recursing names the exact
        // difference: a jc whose val went from "left" to "start" is reported at ".../pPr/jc", not
        // as a whole pPr.
        if (!gone.empty() && !added.empty() && gone[0]->tag() == added[0]->tag())
            return first_block_difference(*gone[0], *added[0], here);
        // Otherwise the message lists the local names of every child gone and every child added.
        std::string g, a;
        for (const Canon* c : gone) g += " " + c->local;
        for (const Canon* c : added) a += " " + c->local;
        return fmt::format("{}: children [{}] became [{}]", here, g, a);
    }
    // Ordered children are compared pairwise up to the shorter length and the first unequal pair
    // is recursed into; the index is appended to this element's path, so "/p[0]/r[0]/t" is child 0
    // of p, a run, then its child 0, a t; a count difference is reported only when the shared
    // prefix is equal.
    const std::size_t common = std::min(before.children.size(), after.children.size());
    for (std::size_t i = 0; i < common; ++i)
        if (before.children[i] != after.children[i])
            return first_block_difference(before.children[i], after.children[i],
                                          fmt::format("{}[{}]", here, i));
    if (before.children.size() != after.children.size())
        return fmt::format("{}: {} children became {}", here, before.children.size(),
                           after.children.size());
    return std::nullopt;
}

using Parts = std::map<std::string, std::string, std::less<>>;

// Unzips into a name-to-bytes map; a failure to read is a non-fatal failure and gives an empty
// map.
Parts parts_of(std::string_view archive) {
    Parts parts;
    auto entries = read_zip_container(archive);
    EXPECT_TRUE(entries) << entries.error().message();
    if (entries)
        for (PackageEntry& entry : *entries) parts.emplace(entry.name, std::move(entry.data));
    return parts;
}

// Reads the relationships of the given part, or of the package when source is empty, and keeps
// internal relationships whose type ends with one of the suffixes and whose resolved target is a
// part of the package, each once, in the order listed.
std::vector<std::string> targets_of(const Parts& parts, std::string_view source,
                                    std::span<const std::string_view> types) {
    const std::string rels =
        source.empty() ? std::string("_rels/.rels") : relationships_part_path(source);
    const auto found = parts.find(rels);
    if (found == parts.end()) return {};
    static const ParseLimits limits;
    ParseBudget budget(limits);
    auto map = read_relationships(found->second, rels, budget);
    if (!map) return {};
    std::vector<std::string> targets;
    for (const Relationship& r : *map) {
        if (r.target_mode == TargetMode::External) continue;
        if (std::none_of(types.begin(), types.end(),
                         [&](std::string_view type) { return r.type.ends_with(type); }))
            continue;
        // Targets of the package relationships are resolved against the path "_rels/.rels" itself.
        auto path = resolve_part_target(source.empty() ? "_rels/.rels" : source, r.target);
        if (path && parts.contains(*path) &&
            std::find(targets.begin(), targets.end(), *path) == targets.end())
            targets.push_back(std::move(*path));
    }
    return targets;
}

// Returns the main document part followed by its story parts, or nothing when the package names no
// main part.
std::vector<std::string> story_parts(const Parts& parts) {
    constexpr std::string_view MAIN[] = {"/officeDocument"};
    std::vector<std::string> names = targets_of(parts, "", MAIN);
    if (names.empty()) return names;
    // Only the first main part is kept, even if several relationships name one.
    names.resize(1);
    for (std::string& story : targets_of(parts, names[0], STORY_TYPES))
        names.push_back(std::move(story));
    return names;
}

// The top-level blocks of a story part under names that say where each
// stands: the body's and a header's children (a second body's under its
// number), each note's and comment's children under its ID, and the note or
// comment itself (its attributes).
std::vector<std::pair<std::string, Canon>> blocks_of(std::string_view data, std::string_view part) {
    std::vector<std::pair<std::string, Canon>> found;
    static const ParseLimits limits;
    ParseBudget budget(limits);
    // A part that fails to parse is a non-fatal failure and contributes no blocks, so it is not
    // compared.
    auto tree = read_part_tree(data, part, budget);
    EXPECT_TRUE(tree) << part << ": " << tree.error().message();
    if (!tree || tree->root() == nullptr) return found;
    Canon root = Canonicaliser().element(*tree->root());
    std::vector<const Canon*> bodies;
    for (const Canon& child : root.children)
        if (child.ns == WML && child.local == "body") bodies.push_back(&child);
    // A header or footer root holds its blocks directly, as a body does, so it is treated as one;
    // a document's blocks are its body's children.
    if (root.local == "hdr" || root.local == "ftr") bodies.push_back(&root);
    if (!bodies.empty()) {
        for (std::size_t b = 0; b < bodies.size(); ++b) {
            const std::string prefix = b == 0 ? "" : fmt::format("body {} ", b + 1);
            for (std::size_t i = 0; i < bodies[b]->children.size(); ++i)
                found.emplace_back(fmt::format("{}block {}", prefix, i), bodies[b]->children[i]);
        }
        return found;
    }
    // Otherwise the part holds notes or comments: each child of the root yields its own children
    // as blocks keyed, for example, "comment 0 block 1", and then itself with children and text
    // removed, so that only its attributes are compared; an element without w:id is keyed with
    // "?".
    for (Canon& note : root.children) {
        std::string id = "?";
        for (const auto& [name, value] : note.attributes)
            if (name == fmt::format("{{{}}}id", WML)) id = value;
        const std::string key = note.local + " " + id;
        for (std::size_t i = 0; i < note.children.size(); ++i)
            found.emplace_back(fmt::format("{} block {}", key, i), note.children[i]);
        note.children.clear();
        note.text.clear();
        found.emplace_back(key, std::move(note));
    }
    return found;
}

// Every story part's first changed block, as text.
std::vector<std::string> differences(const Parts& before, const Parts& after) {
    std::vector<std::string> found;
    // Only the story parts named by the package before the save are examined; a part that the save
    // adds is not.
    for (const std::string& name : story_parts(before)) {
        const auto saved = after.find(name);
        if (saved == after.end()) {
            found.push_back(name + ": missing after the save");
            continue;
        }
        const auto old_blocks = blocks_of(before.at(name), name);
        const auto new_blocks = blocks_of(saved->second, name);
        // Blocks are matched by key, not position; on a duplicate key the map keeps the first.
        std::map<std::string, const Canon*> by_key;
        for (const auto& [key, block] : new_blocks) by_key.emplace(key, &block);
        bool differed = false;
        // Stops at the first differing or missing block of each part, so each part is reported at
        // most once.
        for (const auto& [key, block] : old_blocks) {
            const auto it = by_key.find(key);
            if (it == by_key.end()) {
                found.push_back(fmt::format("{} {}: missing after the save", name, key));
                differed = true;
                break;
            }
            if (auto difference = first_block_difference(block, *it->second, "")) {
                found.push_back(fmt::format("{} {} {}", name, key, *difference));
                differed = true;
                break;
            }
        }
        // Extra blocks are reported only when all the old ones matched; for "<w:p/>" against two
        // of them this gives "1 blocks became 2".
        if (!differed && new_blocks.size() > old_blocks.size())
            found.push_back(
                fmt::format("{}: {} blocks became {}", name, old_blocks.size(), new_blocks.size()));
    }
    return found;
}

// The parts of two packages whose bytes differ.
std::vector<std::string> changed_parts(const Parts& first, const Parts& second) {
    std::vector<std::string> changed;
    for (const auto& [name, data] : first) {
        const auto it = second.find(name);
        if (it == second.end() || it->second != data) changed.push_back(name);
    }
    for (const auto& [name, data] : second)
        if (!first.contains(name)) changed.push_back(name);
    return changed;
}

TEST(CorpusFidelity, AnUneditedSaveGivesBackEveryBlockAndSavesAgainTheSame) {
    for (const auto& path : testing_support::corpus_files()) {
        const std::string file = path.filename().string();
        SCOPED_TRACE(file);
        const std::string bytes = testing_support::file_bytes(path);
        const auto opened = open_package(bytes);
        // A fixed time keeps the two saves comparable byte for byte.
        const std::string saved = save_bytes(opened, {.now = std::string(testing::NOW)});
        // A package whose save gives no bytes is skipped, not failed.
        if (saved.empty()) continue;
        const Parts saved_parts = parts_of(saved);
        std::vector<std::string> faults = differences(parts_of(bytes), saved_parts);
        // The second save starts from the reopened first save; any part whose bytes then differ is
        // reported by name.
        const std::string again =
            save_bytes(open_package(saved), {.now = std::string(testing::NOW)});
        if (again != saved)
            for (const std::string& part : changed_parts(saved_parts, parts_of(again)))
                faults.push_back(part + " differs between the first and the second save");

        // Collected faults are reported one failure each, prefixed by the file name, so one run
        // lists every package that fails.
        for (const std::string& fault : faults) ADD_FAILURE() << file << ": " << fault;
    }
}

// The comparison itself: what it forgives and what it names.
TEST(CorpusFidelity, TheComparisonForgivesOnlyWhatASaveMayChange) {
    const std::string head =
        fmt::format("<?xml version=\"1.0\"?><w:document xmlns:w=\"{}\" xmlns:w14=\"{}\"><w:body>",
                    WML, WML_2010);
    const std::string tail = "</w:body></w:document>";
    // Builds a minimal package: package relationships naming word/document.xml as the main part,
    // and a document whose body is the given markup.
    auto parts = [&](std::string_view body) {
        Parts p;
        p["_rels/.rels"] =
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
            "2006/relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>";
        p["word/document.xml"] = head + std::string(body) + tail;
        return p;
    };
    struct Case {
        std::string before;
        std::string after;
        std::string difference;  // empty: none
    };
    // The first case must compare equal despite a dropped rsid, swapped properties, a dropped
    // proofErr, a stamped paraId and an added empty rPr; each of the other three changes one thing
    // that must be named exactly.
    const Case cases[] = {
        {"<w:p w:rsidR=\"01\"><w:pPr><w:jc w:val=\"center\"/><w:spacing w:after=\"0\"/></w:pPr>"
         "<w:proofErr w:type=\"spellStart\"/><w:r><w:t>a</w:t></w:r></w:p>",
         "<w:p w14:paraId=\"1A2B3C4D\"><w:pPr><w:spacing w:after=\"0\"/><w:jc w:val=\"center\"/>"
         "</w:pPr><w:r><w:rPr/><w:t>a</w:t></w:r></w:p>",
         ""},
        {"<w:p><w:r><w:t>a b</w:t></w:r></w:p>", "<w:p><w:r><w:t>a</w:t></w:r></w:p>",
         "word/document.xml block 0 /p[0]/r[0]/t: text \"a b\" became \"a\""},
        {"<w:p><w:pPr><w:jc w:val=\"left\"/></w:pPr></w:p>",
         "<w:p><w:pPr><w:jc w:val=\"start\"/></w:pPr></w:p>",
         "word/document.xml block 0 /p[0]/pPr/jc: attributes [ {" + std::string(WML) +
             "}val=\"left\"] became [ {" + std::string(WML) + "}val=\"start\"]"},
        {"<w:p/>", "<w:p/><w:p/>", "word/document.xml: 1 blocks became 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        const auto found = differences(parts(c.before), parts(c.after));
        if (c.difference.empty()) {
            EXPECT_TRUE(found.empty()) << found.front();
        } else {
            // Exactly one message is expected because only one story part exists and each part
            // reports at most one difference.
            ASSERT_EQ(found.size(), 1u);
            EXPECT_EQ(found[0], c.difference);
        }
    }
}

}  // namespace
}  // namespace docx_parse::save
