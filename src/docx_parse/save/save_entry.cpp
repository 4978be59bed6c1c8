/*
 * Turns an opened document into the save's own input and passes it to the package writer.
 * build_save_input copies the caller's options and each story of the parsed document. It puts the
 * source paragraph IDs back into the copied body and flattens the parsed relationships into a
 * list. prepare_save then passes that input, together with the opened package's entries, to
 * save_package and returns its result as it is.
 */
#include "docx_parse/save/save_entry.hpp"

#include "docx_parse/save/package_save.hpp"

namespace docx_parse::save {

namespace {

template <class T>
std::vector<T> copy_or_empty(const std::optional<std::vector<T>>& list) {
    // An absent list and an empty one give the same result, an empty vector, so later steps never
    // need to tell them apart.
    return list ? *list : std::vector<T>{};
}

}  // namespace

SaveInput build_save_input(const ParsedDocument& parsed, const ParaIdRenameMap& renames,
                           std::string_view seed_text, const SaveOptions& options) {
    SaveInput input;
    input.seed_text = std::string(seed_text);
    input.now = options.now;
    input.modified_by = options.modified_by;
    input.update_modified_date = options.update_modified_date;
    input.compression_threads = options.compression_threads;
    // Blocks are shared handles: the copy costs a reference per block, and
    // the restoration copies only the blocks it changes, so the Document's
    // own model keeps its fresh IDs.
    input.document = parsed.document;
    restore_original_para_ids(input.document.content, renames);
    input.headers = copy_or_empty(parsed.headerEntries);
    input.footers = copy_or_empty(parsed.footerEntries);
    input.footnotes = copy_or_empty(parsed.footnotes);
    input.endnotes = copy_or_empty(parsed.endnotes);
    input.footnote_separators = copy_or_empty(parsed.footnoteSeparators);
    input.endnote_separators = copy_or_empty(parsed.endnoteSeparators);
    input.relationships.reserve(parsed.relationships.size());
    // Only the values are kept, in the order the parsed container iterates; the IDs used as keys
    // are dropped here.
    for (const auto& [id, relationship] : parsed.relationships)
        input.relationships.push_back(relationship);
    input.numbering = parsed.numbering;
    return input;
}

std::expected<std::string, DocxReadError> prepare_save(const ParsedDocument& parsed,
                                                       const ParaIdRenameMap& renames,
                                                       std::string_view seed_text,
                                                       const SaveOptions& options) {
    // The package entries come straight from the parsed document, so the writer gets the same
    // opened parts that build_save_input read from.
    return save_package(build_save_input(parsed, renames, seed_text, options),
                        parsed.packageEntries);
}

}  // namespace docx_parse::save
