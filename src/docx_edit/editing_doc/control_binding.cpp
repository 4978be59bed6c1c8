#include "docx_edit/editing_doc/control_binding.hpp"

#include "docx_edit/seed/content_tests.hpp"

namespace docx_edit {

namespace {

constexpr std::uint8_t UNBOUND_KIND = 3;

}  // namespace

ControlBindings bind_source_controls(
    const std::map<ControlSourceKey, std::vector<SourceControlOccurrence>>& source_controls,
    std::span<const ListedControl> listed,
    const std::function<std::optional<std::string>(std::string_view story)>& part_for_story) {
    std::map<ControlSourceKey, std::vector<const ListedControl*>> groups;
    for (const ListedControl& control : listed) {
        if (control.excluded || control.kind_code == UNBOUND_KIND) continue;
        auto part = part_for_story(control.story);
        if (!part) continue;
        ControlSourceKey key{std::move(*part),
                             seed::properties_xml_without_placeholder(control.raw_properties_xml)};
        if (source_controls.contains(key)) groups[key].push_back(&control);
    }
    ControlBindings bindings;
    for (const auto& [key, occurrences] : source_controls) {
        const auto group = groups.find(key);
        if (group == groups.end() || occurrences.empty() ||
            group->second.size() != occurrences.size())
            continue;
        bool agree = true;
        for (std::size_t i = 0; i < occurrences.size() && agree; ++i) {
            const auto& listed_text = group->second[i]->text;
            agree = listed_text && occurrences[i].text && *listed_text == *occurrences[i].text;
        }
        if (!agree) continue;
        for (std::size_t i = 0; i < occurrences.size(); ++i)
            if (const auto& identity = group->second[i]->identity)
                bindings.insert_or_assign(*identity, std::pair{key, i});
    }
    return bindings;
}

}  // namespace docx_edit
