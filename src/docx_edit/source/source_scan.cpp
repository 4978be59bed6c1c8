/*
 * Completes a SourceSnapshot after seeding by re-reading package parts and matching what the model
 * recorded against them. scan_source_parts drives one Scan through five steps in a fixed order.
 * First it reads the relationships of the main, story, note and comment parts. Then it files raw
 * records under the part their story lives in, adds candidate parts whose bytes mention
 * sdtContent, and parses each filed part once to locate its records and comments and to key its
 * free-standing content controls. Finally it compares per-key control counts with the model's; a
 * read that fails leaves results out or raises a counter instead of stopping the scan.
 */
#include "docx_edit/source/source_scan.hpp"

#include <map>
#include <set>
#include <unordered_map>
#include <variant>

#include "docx_edit/source/control_scan.hpp"
#include "docx_edit/source/source_index.hpp"
#include "docx_parse/content/block_children.hpp"
#include "docx_parse/xml/limited_xml_reader.hpp"
#include "docx_parse/xml/part_names.hpp"
#include "docx_parse/xml/relationships.hpp"
#include "platform/hash/sha256.hpp"
#include "platform/unicode/white_space.hpp"
#include "platform/xml/raw_writer.hpp"

namespace docx_edit::source {
namespace {

using docx_parse::PackageEntry;
using platform::xml::XmlElement;

using docx_parse::COMMENTS_PART;
using docx_parse::ENDNOTES_PART;
using docx_parse::FOOTNOTES_PART;
// Bytes without this substring are taken to hold no content control and are never parsed for one;
// a match only makes parsing worthwhile, not certain.
constexpr std::string_view CONTROL_CONTENT_MARK = "sdtContent";

// A part read under the default limits, never the limits the document was
// opened with; none when it does not read.
std::optional<docx_parse::XmlTree> read_tree(std::string_view bytes, std::string_view name) {
    // Each call starts a fresh budget, so one large part cannot use up the allowance of the next.
    const docx_parse::ParseLimits limits;
    docx_parse::ParseBudget budget(limits);
    auto tree = docx_parse::read_part_tree(bytes, name, budget);
    if (!tree) return std::nullopt;
    return std::move(*tree);
}

// Maps each relationship id of the part at `path` to its target; an absent or unreadable
// relationships part gives an empty map. External targets are kept as written, internal ones are
// resolved against `path`, and a repeated id keeps its last target because insert_or_assign
// overwrites.
seed::RelationshipTargets read_part_relationships(std::span<const PackageEntry* const> parts,
                                                  std::string_view path) {
    seed::RelationshipTargets targets;
    const PackageEntry* rels = find_entry(parts, docx_parse::relationships_part_path(path));
    if (rels == nullptr) return targets;
    const docx_parse::ParseLimits limits;
    docx_parse::ParseBudget budget(limits);
    auto relationships = docx_parse::read_relationships(rels->data, rels->name, budget);
    if (!relationships) return targets;
    for (const auto& relationship : *relationships) {
        if (relationship.target_mode == docx_parse::TargetMode::External) {
            targets.insert_or_assign(relationship.id,
                                     seed::RelationshipTarget{true, relationship.target});
            continue;
        }
        // A target that climbs above the root, or does not resolve, is left out.
        if (auto resolved = docx_parse::resolve_part_target(path, relationship.target))
            targets.insert_or_assign(relationship.id,
                                     seed::RelationshipTarget{false, std::move(*resolved)});
    }
    return targets;
}

// The element lists a part's locations use, built once per element.
class LocationCache {
  public:
    // Block steps index into the wrapper-flattened children, and every step under the same element
    // reuses one list.
    const std::vector<docx_parse::PathedElement>& flattened(const XmlElement& element) {
        return lookup(flattened_, element,
                      [&] { return docx_parse::flatten_wrapper_children(element); });
    }
    const std::vector<docx_parse::PathedElement>& named(const XmlElement& element,
                                                        std::string_view local) {
        // Rows and cells get separate maps because one element may be asked for both; any name
        // other than "tr" lands in the cells map, and locate passes only "tr" and "tc".
        auto& cache = local == "tr" ? rows_ : cells_;
        return lookup(cache, element, [&] {
            return docx_parse::collect_named_children_with_paths(element, local);
        });
    }

