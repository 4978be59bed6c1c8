/*
 * Checks how each engine error maps to an exception class and to its display text. A table of
 * cases is fed through map_engine_error, and the test records which variant index each case hit,
 * so a variant added to EngineError without a row fails the coverage loop. Only the refusal case
 * carries a failure record; a separate test checks that this record keeps its code, target and
 * detail. The last two tests pin the text that ReadRefusal gives for each code, and check that
 * wrapping a parse or editing error leaves its message unchanged.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "docx_edit/errors/message_exception.hpp"

namespace docx_edit {
namespace {

using EC = ExceptionClass;

// One row of the mapping table: the error to map, the exception class it must reach, and the exact
// text the exception must carry.
struct MappingCase {
    EngineError error;
    EC exception_class;
    std::string text;
};

// Builds a fresh vector on each call, with one row per EngineError alternative. Row order does not
// matter because coverage is tracked by kind index. The layout case with the raw code 7 expects
// the "unsupported" prefix, just as LAYOUT_UNSUPPORTED does. The render cap rows check that the
// requested size and the cap given in the error both appear in the message.
std::vector<MappingCase> mapping_cases() {
    using E = EngineError;
    return {
        {docx_parse::DocxReadError::container("bad zip: not an archive"), EC::ParseError,
         "container error: bad zip: not an archive"},
        {EditingDocError{EditingDocError::StoryNotFound{"body"}}, EC::EditError,
         "story body was not found"},
        {EditOpError{EditOpError::EmptyRange{}}, EC::EditError, "the range is empty"},
        {E::LayoutRefused{E::LAYOUT_INVALID, "no blocks"}, EC::LayoutError, "invalid: no blocks"},
        {E::LayoutRefused{E::LAYOUT_UNSUPPORTED, "floats"}, EC::LayoutError, "unsupported: floats"},
        {E::LayoutRefused{7, "columns"}, EC::LayoutError, "unsupported: columns"},
        {E::DisplayListBuild{"bad anchor"}, EC::LayoutError, "bad anchor"},
        {E::ParagraphNotFound{"0000002A"}, EC::KeyError, "paragraph 0000002A was not found"},
        {E::DuplicateParagraphId{"0000002A"}, EC::KeyError,
         "more than one paragraph has the ID 0000002A"},
        {E::NotPlainSingleRun{"1A2B3C4D"}, EC::UnsupportedEditError,
         "paragraph 1A2B3C4D is not a plain single-run paragraph"},
        {E::InvalidFont{"font data is empty"}, EC::ValueError, "font data is empty"},
        {E::InvalidImage{"image data is empty"}, EC::ValueError, "image data is empty"},
        {E::StoreLimit{"too many faces"}, EC::RenderError, "too many faces"},
        {E::RenderSideCap{20000, 100, 16384}, EC::RenderError,
         "requested render is 20000x100px, exceeds the 16384px per-side cap; lower the page "
         "dimensions"},
        {E::RenderPixelCap{5000, 5000, 16777216}, EC::RenderError,
         "requested render is 5000x5000px, exceeds the 16777216-pixel allocation cap; lower the "
         "page dimensions"},
        {E::RenderFailed{"page ordinal 3 is out of range"}, EC::RenderError,
         "page ordinal 3 is out of range"},
        {ReadRefusal{RefusalCode::LimitExceeded, std::nullopt, "maxBlocks may be at most 1000000"},
         EC::ExportError, "limit-exceeded: maxBlocks may be at most 1000000"},
    };
}

// Each row must produce the expected class and text, and every variant index must be seen at least
// once.
TEST(MapEngineError, EveryVariantReachesItsExceptionWithItsDisplayText) {
    // One flag per alternative of EngineError::Variant, all false until a case of that kind has
    // been mapped.
    std::vector<bool> seen(std::variant_size_v<EngineError::Variant>, false);
    for (auto& c : mapping_cases()) {
        // kind() is used directly as an index into seen, so it must fall below the variant count.
        seen[c.error.kind()] = true;
        MessageException exception = map_engine_error(c.error);
        // Streaming the expected text labels which row failed, because several rows share one
        // exception class.
        EXPECT_EQ(exception.exception_class, c.exception_class) << c.text;
        EXPECT_EQ(exception.text, c.text);
        // A failure record is expected exactly when the class is ExportError, which in this table
        // is only the ReadRefusal row.
        EXPECT_EQ(exception.failure.has_value(), c.exception_class == EC::ExportError) << c.text;
    }
    // Any alternative left without a row fails here and reports its index.
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_TRUE(seen[i]) << "variant " << i;
}

// The refusal's code, target and detail must survive mapping as separate fields rather than only
// as the joined display text.
TEST(MapEngineError, RefusalKeepsItsRecordForTheFailureDict) {
    MessageException exception = map_engine_error(ReadRefusal{RefusalCode::InvalidOptions,
                                                              std::string(R"({"story":"body"})"),
                                                              "maxBlocks must be at least 1"});
    // ASSERT rather than EXPECT, so the dereferences below never run on an empty optional.
    ASSERT_TRUE(exception.failure.has_value());
    EXPECT_EQ(exception.failure->code, RefusalCode::InvalidOptions);
    EXPECT_EQ(exception.failure->target, R"({"story":"body"})");
    EXPECT_EQ(exception.failure->detail, "maxBlocks must be at least 1");
}

// ReadRefusal::message is the code's text, then ": ", then the detail; for example LimitExceeded
// with detail "m" gives "limit-exceeded: m".
TEST(ReadRefusal, EveryCodeHasItsText) {
    const char* texts[] = {"invalid-options",
                           "limit-exceeded",
                           "unsupported",
                           "stale-document",
                           "stale-layout",
                           "layout-unavailable",
                           "unsupported-revision-layout",
                           "layout-not-converged"};
    // The loop assumes the eight RefusalCode values are numbered 0 through 7 in the same order as
    // texts.
    for (std::uint8_t code = 0; code < 8; ++code) {
        ReadRefusal refusal{static_cast<RefusalCode>(code), std::nullopt, "m"};
        EXPECT_EQ(refusal.message(), std::string(texts[code]) + ": m");
    }
}

// An EngineError that wraps a parse or editing error adds no prefix; its message equals the
// wrapped error's own message.
TEST(EngineError, WrappingAddsNothingToTheWrappedText) {
    EngineError read = docx_parse::DocxReadError::resource_limit("word/document.xml", "blocks");
    EXPECT_EQ(read.message(),
              docx_parse::DocxReadError::resource_limit("word/document.xml", "blocks").message());
    EngineError editing = EditingDocError{EditingDocError::StoryNotFound{"body"}};
    EXPECT_EQ(editing.message(), "story body was not found");
}

}  // namespace
}  // namespace docx_edit
