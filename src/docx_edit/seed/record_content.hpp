#pragma once
// A paragraph's inline content seeded from the model's records: runs,
// drawings included (a shape's or chart's text written by its codec), links
// (of structured children too), tracked changes of runs and links, fields
// (those showing links and fields apart too), equations, bookmarks and
// inline controls straight from them. An element holding what these do not
// (a tracked change of fields or controls, a field or control whose text
// does not read back) is written as JSON on its own and seeded by the JSON
// walk's function for it (inline_content.hpp), which gives the same items.
// Runs read with equal formatting share one formatting record, so each
// record is written through its table, turned into marks, an attribute map
// and a marks key once per paragraph style, and every run holding it reuses
// them (record_runs.hpp); whole elements are seeded by record_elements.hpp.

#include <cstddef>
#include <span>
#include <vector>

#include "docx_edit/seed/content_tests.hpp"
#include "docx_edit/seed/inline_content.hpp"
#include "docx_edit/seed/record_fields.hpp"
#include "docx_edit/seed/record_runs.hpp"
#include "docx_parse/model/paragraph.hpp"

namespace docx_edit::seed {


// The flags of a paragraph's content, as content_flags gives them, the JSON
// forms of the elements seeded from them, and the property changes of the
// runs seeded from their records that hold some (a list in attribute form
// per run), and the facts of the fields, shapes and charts seeded from their
// records, each in content order.
void record_content_flags(const docx_parse::Paragraph& paragraph, ContentFlags& flags,
                          std::vector<JsonValue>& element_values,
                          std::vector<JsonValue>& run_changes, std::vector<KeptField>& fields);

// seed_inline_content for a paragraph's record: `flags`, `element_values`,
// `run_changes` and `fields` are what record_content_flags gave.
InlineSeedResult seed_record_inline_content(const docx_parse::Paragraph& paragraph,
                                            const ContentFlags& flags,
                                            std::span<const JsonValue> element_values,
                                            std::span<const JsonValue> run_changes,
                                            std::span<const KeptField> fields,
                                            const StyleContext& styles, RunFormattingCache& cache);

}  // namespace docx_edit::seed