  private:
    using Lists = std::unordered_map<const XmlElement*, std::vector<docx_parse::PathedElement>>;
    template <class Build>
    static const std::vector<docx_parse::PathedElement>& lookup(Lists& cache, const XmlElement& key,
                                                                Build build) {
        auto it = cache.find(&key);
        // References handed out stay valid after later inserts, because unordered_map does not
        // move its values on rehash.
        if (it == cache.end()) it = cache.emplace(&key, build()).first;
        return it->second;
    }
    // Keyed by element address, so a cache is only meaningful for the tree it was filled from;
    // scan_part makes one per part, and it dies before that part's tree.
    Lists flattened_;
    Lists rows_;
    Lists cells_;
};

// An element found by locate, with its element-child indices from the part root: one per direct
// step, and the whole index chain for a block, row or cell step.
struct Located {
    const XmlElement* element;
    ElementPath path;
};

// The first element child with the local name (and, when given, the w:id),
// with its element-child index.
std::optional<std::pair<const XmlElement*, std::uint32_t>> child_with(
    const XmlElement& parent, std::string_view local, std::optional<std::string_view> id) {
    // The index counts every element child, matching or not, so it is the position an ElementPath
    // step uses. Example: for children p, sdt, p and local "sdt", the result is index 1.
    std::uint32_t index = 0;
    for (const XmlElement& child : parent.elements()) {
        if (child.local_name() == local) {
            if (!id) return std::pair{&child, index};
            // The attribute is trimmed of Unicode space before comparing, so w:id=" 5 " matches id
            // 5; a child without w:id never matches when an id is given.
            const auto value = child.attribute("w", "id");
            if (value && platform::unicode::trim_unicode_space(*value) == *id)
                return std::pair{&child, index};
        }
        ++index;
    }
    return std::nullopt;
}

// Follows the model's steps from the part root. Body, note, comment and content-control steps take
// the first matching direct child and add its index. Block, row and cell steps index into a cached
// list and add that entry's whole chain, since a flattened block may sit inside wrapper elements.
// Any step that finds nothing, including a step kind no branch handles, fails the whole location.
std::optional<Located> locate(const XmlElement& root, const seed::StoryPath& steps,
                              LocationCache& cache) {
    Located at{&root, {}};
    for (const seed::PathStep& step : steps) {
        std::optional<std::pair<const XmlElement*, std::uint32_t>> direct;
        const std::vector<docx_parse::PathedElement>* list = nullptr;
        std::uint32_t index = 0;
        if (std::holds_alternative<seed::path_step::Body>(step)) {
            direct = child_with(*at.element, "body", std::nullopt);
        } else if (const auto* note = std::get_if<seed::path_step::Note>(&step)) {
            direct = child_with(*at.element, note->kind, note->note_id);
        } else if (const auto* comment = std::get_if<seed::path_step::Comment>(&step)) {
            direct = child_with(*at.element, "comment", comment->comment_id);
        } else if (std::holds_alternative<seed::path_step::ContentControl>(step)) {
            direct = child_with(*at.element, "sdtContent", std::nullopt);
        } else if (const auto* block = std::get_if<seed::path_step::Block>(&step)) {
            list = &cache.flattened(*at.element);
            index = block->index;
        } else if (const auto* row = std::get_if<seed::path_step::Row>(&step)) {
            list = &cache.named(*at.element, "tr");
            index = row->index;
        } else if (const auto* cell = std::get_if<seed::path_step::Cell>(&step)) {
            list = &cache.named(*at.element, "tc");
            index = cell->index;
        }
        if (list != nullptr) {
            // A location that runs past the last child finds nothing.
            if (index >= list->size()) return std::nullopt;
            const auto& [chain, element] = (*list)[index];
            at.path.insert(at.path.end(), chain.begin(), chain.end());
            at.element = element;
            continue;
        }
        if (!direct) return std::nullopt;
        at.path.push_back(direct->second);
        at.element = direct->first;
    }
    return at;
}

bool may_hold_controls(std::string_view text) {
    return text.find(CONTROL_CONTENT_MARK) != std::string_view::npos;
}

// Comment stories are named "comment:{id}"; their records are located but never reread for
// controls or claimed, since locate_comments scans comment bodies itself.
bool is_comment_story(std::string_view story) {
    return story.starts_with("comment:");
}

// State of one scan_source_parts call. group and candidates fill groups_ and the two sets before
// parts reads them. The control maps, facts_, occurrences_ and summaries_ build up over parts and
// reach the snapshot only in match.
class Scan {
  public:
    Scan(SourceSnapshot& snapshot, std::span<const PackageEntry* const> parts,
         const seed::RawPropertyCounts& model_counts)
        : snapshot_(snapshot), parts_(parts), model_counts_(model_counts) {}

