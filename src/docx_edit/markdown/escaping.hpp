#pragma once
// Every escaping rule of the Markdown renderer: Markdown text, line starts,
// text inside HTML comments, HTML element text and attribute values, link
// titles, and the labels of note references and definitions. All are pure
// functions of their input.

#include <cstddef>
#include <string>
#include <string_view>

namespace docx_edit::markdown {

// Line breaks become spaces; \ * < > [ ] _ ` | ~ get a backslash, and so does
// an "&" that would start a character reference; a final "!" is escaped so
// that a following link cannot turn into an image.
std::string escape_text(std::string_view text);

// The hard line break a break inline renders as.
inline constexpr std::string_view HARD_BREAK = "\\\n";

// Escapes what would make a line a list item, a heading, a rule or a code
// block: each line between hard line breaks goes through escape_line_start.
std::string escape_line_starts(std::string_view text);
std::string escape_line_start(std::string_view line);

// HTML-escaped, and with no "--" left, so it cannot end the comment.
std::string escape_comment(std::string_view text);
// & < > as references; line breaks as spaces.
std::string escape_html_text(std::string_view text);
// As escape_html_text, and both quotes as references.
std::string escape_html_attribute(std::string_view text);
// The title of a Markdown link, inside double quotes.
std::string escape_link_title(std::string_view text);

// Every character that is not a letter or a digit (in the Unicode sense)
// becomes "-": the label has as many characters as the id.
std::string note_label(std::string_view note_id);

// The bytes of the Unicode white space that starts the text.
std::size_t leading_white_space(std::string_view text);

// Every occurrence of `from` replaced by `to`, left to right.
std::string replace_all(std::string_view text, std::string_view from, std::string_view to);

}  // namespace docx_edit::markdown
