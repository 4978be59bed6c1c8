/*
 * Maps ICU's bidi character properties onto the program's own enums, so the level resolver sees no
 * ICU types. Each function makes a single ICU lookup on the code point, cast unchanged to UChar32.
 * bidi_class converts the direction, bracket_type converts the paired-bracket type, and
 * paired_bracket returns the bracket's partner.
 */
#include "platform/unicode/bidi_class.hpp"

#include <unicode/uchar.h>

namespace platform::unicode {

BidiClass bidi_class(char32_t c) {
    // Each ICU direction value maps to the enumerator with the same abbreviation, for example
    // U_ARABIC_NUMBER to AN.
    switch (u_charDirection(static_cast<UChar32>(c))) {
        case U_LEFT_TO_RIGHT:
            return BidiClass::L;
        case U_RIGHT_TO_LEFT:
            return BidiClass::R;
        case U_RIGHT_TO_LEFT_ARABIC:
            return BidiClass::AL;
        case U_EUROPEAN_NUMBER:
            return BidiClass::EN;
        case U_EUROPEAN_NUMBER_SEPARATOR:
            return BidiClass::ES;
        case U_EUROPEAN_NUMBER_TERMINATOR:
            return BidiClass::ET;
        case U_ARABIC_NUMBER:
            return BidiClass::AN;
        case U_COMMON_NUMBER_SEPARATOR:
            return BidiClass::CS;
        case U_DIR_NON_SPACING_MARK:
            return BidiClass::NSM;
        case U_BOUNDARY_NEUTRAL:
            return BidiClass::BN;
        case U_BLOCK_SEPARATOR:
            return BidiClass::B;
        case U_SEGMENT_SEPARATOR:
            return BidiClass::S;
        case U_WHITE_SPACE_NEUTRAL:
            return BidiClass::WS;
        case U_OTHER_NEUTRAL:
            return BidiClass::ON;
        case U_LEFT_TO_RIGHT_EMBEDDING:
            return BidiClass::LRE;
        case U_LEFT_TO_RIGHT_OVERRIDE:
            return BidiClass::LRO;
        case U_RIGHT_TO_LEFT_EMBEDDING:
            return BidiClass::RLE;
        case U_RIGHT_TO_LEFT_OVERRIDE:
            return BidiClass::RLO;
        case U_POP_DIRECTIONAL_FORMAT:
            return BidiClass::PDF;
        case U_LEFT_TO_RIGHT_ISOLATE:
            return BidiClass::LRI;
        case U_RIGHT_TO_LEFT_ISOLATE:
            return BidiClass::RLI;
        case U_FIRST_STRONG_ISOLATE:
            return BidiClass::FSI;
        case U_POP_DIRECTIONAL_ISOLATE:
            return BidiClass::PDI;
        default:
            // A direction value that no case lists falls back to L.
            return BidiClass::L;
    }
}

BracketType bracket_type(char32_t c) {
    // The bracket type is read as an integer property; every value other than open or close gives
    // None.
    switch (u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_BIDI_PAIRED_BRACKET_TYPE)) {
        case U_BPT_OPEN:
            return BracketType::Open;
        case U_BPT_CLOSE:
            return BracketType::Close;
        default:
            return BracketType::None;
    }
}

char32_t paired_bracket(char32_t c) {
    // resolve_brackets passes the result through canonical_bracket before comparing it with a
    // closer.
    return static_cast<char32_t>(u_getBidiPairedBracket(static_cast<UChar32>(c)));
}

}  // namespace platform::unicode
