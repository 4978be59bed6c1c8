/*
 * Reads relationships parts into an Id-keyed map, locates the main document part from the package
 * relationships, and turns relationship targets into package paths. read_relationships parses one
 * part and charges the shared budget. find_main_document_part feeds it the package-level
 * _rels/.rels and passes the chosen target through resolve_part_target. That function anchors a
 * relative target at the folder of the part that owns the relationships and refuses any path that
 * would climb above the package root.
 */
#include "docx_parse/xml/relationships.hpp"

#include <fmt/format.h>

#include "docx_parse/xml/limited_xml_reader.hpp"
#include "platform/core/ascii_case.hpp"
#include "platform/core/expected.hpp"
#include "platform/xml/queries.hpp"

namespace docx_parse {

using platform::equals_ignoring_ascii_case;

namespace {

// An empty or whitespace-only part is treated as holding no relationships, so read_relationships
// returns an empty map without parsing it.
bool is_blank(std::string_view bytes) {
    for (char c : bytes) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return false;
    }
    return true;
}

// Matches a child named Relationship either by its name's ending or by a ":Relationship" piece
// after any prefix.
bool is_relationship_name(std::string_view name) {
    return name.ends_with("Relationship") || name.find(":Relationship") != std::string_view::npos;
}

// ".." and its percent-encoded spellings climb one level.
bool is_parent_segment(std::string_view segment) {
    // The comparison ignores case, so "%2E%2e" also climbs; any other spelling is kept as an
    // ordinary segment.
    return segment == ".." || equals_ignoring_ascii_case(segment, ".%2e") ||
           equals_ignoring_ascii_case(segment, "%2e.") ||
           equals_ignoring_ascii_case(segment, "%2e%2e");
}

std::string replace_backslashes(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c == '\\') c = '/';
    }
    return out;
}

// Splits on '/', keeping empty segments between doubled slashes: "a//b" gives "a", "", "b". A
// trailing slash adds nothing and an empty path gives no segments; callers drop the empty ones
// themselves.
void split_segments(std::string_view path, std::vector<std::string_view>& out) {
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        out.push_back(path.substr(0, slash));
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
}

// The first attribute whose local name matches wins, whatever prefix it is written with.
std::optional<std::string_view> attribute_by_local_name(const XmlElement& element,
                                                        std::string_view local) {
    for (const XmlAttribute& a : element.attributes()) {
        if (platform::xml::local_name(a.name) == local) return a.value;
    }
    return std::nullopt;
}

}  // namespace

// A repeated Id overwrites the earlier entry in place, so iteration keeps the order of first
// sighting but the latest values.
void RelationshipMap::insert(Relationship relationship) {
    auto found = index_.find(std::string_view(relationship.id));
    if (found != index_.end()) {
        entries_[found->second] = std::move(relationship);
        return;
    }
    // The index key is copied from relationship.id before the push_back below moves the
    // relationship out.
    index_.emplace(relationship.id, entries_.size());
    entries_.push_back(std::move(relationship));
}

// The pointer points into entries_, so a later insert that grows the vector invalidates it.
const Relationship* RelationshipMap::find(std::string_view id) const {
    auto found = index_.find(id);
    return found == index_.end() ? nullptr : &entries_[found->second];
}

std::expected<RelationshipMap, DocxReadError> read_relationships(std::string_view bytes,
                                                                 std::string_view part_name,
                                                                 ParseBudget& budget) {
    RelationshipMap map;
    if (is_blank(bytes)) return map;
    // The tree goes before the caller's bytes do.
    auto tree = TDX_TRY(read_part_tree(bytes, part_name, budget, PartText::Kept));
    // A tree without a root element also yields an empty map.
    if (tree.root() == nullptr) return map;
    for (const XmlElement& child : tree.root()->elements()) {
        if (!is_relationship_name(child.name())) continue;
        // Each Relationship element is charged before its attributes are checked, so incomplete
        // ones that are skipped still count toward the limit.
        TDX_TRY_VOID(budget.count_relationship(part_name));
        auto id = attribute_by_local_name(child, "Id");
        auto type = attribute_by_local_name(child, "Type");
        auto target = attribute_by_local_name(child, "Target");
        // An entry without a non-empty Id, Type and Target is dropped without failing the read.
        if (!id || id->empty() || !type || type->empty() || !target || target->empty()) continue;
        std::optional<TargetMode> mode;
        auto mode_text = attribute_by_local_name(child, "TargetMode");
        // The match is case-sensitive; any other text, or no attribute, leaves the mode empty.
        if (mode_text == "External") mode = TargetMode::External;
        if (mode_text == "Internal") mode = TargetMode::Internal;
        map.insert(Relationship{std::string(*id), std::string(*type), std::string(*target), mode});
    }
    return map;
}

