/*
 * Rebuilds a note list keeping the first note of each numeric Id, appending one warning for each
 * note dropped.
 */
#include "docx_parse/post_read/repeated_note_ids.hpp"

#include <unordered_set>
#include <utility>

#include <fmt/format.h>

namespace docx_parse {

void drop_repeated_note_ids(std::vector<Note>& notes, std::vector<std::string>& warnings) {
    std::unordered_set<double> seen;
    std::vector<Note> kept;
    kept.reserve(notes.size());
    for (Note& note : notes) {
        // 0 and -0 are one Id.
        const double key = note.id == 0 ? 0.0 : note.id;
        // Only a new key moves the note into `kept`; the rest are discarded when `notes` is
        // replaced.
        if (seen.insert(key).second) {
            kept.push_back(std::move(note));
            continue;
        }
        // Any type other than "footnote" is worded as an endnote; the folded key is printed, so -0
        // shows as 0.
        const bool footnote = note.type == "footnote";
        warnings.push_back(
            fmt::format("{} {} appears more than once; only the first {} with this id is kept.",
                        footnote ? "Footnote" : "Endnote", key, footnote ? "footnote" : "endnote"));
    }
    notes = std::move(kept);
}

}  // namespace docx_parse
