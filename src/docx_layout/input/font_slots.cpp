/*
 * Codecs that read a run's per-script font names and language tags into RunFontSlots and
 * RunLanguageSlots. There is one string per key, and the strings themselves are not checked.
 */
#include "docx_layout/input/font_slots.hpp"

namespace docx_layout {

namespace json = platform::json;

// Every slot may be left off the array form.
constinit const json::RecordCodec<RunFontSlots, 9> RUN_FONT_SLOTS = json::record<RunFontSlots>(
    "RunFontSlots", json::field<&RunFontSlots::ascii>("ascii", json::STR).left_off(),
    json::field<&RunFontSlots::h_ansi>("hAnsi", json::STR).left_off(),
    json::field<&RunFontSlots::east_asia>("eastAsia", json::STR).left_off(),
    json::field<&RunFontSlots::cs>("cs", json::STR).left_off(),
    json::field<&RunFontSlots::ascii_theme>("asciiTheme", json::STR).left_off(),
    json::field<&RunFontSlots::h_ansi_theme>("hAnsiTheme", json::STR).left_off(),
    json::field<&RunFontSlots::east_asia_theme>("eastAsiaTheme", json::STR).left_off(),
    json::field<&RunFontSlots::cs_theme>("csTheme", json::STR).left_off(),
    json::field<&RunFontSlots::hint>("hint", json::STR).left_off());

// Keys follow the members' order, which is also the array form's order. So ["en-US"] sets only
// latin and leaves east_asia and bidi absent, and [] leaves all three absent.
constinit const json::RecordCodec<RunLanguageSlots, 3> RUN_LANGUAGE_SLOTS =
    json::record<RunLanguageSlots>(
        "RunLanguageSlots", json::field<&RunLanguageSlots::latin>("latin", json::STR).left_off(),
        json::field<&RunLanguageSlots::east_asia>("eastAsia", json::STR).left_off(),
        json::field<&RunLanguageSlots::bidi>("bidi", json::STR).left_off());

}  // namespace docx_layout
