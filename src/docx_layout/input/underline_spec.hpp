#pragma once
// A run's underline: true or false, or an object naming the line's style and
// colour (each falling back to a solid line in the run's colour). A style
// name alone, such as "single", is not one of the forms.

#include <optional>
#include <string>
#include <variant>

#include "platform/json/record.hpp"
#include "platform/json/union.hpp"

namespace docx_layout {

struct StyledUnderline {
    std::optional<std::string> style;
    std::optional<std::string> color;
    bool operator==(const StyledUnderline&) const = default;
};

struct UnderlineSpec {
    std::variant<bool, StyledUnderline> value;
    bool operator==(const UnderlineSpec&) const = default;
};

using UnderlineVariantCodec = platform::json::UnionCodec<std::variant<bool, StyledUnderline>, 2>;
using UnderlineSpecCodec =
    platform::json::MemberUnionCodec<&UnderlineSpec::value, UnderlineVariantCodec>;

extern const platform::json::RecordCodec<StyledUnderline, 2> STYLED_UNDERLINE;
extern const UnderlineVariantCodec UNDERLINE_VARIANTS;
extern const UnderlineSpecCodec UNDERLINE_SPEC;

}  // namespace docx_layout
