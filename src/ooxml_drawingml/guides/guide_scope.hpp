#pragma once
// Shape guides: a table of named numbers seeded with the built-in guides of a
// frame, the evaluation of a guide list into it, and the resolution of one
// operand or coordinate text against it.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/xml/element.hpp"
#include "platform/core/string_hash.hpp"

namespace ooxml_drawingml {

// Guide name (exact, case-sensitive) to value. Setting a name already present
// replaces its value, built-ins included.
class GuideScope {
  public:
    GuideScope();

    std::optional<double> find(std::string_view name) const;
    void set(std::string_view name, double value);
    std::size_t size() const { return values_.size(); }

  private:
    platform::StringMap<double> values_;
};

// The 61 built-in guides of a frame; a width or height that is not greater
// than 0 (or not a number) counts as 1.
GuideScope new_guide_scope(double width, double height);

// A decimal number (finite, magnitude at most 10^9) after trimming white
// space, 0 for an empty text, else the value of the guide named by the
// untrimmed text; nothing when no guide has that name.
std::optional<double> resolve_guide_operand(std::string_view text, const GuideScope& scope);

// The frame size a custom path states in its `w` or `h`: the whole text,
// white space trimmed, as a decimal number; 0 for a blank text; 1 for a
// missing or unreadable text or a value not finite or beyond 10^9.
double path_frame_size(std::optional<std::string_view> text);

// The value of one formula ("*/ w 1 2") against the scope: nothing when an
// operand does not resolve, the operator is unknown, a division by zero or a
// square root of a negative number is asked for, or the result is not finite
// or exceeds 10^9 in magnitude.
std::optional<double> guide_formula_value(std::string_view formula, const GuideScope& scope);

// The operator table alone ("*/", "pin", ...; angles in 60000ths of a degree)
// applied to x, y and z: nothing for an unknown operator, a division by zero
// or the square root of a negative number. The result is not range-checked.
std::optional<double> apply_guide_operator(std::string_view op, double x, double y, double z);

// Evaluates the `gd` children (at most 512) of the first child of `geometry`
// whose local name is `list_name` ("avLst" or "gdLst") into the scope,
// whatever their order. Guides that cannot be evaluated stay undefined.
void evaluate_guide_formula(const platform::xml::XmlElement& geometry, std::string_view list_name,
                            GuideScope& scope);

}  // namespace ooxml_drawingml
