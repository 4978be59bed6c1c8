#include "docx_edit/export_walk/number_formats.hpp"

#include <array>
#include <cstddef>

namespace docx_edit::walk {

namespace {

// Symbols are listed as one text, separated by single spaces, so that a
// symbol may be more than one character (a Hindi vowel with its sign, a
// cyclic pair of ideographs) and a table stays readable.
struct SymbolSet {
    std::string_view format;
    std::string_view symbols;
};

// Written digit by digit, in the base the symbol count gives.
constexpr SymbolSet DIGIT_SETS[] = {
    {"decimalFullWidth", "０ １ ２ ３ ４ ５ ６ ７ ８ ９"},
    {"decimalFullWidth2", "０ １ ２ ３ ４ ５ ６ ７ ８ ９"},
    {"ideographDigital", "〇 一 二 三 四 五 六 七 八 九"},
    {"taiwaneseDigital", "〇 一 二 三 四 五 六 七 八 九"},
    {"koreanDigital", "영 일 이 삼 사 오 육 칠 팔 구"},
    {"hindiNumbers", "० १ २ ३ ४ ५ ६ ७ ८ ९"},
    {"thaiNumbers", "๐ ๑ ๒ ๓ ๔ ๕ ๖ ๗ ๘ ๙"},
    {"hex", "0 1 2 3 4 5 6 7 8 9 A B C D E F"},
};

// One symbol per number from 1 as far as the set goes; decimal beyond it.
constexpr SymbolSet CLOSED_SETS[] = {
    {"decimalEnclosedCircle", "① ② ③ ④ ⑤ ⑥ ⑦ ⑧ ⑨ ⑩ ⑪ ⑫ ⑬ ⑭ ⑮ ⑯ ⑰ ⑱ ⑲ ⑳"},
    {"decimalEnclosedCircleChinese", "① ② ③ ④ ⑤ ⑥ ⑦ ⑧ ⑨ ⑩ ⑪ ⑫ ⑬ ⑭ ⑮ ⑯ ⑰ ⑱ ⑲ ⑳"},
    {"decimalEnclosedParen", "⑴ ⑵ ⑶ ⑷ ⑸ ⑹ ⑺ ⑻ ⑼ ⑽ ⑾ ⑿ ⒀ ⒁ ⒂ ⒃ ⒄ ⒅ ⒆ ⒇"},
    {"decimalEnclosedFullstop", "⒈ ⒉ ⒊ ⒋ ⒌ ⒍ ⒎ ⒏ ⒐ ⒑ ⒒ ⒓ ⒔ ⒕ ⒖ ⒗ ⒘ ⒙ ⒚ ⒛"},
    {"ideographEnclosedCircle", "㊀ ㊁ ㊂ ㊃ ㊄ ㊅ ㊆ ㊇ ㊈ ㊉"},
    {"ideographTraditional", "甲 乙 丙 丁 戊 己 庚 辛 壬 癸"},
    {"ideographZodiac", "子 丑 寅 卯 辰 巳 午 未 申 酉 戌 亥"},
    {"ideographZodiacTraditional",
     "甲子 乙丑 丙寅 丁卯 戊辰 己巳 庚午 辛未 壬申 癸酉 甲戌 乙亥 丙子 丁丑 戊寅 己卯 庚辰 辛巳 "
     "壬午 癸未 甲申 乙酉 丙戌 丁亥 戊子 己丑 庚寅 辛卯 壬辰 癸巳 甲午 乙未 丙申 丁酉 戊戌 己亥 "
     "庚子 辛丑 壬寅 癸卯 甲辰 乙巳 丙午 丁未 戊申 己酉 庚戌 辛亥 壬子 癸丑 甲寅 乙卯 丙辰 丁巳 "
     "戊午 己未 庚申 辛酉 壬戌 癸亥"},
};

// Letters counted as the Latin ones are: past the last letter come two
// (the 27th of 26 letters is AA, then AB), then three.
constexpr SymbolSet ALPHABETS[] = {
    {"upperLetter", "A B C D E F G H I J K L M N O P Q R S T U V W X Y Z"},
    {"lowerLetter", "a b c d e f g h i j k l m n o p q r s t u v w x y z"},
    // Lists skip ё, й and the two signs, ъ and ь.
    {"russianLower", "а б в г д е ж з и к л м н о п р с т у ф х ц ч ш щ ы э ю я"},
    {"russianUpper", "А Б В Г Д Е Ж З И К Л М Н О П Р С Т У Ф Х Ц Ч Ш Щ Ы Э Ю Я"},
    {"hebrew2", "א ב ג ד ה ו ז ח ט י כ ל מ נ ס ע פ צ ק ר ש ת"},
    {"arabicAlpha", "أ ب ت ث ج ح خ د ذ ر ز س ش ص ض ط ظ ع غ ف ق ك ل م ن ه و ي"},
    {"arabicAbjad", "أ ب ج د ه و ز ح ط ي ك ل م ن س ع ف ص ق ر ش ت ث خ ذ ض ظ غ"},
    {"hindiVowels", "अ आ इ ई उ ऊ ऋ ए ऐ ओ औ अं अः"},
    {"hindiConsonants", "क ख ग घ ङ च छ ज झ ञ ट ठ ड ढ ण त थ द ध न प फ ब भ म य र ल व श ष स ह"},
    // The consonants without the two that fell out of use.
    {"thaiLetters",
     "ก ข ค ฆ ง จ ฉ ช ซ ฌ ญ ฎ ฏ ฐ ฑ ฒ ณ ด ต ถ ท ธ น บ ป ผ ฝ พ ฟ ภ ม ย ร ล ว ศ ษ ส ห ฬ อ ฮ"},
    {"aiueo",
     "ｱ ｲ ｳ ｴ ｵ ｶ ｷ ｸ ｹ ｺ ｻ ｼ ｽ ｾ ｿ ﾀ ﾁ ﾂ ﾃ ﾄ ﾅ ﾆ ﾇ ﾈ ﾉ ﾊ ﾋ ﾌ ﾍ ﾎ ﾏ ﾐ ﾑ ﾒ ﾓ ﾔ ﾕ ﾖ ﾗ ﾘ ﾙ ﾚ ﾛ ﾜ ｦ ﾝ"},
    {"aiueoFullWidth",
     "ア イ ウ エ オ カ キ ク ケ コ サ シ ス セ ソ タ チ ツ テ ト ナ ニ ヌ ネ ノ ハ ヒ フ ヘ ホ マ "
     "ミ ム メ "
     "モ ヤ ユ ヨ ラ リ ル レ ロ ワ ヲ ン"},
    // ヰ and ヱ have no half-width forms, so they stand as they are.
    {"iroha",
     "ｲ ﾛ ﾊ ﾆ ﾎ ﾍ ﾄ ﾁ ﾘ ﾇ ﾙ ｦ ﾜ ｶ ﾖ ﾀ ﾚ ｿ ﾂ ﾈ ﾅ ﾗ ﾑ ｳ ヰ ﾉ ｵ ｸ ﾔ ﾏ ｹ ﾌ ｺ ｴ ﾃ ｱ ｻ ｷ ﾕ ﾒ ﾐ ｼ ヱ ﾋ ﾓ "
     "ｾ ｽ"},
    {"irohaFullWidth",
     "イ ロ ハ ニ ホ ヘ ト チ リ ヌ ル ヲ ワ カ ヨ タ レ ソ ツ ネ ナ ラ ム ウ ヰ ノ オ ク ヤ マ ケ "
     "フ コ エ "
     "テ ア サ キ ユ メ ミ シ ヱ ヒ モ セ ス"},
    {"ganada", "가 나 다 라 마 바 사 아 자 차 카 타 파 하"},
    {"chosung", "ㄱ ㄴ ㄷ ㄹ ㅁ ㅂ ㅅ ㅇ ㅈ ㅊ ㅋ ㅌ ㅍ ㅎ"},
};

// East Asian counting: each non-zero digit followed by its unit (ten,
// hundred, thousand), and the ten-thousands as a group of their own before
// the myriad sign.
struct CountingSystem {
    std::string_view format;
    std::string_view digits;  // one to nine
    std::string_view units;   // ten, hundred, thousand
    std::string_view myriad;
    std::string_view zero;   // written once for each run of zeros inside the number; empty: none
    bool one_before_units;   // 一百 rather than 百; a leading ten never takes it (十五)
    bool one_before_myriad;  // 一万 rather than 万
};

constexpr CountingSystem COUNTING_SYSTEMS[] = {
    {"japaneseCounting", "一 二 三 四 五 六 七 八 九", "十 百 千", "万", "", false, true},
    {"chineseCounting", "一 二 三 四 五 六 七 八 九", "十 百 千", "万", "零", true, true},
    {"koreanCounting", "일 이 삼 사 오 육 칠 팔 구", "십 백 천", "만", "", false, false},
};
constexpr std::int64_t COUNTING_LIMIT = 99'999'999;  // two groups: decimal beyond

struct RomanFormat {
    std::string_view format;
    bool upper;
};
constexpr RomanFormat ROMAN_FORMATS[] = {{"upperRoman", true}, {"lowerRoman", false}};
constexpr std::int64_t ROMAN_LIMIT = 3999;

struct PaddedDecimal {
    std::string_view format;
    std::size_t width;
};
constexpr PaddedDecimal PADDED_DECIMALS[] = {
    {"decimalZero", 2}, {"decimalZero3", 3}, {"decimalZero4", 4}, {"decimalZero5", 5}};

// The note-style marks, doubled past the fourth, tripled past the eighth...
constexpr std::string_view CHICAGO_MARKS = "* † ‡ §";
constexpr std::int64_t CHICAGO_MOST_REPEATS = 30;  // decimal beyond

// Hebrew numerals add letter values; fifteen and sixteen are written nine
// and six, nine and seven, as the plain sums would spell a divine name.
constexpr std::string_view HEBREW_UNITS = "א ב ג ד ה ו ז ח ט";
constexpr std::string_view HEBREW_TENS = "י כ ל מ נ ס ע פ צ";
constexpr std::string_view HEBREW_HUNDREDS = "ק ר ש ת תק תר תש תת תתק";
constexpr std::int64_t HEBREW_LIMIT = 999;

template <typename Entry, std::size_t N>
const Entry* find_format(const Entry (&table)[N], std::string_view format) {
    for (const Entry& entry : table)
        if (entry.format == format) return &entry;
    return nullptr;
}

std::size_t symbol_count(std::string_view symbols) {
    std::size_t count = 1;
    for (const char c : symbols) count += c == ' ' ? 1 : 0;
    return count;
}

// The symbol at `index` (from 0); the caller keeps it below the count.
std::string_view symbol_at(std::string_view symbols, std::size_t index) {
    std::size_t start = 0;
    for (; index > 0; --index) start = symbols.find(' ', start) + 1;
    const std::size_t end = symbols.find(' ', start);
    return symbols.substr(start,
                          end == std::string_view::npos ? symbols.size() - start : end - start);
}

std::string digit_numeral(std::int64_t value, std::string_view digits) {
    const auto base = static_cast<std::int64_t>(symbol_count(digits));
    std::array<std::size_t, 64> places{};
    std::size_t count = 0;
    for (; value > 0; value /= base) places[count++] = static_cast<std::size_t>(value % base);
    std::string out;
    while (count > 0) out += symbol_at(digits, places[--count]);
    return out;
}

std::string letter_numeral(std::int64_t value, std::string_view letters) {
    const auto size = static_cast<std::int64_t>(symbol_count(letters));
    std::array<std::size_t, 64> places{};
    std::size_t count = 0;
    for (; value > 0; value /= size) {
        --value;
        places[count++] = static_cast<std::size_t>(value % size);
    }
    std::string out;
    while (count > 0) out += symbol_at(letters, places[--count]);
    return out;
}

std::string counting_numeral(std::int64_t value, const CountingSystem& system) {
    std::string out;
    bool gap = false;  // zeros met since the last digit written
    std::int64_t scale = 10'000'000;
    for (int position = 7; position >= 0; --position, scale /= 10) {
        const auto digit = static_cast<std::size_t>(value / scale % 10);
        const int unit = position % 4;  // 0: none, 1: ten, 2: hundred, 3: thousand
        if (digit == 0) {
            gap = !out.empty();
        } else {
            if (gap) out += system.zero;
            gap = false;
            const bool leading_ten = out.empty() && unit == 1;
            const bool bare_one =
                digit == 1 && ((unit > 0 && (!system.one_before_units || leading_ten)) ||
                               (position == 4 && value / 10'000 == 1 && !system.one_before_myriad));
            if (!bare_one) out += symbol_at(system.digits, digit - 1);
            if (unit > 0) out += symbol_at(system.units, static_cast<std::size_t>(unit - 1));
        }
        if (position == 4 && value >= 10'000) out += system.myriad;
    }
    return out;
}

std::string roman_numeral(std::int64_t value, bool upper) {
    static constexpr const char* HUNDREDS[] = {"",  "C",  "CC",  "CCC",  "CD",
                                               "D", "DC", "DCC", "DCCC", "CM"};
    static constexpr const char* TENS[] = {"",  "X",  "XX",  "XXX",  "XL",
                                           "L", "LX", "LXX", "LXXX", "XC"};
    static constexpr const char* UNITS[] = {"",  "I",  "II",  "III",  "IV",
                                            "V", "VI", "VII", "VIII", "IX"};
    std::string out(static_cast<std::size_t>(value / 1000), 'M');
    out += HUNDREDS[(value / 100) % 10];
    out += TENS[(value / 10) % 10];
    out += UNITS[value % 10];
    if (!upper)
        for (char& c : out) c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string zero_padded(std::int64_t value, std::size_t width) {
    std::string digits = std::to_string(value);
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

std::string with_ordinal_suffix(std::int64_t value) {
    const std::int64_t tens = value % 100;
    const std::int64_t units = value % 10;
    const char* suffix = tens >= 11 && tens <= 13 ? "th"
                         : units == 1             ? "st"
                         : units == 2             ? "nd"
                         : units == 3             ? "rd"
                                                  : "th";
    return std::to_string(value) + suffix;
}

std::string chicago_marks(std::int64_t value) {
    const auto marks = static_cast<std::int64_t>(symbol_count(CHICAGO_MARKS));
    const std::string_view mark =
        symbol_at(CHICAGO_MARKS, static_cast<std::size_t>((value - 1) % marks));
    std::string out;
    for (std::int64_t n = (value - 1) / marks + 1; n > 0; --n) out += mark;
    return out;
}

std::string hebrew_numeral(std::int64_t value) {
    std::string out;
    if (value >= 100) out += symbol_at(HEBREW_HUNDREDS, static_cast<std::size_t>(value / 100 - 1));
    const std::int64_t rest = value % 100;
    if (rest == 15 || rest == 16) {
        out += symbol_at(HEBREW_UNITS, 8);
        out += symbol_at(HEBREW_UNITS, static_cast<std::size_t>(rest - 10));
        return out;
    }
    if (rest >= 10) out += symbol_at(HEBREW_TENS, static_cast<std::size_t>(rest / 10 - 1));
    if (rest % 10 != 0) out += symbol_at(HEBREW_UNITS, static_cast<std::size_t>(rest % 10 - 1));
    return out;
}

}  // namespace

std::optional<std::string> spell_number(std::int64_t value, std::string_view format) {
    if (value < 1) {
        // A list that starts at 0: the padded forms pad it, the rest
        // write it in decimal.
        if (const auto* zeros = find_format(PADDED_DECIMALS, format); zeros && value == 0)
            return zero_padded(value, zeros->width);
        return std::to_string(value);
    }
    if (const auto* set = find_format(DIGIT_SETS, format))
        return digit_numeral(value, set->symbols);
    if (const auto* set = find_format(ALPHABETS, format))
        return letter_numeral(value, set->symbols);
    if (const auto* set = find_format(CLOSED_SETS, format);
        set && static_cast<std::size_t>(value) <= symbol_count(set->symbols))
        return std::string(symbol_at(set->symbols, static_cast<std::size_t>(value - 1)));
    if (const auto* system = find_format(COUNTING_SYSTEMS, format);
        system && value <= COUNTING_LIMIT)
        return counting_numeral(value, *system);
    if (const auto* numeral = find_format(ROMAN_FORMATS, format)) {
        if (value > ROMAN_LIMIT) return std::nullopt;
        return roman_numeral(value, numeral->upper);
    }
    if (const auto* zeros = find_format(PADDED_DECIMALS, format))
        return zero_padded(value, zeros->width);
    if (format == "ordinal") return with_ordinal_suffix(value);
    if (format == "numberInDash") return "- " + std::to_string(value) + " -";
    if (format == "chicago" &&
        value <= CHICAGO_MOST_REPEATS * static_cast<std::int64_t>(symbol_count(CHICAGO_MARKS)))
        return chicago_marks(value);
    if (format == "hebrew1" && value <= HEBREW_LIMIT) return hebrew_numeral(value);
    return std::to_string(value);
}

}  // namespace docx_edit::walk
