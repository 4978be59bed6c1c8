#include "docx_parse/section/note_properties.hpp"

#include <cstddef>
#include <string>
#include <string_view>

#include "docx_parse/properties/element_values.hpp"
#include "docx_parse/properties/run_properties.hpp"

namespace docx_parse {

namespace {

using platform::xml::XmlElement;

// Only the first few separator children matter; a hostile element with
// thousands of them must not grow the record.
constexpr std::size_t MAX_SEPARATOR_CHILDREN = 32;
constexpr std::size_t MAX_CUSTOM_FORMAT_UTF16 = 255;

// Cuts after whole characters so that at most `limit` UTF-16 code units
// remain; a character outside the Basic Multilingual Plane counts two.
std::string truncate_utf16_units(std::string_view text, std::size_t limit) {
    std::size_t units = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        std::size_t cost = 1;
        if (lead >= 0xF0) {
            length = 4;
            cost = 2;
        } else if (lead >= 0xE0) {
            length = 3;
        } else if (lead >= 0xC0) {
            length = 2;
        }
        if (units + cost > limit) break;
        units += cost;
        i += length;
    }
    if (i > text.size()) i = text.size();
    return std::string(text.substr(0, i));
}

std::string_view separator_kind(double id) {
    if (id == -1) return "separator";
    if (id == 0) return "continuationSeparator";
    return "continuationNotice";
}

}  // namespace

NoteProperties read_note_properties(const XmlElement& note_pr, NoteKind kind) {
    NoteProperties result;
    const bool footnote = kind == NoteKind::Footnote;

    result.position = footnote ? read_choice_val(note_pr, "pos",
                                                 {"pageBottom", "beneathText", "sectEnd", "docEnd"})
                               : read_choice_val(note_pr, "pos", {"sectEnd", "docEnd"});

    if (const XmlElement* num_fmt = note_pr.child("w", "numFmt")) {
        result.numFmt = read_choice_val(
            note_pr, "numFmt",
            {"none", "bullet", "decimal", "ordinal", "chicago", "upperRoman", "lowerRoman",
             "upperLetter", "lowerLetter", "ordinalText", "cardinalText"});
        if (auto format = num_fmt->attribute("w", "format"); format && !format->empty())
            result.customNumberFormat = truncate_utf16_units(*format, MAX_CUSTOM_FORMAT_UTF16);
    }
    result.numStart = properties::child_val_number(note_pr, "numStart");
    result.numRestart =
        read_choice_val(note_pr, "numRestart", {"continuous", "eachSect", "eachPage"});

    std::vector<NoteSeparatorReference> separators;
    std::size_t considered = 0;
    for (const XmlElement& child :
         note_pr.elements_matching("w", footnote ? "footnote" : "endnote")) {
        if (considered++ == MAX_SEPARATOR_CHILDREN) break;
        auto id = child.attribute_number("w", "id");
        if (!id) continue;
        separators.push_back({std::string(separator_kind(*id)), *id});
    }
    if (!separators.empty()) result.separators = std::move(separators);
    return result;
}

std::optional<NoteProperties> read_optional_note_properties(const XmlElement* note_pr,
                                                            NoteKind kind) {
    if (note_pr == nullptr) return std::nullopt;
    NoteProperties properties = read_note_properties(*note_pr, kind);
    if (properties.empty()) return std::nullopt;
    return properties;
}

}  // namespace docx_parse
