#pragma once
// A run's formatting as it reaches the editing document: the model's run
// formatting object becomes a list of run marks (named formatting facts with
// their attributes), the content seeding may add marks of its own, and the
// list becomes the attribute map stored on the run's text or record. The
// attribute names and value forms are what the export walk reads back.
//
// Also known as `SeedMark`, and the second step as `text_effect_attributes`.

#include <string>
#include <utility>
#include <vector>

#include "docx_edit/seed/attribute_values.hpp"

namespace docx_edit::seed {

struct RunMark {
    std::string name;
    // In the order they were added; a value may be null.
    std::vector<std::pair<std::string, JsonValue>> attributes;

    friend bool operator==(const RunMark&, const RunMark&) = default;
};
using RunMarks = std::vector<RunMark>;

// A mark with the given attributes (the font mark of symbol characters).
RunMark named_attribute(std::string name, std::vector<std::pair<std::string, JsonValue>> attrs);

// The marks of a run formatting object, in a fixed order; anything but an
// object gives none.
RunMarks run_formatting_attributes(const JsonValue* formatting);

// The attribute map of a mark list: flag marks become true, revision marks
// become "ins"/"del" objects, "highlight" keeps its colour value as is, and
// every other mark an object of its attributes in attribute form.
AttributeMap run_mark_attributes(const RunMarks& marks);

}  // namespace docx_edit::seed
