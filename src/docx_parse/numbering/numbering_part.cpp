/*
 * Turns the children of the numbering part's root into NumberingDefinitions: every w:abstractNum,
 * then every w:num, each in document order. Each reader spends budget before deciding whether the
 * element is usable. The first budget failure aborts the whole part through TDX_TRY. Elements
 * lacking their required IDs are dropped without being reported.
 */
#include "docx_parse/numbering/numbering_part.hpp"

#include <algorithm>
#include <cmath>
#include <compare>
#include <string>

#include "docx_parse/numbering/numbering_level.hpp"
#include "platform/core/expected.hpp"

namespace docx_parse {

namespace {

using platform::xml::XmlElement;

// A present but empty value comes back as an empty string. Only a missing child or a missing val
// gives nothing.
std::optional<std::string> child_val_text(const XmlElement& parent, std::string_view local) {
    const XmlElement* child = parent.child("w", local);
    if (child == nullptr) return std::nullopt;
    auto value = child->attribute("w", "val");
    if (!value) return std::nullopt;
    return std::string(*value);
}

std::expected<std::optional<AbstractNumbering>, DocxReadError> read_abstract_numbering(
    const XmlElement& element, ParseBudget& budget) {
    // Budget is spent before the ID check, so a definition that is later dropped still costs one
    // value.
    TDX_TRY_VOID(budget.count_leaf_value(NUMBERING_PART_NAME));
    auto id = element.attribute_number("w", "abstractNumId");
    if (!id) return std::nullopt;

    AbstractNumbering abstract;
    abstract.abstractNumId = *id;
    if (const XmlElement* type = element.child("w", "multiLevelType")) {
        auto value = type->attribute("w", "val");
        // Any other multiLevelType value is ignored and the field stays unset.
        if (value == "multilevel" || value == "singleLevel" || value == "hybridMultilevel")
            abstract.multiLevelType = std::string(*value);
    }
    for (const XmlElement& lvl : element.elements_matching("w", "lvl")) {
        // Each w:lvl costs a value even when read_numbering_level rejects it.
        TDX_TRY_VOID(budget.count_leaf_value(NUMBERING_PART_NAME));
        if (auto level = read_numbering_level(lvl)) abstract.levels.push_back(std::move(*level));
    }
    // Orders levels by index. The sort is stable, so duplicate indexes keep part order and
    // level_of finds the earlier one.
    std::ranges::stable_sort(abstract.levels, [](const ListLevel& a, const ListLevel& b) {
        return std::strong_order(a.ilvl, b.ilvl) < 0;
    });
    abstract.numStyleLink = child_val_text(element, "numStyleLink");
    abstract.styleLink = child_val_text(element, "styleLink");
    abstract.name = child_val_text(element, "name");
    return abstract;
}

std::expected<std::optional<NumberingInstance>, DocxReadError> read_numbering_instance(
    const XmlElement& element, ParseBudget& budget) {
    TDX_TRY_VOID(budget.count_leaf_value(NUMBERING_PART_NAME));
    auto num_id = element.attribute_number("w", "numId");
    if (!num_id) return std::nullopt;
    const XmlElement* abstract_ref = element.child("w", "abstractNumId");
    auto abstract_id =
        abstract_ref == nullptr ? std::nullopt : abstract_ref->attribute_number("w", "val");
    // An instance is kept only when it names both its own numId and an abstract definition.
    if (!abstract_id) return std::nullopt;

    NumberingInstance instance;
    instance.numId = *num_id;
    instance.abstractNumId = *abstract_id;
    for (const XmlElement& override_element : element.elements_matching("w", "lvlOverride")) {
        // The list is created at the first w:lvlOverride, before its index is checked. An instance
        // whose overrides are all unreadable therefore has a present but empty list.
        if (!instance.levelOverrides) instance.levelOverrides.emplace();
        TDX_TRY_VOID(budget.count_leaf_value(NUMBERING_PART_NAME));
        auto ilvl = override_element.attribute_number("w", "ilvl");
        if (!ilvl) continue;
        LevelOverride level_override;
        level_override.ilvl = *ilvl;
        // startOverride and a full level may both be present. A w:lvl that read_numbering_level
        // rejects leaves level unset.
        if (const XmlElement* start = override_element.child("w", "startOverride"))
            level_override.startOverride = start->attribute_number("w", "val");
        if (const XmlElement* lvl = override_element.child("w", "lvl"))
            level_override.level = read_numbering_level(*lvl);
        instance.levelOverrides->push_back(std::move(level_override));
    }
    return instance;
}

}  // namespace

std::expected<NumberingDefinitions, DocxReadError> read_numbering_part(
    std::span<const platform::xml::XmlNode> nodes, ParseBudget& budget) {
    NumberingDefinitions definitions;
    // Only the first node is taken as the root. No nodes, or a first node that is not an element,
    // gives empty definitions.
    const XmlElement* root = nodes.empty() ? nullptr : nodes.front().element();
    if (root == nullptr) return definitions;

    for (const XmlElement& element : root->elements_matching("w", "abstractNum")) {
        auto abstract = TDX_TRY(read_abstract_numbering(element, budget));
        if (abstract) definitions.abstractNums.push_back(std::move(*abstract));
    }
    for (const XmlElement& element : root->elements_matching("w", "num")) {
        auto instance = TDX_TRY(read_numbering_instance(element, budget));
        if (instance) definitions.nums.push_back(std::move(*instance));
    }
    return definitions;
}

}  // namespace docx_parse
