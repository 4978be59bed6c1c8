#include "python/open_document.hpp"

#include "docx_parse/package/package_reader.hpp"
#include "platform/hash/sha256.hpp"

namespace tdx_python {

std::expected<std::unique_ptr<DocumentRecord>, docx_edit::EngineError> open_document(
    std::string_view input, const docx_parse::ParseLimits& limits) {
    // The read seeds its determinism from the package's hash too; hashed
    // once here, the package is read once for it.
    std::string seed_text = platform::hash::sha256_hex(input);
    docx_parse::ReadOptions options;
    options.determinism_seed = seed_text;
    docx_parse::ReadFindings findings;
    auto parsed = docx_parse::read_package(input, options, limits, findings);
    if (!parsed) return std::unexpected(docx_edit::EngineError(std::move(parsed).error()));

    auto record = std::make_unique<DocumentRecord>();
    record->parsed = std::move(*parsed);
    if (findings.paraIdsRepeat) {
        docx_parse::assign_fresh_para_ids(record->parsed.document.content,
                                          record->parsed.packageEntries, record->para_id_renames);
    }
    // The document keeps none of these.
    record->parsed.embeddedFonts = {};
    record->parsed.fontTableRelationships.reset();
    record->parsed.canonicalText.reset();
    record->parsed.fingerprint.reset();
    record->seed_text = std::move(seed_text);
    return record;
}

}  // namespace tdx_python
