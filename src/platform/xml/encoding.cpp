/*
 * Turns the bytes of an XML part into UTF-8 text. detect_xml_encoding picks an encoding from a
 * byte-order mark, or else from the encoding label of the XML declaration, which
 * resolve_encoding_label looks up in a sorted table of WHATWG labels. decode_to_utf8 then
 * converts: a few encodings by hand, the rest through an ICU converter that stops at the first
 * invalid sequence. xml_text_as_utf8 chains the two and rewrites the declared label in its result
 * to UTF-8. No state is kept between calls; each conversion opens and closes its own converter.
 */
#include "platform/xml/encoding.hpp"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <array>
#include <climits>
#include <memory>

#include <fmt/format.h>

#include "platform/core/ascii_case.hpp"
#include "platform/core/expected.hpp"

namespace platform::xml {

namespace {

// Maps one lowercase label to the canonical encoding name that the rest of this file compares
// against.
struct Label {
    std::string_view label;
    std::string_view encoding;
};

// The WHATWG Encoding Standard's labels, sorted by label for binary search.
constexpr Label LABELS[] = {
    {"866", "IBM866"},
    {"ansi_x3.4-1968", "windows-1252"},
    {"arabic", "ISO-8859-6"},
    {"ascii", "windows-1252"},
    {"asmo-708", "ISO-8859-6"},
    {"big5", "Big5"},
    {"big5-hkscs", "Big5"},
    {"chinese", "GBK"},
    {"cn-big5", "Big5"},
    {"cp1250", "windows-1250"},
    {"cp1251", "windows-1251"},
    {"cp1252", "windows-1252"},
    {"cp1253", "windows-1253"},
    {"cp1254", "windows-1254"},
    {"cp1255", "windows-1255"},
    {"cp1256", "windows-1256"},
    {"cp1257", "windows-1257"},
    {"cp1258", "windows-1258"},
    {"cp819", "windows-1252"},
    {"cp866", "IBM866"},
    {"csbig5", "Big5"},
    {"cseuckr", "EUC-KR"},
    {"cseucpkdfmtjapanese", "EUC-JP"},
    {"csgb2312", "GBK"},
    {"csibm866", "IBM866"},
    {"csiso2022jp", "ISO-2022-JP"},
    {"csiso2022kr", "replacement"},
    {"csiso58gb231280", "GBK"},
    {"csiso88596e", "ISO-8859-6"},
    {"csiso88596i", "ISO-8859-6"},
    {"csiso88598e", "ISO-8859-8"},
    {"csiso88598i", "ISO-8859-8-I"},
    {"csisolatin1", "windows-1252"},
    {"csisolatin2", "ISO-8859-2"},
    {"csisolatin3", "ISO-8859-3"},
    {"csisolatin4", "ISO-8859-4"},
    {"csisolatin5", "windows-1254"},
    {"csisolatin6", "ISO-8859-10"},
    {"csisolatin9", "ISO-8859-15"},
    {"csisolatinarabic", "ISO-8859-6"},
    {"csisolatincyrillic", "ISO-8859-5"},
    {"csisolatingreek", "ISO-8859-7"},
    {"csisolatinhebrew", "ISO-8859-8"},
    {"cskoi8r", "KOI8-R"},
    {"csksc56011987", "EUC-KR"},
    {"csmacintosh", "macintosh"},
    {"csshiftjis", "Shift_JIS"},
    {"csunicode", "UTF-16LE"},
    {"cyrillic", "ISO-8859-5"},
    {"dos-874", "windows-874"},
    {"ecma-114", "ISO-8859-6"},
    {"ecma-118", "ISO-8859-7"},
    {"elot_928", "ISO-8859-7"},
    {"euc-jp", "EUC-JP"},
    {"euc-kr", "EUC-KR"},
    {"gb18030", "gb18030"},
    {"gb2312", "GBK"},
    {"gb_2312", "GBK"},
    {"gb_2312-80", "GBK"},
    {"gbk", "GBK"},
    {"greek", "ISO-8859-7"},
    {"greek8", "ISO-8859-7"},
    {"hebrew", "ISO-8859-8"},
    {"hz-gb-2312", "replacement"},
    {"ibm819", "windows-1252"},
    {"ibm866", "IBM866"},
    {"iso-10646-ucs-2", "UTF-16LE"},
    {"iso-2022-cn", "replacement"},
    {"iso-2022-cn-ext", "replacement"},
    {"iso-2022-jp", "ISO-2022-JP"},
    {"iso-2022-kr", "replacement"},
    {"iso-8859-1", "windows-1252"},
    {"iso-8859-10", "ISO-8859-10"},
    {"iso-8859-11", "windows-874"},
    {"iso-8859-13", "ISO-8859-13"},
    {"iso-8859-14", "ISO-8859-14"},
    {"iso-8859-15", "ISO-8859-15"},
    {"iso-8859-16", "ISO-8859-16"},
    {"iso-8859-2", "ISO-8859-2"},
    {"iso-8859-3", "ISO-8859-3"},
    {"iso-8859-4", "ISO-8859-4"},
    {"iso-8859-5", "ISO-8859-5"},
    {"iso-8859-6", "ISO-8859-6"},
    {"iso-8859-6-e", "ISO-8859-6"},
    {"iso-8859-6-i", "ISO-8859-6"},
    {"iso-8859-7", "ISO-8859-7"},
    {"iso-8859-8", "ISO-8859-8"},
    {"iso-8859-8-e", "ISO-8859-8"},
    {"iso-8859-8-i", "ISO-8859-8-I"},
    {"iso-8859-9", "windows-1254"},
    {"iso-ir-100", "windows-1252"},
    {"iso-ir-101", "ISO-8859-2"},
    {"iso-ir-109", "ISO-8859-3"},
    {"iso-ir-110", "ISO-8859-4"},
    {"iso-ir-126", "ISO-8859-7"},
    {"iso-ir-127", "ISO-8859-6"},
    {"iso-ir-138", "ISO-8859-8"},
    {"iso-ir-144", "ISO-8859-5"},
    {"iso-ir-148", "windows-1254"},
    {"iso-ir-149", "EUC-KR"},
    {"iso-ir-157", "ISO-8859-10"},
    {"iso-ir-58", "GBK"},
    {"iso8859-1", "windows-1252"},
    {"iso8859-10", "ISO-8859-10"},
    {"iso8859-11", "windows-874"},
    {"iso8859-13", "ISO-8859-13"},
    {"iso8859-14", "ISO-8859-14"},
    {"iso8859-15", "ISO-8859-15"},
    {"iso8859-2", "ISO-8859-2"},
    {"iso8859-3", "ISO-8859-3"},
    {"iso8859-4", "ISO-8859-4"},
    {"iso8859-5", "ISO-8859-5"},
    {"iso8859-6", "ISO-8859-6"},
    {"iso8859-7", "ISO-8859-7"},
    {"iso8859-8", "ISO-8859-8"},
    {"iso8859-9", "windows-1254"},
    {"iso88591", "windows-1252"},
    {"iso885910", "ISO-8859-10"},
    {"iso885911", "windows-874"},
    {"iso885913", "ISO-8859-13"},
    {"iso885914", "ISO-8859-14"},
    {"iso885915", "ISO-8859-15"},
    {"iso88592", "ISO-8859-2"},
    {"iso88593", "ISO-8859-3"},
    {"iso88594", "ISO-8859-4"},
    {"iso88595", "ISO-8859-5"},
    {"iso88596", "ISO-8859-6"},
    {"iso88597", "ISO-8859-7"},
    {"iso88598", "ISO-8859-8"},
    {"iso88599", "windows-1254"},
    {"iso_8859-1", "windows-1252"},
    {"iso_8859-15", "ISO-8859-15"},
    {"iso_8859-1:1987", "windows-1252"},
    {"iso_8859-2", "ISO-8859-2"},
    {"iso_8859-2:1987", "ISO-8859-2"},
    {"iso_8859-3", "ISO-8859-3"},
    {"iso_8859-3:1988", "ISO-8859-3"},
    {"iso_8859-4", "ISO-8859-4"},
    {"iso_8859-4:1988", "ISO-8859-4"},
    {"iso_8859-5", "ISO-8859-5"},
    {"iso_8859-5:1988", "ISO-8859-5"},
    {"iso_8859-6", "ISO-8859-6"},
    {"iso_8859-6:1987", "ISO-8859-6"},
    {"iso_8859-7", "ISO-8859-7"},
    {"iso_8859-7:1987", "ISO-8859-7"},
    {"iso_8859-8", "ISO-8859-8"},
    {"iso_8859-8:1988", "ISO-8859-8"},
    {"iso_8859-9", "windows-1254"},
    {"iso_8859-9:1989", "windows-1254"},
    {"koi", "KOI8-R"},
    {"koi8", "KOI8-R"},
    {"koi8-r", "KOI8-R"},
    {"koi8-ru", "KOI8-U"},
    {"koi8-u", "KOI8-U"},
    {"koi8_r", "KOI8-R"},
    {"korean", "EUC-KR"},
    {"ks_c_5601-1987", "EUC-KR"},
    {"ks_c_5601-1989", "EUC-KR"},
    {"ksc5601", "EUC-KR"},
    {"ksc_5601", "EUC-KR"},
    {"l1", "windows-1252"},
    {"l2", "ISO-8859-2"},
    {"l3", "ISO-8859-3"},
    {"l4", "ISO-8859-4"},
    {"l5", "windows-1254"},
    {"l6", "ISO-8859-10"},
    {"l9", "ISO-8859-15"},
    {"latin1", "windows-1252"},
    {"latin2", "ISO-8859-2"},
    {"latin3", "ISO-8859-3"},
    {"latin4", "ISO-8859-4"},
    {"latin5", "windows-1254"},
    {"latin6", "ISO-8859-10"},
    {"logical", "ISO-8859-8-I"},
    {"mac", "macintosh"},
    {"macintosh", "macintosh"},
    {"ms932", "Shift_JIS"},
    {"ms_kanji", "Shift_JIS"},
    {"replacement", "replacement"},
    {"shift-jis", "Shift_JIS"},
    {"shift_jis", "Shift_JIS"},
    {"sjis", "Shift_JIS"},
    {"sun_eu_greek", "ISO-8859-7"},
    {"tis-620", "windows-874"},
    {"ucs-2", "UTF-16LE"},
    {"unicode", "UTF-16LE"},
    {"unicode-1-1-utf-8", "UTF-8"},
    {"unicode11utf8", "UTF-8"},
    {"unicode20utf8", "UTF-8"},
    {"unicodefeff", "UTF-16LE"},
    {"unicodefffe", "UTF-16BE"},
    {"us-ascii", "windows-1252"},
    {"utf-16", "UTF-16LE"},
    {"utf-16be", "UTF-16BE"},
    {"utf-16le", "UTF-16LE"},
    {"utf-8", "UTF-8"},
    {"utf8", "UTF-8"},
    {"visual", "ISO-8859-8"},
    {"windows-1250", "windows-1250"},
    {"windows-1251", "windows-1251"},
    {"windows-1252", "windows-1252"},
    {"windows-1253", "windows-1253"},
    {"windows-1254", "windows-1254"},
    {"windows-1255", "windows-1255"},
    {"windows-1256", "windows-1256"},
    {"windows-1257", "windows-1257"},
    {"windows-1258", "windows-1258"},
    {"windows-31j", "Shift_JIS"},
    {"windows-874", "windows-874"},
    {"windows-949", "EUC-KR"},
    {"x-cp1250", "windows-1250"},
    {"x-cp1251", "windows-1251"},
    {"x-cp1252", "windows-1252"},
    {"x-cp1253", "windows-1253"},
    {"x-cp1254", "windows-1254"},
    {"x-cp1255", "windows-1255"},
    {"x-cp1256", "windows-1256"},
    {"x-cp1257", "windows-1257"},
    {"x-cp1258", "windows-1258"},
    {"x-euc-jp", "EUC-JP"},
    {"x-gbk", "GBK"},
    {"x-mac-cyrillic", "x-mac-cyrillic"},
    {"x-mac-roman", "macintosh"},
    {"x-mac-ukrainian", "x-mac-cyrillic"},
    {"x-sjis", "Shift_JIS"},
    {"x-unicode20utf8", "UTF-8"},
    {"x-user-defined", "x-user-defined"},
    {"x-x-big5", "Big5"},
};

// The five ASCII whitespace characters used both to trim labels and to skip space around the
// declaration's '='.
bool is_ascii_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

// ICU's converter name for a WHATWG encoding; the names differ where ICU's
// own tables match the standard's definition better under another name.
const char* icu_name(std::string_view encoding) {
    // Returns null for every other name, and decode_to_utf8 then passes the WHATWG name itself to
    // ICU.
    if (encoding == "ISO-8859-8-I") return "ISO-8859-8";
    if (encoding == "Big5") return "Big5-HKSCS";
    if (encoding == "EUC-KR") return "windows-949";
    if (encoding == "Shift_JIS") return "windows-31j";
    if (encoding == "gb18030") return "gb18030";
    if (encoding == "GBK") return "GBK";
    return nullptr;
}

// Deleter for the converter's unique_ptr, so the converter is closed on every return path of
// decode_to_utf8, failures included.
struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};

// Finds the quoted value after the first "encoding" in an XML declaration at the very start of the
// bytes. For <?xml version="1.0" encoding = 'latin1'?> it returns the view "latin1".
std::optional<std::string_view> declared_label(std::string_view bytes) {
    // The declaration must be the first bytes, so a leading byte-order mark or whitespace means no
    // label is found.
    if (!bytes.starts_with("<?xml")) return std::nullopt;
    std::size_t end = bytes.find("?>");
    if (end == std::string_view::npos) return std::nullopt;
    // Limits every later search to the text before "?>", so an "encoding" word in the document
    // body is never read.
    std::string_view decl = bytes.substr(0, end);
    std::size_t at = decl.find("encoding");
    if (at == std::string_view::npos) return std::nullopt;
    // Skips past the eight letters of "encoding".
    std::size_t p = at + 8;
    while (p < decl.size() && is_ascii_space(decl[p])) ++p;
    if (p >= decl.size() || decl[p] != '=') return std::nullopt;
    ++p;
    while (p < decl.size() && is_ascii_space(decl[p])) ++p;
    if (p >= decl.size() || (decl[p] != '"' && decl[p] != '\'')) return std::nullopt;
    // The value ends at the next quote of the same kind it opened with, so a double-quoted value
    // may contain single quotes.
    std::size_t close = decl.find(decl[p], p + 1);
    if (close == std::string_view::npos) return std::nullopt;
    // Returns a view into the input without copying, valid only while the caller's bytes live.
    return decl.substr(p + 1, close - p - 1);
}

// ICU's data has no converter for Latin-10, so its upper half is mapped here;
// 0x80 to 0x9F are the C1 controls, as in every ISO-8859 part.
constexpr char16_t ISO_8859_16_HIGH[96] = {
    0x00A0, 0x0104, 0x0105, 0x0141, 0x20AC, 0x201E, 0x0160, 0x00A7, 0x0161, 0x00A9, 0x0218, 0x00AB,
    0x0179, 0x00AD, 0x017A, 0x017B, 0x00B0, 0x00B1, 0x010C, 0x0142, 0x017D, 0x201D, 0x00B6, 0x00B7,
    0x017E, 0x010D, 0x0219, 0x00BB, 0x0152, 0x0153, 0x0178, 0x017C, 0x00C0, 0x00C1, 0x00C2, 0x0102,
    0x00C4, 0x0106, 0x00C6, 0x00C7, 0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
    0x0110, 0x0143, 0x00D2, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x015A, 0x0170, 0x00D9, 0x00DA, 0x00DB,
    0x00DC, 0x0118, 0x021A, 0x00DF, 0x00E0, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x0107, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF, 0x0111, 0x0144, 0x00F2, 0x00F3,
    0x00F4, 0x0151, 0x00F6, 0x015B, 0x0171, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x0119, 0x021B, 0x00FF,
};

// Bytes below 0xA0 keep their own value as the code point; the rest come from the table. Byte 0x85
// becomes code point 0x85 and is written as 0xC2 0x85.
std::string decode_iso_8859_16(std::string_view bytes) {
    std::string out;
    // At most two bytes per input byte for most of the range; entries at or above 0x800 take
    // three, so this is only a starting capacity.
    out.reserve(bytes.size() * 2);
    for (char c : bytes) {
        unsigned char b = static_cast<unsigned char>(c);
        char32_t cp = b < 0xA0 ? b : ISO_8859_16_HIGH[b - 0xA0];
        // Every table entry fits in 16 bits, so one-, two- and three-byte UTF-8 forms cover all
        // outputs.
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

}  // namespace

// Trims ASCII whitespace, lowercases, and looks the result up, so " Latin1 " resolves to
// windows-1252. Returns nullopt for an empty, overlong or unknown label.
std::optional<std::string_view> resolve_encoding_label(std::string_view label) {
    while (!label.empty() && is_ascii_space(label.front())) label.remove_prefix(1);
    while (!label.empty() && is_ascii_space(label.back())) label.remove_suffix(1);
    // No table label comes near 32 characters, so a longer one cannot match, and the bound keeps
    // the copy inside the fixed buffer.
    if (label.empty() || label.size() > 32) return std::nullopt;
    char lower[32];
    for (std::size_t i = 0; i < label.size(); ++i) lower[i] = platform::ascii_lower(label[i]);
    std::string_view key(lower, label.size());
    std::size_t lo = 0;
    std::size_t hi = std::size(LABELS);
    // A lower-bound binary search that depends on LABELS staying sorted by plain byte order; an
    // entry added out of order could become unfindable.
    while (lo < hi) {
        std::size_t mid = (lo + hi) / 2;
        if (LABELS[mid].label < key) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    // lo is the first entry not less than the key, so only an exact match there counts.
    if (lo < std::size(LABELS) && LABELS[lo].label == key) return LABELS[lo].encoding;
    return std::nullopt;
}

// Byte-order marks win over any declaration; with neither a mark nor a label the text is taken as
// UTF-8 with nothing to skip. nullopt means only that a declared label is unknown.
std::optional<DetectedEncoding> detect_xml_encoding(std::string_view bytes) {
    // The second field is how many leading bytes the mark takes, which xml_text_as_utf8 strips
    // before decoding.
    if (bytes.starts_with("\xEF\xBB\xBF")) return DetectedEncoding{"UTF-8", 3};
    if (bytes.starts_with("\xFE\xFF")) return DetectedEncoding{"UTF-16BE", 2};
    if (bytes.starts_with("\xFF\xFE")) return DetectedEncoding{"UTF-16LE", 2};
    auto label = declared_label(bytes);
    if (!label) return DetectedEncoding{"UTF-8", 0};
    auto encoding = resolve_encoding_label(*label);
    // A known label that names "replacement" still resolves here; decode_to_utf8 is where it
    // fails.
    if (!encoding) return std::nullopt;
    // A declaration readable as ASCII cannot really be UTF-16.
    if (*encoding == "UTF-16LE" || *encoding == "UTF-16BE") return DetectedEncoding{"UTF-8", 0};
    return DetectedEncoding{*encoding, 0};
}

// Returns the UTF-8 text or an error message naming the encoding. The "replacement" encoding
// always fails.
std::expected<std::string, std::string> decode_to_utf8(std::string_view bytes,
                                                       std::string_view encoding) {
    // Every failure path returns the same message, so callers cannot tell a bad name from bad
    // input.
    auto failure = [&] {
        return std::unexpected(fmt::format("cannot decode input using {}", encoding));
    };
    if (encoding == "replacement") return failure();
    if (encoding == "x-user-defined") {
        std::string out;
        out.reserve(bytes.size() * 3);
        for (char c : bytes) {
            unsigned char b = static_cast<unsigned char>(c);
            if (b < 0x80) {
                out.push_back(c);
                continue;
            }
            // Bytes 0x80 to 0xFF map to a run of code points starting at 0xF780. Byte 0x80 gives
            // 0xF780, written as 0xEF 0x9E 0x80.
            char32_t cp = 0xF780 + (b - 0x80);
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
        return out;
    }
    if (encoding == "ISO-8859-16") return decode_iso_8859_16(bytes);
    // Keeps the input length, and the output buffer of three bytes per input byte plus 16, within
    // the int32_t sizes that ICU takes.
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX / 4)) return failure();
    const char* name = icu_name(encoding);
    // A string_view need not end in a null byte, so the name is copied to get a C string for
    // ucnv_open.
    std::string owned_name(encoding);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, ConverterCloser> converter(
        ucnv_open(name ? name : owned_name.c_str(), &status));
    if (U_FAILURE(status) || !converter) return failure();
    // The stop callback makes any unmappable or malformed sequence set a failure status, so bad
    // input fails here instead of gaining substitute characters.
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                        &status);
    if (U_FAILURE(status)) return failure();
    std::string out;
    // Sized to three bytes per input byte plus slack; if ICU still runs out of room it reports a
    // failure status and this returns failure().
    out.resize(bytes.size() * 3 + 16);
    int32_t written =
        ucnv_toAlgorithmic(UCNV_UTF8, converter.get(), out.data(), static_cast<int32_t>(out.size()),
                           bytes.data(), static_cast<int32_t>(bytes.size()), &status);
    if (U_FAILURE(status)) return failure();
    // written counts the UTF-8 bytes produced, so the resize drops the unused tail.
    out.resize(static_cast<std::size_t>(written));
    return out;
}

// Detects the encoding, converts, and rewrites the declared label so the text describes itself as
// UTF-8. Fails with "unsupported encoding" for an unknown label.
std::expected<std::string, std::string> xml_text_as_utf8(std::string_view bytes) {
    const auto encoding = detect_xml_encoding(bytes);
    if (!encoding) return std::unexpected(std::string("unsupported encoding"));
    // UTF-8 input is copied whole, a leading byte-order mark included, with no validation at this
    // point.
    if (encoding->name == "UTF-8") return std::string(bytes);
    std::string text = TDX_TRY(decode_to_utf8(bytes.substr(encoding->bom_length), encoding->name));
    // The declaration is ASCII in every encoding the reader takes, so its
    // label is found in the decoded text as in the bytes.
    if (auto label = declared_label(text)) {
        // The label is a view into text itself, so the pointer difference is its byte offset;
        // encoding="latin1" becomes encoding="UTF-8".
        const auto at = static_cast<std::size_t>(label->data() - text.data());
        text.replace(at, label->size(), "UTF-8");
    }
    return text;
}

}  // namespace platform::xml
