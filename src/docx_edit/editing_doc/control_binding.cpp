/*
 * Ties listed content controls to the occurrences recorded for them in the source package. A
 * control is looked up by its part and its properties markup with the placeholder removed. It is
 * skipped when it is excluded, is of the unbound kind, or has a story with no part. Hits are
 * grouped by the occurrence list they found. A group binds only when its controls match its
 * occurrences one for one in count and text, with the i-th control taking occurrence i. Bindings
 * come out in listing order.
 */
#include "docx_edit/editing_doc/control_binding.hpp"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "docx_edit/seed/content_tests.hpp"

namespace docx_edit {

namespace {

// Controls with this kind code are never looked up and never bound.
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
        std::size_t first = 0;  // its controls' place in `members`
        std::size_t count = 0;
    };
    std::vector<std::pair<std::size_t, const ListedControl*>> found;
    found.reserve(listed.size());
    std::unordered_map<const std::vector<SourceControlOccurrence>*, std::size_t> group_of;
    std::vector<Group> groups;
    for (const ListedControl& control : listed) {
        if (control.excluded || control.kind_code == UNBOUND_KIND) continue;
        auto part = part_for_story(control.story);
        if (!part) continue;
        ControlSourceKey key{std::move(*part),
                             seed::properties_xml_without_placeholder(control.raw_properties_xml)};
        const auto source = source_controls.find(key);
        if (source == source_controls.end()) continue;
        // Groups are keyed by the address of the occurrence list, so each distinct source entry
        // gets exactly one group.
        const auto [at, added] = group_of.try_emplace(&source->second, groups.size());
        if (added) groups.push_back(Group{&source->second});
        ++groups[at->second].count;
        found.emplace_back(at->second, &control);
    }
    // Each group's controls side by side, in listing order.
    std::size_t next = 0;
    // This is a counting sort. Each group's first slot is the sum of the earlier groups' counts,
    // so counts 2 and 1 give first slots 0 and 2. The count is then reset to 0 so it can serve as
    // the fill cursor in the loop below.
    for (Group& group : groups) {
        group.first = next;
        next += std::exchange(group.count, 0);
    }
    std::vector<const ListedControl*> members(found.size());
    for (const auto& [at, control] : found) {
        Group& group = groups[at];
        members[group.first + group.count++] = control;
    }
    // Bound in the listing's order, which a later listing meets them in.
    std::vector<std::pair<const ListedControl*, BoundOccurrence>> bound;
    for (const Group& group : groups) {
        const auto& occurrences = *group.occurrences;
        // One extra or missing control, or any control or occurrence without text, keeps the whole
        // group from binding. Controls without an identity still count toward agreement.
        if (occurrences.empty() || group.count != occurrences.size()) continue;
        const auto* controls = members.data() + group.first;
        bool agree = true;
        for (std::size_t i = 0; i < occurrences.size() && agree; ++i) {
            const auto& listed_text = controls[i]->text;
            agree = listed_text && occurrences[i].text && *listed_text == *occurrences[i].text;
        }
        if (!agree) continue;
        for (std::size_t i = 0; i < occurrences.size(); ++i)
            if (controls[i]->identity)
                bound.emplace_back(controls[i], BoundOccurrence{i, occurrences[i].details});
    }
    // Every entry points into `listed`, which is one contiguous span, so sorting by address gives
    // listing order.
    std::ranges::stable_sort(bound, {}, [](const auto& entry) { return entry.first; });
    ControlBindings bindings;
    for (auto& [control, occurrence] : bound) bindings.add(*control->identity, std::move(occurrence));
    return bindings;
}

}  // namespace docx_edit
