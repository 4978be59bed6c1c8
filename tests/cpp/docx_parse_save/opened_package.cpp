/*
 * Shared helpers for the save tests: open_package reads bytes into an OpenedPackage, save_bytes
 * turns one back into archive bytes through prepare_save, and the other functions read an
 * archive's entries or print a parsed document as text lines. Tests compare those lines with
 * expected strings. Every helper reports a failed read or save as a non-fatal gtest failure and
 * then returns an empty value, so the test keeps running and its later checks fail on the empty
 * result. The outlines are built only from the parsed model, so a document read before and after a
 * save can be compared line for line.
 */
#include "opened_package.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "docx_parse/model/table.hpp"
#include "docx_parse/package/document_walk.hpp"
#include "docx_parse/package_parts/paragraph_text.hpp"
#include "docx_parse/save/save_entry.hpp"
#include "docx_parse/xml/zip_container.hpp"
#include "platform/hash/sha256.hpp"

namespace docx_parse::save::testing {

OpenedPackage open_package(std::string_view bytes, const ReadOptions& options) {
    OpenedPackage opened;
    // Default ParseLimits are used whatever the options hold. On failure the test is marked failed
    // and an empty OpenedPackage is returned, with an empty seed_text too.
    auto parsed = read_package(bytes, options, ParseLimits{});
    EXPECT_TRUE(parsed) << parsed.error().message();
    if (!parsed) return opened;
    opened.parsed = std::move(*parsed);
    // The rename map filled here stays with the package, and save_bytes hands it to prepare_save
    // together with the parsed model.
    assign_fresh_para_ids(opened.parsed.document.content, opened.parsed.packageEntries,
                          opened.renames);
    // The seed is the SHA-256 hex digest of the input bytes. Opening the same bytes twice
    // therefore gives the same seed and, with the same options, the same saved archive.
    opened.seed_text = platform::hash::sha256_hex(bytes);
    return opened;
}

std::string save_bytes(const OpenedPackage& opened, const SaveOptions& options) {
    auto saved = prepare_save(opened.parsed, opened.renames, opened.seed_text, options);
    EXPECT_TRUE(saved) << saved.error().message();
    // An empty string stands for a failed save; tests that need bytes check for it.
    return saved ? std::move(*saved) : std::string();
}

std::vector<std::string> entry_names(std::string_view archive) {
    std::vector<std::string> names;
    auto entries = read_zip_container(archive);
    EXPECT_TRUE(entries) << entries.error().message();
    // On a read failure the list stays empty, so a comparison of two name lists still runs and
    // fails.
    if (entries)
        for (const PackageEntry& entry : *entries) names.push_back(entry.name);
    return names;
}

std::string entry_data(std::string_view archive, std::string_view name) {
    auto entries = read_zip_container(archive);
    EXPECT_TRUE(entries) << entries.error().message();
    if (entries)
        for (const PackageEntry& entry : *entries)
            if (entry.name == name) return entry.data;
    ADD_FAILURE() << "no entry " << name;
    return {};
}

std::string body_outline(const ParsedDocument& parsed) {
    std::vector<const Paragraph*> paragraphs;
    // Paragraphs are gathered through the whole content, table cells included, so a cell's
    // paragraphs also get a line.
    collect_paragraphs(parsed.document.content, paragraphs);
    std::vector<const Table*> tables;
    collect_tables(parsed.document.content, tables);
    std::string out;
    // All tables come before all paragraphs, so the outline records each table's shape but not
    // where it stood. Example: one table with one row of two cells gives "table 2".
    for (const Table* table : tables) {
        out += "table";
        for (const TableRow& row : table->rows) out += ' ' + std::to_string(row.cells.size());
        out += '\n';
    }
    for (const Paragraph* paragraph : paragraphs) {
        // A paragraph without an ID prints "-", as in "-:b".
        out += paragraph->paraId.value_or("-");
        out += ':';
        out += paragraph_plain_text(paragraph->content);
        out += '\n';
    }
    return out;
}

namespace {

void outline_stories(const std::optional<std::vector<HeaderFooterEntry>>& entries,
                     std::string& out) {
    // An absent list adds nothing, and so does an empty one.
    if (!entries) return;
    for (const HeaderFooterEntry& entry : *entries) {
        out += entry.story.type + ' ' + entry.relId;
        // Only a text watermark is named as such; any other watermark value is reported as a
        // picture.
        if (entry.story.watermark)
            out += std::holds_alternative<TextWatermark>(entry.story.watermark->value)
                       ? " text watermark"
                       : " picture watermark";
        out += '\n';
        std::vector<const Paragraph*> paragraphs;
        collect_paragraphs(entry.story.content, paragraphs);
        // Each paragraph's plain text goes on its own line, indented two spaces under its story's
        // line.
        for (const Paragraph* paragraph : paragraphs)
            out += "  " + paragraph_plain_text(paragraph->content) + '\n';
    }
}

}  // namespace

std::string header_footer_outline(const ParsedDocument& parsed) {
    std::string out;
    // Headers are listed before footers, each in stored order.
    outline_stories(parsed.headerEntries, out);
    outline_stories(parsed.footerEntries, out);
    return out;
}

std::string comments_outline(const ParsedDocument& parsed) {
    std::string out;
    if (!parsed.document.comments) return out;
    // One line per comment: ID, author, then the parent ID, or "-" when there is none.
    for (const Comment& comment : *parsed.document.comments) {
        // An empty author is written as none, which reads as the default.
        out += fmt::format("{} {} {}\n", comment.id,
                           comment.author.empty() ? "Unknown" : comment.author,
                           comment.parentId ? std::to_string(*comment.parentId) : "-");
        for (const Paragraph& paragraph : comment.content)
            out += "  " + paragraph_plain_text(paragraph.content) + '\n';
    }
    return out;
}

}  // namespace docx_parse::save::testing
