#pragma once
// Small tests over a paragraph's content in the model's JSON form: what it
// shows and where its page and column breaks stand, whether a tree holds
// anything visible, and whether it holds records whose JSON text must keep
// the model's member order.
//
// `content_flags` is also known as `field_content`, and
// `has_visible_content` as `text_of_content`.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "docx_edit/seed/json_access.hpp"
#include "docx_edit/seed/seed_context.hpp"
#include "docx_parse/model/inline.hpp"

namespace docx_edit::seed {

enum class ContentFlag : unsigned char { Visible, PageBreak, ColumnBreak };
using ContentFlags = std::vector<ContentFlag>;

// The flags of a paragraph's inline items, in content order.
void content_flags(const JsonValue& items, ContentFlags& flags);
// The flags of one of them.
void element_flags(const JsonValue& item, ContentFlags& flags);
// The flags of one run.
void run_content_flags(const JsonValue& run, ContentFlags& flags);
// "page" or "column" for a run's break of those kinds.
std::optional<BreakKind> record_break_kind(const docx_parse::RunContent& content);
// The same read from the records: a run's, and an inline control's with
// what it holds.
void record_run_flags(const docx_parse::Run& run, ContentFlags& flags);
void record_control_flags(const docx_parse::InlineSdt& control, ContentFlags& flags);

// A non-empty text, a shape, chart, drawing, equation or opaque drawing
// anywhere below; tabs and breaks alone are not visible.
bool has_visible_content(const JsonValue& value);
// A "type" word that makes its object visible whatever else it holds.
bool is_visible_type(std::string_view type);

// A content control's properties markup without its showing-placeholder
// flag; the text unchanged when it has none or does not parse.
std::string properties_xml_without_placeholder(std::optional<std::string_view> xml);

}  // namespace docx_edit::seed
