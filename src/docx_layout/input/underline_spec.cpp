#include "docx_layout/input/underline_spec.hpp"

namespace docx_layout {

namespace json = platform::json;

constinit const json::RecordCodec<StyledUnderline, 2> STYLED_UNDERLINE =
    json::record<StyledUnderline>("UnderlineSpec::Styled",
                                  json::field<&StyledUnderline::style>("style", json::STR),
                                  json::field<&StyledUnderline::color>("color", json::STR))
        .with_prefix("struct variant")
        .objects_only();

// The plain form is tried first; any failure of both gives the union's one
// message, whatever the styled form's own refusal was.
constinit const UnderlineVariantCodec UNDERLINE_VARIANTS =
    json::untagged<std::variant<bool, StyledUnderline>>(
        "UnderlineSpec", json::alt("plain", json::BOOL), json::alt("Styled", STYLED_UNDERLINE));

constinit const UnderlineSpecCodec UNDERLINE_SPEC =
    json::through_member<&UnderlineSpec::value>(UNDERLINE_VARIANTS);

}  // namespace docx_layout
