/*
 * Tests the paragraph identity tools, which work on raw part text rather than a parsed tree.
 * stamp_paragraph_ids writes a w14 paraId onto paragraphs chosen by ordinal, and may add namespace
 * declarations and an mc:Ignorable entry to the root. scan_paragraph_ids reports each paragraph
 * tag's offsets, ordinal, current identifier and enclosing comment. derive_paragraph_id turns a
 * key into a stable identifier that avoids values already used. The collect functions gather the
 * identifiers a package already holds, so new ones do not repeat them.
 */
#include "docx_parse/paragraph_identity/paragraph_identity.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "docx_parse/paragraph_identity/paragraph_id_derivation.hpp"

namespace docx_parse {
namespace {

constexpr std::string_view W14 = "http://schemas.microsoft.com/office/word/2010/wordml";
constexpr std::string_view MC = "http://schemas.openxmlformats.org/markup-compatibility/2006";

// Stamps with the given ordinal-to-identifier map, with root changes on by default, and turns a
// failure into the text "(failed)" so expectations compare plain strings.
std::string stamp(std::string_view text, std::map<std::uint32_t, std::string> ids,
                  bool root = true) {
    return stamp_paragraph_ids(text, ids, root).value_or("(failed)");
}

TEST(StampParagraphIds, InsertsOrReplacesOnlyTheIdentifier) {
    struct Case {
        std::string in;
        std::string out;
    };
    const std::string root = fmt::format("<w:document xmlns:w14=\"{}\">", W14);
    // A new attribute goes straight after the paragraph name, in double quotes. An existing paraId
    // has only its value replaced, keeping its quotes and the attributes after it. The prefix used
    // is whichever one is bound to the w14 URI, here x.
    const Case cases[] = {
        {root + "<w:p><w:r/></w:p></w:document>",
         root + "<w:p w14:paraId=\"0A0B0C0D\"><w:r/></w:p></w:document>"},
        {root + "<w:p w14:paraId='11111111' w:rsidR='1'/></w:document>",
         root + "<w:p w14:paraId='0A0B0C0D' w:rsidR='1'/></w:document>"},
        {fmt::format("<w:document xmlns:x='{}'><w:p x:paraId=\"1\"/></w:document>", W14),
         fmt::format("<w:document xmlns:x='{}'><w:p x:paraId=\"0A0B0C0D\"/></w:document>", W14)},
        // w14 rebound locally: the paragraph uses another prefix bound to w14.
        {fmt::format("<w:document xmlns:x='{}'><w:p xmlns:w14='urn:o'/></w:document>", W14),
         fmt::format(
             "<w:document xmlns:x='{}'><w:p x:paraId=\"0A0B0C0D\" xmlns:w14='urn:o'/></w:document>",
             W14)},
        // Another prefix: not a paragraph.
        {root + "<x:p/></w:document>", "(failed)"},
    };
    for (const Case& c : cases) EXPECT_EQ(stamp(c.in, {{0, "0A0B0C0D"}}), c.out) << c.in;
}

TEST(StampParagraphIds, RootGainsDeclarationAndIgnorableEntry) {
    struct Case {
        std::string root_attributes;
        std::string root_after;  // "(failed)" when the stamping fails
    };
    // With an mc:Ignorable present, w14 is appended unless already listed, and xmlns:w14 is added
    // after it. With mc declared, xmlns:w14 and then mc:Ignorable follow. With neither, both
    // declarations and the Ignorable entry are added. An mc prefix bound to another URI makes
    // stamping fail.
    const Case cases[] = {
        {" mc:Ignorable=\"w15 wp14\"",
         fmt::format(" mc:Ignorable=\"w15 wp14 w14\" xmlns:w14=\"{}\"", W14)},
        {" mc:Ignorable=\"w14 w15\"",
         fmt::format(" mc:Ignorable=\"w14 w15\" xmlns:w14=\"{}\"", W14)},
        {fmt::format(" xmlns:mc=\"{}\"", MC),
         fmt::format(" xmlns:mc=\"{}\" xmlns:w14=\"{}\" mc:Ignorable=\"w14\"", MC, W14)},
        {"", fmt::format(" xmlns:w14=\"{}\" xmlns:mc=\"{}\" mc:Ignorable=\"w14\"", W14, MC)},
        {" xmlns:mc=\"urn:other\"", "(failed)"},
    };
    for (const Case& c : cases) {
        std::string in =
            fmt::format("<w:document{}><w:body><w:p/></w:body></w:document>", c.root_attributes);
        std::string expected =
            c.root_after == "(failed)"
                ? c.root_after
                : fmt::format(
                      "<w:document{}><w:body><w:p w14:paraId=\"00000001\"/></w:body></w:document>",
                      c.root_after);
        EXPECT_EQ(stamp(in, {{0, "00000001"}}), expected) << c.root_attributes;
    }
    // Without root changes, only the attribute.
    EXPECT_EQ(stamp("<w:document><w:p/></w:document>", {{0, "00000001"}}, false),
              "<w:document><w:p w14:paraId=\"00000001\"/></w:document>");
    // A self-closing paragraph root: both insertions at one offset, root text first.
    EXPECT_EQ(stamp("<w:p/>", {{0, "00000001"}}),
              fmt::format("<w:p xmlns:w14=\"{}\" xmlns:mc=\"{}\" mc:Ignorable=\"w14\" "
                          "w14:paraId=\"00000001\"/>",
                          W14, MC));
}

TEST(StampParagraphIds, ForeignW14BindingAndBadOrdinals) {
    // Here w14 is bound to another URI, so root stamping fails. Without root changes, a fresh
    // prefix is declared on the paragraph itself. w14p0 is already taken by an attribute, so w14p1
    // is used.
    std::string text = "<w:document xmlns:w14='urn:other'><w:p w14p0:x='1'/></w:document>";
    EXPECT_EQ(stamp(text, {{0, "00000002"}}), "(failed)");
    EXPECT_EQ(stamp(text, {{0, "00000002"}}, false),
              fmt::format("<w:document xmlns:w14='urn:other'><w:p xmlns:w14p1=\"{}\" "
                          "w14p1:paraId=\"00000002\" w14p0:x='1'/></w:document>",
                          W14));
    // Five paragraphs have ordinals 0 to 4, so ordinal 5 fails. A lone end tag fails, and an empty
    // map leaves the text unchanged.
    EXPECT_EQ(stamp("<r><w:p/><w:p/><w:p/><w:p/><w:p/></r>", {{5, "00000001"}}), "(failed)");
    EXPECT_EQ(stamp("</r>", {}), "(failed)");
    EXPECT_EQ(stamp("<r/>", {}), "<r/>");
    // Both pairs name ordinal 0 and the later one wins, giving 00000002. The root already binds
    // w14, so no root text is added.
    std::vector<std::pair<std::uint32_t, std::string>> pairs{{0, "00000001"}, {0, "00000002"}};
    EXPECT_EQ(
        apply_paragraph_ids_to_part(
            fmt::format("<w:document xmlns:w14='{}'><w:p/></w:document>", W14), pairs),
        fmt::format("<w:document xmlns:w14='{}'><w:p w14:paraId=\"00000002\"/></w:document>", W14));
    // A 0xFF byte in the part makes the call return nothing.
    EXPECT_EQ(apply_paragraph_ids_to_part("<w:p>\xFF</w:p>", pairs), std::nullopt);
}

TEST(ScanParagraphIds, IdentifiersOrdinalsAndContainers) {
    // As these cases show, the first paraId attribute found decides. Unprefixed paraId 'b' wins
    // over w:paraId 'c', and a w14 value with an unknown entity gives no identifier even though
    // paraId='f' follows. x:paraId is not read. Paragraphs inside a w:comment carry its w:id, and
    // the empty comment adds no span.
    std::string text = fmt::format(
        "<w:comments xmlns:w14='{}'>"
        "<w:comment w:id='7'><w:p w14:paraId='AAAAAAA1'/><w:p paraId='b' w:paraId='c'/></w:comment>"
        "<w:comment w:id='8'/>"
        "<w:p w:paraId='d'/><w:p x:paraId='e'/><w:p w14:paraId='&bogus;' paraId='f'/>"
        "</w:comments>",
        W14);
    auto spans = scan_paragraph_ids(text);
    ASSERT_TRUE(spans);
    ASSERT_EQ(spans->size(), 5u);
    EXPECT_EQ((*spans)[0].para_id, "AAAAAAA1");
    EXPECT_EQ((*spans)[0].container_id, "7");
    EXPECT_EQ((*spans)[1].para_id, "b");
    EXPECT_EQ((*spans)[1].ordinal, 1u);
    EXPECT_EQ((*spans)[2].para_id, "d");
    EXPECT_EQ((*spans)[2].container_id, std::nullopt);
    EXPECT_EQ((*spans)[3].para_id, std::nullopt);
    EXPECT_EQ((*spans)[4].para_id, std::nullopt);
    // tag_start and tag_end bound the whole tag, angle brackets included.
    EXPECT_EQ(text.substr((*spans)[2].tag_start, (*spans)[2].tag_end - (*spans)[2].tag_start),
              "<w:p w:paraId='d'/>");
    // An attribute without a value makes the scan fail.
    EXPECT_FALSE(scan_paragraph_ids("<w:p attr>"));
}

// The same key and used set give the same identifier, between 1 and MAX_PARAGRAPH_ID. Once that
// value is marked used, the key yields a different one.
TEST(ParagraphIdDerivation, DeterministicAndAvoidsUsed) {
    std::set<std::uint32_t> used;
    auto first = derive_paragraph_id("body#3", used);
    ASSERT_TRUE(first);
    EXPECT_EQ(derive_paragraph_id("body#3", used), first);
    EXPECT_GE(*first, 1u);
    EXPECT_LE(*first, MAX_PARAGRAPH_ID);
    used.insert(*first);
    auto second = derive_paragraph_id("body#3", used);
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    // FNV-1a of "a", 0xFF, attempt 0 (four zero bytes), computed by hand.
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (unsigned char c : std::string("a\xFF\0\0\0\0", 6)) {
        h ^= c;
        h *= 0x100000001b3ULL;
    }
    EXPECT_EQ(derive_paragraph_id("a", {}), static_cast<std::uint32_t>(h % MAX_PARAGRAPH_ID) + 1);
}

TEST(ParagraphIdDerivation, FallsBackToSmallestFreeValue) {
    // All 64 candidates of the key, plus 1..4, used: the first gap is 5.
    std::set<std::uint32_t> used{1, 2, 3, 4};
    // Each pass marks the key's next candidate as used, so after up to 64 passes none is left and
    // the fallback applies. If a candidate happens to be 5, the loop stops early, and 5 is still
    // the answer because it stays unused.
    for (int i = 0; i < 64; ++i) {
        auto id = derive_paragraph_id("k", used);
        ASSERT_TRUE(id);
        if (*id == 5) break;
        used.insert(*id);
    }
    EXPECT_EQ(derive_paragraph_id("k", used), 5u);
}

TEST(ParagraphIdCollection, PartsAndEntries) {
    std::string part =
        "<w:body><w:p w14:paraId='0000000A' w14:paraIdParent='7fffffff'/>"
        "<w:p paraId='80000000'/><w:p w14:paraId='123'/><w:p w14:paraId='0000000G'/>"
        "<w:p a:paraId='&#x30;000000B'/><w:p bad x:paraId='0000000C'/></w:body>";
    // 0000000A gives 10, and the paraIdParent value is taken too. 80000000, the three-digit 123
    // and the non-hex 0000000G are left out. The character reference is resolved, so the fifth
    // value reads as 11, and the malformed last tag adds nothing.
    EXPECT_EQ(collect_part_paragraph_ids(part), (std::set<std::uint32_t>{10, 0x7fffffff, 11}));
    // Values before the cut-off end of the text are still collected.
    EXPECT_EQ(
        collect_part_paragraph_ids("<w:body><w:p w14:paraId='00000001'/><w:p w14:paraId='000"),
        (std::set<std::uint32_t>{1}));
    // The upper-case .XML part is scanned, while the .rels part and the short name are not, so
    // only 1 is found.
    std::vector<PackageEntry> entries{{"WORD/DOCUMENT.XML", "<w:p w14:paraId='00000001'/>"},
                                      {"word/_rels/document.xml.rels", "<r paraId='00000002'/>"},
                                      {".xm", ""}};
    EXPECT_EQ(collect_used_paragraph_ids(entries), (std::set<std::uint32_t>{1}));
}

}  // namespace
}  // namespace docx_parse
