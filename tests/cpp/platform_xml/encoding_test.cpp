/*
 * Checks resolving encoding labels to canonical names, detecting a document's encoding from a byte
 * order mark or an XML declaration, and decoding input to UTF-8 by canonical name. Failures
 * surface as an empty optional or as an error result.
 */
#include "platform/xml/encoding.hpp"

#include <gtest/gtest.h>

namespace platform::xml {
namespace {

TEST(Encoding, LabelsResolveCaseInsensitively) {
    struct Case {
        std::string_view label;
        std::optional<std::string_view> name;
    };
    // Labels match after trimming and case folding. Aliases land on one name, so latin1 and
    // ISO-8859-1 both give windows-1252. Unknown and empty labels give nothing.
    const Case cases[] = {
        {"utf-8", "UTF-8"},
        {" UTF8 ", "UTF-8"},
        {"latin1", "windows-1252"},
        {"ISO-8859-1", "windows-1252"},
        {"Shift_JIS", "Shift_JIS"},
        {"utf-16", "UTF-16LE"},
        {"x-user-defined", "x-user-defined"},
        {"ebcdic", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(resolve_encoding_label(c.label), c.name) << c.label;
}

TEST(Encoding, DetectionPrefersByteOrderMark) {
    // The FF FE mark selects UTF-16LE, and bom_length reports the two bytes to skip. Without a
    // mark the declaration decides, and with neither the result is UTF-8. A declared label that
    // does not resolve fails instead of falling back.
    auto bom = detect_xml_encoding("\xFF\xFE<\0");
    ASSERT_TRUE(bom);
    EXPECT_EQ(bom->name, "UTF-16LE");
    EXPECT_EQ(bom->bom_length, 2u);
    auto declared = detect_xml_encoding("<?xml version='1.0' encoding='ISO-8859-2'?><a/>");
    ASSERT_TRUE(declared);
    EXPECT_EQ(declared->name, "ISO-8859-2");
    EXPECT_EQ(detect_xml_encoding("<a/>")->name, "UTF-8");
    EXPECT_FALSE(detect_xml_encoding("<?xml version='1.0' encoding='bogus'?><a/>"));
}

TEST(Encoding, DecodesToUtf8) {
    // Under windows-1252, byte 0x80 decodes to the euro sign rather than U+0080. The UTF-16 input
    // needs an explicit length because it holds NUL bytes.
    auto latin = decode_to_utf8("caf\xE9 \x80", "windows-1252");
    ASSERT_TRUE(latin);
    EXPECT_EQ(*latin, "caf\xC3\xA9 \xE2\x82\xAC");
    auto utf16 = decode_to_utf8(std::string_view("<\0a\0/\0>\0", 8), "UTF-16LE");
    ASSERT_TRUE(utf16);
    EXPECT_EQ(*utf16, "<a/>");
    EXPECT_EQ(decode_to_utf8("\xA4\xAA\xFE", "ISO-8859-16"), "\xE2\x82\xAC\xC8\x98\xC8\x9B");
    // Bytes 00 D8 form a lone high surrogate, so decoding fails with a message naming the
    // encoding. The "replacement" encoding never decodes.
    auto broken = decode_to_utf8(std::string_view("\x00\xD8", 2), "UTF-16LE");  // lone surrogate
    ASSERT_FALSE(broken);
    EXPECT_EQ(broken.error(), "cannot decode input using UTF-16LE");
    EXPECT_FALSE(decode_to_utf8("x", "replacement"));
}

}  // namespace
}  // namespace platform::xml

namespace platform::xml {
namespace {

// Every encoding the label table can name has a converter behind it.
TEST(Encoding, EveryTableEncodingDecodes) {
    const std::string_view names[] = {
        "UTF-8",        "IBM866",         "ISO-8859-2",   "ISO-8859-3",     "ISO-8859-4",
        "ISO-8859-5",   "ISO-8859-6",     "ISO-8859-7",   "ISO-8859-8",     "ISO-8859-8-I",
        "ISO-8859-10",  "ISO-8859-13",    "ISO-8859-14",  "ISO-8859-15",    "ISO-8859-16",
        "KOI8-R",       "KOI8-U",         "macintosh",    "windows-874",    "windows-1250",
        "windows-1251", "windows-1252",   "windows-1253", "windows-1254",   "windows-1255",
        "windows-1256", "windows-1257",   "windows-1258", "x-mac-cyrillic", "GBK",
        "gb18030",      "Big5",           "EUC-JP",       "ISO-2022-JP",    "Shift_JIS",
        "EUC-KR",       "x-user-defined",
    };
    for (std::string_view name : names) {
        // Each name decodes plain ASCII markup unchanged. value_or turns a failure into "(failed)"
        // in the message rather than ending the test.
        EXPECT_EQ(decode_to_utf8("<a>x</a>", name).value_or("(failed)"), "<a>x</a>") << name;
    }
}

}  // namespace
}  // namespace platform::xml
