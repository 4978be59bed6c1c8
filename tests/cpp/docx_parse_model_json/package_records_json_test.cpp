// The package records of the whole-document envelope: settings, font table,
// relationships and media entries.

#include <gtest/gtest.h>

#include <string>

#include "docx_parse/model_json/package_records_json.hpp"
#include "docx_parse_model_json/model_json_support.hpp"

namespace docx_parse {
namespace {

namespace json = platform::json;
using model_json_test::expect_reads;
using model_json_test::round_trip;

// Only compatibilityMode is set here, yet the expected text also holds defaultTabStop as 720.0 and
// all four compatibility booleans as false. The unset optional records, themeFontLang and
// revisionView among them, produce no key at all.
TEST(PackageRecordsJson, SettingsWriteTheirIntegerModeAndOnlyWhatIsPresent) {
    DocumentSettings settings;
    settings.compatibilityFlags.compatibilityMode = 15;
    EXPECT_EQ(json::to_text(settings, DOCUMENT_SETTINGS),
              R"({"defaultTabStop":720.0,"compatibilityFlags":{"compatibilityMode":15,)"
              R"("noLeading":false,"doNotExpandShiftReturn":false,)"
              R"("useWord97LineBreakRules":false,"balanceSingleByteDoubleByteWidth":false}})");
    // The text 15 cannot show which integer kind was written, so the tree form is checked for
    // Kind::Unsigned instead.
    const json::Value tree = json::to_value(settings, DOCUMENT_SETTINGS);
    const json::Value* mode = tree.find("compatibilityFlags")->find("compatibilityMode");
    // The nested find must succeed before kind() is called, so a missing key ends the test here
    // rather than at a null dereference.
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->kind(), json::Kind::Unsigned);

    // Present but empty nested records are written as {}.
    settings.themeFontLang = ThemeFontLanguages{};
    // Both optional records are set to default-built values, so they are present but have nothing
    // inside them.
    settings.revisionView = RevisionView{};
    const std::string text = json::to_text(settings, DOCUMENT_SETTINGS);
    EXPECT_NE(text.find(R"("themeFontLang":{})"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("revisionView":{})"), std::string::npos) << text;

    // Reading is stricter than writing: the float 15.0 is refused for the mode even though its
    // value is whole. The message names u8 as the expected type.
    expect_reads(COMPATIBILITY_FLAGS,
                 R"({"compatibilityMode":15.0,"noLeading":false,"doNotExpandShiftReturn":false,)"
                 R"("useWord97LineBreakRules":false,"balanceSingleByteDoubleByteWidth":false})",
                 {"invalid type: floating point `15.0`, expected u8"}, "float mode");
}

// Each of the 24 seeds builds a new filler for all three records. The seed is streamed with every
// check, so a failure names the seed that produced it.
TEST(PackageRecordsJson, RecordsRoundTripThroughEveryForm) {
    for (std::uint32_t seed = 1; seed <= 24; ++seed) {
        model_json_test::RecordFiller filler(seed);
        DocumentSettings settings;
        FontTableEntry font;
        MediaEntry media;
        filler.fill(settings);
        filler.fill(font);
        filler.fill(media);
        // round_trip returns the string "ok" when the record survives, and otherwise a message
        // that EXPECT_EQ prints.
        EXPECT_EQ(round_trip(settings, DOCUMENT_SETTINGS), "ok") << seed;
        EXPECT_EQ(round_trip(font, FONT_TABLE_ENTRY), "ok") << seed;
        EXPECT_EQ(round_trip(media, MEDIA_ENTRY), "ok") << seed;
    }
}

TEST(PackageRecordsJson, RelationshipsWriteTheirTargetModeOnlyWhenSet) {
    // The fields are given in order as id, type and target, followed by an empty target mode. The
    // expected text below shows that an empty mode writes no targetMode key.
    Relationship relationship{"rId1", "t", "media/a.png", std::nullopt};
    EXPECT_EQ(json::to_text(relationship, RELATIONSHIP),
              R"({"id":"rId1","type":"t","target":"media/a.png"})");
    relationship.target_mode = TargetMode::External;
    EXPECT_EQ(json::to_text(relationship, RELATIONSHIP),
              R"({"id":"rId1","type":"t","target":"media/a.png","targetMode":"External"})");
    // Internal is only checked for surviving a round trip; its text form is not pinned here.
    relationship.target_mode = TargetMode::Internal;
    EXPECT_EQ(round_trip(relationship, RELATIONSHIP), "ok");

    // A relationship can also be read as an array of its fields in declared order. The mode can be
    // a one-key object that names the variant and holds null.
    expect_reads(RELATIONSHIP, R"(["rId2","t","x",{"Internal":null}])", {"ok", "ok", "ok"},
                 "one-key object mode");
    // Only the two spellings listed in the message are accepted; any other word is reported as an
    // unknown variant.
    expect_reads(RELATIONSHIP, R"({"id":"a","type":"t","target":"x","targetMode":"Linked"})",
                 {"unknown variant `Linked`, expected `External` or `Internal`"}, "unknown mode");
    // target is required even though targetMode may be left out.
    expect_reads(RELATIONSHIP, R"({"id":"a","type":"t"})", {"missing field `target`"}, "no target");
}

TEST(PackageRecordsJson, FontEntriesBeginWithTheirNameAndMediaAlwaysWriteBothForms) {
    FontTableEntry font{.name = "Calibri", .family = "swiss"};
    font.embedBold = FontEmbedding{.relId = "rId3", .subsetted = true};
    // The entry's keys start with name, and only the fields that were set are written. The
    // expected text holds name, family and embedBold.
    EXPECT_EQ(json::to_text(FontTable{{font}}, FONT_TABLE),
              R"({"fonts":[{"name":"Calibri","family":"swiss",)"
              R"("embedBold":{"relId":"rId3","subsetted":true}}]})");
    // An empty table still writes its fonts key, as an empty array.
    EXPECT_EQ(json::to_text(FontTable{}, FONT_TABLE), R"({"fonts":[]})");

    // The media entry has no data: base64 is still written as "" and dataUrl keeps only its
    // prefix. The unset filename does not appear in the expected text.
    const MediaEntry empty{
        .path = "word/media/e.png", .mimeType = "image/png", .dataUrl = "data:image/png;base64,"};
    EXPECT_EQ(json::to_text(empty, MEDIA_ENTRY),
              R"({"path":"word/media/e.png","mimeType":"image/png","base64":"",)"
              R"("dataUrl":"data:image/png;base64,"})");
}

}  // namespace
}  // namespace docx_parse
