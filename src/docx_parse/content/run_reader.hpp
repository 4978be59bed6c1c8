#pragma once
// One `w:r` into the model's run: direct formatting, its tracked changes,
// and the content items. Drawing-like children become "opaqueDrawing"
// placeholders holding their XML; the inline reader resolves them.

#include <optional>
#include <vector>

#include "docx_parse/content/run_formatting_share.hpp"
#include "docx_parse/model/run.hpp"
#include "ooxml_drawingml/theme/theme.hpp"
#include "platform/xml/element.hpp"

namespace docx_parse {

// How a run's text children are read. Inside a deletion `delText` and
// `delInstrText` carry the text and are read as `t` and `instrText`.
enum class RunTextMode : bool { Normal, Deleted };

// With a share, the run's formatting is held in common with equal runs
// read before it.
Run read_run(const platform::xml::XmlElement& run, const ooxml_drawingml::Theme* theme,
             RunTextMode mode = RunTextMode::Normal, RunFormattingShare* share = nullptr);

RunContentList read_run_content(const platform::xml::XmlElement& run,
                                RunTextMode mode = RunTextMode::Normal);

std::optional<FieldFormData> read_form_field_data(const platform::xml::XmlElement& ffData);
std::vector<std::string> read_list_entries(const platform::xml::XmlElement& ddList);

}  // namespace docx_parse