std::expected<std::string, DocxReadError> find_main_document_part(
    std::span<const PackageEntry> entries, ParseBudget& budget) {
    constexpr std::string_view RELS = "_rels/.rels";
    const PackageEntry* rels = nullptr;
    // Only an entry named exactly "_rels/.rels" counts; case is not folded here.
    for (const PackageEntry& e : entries) {
        if (e.name == RELS) {
            rels = &e;
            break;
        }
    }
    if (rels == nullptr) return std::string(DEFAULT_MAIN_DOCUMENT_PART);
    auto map = TDX_TRY(read_relationships(rels->data, RELS, budget));
    const Relationship* main = nullptr;
    // The first relationship in map order whose type matches, in either its transitional or its
    // Strict form, is taken as the main part.
    for (const Relationship& r : map) {
        if (r.type == OFFICE_DOCUMENT_RELATIONSHIP_TYPE) {
            main = &r;
            break;
        }
    }
    if (main == nullptr) return std::string(DEFAULT_MAIN_DOCUMENT_PART);
    // Only an explicit External mode is refused; an absent mode is treated as internal.
    if (main->target_mode == TargetMode::External) {
        return std::unexpected(
            DocxReadError::invalid_relationship(RELS, "officeDocument target must be internal"));
    }
    auto path = TDX_TRY(resolve_part_target(RELS, main->target));
    // The resolved path must equal a stored entry name exactly, with no case folding.
    for (const PackageEntry& e : entries) {
        if (e.name == path) return path;
    }
    return std::unexpected(DocxReadError::invalid_relationship(
        RELS, fmt::format("officeDocument target is missing: {}", path)));
}

std::expected<std::string, DocxReadError> resolve_part_target(std::string_view source_path,
                                                              std::string_view target) {
    auto refuse = [&](std::string_view quoted) {
        return std::unexpected(DocxReadError::invalid_relationship(
            source_path, fmt::format("unsafe internal target path {}", quoted)));
    };
    // Refuses NUL bytes and a drive-letter form such as "C:..." before any splitting.
    if (target.find('\0') != std::string_view::npos || (target.size() >= 2 && target[1] == ':')) {
        return refuse(target);
    }
    // Backslashes count as separators in both the target and the source path.
    const std::string slashed = replace_backslashes(target);
    std::vector<std::string_view> segments;
    const std::string source = replace_backslashes(source_path);
    // A relative target starts from the source part's folder; a target with a leading slash starts
    // at the package root.
    if (!slashed.starts_with('/')) {
        std::size_t last = source.rfind('/');
        std::string_view directory = last == std::string::npos
                                         ? std::string_view()
                                         : std::string_view(source).substr(0, last);
        // A relationships part lives in a _rels folder beside the part it describes, so that
        // folder is dropped. "word/_rels/document.xml.rels" gives the base "word", and
        // "_rels/.rels" gives the root.
        if (directory == "_rels") {
            directory = {};
        } else if (directory.ends_with("/_rels")) {
            directory.remove_suffix(6);
        }
        std::vector<std::string_view> raw;
        split_segments(directory, raw);
        for (std::string_view s : raw) {
            if (!s.empty() && s != ".") segments.push_back(s);
        }
    }
    std::string_view rest = slashed;
    while (rest.starts_with('/')) rest.remove_prefix(1);
    std::vector<std::string_view> parts;
    split_segments(rest, parts);
    for (std::string_view s : parts) {
        if (s.empty() || s == ".") continue;
        // A parent segment with nothing left to pop is refused. From
        // "word/_rels/document.xml.rels", the target "../../x" pops "word" and then finds the base
        // empty.
        if (is_parent_segment(s)) {
            if (segments.empty()) return refuse(slashed);
            segments.pop_back();
            continue;
        }
        segments.push_back(s);
    }
    // If every segment cancels out, the result is empty: the target "media/.." from "_rels/.rels"
    // resolves to "".
    std::string out;
    for (std::string_view s : segments) {
        if (!out.empty()) out.push_back('/');
        out.append(s);
    }
    return out;
}

std::string relationships_part_path(std::string_view part_path) {
    std::size_t last = part_path.rfind('/');
    // A path without a folder gets its relationships part at the root: "document.xml" gives
    // "_rels/document.xml.rels", and an empty path gives "_rels/.rels".
    if (last == std::string_view::npos) return fmt::format("_rels/{}.rels", part_path);
    return fmt::format("{}/_rels/{}.rels", part_path.substr(0, last), part_path.substr(last + 1));
}

const PackageEntry* find_part_entry_ci(std::span<const PackageEntry> entries,
                                       std::string_view name) {
    // A linear scan in stored entry order, so the earliest of several case variants is returned.
    for (const PackageEntry& e : entries) {
        if (equals_ignoring_ascii_case(e.name, name)) return &e;
    }
    return nullptr;
}

}  // namespace docx_parse
