#include "docx_edit/editing_doc/control_binding.hpp"

#include <algorithm>
#include <unordered_map>

#include "docx_edit/seed/content_tests.hpp"

namespace docx_edit {

namespace {

constexpr std::uint8_t UNBOUND_KIND = 3;

}  // namespace

ControlBindings bind_source_controls(
    const ControlFacts& source_controls, std::span<const ListedControl> listed,
    const std::function<std::optional<std::string>(std::string_view story)>& part_for_story) {
    // Each key's listed controls with its occurrences, keys in the order
    // first listed; a control has one identity and one key, so the order
    // decides nothing.
    struct Group {
        const std::vector<SourceControlOccurrence>* occurrences = nullptr;
        std::vector<const ListedControl*> controls;
    };
    std::unordered_map<ControlSourceKey, std::size_t, ControlSourceKeyHash> group_of;
    std::vector<Group> groups;
    for (const ListedControl& control : listed) {
        if (control.excluded || control.kind_code == UNBOUND_KIND) continue;
        auto part = part_for_story(control.story);
        if (!part) continue;
        ControlSourceKey key{std::move(*part),
                             seed::properties_xml_without_placeholder(control.raw_properties_xml)};
        const auto source = source_controls.find(key);
        if (source == source_controls.end()) continue;
        const auto [at, added] = group_of.try_emplace(std::move(key), groups.size());
        if (added) groups.push_back(Group{&source->second, {}});
        groups[at->second].controls.push_back(&control);
    }
    // Bound in the listing's order, which a later listing meets them in.
    std::vector<std::pair<const ListedControl*, BoundOccurrence>> bound;
    for (const Group& group : groups) {
        const auto& occurrences = *group.occurrences;
        if (occurrences.empty() || group.controls.size() != occurrences.size()) continue;
        bool agree = true;
        for (std::size_t i = 0; i < occurrences.size() && agree; ++i) {
            const auto& listed_text = group.controls[i]->text;
            agree = listed_text && occurrences[i].text && *listed_text == *occurrences[i].text;
        }
        if (!agree) continue;
        for (std::size_t i = 0; i < occurrences.size(); ++i)
            if (group.controls[i]->identity)
                bound.emplace_back(group.controls[i], BoundOccurrence{i, occurrences[i].details});
    }
    std::ranges::stable_sort(bound, {}, [](const auto& entry) { return entry.first; });
    ControlBindings bindings;
    for (auto& [control, occurrence] : bound) bindings.add(*control->identity, std::move(occurrence));
    return bindings;
}

}  // namespace docx_edit
