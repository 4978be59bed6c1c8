// The core properties are patched as text: one element replaced or
// inserted, every other byte kept.

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "docx_parse/save/core_properties.hpp"
#include "opened_package.hpp"

namespace docx_parse::save {
namespace {

using testing::NOW;
// The root carries an attribute so that every case shows its start tag kept byte for byte.
constexpr std::string_view HEAD = "<cp:coreProperties x=\"1\">";
constexpr std::string_view TAIL = "</cp:coreProperties>";
// The element expected wherever the modified date is stamped with NOW.
constexpr std::string_view MODIFIED =
    "<dcterms:modified xsi:type=\"dcterms:W3CDTF\">2024-05-01T12:00:00.000Z</dcterms:modified>";

std::string core(std::string_view inner) {
    return std::string(HEAD) + std::string(inner) + std::string(TAIL);
}

// One stamping request with the part it starts from and the part it should leave.
struct Case {
    std::string name;
    std::string part;
    std::optional<std::string> modified_by;
    bool update_modified_date;
    std::optional<std::string> expected;  // absent: the part is not stored
};

TEST(CoreProperties, StampsTheRequestedElements) {
    const std::string by = "<cp:lastModifiedBy>Bob</cp:lastModifiedBy>";
    // Additions go just before the end tag, the date ahead of lastModifiedBy; the case without an
    // end tag is stored though its text is unchanged, and the byte 0xFF becomes U+FFFD, encoded as
    // EF BF BD.
    const Case cases[] = {
        {"nothing asked", core(""), std::nullopt, false, std::nullopt},
        {"date replaced in place",
         core("<a/><dcterms:modified xsi:type=\"dcterms:W3CDTF\">2020-01-01T00:00:00Z"
              "</dcterms:modified><b/>"),
         std::nullopt, true, core("<a/>" + std::string(MODIFIED) + "<b/>")},
        {"a '>' inside a quoted value does not end the start tag",
         core("<dcterms:modified a='>' b=\"'\">old</dcterms:modified>"), std::nullopt, true,
         core(MODIFIED)},
        {"both inserted, date first", core("<dc:title>T</dc:title>"), "Bob", true,
         core("<dc:title>T</dc:title>" + std::string(MODIFIED) + by)},
        {"empty-tagged element stays and a full one is added", core("<cp:lastModifiedBy/>"), "Bob",
         false, core("<cp:lastModifiedBy/>" + by)},
        {"element with children is not replaced",
         core("<cp:lastModifiedBy><x/></cp:lastModifiedBy>"), "Bob", false,
         core("<cp:lastModifiedBy><x/></cp:lastModifiedBy>" + by)},
        {"value escaped", core("<cp:lastModifiedBy>Ann</cp:lastModifiedBy>"), "A&B <c>", false,
         core("<cp:lastModifiedBy>A&amp;B &lt;c&gt;</cp:lastModifiedBy>")},
        {"empty name changes nothing but the part is stored", core(""), "", false, core("")},
        {"no end tag and no element: text kept", "<cp:coreProperties>", "Bob", true,
         "<cp:coreProperties>"},
        {"invalid UTF-8 replaced", core("\xFF"), "Bob", false, core("\xEF\xBF\xBD" + by)},
    };
    // Each case gets a fresh store over a package holding only docProps/core.xml.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<PackageEntry> entries = {{"docProps/core.xml", c.part}};
        serializer::PartStore store(entries, "word/document.xml", "word/_rels/document.xml.rels");
        // The arguments are the time, the name for lastModifiedBy, and whether to stamp the
        // modified date.
        stamp_core_properties(store, {NOW, c.modified_by, c.update_modified_date});
        auto entries_after = store.entries();
        // Stamping replaces the bytes of the one part and never adds or removes an entry.
        ASSERT_EQ(entries_after.size(), 1u);
        // A stored part is read from the store's own bytes, not the source's.
        const bool stored = entries_after[0].second.data() != entries[0].data.data();
        EXPECT_EQ(stored, c.expected.has_value());
        if (c.expected) {
            EXPECT_EQ(entries_after[0].second, *c.expected);
        }
    }
}

// Asking for both stamps does not create docProps/core.xml where the package has none.
TEST(CoreProperties, PackageWithoutThePartGetsNone) {
    const std::vector<PackageEntry> entries = {{"word/document.xml", "<w:document/>"}};
    serializer::PartStore store(entries, "word/document.xml", "word/_rels/document.xml.rels");
    stamp_core_properties(store, {NOW, std::optional<std::string>("Bob"), true});
    EXPECT_FALSE(store.contains("docProps/core.xml"));
    EXPECT_EQ(store.entries().size(), 1u);
}

}  // namespace
}  // namespace docx_parse::save
