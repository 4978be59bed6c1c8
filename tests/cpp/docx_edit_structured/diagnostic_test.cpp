// Diagnostics: the written form with its null anchor and escapes, and the
// forms and refusals of the list reader.

#include <gtest/gtest.h>

#include "docx_edit/structured/record_codecs.hpp"
#include "docx_edit_structured/read_outcome.hpp"

using docx_edit::Diagnostic;
using docx_edit::DiagnosticCode;
using docx_edit::DiagnosticSeverity;

TEST(Diagnostics, WrittenForm) {
    const Diagnostic plain{DiagnosticCode::Truncated, DiagnosticSeverity::Warning, std::nullopt,
                           "line\n\"quoted\"\x01 caf\xc3\xa9"};
    platform::json::TextWriter writer;
    plain.write_json(writer);
    EXPECT_EQ(writer.text(), R"({"code":"truncated","severity":"warning","anchor":null,)"
                             R"("message":"line\n\"quoted\"\u0001 caf)"
                             "\xc3\xa9\"}");

    const Diagnostic anchored{DiagnosticCode::MarkdownLossy, DiagnosticSeverity::Info,
                              docx_edit::Anchor{docx_edit::ControlAnchor{"body", "body:sdt0"}}, ""};
    platform::json::TextWriter list;
    list.begin_object();
    // This writes only the diagnostics key and its array, so the caller must open and close the
    // surrounding object.
    docx_edit::write_diagnostics_entry(list, std::vector<Diagnostic>{anchored});
    list.end_object();
    EXPECT_EQ(list.text(),
              R"({"diagnostics":[{"code":"markdown-lossy","severity":"info","anchor":)"
              R"({"kind":"control","story":"body","controlId":"body:sdt0"},"message":""}]})");
}

// All four texts read to the same diagnostic: keys in any order, anchor left out, an unknown
// details key skipped whatever its content, enum values given as a map of the name to null, and
// the array form in the written field order code, severity, anchor, message.
TEST(Diagnostics, ListReaderForms) {
    const Diagnostic expected{DiagnosticCode::ParseWarning, DiagnosticSeverity::Warning,
                              std::nullopt, "m"};
    const char* same[] = {
        R"([{"code":"parse-warning","severity":"warning","anchor":null,"message":"m"}])",
        R"([{"message":"m","severity":"warning","code":"parse-warning"}])",
        (R"([ {"details":{"x":[1,2]}, "code":{"parse-warning":null}, "severity":{"warning":null},)"
         R"( "message":"m"} ])"),
        R"([["parse-warning","warning",null,"m"]])",
    };
    for (const char* text : same) {
        auto list = Diagnostic::read_json_list(text);
        ASSERT_TRUE(list.has_value()) << text << ": " << list.error().message();
        ASSERT_EQ(list->size(), 1u);
        EXPECT_EQ((*list)[0], expected) << text;
    }
}

TEST(Diagnostics, ListReaderRefusals) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Severity names are case sensitive, a variant given as a map must hold null, an array
    // diagnostic needs exactly four elements with a fifth reported as trailing characters, the
    // list itself must be an array and each entry an object or array.
    const Case cases[] = {
        {R"([{"code":"truncated","code":"truncated","severity":"info","message":""}])",
         "duplicate field `code`"},
        {R"([{"code":"truncated","severity":"Warning","message":""}])",
         "unknown variant `Warning`, expected one of `info`, `warning`, `error`"},
        {R"([{"code":"truncated","severity":{"warning":0},"message":""}])",
         "invalid type: integer `0`, expected unit"},
        {R"([{"code":"truncated","severity":"info"}])", "missing field `message`"},
        {R"([["truncated","info",null]])",
         "invalid length 3, expected struct Diagnostic with 4 elements"},
        {R"([["truncated","info",null,"m","x"]])", "trailing characters"},
        {R"([{"code":"truncated","severity":"info","message":1}])",
         "invalid type: integer `1`, expected a string"},
        {R"({"code":"truncated"})", "invalid type: map, expected a sequence"},
        {R"(["truncated"])", "invalid type: string \"truncated\", expected struct Diagnostic"},
    };
    for (const auto& c : cases) {
        auto list = Diagnostic::read_json_list(c.text);
        ASSERT_FALSE(list.has_value()) << c.text;
        // The detail is compared because the full message also carries the position, which is
        // checked only for being present.
        EXPECT_EQ(list.error().detail, c.message) << c.text;
        EXPECT_TRUE(list.error().has_position()) << c.text;
    }
}
