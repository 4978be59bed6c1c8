#pragma once
// Runs and their content: the marks of a run resolved from the paragraph's
// base formatting, its character style and its own formatting, and each
// run-content object turned into at most one item.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "docx_edit/seed/json_access.hpp"
#include "docx_edit/seed/seed_item.hpp"
#include "docx_edit/seed/style_context.hpp"

namespace docx_edit::seed {

// "Hyperlink" or "FollowedHyperlink", ignoring ASCII case.
bool is_hyperlink_style(std::string_view name);

// The run's marks: base, then its character style's "rPr", then its own
// formatting; colour and underline inherited from a hyperlink style are
// flagged "inheritedHyperlink".
RunMarks run_marks(const JsonValue& run, const JsonValue* base, const StylesById& styles);
// The same for a run whose own formatting object is given (null: none).
RunMarks formatting_marks(const JsonValue* own, const JsonValue* base, const StylesById& styles);

// The attribute of a ruby's base text holding its guide text, which the
// story does not hold as text.
inline constexpr std::string_view RUBY_TEXT = "rubyText";

// At most one item for one run-content object.
SeedItems seed_run_content(const JsonValue& content, const RunMarks& marks,
                           std::optional<std::string> comment_id);

// The text item of a symbol given by its code in hexadecimal digits, in its
// own font in place of the run's; none when the code is no Unicode scalar.
std::optional<SeedItem> symbol_item(std::optional<std::string_view> code,
                                    std::optional<std::string_view> font, const RunMarks& marks,
                                    std::optional<std::string> comment_id);

// The marks a picture, shape or chart keeps of its run's: the revision and
// hidden marks alone.
RunMarks drawing_marks(const RunMarks& marks);

// The "field" item a comment's reference mark is entered as (id: null when
// the mark has none).
SeedItem comment_reference_item(const JsonValue* id);

// The "noteRef" item of a footnote or endnote reference.
SeedItem note_reference_item(const JsonValue& id, std::string_view note_kind, RunMarks marks,
                             std::optional<std::string> comment_id);

// A run's items with, per element of its "content", the number of items
// made up to and including it, so a break's place among the items is known
// without seeding the run again.
struct SeededRun {
    SeedItems items;
    std::vector<std::size_t> ends;
};

SeededRun seed_run_elements(const JsonValue& run, const JsonValue* base, const StylesById& styles,
                            std::optional<std::string> comment_id, const RunMarks& extra_marks);

// The items of a run: its marks and the extra marks, then its content.
SeedItems seed_run(const JsonValue& run, const JsonValue* base, const StylesById& styles,
                   std::optional<std::string> comment_id, const RunMarks& extra_marks);

}  // namespace docx_edit::seed
