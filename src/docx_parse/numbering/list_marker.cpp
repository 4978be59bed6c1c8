/*
 * Resolves a paragraph's numId and level against the parsed numbering definitions and packs the
 * matching level's marker template, format and run formatting into a ListRendering.
 * render_list_marker is the entry point. It checks the level, then calls find_numbering_level for
 * that level and for every outer level, and reads the start override separately.
 * find_numbering_level looks up the instance, then its level override, then the abstract
 * definition, following a numbering-style link when the abstract has no levels. Every lookup is a
 * linear scan on each call.
 */
#include "docx_parse/numbering/list_marker.hpp"

#include <cmath>
#include <string_view>
#include <vector>

namespace docx_parse {

namespace {

// Scans the whole vector, so the last definition with this ID wins. Returns nullptr when no
// definition matches.
const AbstractNumbering* last_abstract(const NumberingDefinitions& definitions, double id) {
    const AbstractNumbering* found = nullptr;
    for (const AbstractNumbering& abstract : definitions.abstractNums)
        if (abstract.abstractNumId == id) found = &abstract;
    return found;
}

// Returns the first level with this index. The part reader keeps levels sorted by index with
// duplicates in part order, so this is the earliest of equal indexes.
const ListLevel* level_of(const AbstractNumbering& abstract, double ilvl) {
    for (const ListLevel& level : abstract.levels)
        if (level.ilvl == ilvl) return &level;
    return nullptr;
}

// Returns nullptr when the instance has no override list or no override for this level. The first
// matching override wins.
const LevelOverride* override_of(const NumberingInstance& instance, double ilvl) {
    if (!instance.levelOverrides) return nullptr;
    for (const LevelOverride& level_override : *instance.levelOverrides)
        if (level_override.ilvl == ilvl) return &level_override;
    return nullptr;
}

// A definition that only links to a numbering style borrows the levels of
// the definition that carries that style, taking the last definition of each
// ID at the place where the ID first appeared.
const AbstractNumbering* follow_style_link(const NumberingDefinitions& definitions,
                                           const AbstractNumbering& abstract) {
    // Only a definition with a non-empty link and no levels of its own is redirected. Every other
    // definition comes back unchanged.
    if (!abstract.numStyleLink || abstract.numStyleLink->empty() || !abstract.levels.empty())
        return &abstract;
    // Collapses duplicate IDs. A later definition replaces the earlier entry in place, so for IDs
    // 1, 2, 1 the list holds the second 1 followed by 2.
    std::vector<const AbstractNumbering*> distinct;
    for (const AbstractNumbering& candidate : definitions.abstractNums) {
        bool replaced = false;
        for (const AbstractNumbering*& seen : distinct) {
            if (seen->abstractNumId == candidate.abstractNumId) {
                seen = &candidate;
                replaced = true;
                break;
            }
        }
        if (!replaced) distinct.push_back(&candidate);
    }
    // The first distinct definition whose styleLink equals the link and that has levels supplies
    // them. If none does, the linking definition is returned, and the level lookup then finds
    // nothing.
    for (const AbstractNumbering* candidate : distinct)
        if (candidate->styleLink == abstract.numStyleLink && !candidate->levels.empty())
            return candidate;
    return &abstract;
}

}  // namespace

const NumberingInstance* find_numbering_instance(const NumberingDefinitions& definitions,
                                                 double num_id) {
    const NumberingInstance* found = nullptr;
    for (const NumberingInstance& instance : definitions.nums)
        if (instance.numId == num_id) found = &instance;
    return found;
}

std::optional<double> find_start_override(const NumberingDefinitions& definitions, double num_id,
                                          double ilvl) {
    const NumberingInstance* instance = find_numbering_instance(definitions, num_id);
    const LevelOverride* level_override = instance ? override_of(*instance, ilvl) : nullptr;
    if (level_override == nullptr || !level_override->startOverride) return std::nullopt;
    // A start counts only when the instance resolves to a real level at ilvl. A start on a level
    // the list lacks is dropped.
    if (!find_numbering_level(definitions, num_id, ilvl)) return std::nullopt;
    return level_override->startOverride;
}

std::optional<ListLevel> find_numbering_level(const NumberingDefinitions& definitions,
                                              double num_id, double ilvl) {
    const NumberingInstance* instance = find_numbering_instance(definitions, num_id);
    if (instance == nullptr) return std::nullopt;

    // A full w:lvl in the override replaces the level outright. A start-only override copies the
    // abstract's level and swaps in the new start. This path reads the last abstract definition
    // directly, without following a style link.
    if (const LevelOverride* level_override = override_of(*instance, ilvl)) {
        if (level_override->level) return level_override->level;
        if (level_override->startOverride) {
            const AbstractNumbering* abstract = last_abstract(definitions, instance->abstractNumId);
            const ListLevel* level = abstract == nullptr ? nullptr : level_of(*abstract, ilvl);
            if (level != nullptr) {
                ListLevel restarted = *level;
                restarted.start = level_override->startOverride;
                return restarted;
            }
        }
    }

    const AbstractNumbering* abstract = last_abstract(definitions, instance->abstractNumId);
    if (abstract == nullptr) return std::nullopt;
    abstract = follow_style_link(definitions, *abstract);
    const ListLevel* level = level_of(*abstract, ilvl);
    if (level == nullptr) return std::nullopt;
    return *level;
}

std::optional<std::string> marker_font_family(const TextFormatting& r_pr) {
    if (!r_pr.fontFamily) return std::nullopt;
    const FontFamily& family = *r_pr.fontFamily;
    if (family.ascii && !family.ascii->empty()) return family.ascii;
    if (family.hAnsi && !family.hAnsi->empty()) return family.hAnsi;
    return std::nullopt;
}

std::optional<ListRendering> render_list_marker(std::optional<double> num_id,
                                                std::optional<double> ilvl,
                                                const NumberingDefinitions& definitions) {
    // A missing numId and numId 0 both mean the paragraph is not in a list.
    if (!num_id || *num_id == 0) return std::nullopt;
    // A missing level counts as 0. Fractions such as 1.5, negatives and values past MAX_LIST_LEVEL
    // are rejected.
    const double level_index = ilvl.value_or(0);
    if (level_index != std::trunc(level_index) || level_index < 0 || level_index > MAX_LIST_LEVEL)
        return std::nullopt;
    auto level = find_numbering_level(definitions, *num_id, level_index);
    if (!level) return std::nullopt;

    ListRendering rendering;
    // Collects one format per level from 0 through this one, so level 2 gives three entries. An
    // outer level that cannot be resolved counts as "decimal".
    for (int i = 0; i <= static_cast<int>(level_index); ++i) {
        auto outer = find_numbering_level(definitions, *num_id, i);
        rendering.levelNumFmts.push_back(outer ? outer->numFmt : "decimal");
    }
    if (const NumberingInstance* instance = find_numbering_instance(definitions, *num_id))
        rendering.abstractNumId = instance->abstractNumId;
    rendering.startOverride = find_start_override(definitions, *num_id, level_index);
    if (level->rPr) {
        const TextFormatting& r_pr = *level->rPr;
        rendering.markerFontFamily = marker_font_family(r_pr);
        // A zero or missing size leaves markerFontSize unset. Otherwise the stored size is halved,
        // so 24 becomes 12.
        if (r_pr.fontSize && *r_pr.fontSize != 0) rendering.markerFontSize = *r_pr.fontSize * 0.5;
        rendering.markerBold = r_pr.bold;
        rendering.markerItalic = r_pr.italic;
        // Only a true hidden flag is copied. False or missing leaves markerHidden at its default.
        if (r_pr.hidden == true) rendering.markerHidden = true;
        rendering.markerColor = r_pr.color;
    }
    rendering.marker = level->lvlText;
    rendering.numFmt = level->numFmt;
    rendering.isBullet = level->numFmt == "bullet";
    rendering.markerSuffix = level->suffix;
    rendering.level = level_index;
    rendering.numId = *num_id;
    return rendering;
}

}  // namespace docx_parse
