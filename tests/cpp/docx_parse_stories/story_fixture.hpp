/*
 * Builds an in-memory docx from (name, XML) pairs and wires up the ReadingContext that story
 * readers take, so a test can call a reader without going through the package reader. The
 * constructor adds an empty main document when none is given, unpacks the zip, reads the main
 * part's relationships with the fixture's budget, collects the media, and then points the context
 * at the fixture's own members. Because the context holds the addresses of those members, the
 * fixture can't be copied, and it must outlive any context() it hands out.
 */
#pragma once
// A package held in memory with the reading context the story readers get
// from the package reader: its entries, the main part's relationships, the
// media and one parse budget.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "docx_parse/package_parts/media.hpp"
#include "docx_parse/stories/reading_context.hpp"
#include "docx_parse/xml/relationships.hpp"
#include "docx_parse/xml/zip_container.hpp"
#include "support/zip_fixture.hpp"

namespace docx_parse::test {

// Namespace declaration text for the w: prefix, meant to be spliced into a root element's start
// tag.
inline constexpr const char* W_NS =
    R"(xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")";

// A relationships part listing (Id, Type suffix, Target[, TargetMode]).
struct Rel {
    std::string id;
    std::string type;  // "header", "footer", "image", ...
    std::string target;
    std::string mode;
};

// Each entry gives only the Type suffix, and the shared relationship namespace URI is put in front
// of it here. TargetMode is written only when mode is non-empty. An empty list yields a bare
// Relationships element.
inline std::string rels_xml(const std::vector<Rel>& rels) {
    std::string xml =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
    for (const Rel& r : rels) {
        xml += R"(<Relationship Id=")" + r.id +
               R"(" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/)" +
               r.type + R"(" Target=")" + r.target + '"';
        if (!r.mode.empty()) xml += R"( TargetMode=")" + r.mode + '"';
        xml += "/>";
    }
    return xml + "</Relationships>";
}

class StoryPackage {
  public:
    explicit StoryPackage(std::vector<std::pair<std::string, std::string>> parts,
                          ParseLimits limits = {}, bool record_source_ordinals = false)
        : limits_(std::make_unique<ParseLimits>(limits)) {
        bool has_document = false;
        for (const auto& part : parts) has_document |= part.first == "word/document.xml";
        if (!has_document) parts.emplace_back("word/document.xml", tdx_test::document_xml(""));
        // A failed unpack records a test failure and leaves entries_ empty, so the rest of the
        // constructor still runs on an empty package.
        auto entries = read_zip_container(tdx_test::make_docx(std::move(parts)));
        EXPECT_TRUE(entries.has_value()) << entries.error().message();
        if (entries) entries_ = std::move(*entries);
        budget_ = std::make_unique<ParseBudget>(*limits_, record_source_ordinals);
        // Without a main relationships part, main_relationships_ stays default-constructed.
        if (const PackageEntry* rels =
                find_part_entry_ci(entries_, "word/_rels/document.xml.rels")) {
            auto map = read_relationships(rels->data, rels->name, *budget_);
            EXPECT_TRUE(map.has_value());
            if (map) main_relationships_ = std::move(*map);
        }
        media_ = collect_media(entries_);
        context_.main_relationships = &main_relationships_;
        context_.media = &media_;
        context_.budget = budget_.get();
        context_.seed = &seed_;
    }

    StoryPackage(const StoryPackage&) = delete;
    StoryPackage& operator=(const StoryPackage&) = delete;

    const std::vector<PackageEntry>& entries() const { return entries_; }
    const RelationshipMap& main_relationships() const { return main_relationships_; }
    const ReadingContext& context() const { return context_; }
    ParseBudget& budget() { return *budget_; }

  private:
    std::unique_ptr<ParseLimits> limits_;
    std::unique_ptr<ParseBudget> budget_;
    std::vector<PackageEntry> entries_;
    RelationshipMap main_relationships_;
    MediaCollection media_;
    std::uint32_t seed_ = 0x12345678;
    ReadingContext context_;
};

}  // namespace docx_parse::test