    void relationships();
    void group(std::vector<RawSourceRecord> comment_raw_records);
    void candidates();
    void parts();
    void match();

  private:
    // A key's controls in the package: how many, and where only for a key
    // the model holds no control of (the only anchors the match reports).
    // An anchor kept for every control was garbage freed all at once as the
    // seed ends, which the next allocation paid for.
    struct SourceControls {
        std::uint64_t count = 0;
        std::vector<Anchor> unheld;
    };

    void scan_part(const std::string& path, std::vector<RawSourceRecord>& records);
    void locate_comments(const XmlElement& root, const SourceOrigin& part_origin);
    void locate_record(const XmlElement& root, const SourceOrigin& part_origin,
                       RawSourceRecord& record, LocationCache& cache,
                       std::set<ElementPath>& claimed);
    void unreadable_record(const RawSourceRecord& record);
    void scan_raw(const XmlElement& element, const SourceOrigin& origin, ElementPath path);
    void key_part_controls(const std::string& path, const XmlElement& root,
                           const std::string& digest, const std::set<ElementPath>& claimed);

    SourceSnapshot& snapshot_;
    std::span<const PackageEntry* const> parts_;
    const seed::RawPropertyCounts& model_counts_;
    // Part path to the raw records to locate in it. An entry with no records still gets its part
    // parsed, which is how the comments part and control-bearing candidates join the scan;
    // std::map keeps the parts in path order.
    std::map<std::string, std::vector<RawSourceRecord>> groups_;
    std::set<std::string> story_part_set_;
    // Story parts, the main part and each story's part, get full control facts; the candidate set
    // adds the two note parts, whose controls are otherwise only counted and anchored.
    std::set<std::string> candidate_set_;
    std::map<ControlKey, SourceControls> source_controls_;
    ControlFacts facts_;
    std::size_t occurrences_ = 0;
    std::unordered_map<ControlKey, ControlContentFacts, ControlSourceKeyHash> summaries_;
};

// A path that already has relationships, or is listed twice, is read once. A part absent from the
// package gets no entry at all, while a present part without readable relationships gets an empty
// map.
void Scan::relationships() {
    // The main part comes first: its relationships resolve the body's
    // images and hyperlinks, and the list names it nowhere else.
    std::vector<std::string> paths{snapshot_.main_part};
    for (const StoryPart& story : snapshot_.story_parts)
        if (story.part) paths.push_back(*story.part);
    paths.emplace_back(FOOTNOTES_PART);
    paths.emplace_back(ENDNOTES_PART);
    paths.emplace_back(COMMENTS_PART);
    for (const std::string& path : paths) {
        if (snapshot_.part_relationships.contains(path)) continue;
        if (find_entry(parts_, path) == nullptr) continue;
        snapshot_.part_relationships.emplace(path, read_part_relationships(parts_, path));
    }
}

// Takes the snapshot's raw records, leaving that vector empty, then appends the comment records.
// Each record is filed under the part its story maps to, and a record whose story has no part is
// dropped with the local vector. Example: story "body:t0:r1c2" has base "body" and so goes to the
// main part.
void Scan::group(std::vector<RawSourceRecord> comment_raw_records) {
    std::vector<RawSourceRecord> records = std::move(snapshot_.raw_records);
    snapshot_.raw_records.clear();
    for (auto& record : comment_raw_records) records.push_back(std::move(record));
    for (auto& record : records)
        if (auto part = snapshot_.part_for_story(record.story))
            groups_[*part].push_back(std::move(record));
    // Forces the comments part into the scan even when no raw record lives there, so
    // locate_comments runs and can anchor comments.
    if (!snapshot_.comments.empty()) groups_[std::string(COMMENTS_PART)];
}

void Scan::candidates() {
    story_part_set_.insert(snapshot_.main_part);
    for (const StoryPart& story : snapshot_.story_parts)
        if (story.part) story_part_set_.insert(*story.part);
    candidate_set_ = story_part_set_;
    candidate_set_.emplace(FOOTNOTES_PART);
    candidate_set_.emplace(ENDNOTES_PART);
    for (const std::string& candidate : candidate_set_) {
        const PackageEntry* entry = find_entry(parts_, candidate);
        // Only candidates whose bytes mention sdtContent are added to be parsed for free-standing
        // controls; a group that already exists keeps its records.
        if (entry != nullptr && may_hold_controls(entry->data)) groups_[candidate];
    }
}

void Scan::parts() {
    for (auto& [path, records] : groups_) scan_part(path, records);
}

// A part that is missing or does not parse sends each of its records to unreadable_record.
// Otherwise one tree, one location cache and one claimed set serve all its records in order. The
// claimed paths then keep key_part_controls from counting again a control that lies at or under a
// located record.
void Scan::scan_part(const std::string& path, std::vector<RawSourceRecord>& records) {
    const PackageEntry* entry = find_entry(parts_, path);
    std::optional<docx_parse::XmlTree> tree;
    if (entry != nullptr) tree = read_tree(entry->data, path);
    if (!tree) {
        for (const auto& record : records) unreadable_record(record);
        return;
    }
    const XmlElement* root = tree->root();
    if (root == nullptr) return;
    const SourceOrigin part_origin{std::nullopt, {}, path, platform::hash::sha256_hex(entry->data)};
    if (path == COMMENTS_PART) locate_comments(*root, part_origin);
    LocationCache cache;
    std::set<ElementPath> claimed;
    for (auto& record : records) locate_record(*root, part_origin, record, cache, claimed);
    if (candidate_set_.contains(path)) key_part_controls(path, *root, part_origin.digest, claimed);
}

// Anchors each model comment to the first w:comment among the root's children that carries its
// trimmed id; ids not in the model are skipped. Each anchored comment's element children are
// scanned for controls at paths {index, k}, under story "comment:{id}". Example: for root children
// comment id 3, bookmark and comment id 7, comment 7 gets anchor {2} and its second child gets
// path {2,1}.
void Scan::locate_comments(const XmlElement& root, const SourceOrigin& part_origin) {
    std::set<std::string_view> ids;
    for (const auto& comment : snapshot_.comments) ids.insert(comment.id);
    std::uint32_t number = 0;
    for (const XmlElement& child : root.elements()) {
        const std::uint32_t index = number++;
        if (child.local_name() != "comment") continue;
        const auto raw_id = child.attribute("w", "id");
        if (!raw_id) continue;
        const std::string id(platform::unicode::trim_unicode_space(*raw_id));
        // A comment whose id repeats an earlier one keeps the first.
        if (!ids.contains(id) || snapshot_.comment_anchors.contains(id)) continue;
        snapshot_.comment_anchors.emplace(
            id, Anchor{SourcePartAnchor{*part_origin.part, part_origin.digest, {index}}});
        SourceOrigin origin = part_origin;
        origin.story = "comment:" + id;
        ElementPath path{index, 0};
        for (const XmlElement& grandchild : child.elements()) {
            scan_xml_controls(grandchild, "comment", path, origin, std::nullopt,
                              snapshot_.source_controls);
            ++path.back();
        }
    }
}

void Scan::scan_raw(const XmlElement& element, const SourceOrigin& origin, ElementPath path) {
    scan_xml_controls(element, "", path, origin, std::nullopt, snapshot_.source_controls);
}

// Without a readable part, a record's controls can still be found by parsing its own XML alone.
// Those controls get an origin with ordinal and story but no part or digest, and a record that
// mentions sdtContent yet does not parse only raises unlocated_control_sources.
void Scan::unreadable_record(const RawSourceRecord& record) {
    if (is_comment_story(record.story) || !may_hold_controls(record.xml)) return;
    auto reread = read_tree(record.xml, "raw-block.xml");
    if (reread && reread->root() != nullptr)
        scan_raw(*reread->root(), SourceOrigin{record.ordinal, record.story, std::nullopt, {}}, {});
    else
        ++snapshot_.unlocated_control_sources;
}

// The record's own XML is reread only when it may hold controls. When the path resolves, controls
// are scanned in place, with part anchors and the located path, only if the reread equals the
// located element; otherwise the reread copy is scanned with a raw origin. Every located
// non-comment path is claimed even when the item was edited, but only an item whose written XML
// equals its record gets an anchor.
void Scan::locate_record(const XmlElement& root, const SourceOrigin& part_origin,
                         RawSourceRecord& record, LocationCache& cache,
                         std::set<ElementPath>& claimed) {
    const bool comment = is_comment_story(record.story);
    const bool reread_wanted = !comment && may_hold_controls(record.xml);
    std::optional<docx_parse::XmlTree> reread;
    if (reread_wanted) reread = read_tree(record.xml, "raw-block.xml");
    const XmlElement* reread_root = reread ? reread->root() : nullptr;
    const SourceOrigin raw_origin{record.ordinal, record.story, std::nullopt, {}};

    const auto located = locate(root, record.path, cache);
    if (!located) {
        if (reread_root != nullptr)
            scan_raw(*reread_root, raw_origin, {});
        else if (reread_wanted)
            ++snapshot_.unlocated_control_sources;
        return;
    }
    if (reread_wanted) {
        if (reread_root == nullptr) {
            ++snapshot_.unlocated_control_sources;
        } else if (*reread_root == *located->element) {
            SourceOrigin origin = raw_origin;
            origin.part = part_origin.part;
            origin.digest = part_origin.digest;
            scan_raw(*located->element, origin, located->path);
        } else {
            scan_raw(*reread_root, raw_origin, {});
        }
    }
    if (!comment) claimed.insert(located->path);
    std::string written;
    platform::xml::write_raw_xml(*located->element, written);
    // An item edited since it was read no longer matches its source.
    if (written != record.xml) return;
    auto& slots = snapshot_.item_anchors[record.story];
    // Slots grow to reach the ordinal, and ordinals with no matching item stay empty. Example:
    // when only ordinals 0 and 4 are anchored, slots 1 to 3 hold none.
    if (slots.size() <= record.ordinal) slots.resize(std::size_t{record.ordinal} + 1);
    slots[record.ordinal] =
        Anchor{SourcePartAnchor{*part_origin.part, part_origin.digest, located->path}};
}

// Whether a control lies at or under any claimed path; every prefix of `path`, from the empty one
// to the whole path, is looked up. Example: {2,0,3} checks {}, {2}, {2,0} and {2,0,3}.
bool claimed_at_or_above(const ElementPath& path, const std::set<ElementPath>& claimed) {
    for (std::size_t length = 0; length <= path.size(); ++length)
        if (claimed.contains(
                ElementPath(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(length))))
            return true;
    return false;
}

// Names are merged in first-seen order up to MAX_FACT_NAMES, and new names past that cap are
// dropped; each flag stays set once any merged occurrence sets it.
void merge_facts(ControlContentFacts& summary, const ControlContentFacts& facts) {
    for (const std::string& name : facts.names)
        if (summary.names.size() < MAX_FACT_NAMES &&
            std::find(summary.names.begin(), summary.names.end(), name) == summary.names.end())
            summary.names.push_back(name);
    summary.tracked |= facts.tracked;
    summary.non_text |= facts.non_text;
    summary.properties_mismatch |= facts.properties_mismatch;
}

// Keys each unclaimed control by its part and properties text, and every one raises its key's
// count. An anchor is kept only when the model holds no control of that key. Facts, the per-key
// summary and the occurrence count are recorded only for story parts.
void Scan::key_part_controls(const std::string& path, const XmlElement& root,
                             const std::string& digest, const std::set<ElementPath>& claimed) {
    const bool story_part = story_part_set_.contains(path);
    for (PartControl& control : walk_part_controls(root)) {
        if (!claimed.empty() && claimed_at_or_above(control.path, claimed)) continue;
        ControlKey key{path,
                       control_properties_text(control.element->child_by_local_name("sdtPr"))};
        SourceControls& found = source_controls_[key];
        ++found.count;
        if (!model_counts_.contains(key))
            found.unheld.push_back(Anchor{SourcePartAnchor{path, digest, control.path}});
        if (!story_part) continue;
        // The summary reads control.facts before the next statement moves them out, so these two
        // steps must stay in this order.
        merge_facts(summaries_[key], control.facts);
        facts_[key].push_back(
            SourceControlOccurrence{std::move(control.paragraph_id), std::move(control.facts)});
        ++occurrences_;
    }
}

// Surplus counts only keys found in the package: a key with 5 source controls and 3 in the model
// adds 2, while a key held only by the model adds nothing. Unheld anchors are appended key by key
// in ControlKey order. A model comment left without an anchor whose blocks hold a control counts
// as one unlocated source.
void Scan::match() {
    snapshot_.control_facts = std::move(facts_);
    snapshot_.control_occurrences = occurrences_;
    for (auto& [key, found] : source_controls_) {
        const auto count = model_counts_.find(key);
        const std::uint64_t model = count == model_counts_.end() ? 0 : count->second;
        if (found.count > model) snapshot_.surplus_source_controls += found.count - model;
        for (auto& anchor : found.unheld)
            snapshot_.unmatched_control_anchors.push_back(std::move(anchor));
    }
    for (const auto& comment : snapshot_.comments) {
        if (snapshot_.comment_anchors.contains(comment.id)) continue;
        if (comment_contains_content_control(comment.blocks)) ++snapshot_.unlocated_control_sources;
    }
    snapshot_.control_summaries = std::move(summaries_);
}

}  // namespace

// The order is required. parts needs groups_ from group and candidates, and the sets from
// candidates; match moves out what parts built up, so it comes last.
void scan_source_parts(SourceSnapshot& snapshot,
                       std::span<const docx_parse::PackageEntry* const> parts,
                       std::vector<RawSourceRecord> comment_raw_records,
                       const seed::RawPropertyCounts& model_counts) {
    Scan scan(snapshot, parts, model_counts);
    scan.relationships();
    scan.group(std::move(comment_raw_records));
    scan.candidates();
    scan.parts();
    scan.match();
}

}  // namespace docx_edit::source
