// A main part deflated while it is written: the blocks show the archive's
// stream the part as it grows, at every depth, and the archive holds the
// same bytes as when the part is written first and deflated whole.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "docx_parse/model/paragraph.hpp"
#include "docx_parse/model/table.hpp"
#include "docx_parse/serializer/main_document.hpp"
#include "docx_parse_serializer/writer_results.hpp"
#include "platform/zip/archive_writer.hpp"
#include "platform/zip/deflate_pool.hpp"

namespace docx_parse::serializer {
namespace {

using writer_test::text_run;

Paragraph paragraph(std::size_t n) {
    Paragraph p;
    p.paraId = "00000001";
    p.content.push_back(ParagraphContent{text_run("Paragraph " + std::to_string(n) +
                                                  " with words enough to fill a line.")});
    return p;
}

// Paragraphs at the top, in the cells of tables and inside content controls
// (one left without any content element), past the size at which the part
// is cut into chunks.
std::vector<BlockContent> large_body() {
    std::vector<BlockContent> blocks;
    for (std::size_t n = 0; n < 3 * platform::zip::DEFLATE_SPLIT_ABOVE / 200; ++n) {
        if (n % 100 == 1) {
            Table table;
            for (int r = 0; r < 3; ++r) {
                TableRow row;
                for (int c = 0; c < 2; ++c) {
                    TableCell cell;
                    cell.content.push_back(make_block(paragraph(n)));
                    row.cells.push_back(std::move(cell));
                }
                table.rows.push_back(std::move(row));
            }
            blocks.push_back(make_block(std::move(table)));
        } else if (n % 100 == 2) {
            BlockSdt control;
            for (int k = 0; k < 40; ++k) control.content.push_back(make_block(paragraph(n)));
            blocks.push_back(make_block(std::move(control)));
        } else if (n % 100 == 3) {
            BlockSdt empty;
            empty.noContentElement = true;
            blocks.push_back(make_block(std::move(empty)));
        } else {
            blocks.push_back(make_block(paragraph(n)));
        }
    }
    return blocks;
}

class ToStream final : public TextProgress {
  public:
    explicit ToStream(platform::zip::ArchiveWriter::Stream& stream) : stream_(stream) {}
    void grew(std::string_view text) override {
        ++calls;
        stream_.grew(text);
    }
    std::size_t calls = 0;

  private:
    platform::zip::ArchiveWriter::Stream& stream_;
};

TEST(StreamedMainPart, GivesTheArchiveOfThePartWrittenWhole) {
    const std::vector<BlockContent> blocks = large_body();
    SerializerContext first;
    auto whole = write_main_document_part(blocks, nullptr, {}, first);
    ASSERT_TRUE(whole) << whole.error().message();
    ASSERT_GT(whole->size(), 2 * platform::zip::DEFLATE_SPLIT_ABOVE);
    const std::string expected =
        *platform::zip::write_archive({{{"word/document.xml", *whole}}}, {.threads = 1});

    for (unsigned threads : {1u, 3u, 8u}) {
        platform::zip::ArchiveWriter archive({.threads = threads});
        platform::zip::ArchiveWriter::Stream stream = archive.stream();
        ToStream progress(stream);
        SerializerContext context;
        std::string part;
        ASSERT_TRUE(write_main_document_part({.content = blocks}, context, part, &progress));
        EXPECT_EQ(part, *whole);
        // Once per block at every depth.
        EXPECT_GT(progress.calls, blocks.size());
        stream.finish(part);
        auto zip = archive.write({{{"word/document.xml", part}}});
        ASSERT_TRUE(zip) << zip.error();
        EXPECT_EQ(*zip, expected) << threads << " threads";
    }
}

}  // namespace
}  // namespace docx_parse::serializer
