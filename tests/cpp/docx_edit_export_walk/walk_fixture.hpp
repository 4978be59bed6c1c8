#pragma once
// Editing documents seeded from the model's JSON form written by hand, the
// way the whole-document build seeds an opened package, and the export run
// twice as the read entry runs it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "docx_edit/editing_doc/whole_document.hpp"
#include "docx_edit/export_walk/export_snapshot.hpp"
#include "platform/json/text_reader.hpp"

namespace walk_test {

// `package` is the model's JSON form: {"document":{"content":[...]}, ...}.
// `sources` can name a package whose parts the document was read from.
inline std::unique_ptr<docx_edit::EditingDoc> seeded_doc(
    const std::string& package, const docx_edit::WholeDocumentSources& sources = {}) {
    const std::string text = R"({"package":)" + package + "}";
    docx_edit::seed::SeedEnvelope envelope;
    // Deeply nested tables need more levels than the default reader allows.
    auto value = platform::json::parse_value(text, 1024);
    EXPECT_TRUE(value.has_value()) << (value ? "" : value.error().message());
    envelope.value = std::move(*value);
    auto doc = docx_edit::EditingDoc::from_model(std::move(envelope), sources);
    EXPECT_TRUE(doc.has_value()) << (doc ? "" : doc.error());
    return doc ? std::move(*doc) : nullptr;
}

// The export as the read entry returns it: walked again with the reserve
// when the first run is truncated.
inline docx_edit::DocxStructuredContent read_export(
    docx_edit::EditingDoc& doc, const docx_edit::ValidatedExportOptions& options) {
    return docx_edit::walk::export_within_limits(doc, options);
}

// A paragraph of plain runs, one per text.
inline std::string paragraph(const std::string& para_id, const std::string& text,
                             const std::string& extra = "") {
    return R"({"type":"paragraph","paraId":")" + para_id + R"(")" + extra +
           R"(,"content":[{"type":"run","content":[{"type":"text","text":")" + text + R"("}]}]})";
}

inline std::string body(const std::string& blocks, const std::string& rest = "") {
    return R"({"document":{"content":[)" + blocks + "]}" + rest + "}";
}

}  // namespace walk_test
