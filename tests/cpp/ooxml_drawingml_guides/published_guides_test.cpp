// Every published preset's adjust values and guides, evaluated with the
// backward passes, against the same guides evaluated one by one in the order
// the definitions file lists them (each refers only to earlier ones). Where
// a preset names two guides alike the passes may keep the other value, but
// they never leave undefined a guide that the file order defines.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ooxml_drawingml/guides/guide_scope.hpp"
#include "platform/xml/pull_reader.hpp"
#include "platform/xml/tree_builder.hpp"
#include "support/corpus.hpp"

namespace {

using namespace ooxml_drawingml;
using platform::xml::XmlElement;
using platform::xml::XmlEventKind;
using platform::xml::XmlTree;

// The definitions file holds tags, attributes without references and white
// space; text is not needed here.
XmlTree read_definitions() {
    const std::string bytes = testing_support::data_file("presetShapeDefinitions.xml");
    platform::xml::PullReader reader(bytes);
    platform::xml::XmlTreeBuilder builder;
    for (;;) {
        auto event = reader.next();
        if (!event || event->kind == XmlEventKind::EndOfInput) break;
        if (event->kind == XmlEventKind::EndTag) builder.end_element();
        if (event->kind != XmlEventKind::StartTag && event->kind != XmlEventKind::EmptyTag)
            continue;
        builder.start_element(event->name);
        auto attributes = reader.attributes(*event);
        while (attributes.has_more()) {
            const auto attribute = attributes.next();
            if (!attribute || !*attribute) break;
            builder.add_attribute((*attribute)->name, (*attribute)->value);
        }
        if (event->kind == XmlEventKind::EmptyTag) builder.end_element();
    }
    return builder.finish();
}

// The list's guides one at a time in document order, under the same bounds.
void evaluate_in_order(const XmlElement& preset, std::string_view list_name, GuideScope& scope) {
    const XmlElement* list = preset.child_by_local_name(list_name);
    if (list == nullptr) return;
    for (const XmlElement& gd : list->elements_by_local_name("gd")) {
        const auto value = guide_formula_value(*gd.attribute_named("fmla"), scope);
        if (value) scope.set(*gd.attribute_named("name"), *value);
    }
}

// Whether two guides of the preset's lists share a name.
bool repeats_a_name(const XmlElement& preset) {
    std::set<std::string_view> names;
    for (const char* list_name : {"avLst", "gdLst"}) {
        const XmlElement* list = preset.child_by_local_name(list_name);
        if (list == nullptr) continue;
        for (const XmlElement& gd : list->elements_by_local_name("gd")) {
            if (!names.insert(*gd.attribute_named("name")).second) return true;
        }
    }
    return false;
}

TEST(PublishedGuides, BackwardPassesAgreeWithDocumentOrder) {
    const XmlTree tree = read_definitions();
    ASSERT_NE(tree.root(), nullptr) << "definitions file not found";
    std::size_t presets = 0;
    std::size_t defined = 0;
    for (const XmlElement& preset : tree.root()->elements()) {
        ++presets;
        const bool repeats = repeats_a_name(preset);
        for (const auto& [w, h] : {std::pair{100000.0, 100000.0}, std::pair{250000.0, 40000.0}}) {
            GuideScope passes = new_guide_scope(w, h);
            GuideScope ordered = new_guide_scope(w, h);
            for (const char* list : {"avLst", "gdLst"}) {
                evaluate_guide_formula(preset, list, passes);
                evaluate_in_order(preset, list, ordered);
            }
            const XmlElement* list = preset.child_by_local_name("gdLst");
            if (list == nullptr) continue;
            for (const XmlElement& gd : list->elements_by_local_name("gd")) {
                const std::string_view name = *gd.attribute_named("name");
                if (repeats) {
                    EXPECT_TRUE(passes.find(name) || !ordered.find(name))
                        << preset.name() << " " << name;
                } else {
                    EXPECT_EQ(passes.find(name), ordered.find(name))
                        << preset.name() << " " << name;
                }
                defined += passes.find(name).has_value();
            }
        }
    }
    // The file was read: its presets and most of their guides were seen.
    EXPECT_GT(presets, 150u);
    EXPECT_GT(defined, 1000u);
}

}  // namespace
