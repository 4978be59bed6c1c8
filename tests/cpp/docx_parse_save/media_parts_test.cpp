// Pictures carried as data URLs become media parts numbered above the
// package's own, with the extension and content type their type or their
// bytes show, and watermarks reach them through their own header's
// relationships.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "docx_parse/save/media_parts.hpp"
#include "docx_parse/save/package_save.hpp"
#include "docx_parse/save/watermark_media.hpp"
#include "opened_package.hpp"
#include "platform/hash/base64.hpp"
#include "support/zip_fixture.hpp"

namespace docx_parse::save {
namespace {

using testing::entry_data;
using testing::entry_names;
using testing::open_package;
using testing::save_bytes;

using testing::NOW;
using testing::PNG_BYTES;
using testing::SEED;

// Builds a base64 data URL from a MIME type and raw bytes.
std::string data_url(std::string_view type, std::string_view bytes) {
    return "data:" + std::string(type) + ";base64," + platform::hash::base64_encode(bytes);
}

using testing::store_of;

TEST(MediaParts, DataUrlsGiveBytesAndExtension) {
    struct Case {
        std::string url;
        std::string extension;  // empty: the error below
        std::string error = {};
    };
    // A malformed URL ends the message here. A payload that fails base64 decoding adds " base64"
    // to it.
    const std::string bad = "canonical encoding failed: S13 package save: invalid image data URL";
    // The extension comes from the MIME subtype where it is known, with x-emf giving emf. The
    // malformed cases are an empty type, an empty payload, a missing ";base64", an uppercase
    // scheme, a character outside base64, and a length that is not a multiple of four.
    const Case cases[] = {
        {data_url("image/png", PNG_BYTES), "png"},
        {data_url("image/jpeg", "x"), "jpeg"},
        {data_url("image/jpg", "x"), "jpg"},
        {data_url("image/x-emf", "x"), "emf"},
        {data_url("image/wmf", "x"), "wmf"},
        // A type we do not know follows the bytes, else stays binary.
        {data_url("image/x-icon", PNG_BYTES), "png"},
        {data_url("application/unknown", "plain"), "bin"},
        {"data:;base64,AAAA", "", bad},
        {"data:image/png;base64,", "", bad},
        {"data:image/png,AAAA", "", bad},
        {"DATA:image/png;base64,AAAA", "", bad},
        {"data:image/png;base64,AA!A", "", bad + " base64"},
        {"data:image/png;base64,AAA", "", bad + " base64"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        auto image = parse_image_data_url(c.url);
        if (!c.error.empty()) {
            ASSERT_FALSE(image);
            EXPECT_EQ(image.error().message(), c.error);
            continue;
        }
        ASSERT_TRUE(image) << image.error().message();
        EXPECT_EQ(image->extension, c.extension);
    }
    // Shows that jpg maps to image/jpeg and that bin falls back to application/octet-stream.
    EXPECT_EQ(content_type_for_extension("jpg"), "image/jpeg");
    EXPECT_EQ(content_type_for_extension("emf"), "image/x-emf");
    EXPECT_EQ(content_type_for_extension("bin"), "application/octet-stream");
}

// Only names of the form imageN.ext count. image.png has no number, image9 has no extension and
// photo12.png has another stem, so the result is 7 even though 9 and 12 appear. An empty store
// gives 0.
TEST(MediaParts, NumbersFollowTheHighestImagePart) {
    const std::vector<PackageEntry> entries = {{"word/media/image7.png", ""},
                                               {"word/media/image.png", ""},
                                               {"word/media/image9", ""},
                                               {"word/media/photo12.png", ""},
                                               {"word/media/image3.jpeg", ""}};
    EXPECT_EQ(highest_media_number(store_of(entries)), 7u);
    EXPECT_EQ(highest_media_number(store_of({})), 0u);
}

// Content types for jpeg already exist, so nothing is added for them. "PNG" differs in case, so a
// lowercase png default is still added. gif is requested but no gif part exists, so it is skipped.
// New defaults are appended before </Types> with double quotes, in the order the extensions are
// passed.
TEST(MediaParts, ContentTypesGainMissingDefaults) {
    const std::string types =
        "<Types><Default Extension='jpeg' ContentType='image/jpeg'/>"
        "<Default Extension=\"PNG\" ContentType=\"image/png\"/></Types>";
    const std::vector<PackageEntry> entries = {{"[Content_Types].xml", types},
                                               {"word/media/image1.png", ""},
                                               {"word/media/image2.jpeg", ""},
                                               {"word/media/image3.emf", ""}};
    auto store = store_of(entries);
    add_media_content_types(store, {"png", "jpeg", "emf", "gif"});
    EXPECT_EQ(*store.current_part_bytes("[Content_Types].xml"),
              "<Types><Default Extension='jpeg' ContentType='image/jpeg'/>"
              "<Default Extension=\"PNG\" ContentType=\"image/png\"/>"
              "<Default Extension=\"png\" ContentType=\"image/png\"/>"
              "<Default Extension=\"emf\" ContentType=\"image/x-emf\"/></Types>");
}

constexpr std::string_view REL =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
using testing::W_NS;

std::string relationships(std::string_view inner) {
    return "<Relationships "
           "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
           std::string(inner) + "</Relationships>";
}

// Builds an internal relationship, since there is no TargetMode, whose type is REL plus the given
// suffix.
std::string media_relationship(std::string_view id, std::string_view type,
                               std::string_view target) {
    return "<Relationship Id=\"" + std::string(id) + "\" Type=\"" + std::string(REL) +
           std::string(type) + "\" Target=\"" + std::string(target) + "\"/>";
}

// Builds a header entry for relId whose story carries the picture watermark.
HeaderFooterEntry picture_header(std::string rel_id, PictureWatermark mark) {
    HeaderFooterEntry entry;
    entry.relId = std::move(rel_id);
    entry.story.type = "header";
    entry.story.watermark = Watermark{std::move(mark)};
    return entry;
}

// image4.png already exists, so the shared data URL is written once as image5.png and no
// image6.png is created. Neither header had a relationships part, so each gets one, and the image
// relationship is rId1 in both. The content types gain a png default.
TEST(WatermarkMedia, HeadersShareOneMediaPartPerDataUrl) {
    const std::vector<PackageEntry> entries = {
        {"[Content_Types].xml", "<Types></Types>"},
        {"word/document.xml", tdx_test::document_xml("")},
        {"word/_rels/document.xml.rels",
         relationships(media_relationship("rId1", "header", "header1.xml") +
                       media_relationship("rId2", "header", "header2.xml"))},
        {"word/media/image4.png", PNG_BYTES},
    };
    PictureWatermark mark;
    mark.dataUrl = data_url("image/png", PNG_BYTES);
    std::vector<HeaderFooterEntry> headers = {picture_header("rId1", mark),
                                              picture_header("rId2", mark)};
    // The index is how write_watermark_media finds the part name behind each header's relId.
    RelationshipMap index;
    index.insert({"rId1", std::string(REL) + "header", "header1.xml", TargetMode::Internal});
    index.insert({"rId2", std::string(REL) + "header", "header2.xml", TargetMode::Internal});
    auto store = store_of(entries);
    ASSERT_TRUE(write_watermark_media(headers, index, store));

    EXPECT_EQ(*store.current_part_bytes("word/media/image5.png"), PNG_BYTES);
    EXPECT_FALSE(store.contains("word/media/image6.png"));
    for (const char* name : {"word/_rels/header1.xml.rels", "word/_rels/header2.xml.rels"}) {
        auto rels = store.current_part_bytes(name);
        ASSERT_TRUE(rels) << name;
        EXPECT_NE(rels->find(media_relationship("rId1", "image", "media/image5.png")),
                  std::string::npos)
            << *rels;
    }
    for (const HeaderFooterEntry& header : headers)
        EXPECT_EQ(std::get<PictureWatermark>(header.story.watermark->value).relId, "rId1");
    EXPECT_EQ(*store.current_part_bytes("[Content_Types].xml"),
              "<Types><Default Extension=\"png\" ContentType=\"image/png\"/></Types>");
}

TEST(WatermarkMedia, KeptAndReusedRelationships) {
    // The header's part holds rId3 of a non-image type that points at ./media/image2.png, and rId4
    // that points at image9.png.
    const std::vector<PackageEntry> entries = {
        {"word/_rels/header1.xml.rels",
         relationships(media_relationship("rId3", "other", "./media/image2.png") +
                       media_relationship("rId4", "image", "media/image9.png"))},
    };
    RelationshipMap index;
    index.insert({"rId1", std::string(REL) + "header", "header1.xml", TargetMode::Internal});
    struct Case {
        std::string name;
        PictureWatermark mark;
        std::optional<std::string> rel_id;
    };
    PictureWatermark valid;
    valid.relId = "rId4";
    valid.mediaPath = "word/media/image2.png";
    // rId77 is not in the header's part. Its media path word/media/image2.png resolves to the same
    // part as rId3's "./media/image2.png", so rId3 is reused.
    PictureWatermark stale;
    stale.relId = "rId77";
    stale.mediaPath = "word/media/image2.png";
    PictureWatermark bad_url;
    bad_url.dataUrl = "data:;base64,AAAA";
    const Case cases[] = {
        {"a relationship that exists is kept", valid, "rId4"},
        {"a target already related is reused whatever its type", stale, "rId3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<HeaderFooterEntry> headers = {picture_header("rId1", c.mark)};
        auto store = store_of(entries);
        ASSERT_TRUE(write_watermark_media(headers, index, store));
        EXPECT_EQ(std::get<PictureWatermark>(headers[0].story.watermark->value).relId, c.rel_id);
        // In both cases the store keeps its single entry, so nothing is added and no new
        // relationship or media part is written.
        EXPECT_EQ(store.entries().size(), 1u);
    }
    std::vector<HeaderFooterEntry> headers = {picture_header("rId1", bad_url)};
    auto store = store_of(entries);
    auto refused = write_watermark_media(headers, index, store);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(),
              "canonical encoding failed: S13 package save: invalid image data URL");
}

TEST(WatermarkMedia, SaveRefusesAnInvalidDataUrlAndLeavesTheInputAlone) {
    const std::vector<PackageEntry> entries = {
        {"word/document.xml", tdx_test::document_xml("")},
        {"word/_rels/document.xml.rels",
         relationships(media_relationship("rId1", "header", "h.xml"))},
        {"word/h.xml", "<w:hdr xmlns:w=\"" + std::string(W_NS) + "\"/>"},
    };
    SaveInput input;
    input.seed_text = std::string(SEED);
    input.now = std::string(NOW);
    input.relationships = {{"rId1", std::string(REL) + "header", "h.xml", TargetMode::Internal}};
    PictureWatermark mark;
    mark.dataUrl = "data:;base64,AAAA";
    input.headers = {picture_header("rId1", mark)};
    // The data URL error from the watermark step comes back through save_package with the same
    // message.
    auto saved = save_package(input, entries);
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().message(),
              "canonical encoding failed: S13 package save: invalid image data URL");
}

TEST(WatermarkMedia, HeaderWithoutRelationshipsGetsItsOwnImageRelationship) {
    // The shape's imagedata names rId5, which exists only in the main part's relationships. The
    // header itself has none.
    const std::string shape =
        "<w:p><w:r><w:pict><v:shape id=\"WordPictureWatermark1\" type=\"#_x0000_t75\" "
        "style=\"width:100pt;height:50pt\"><v:imagedata r:id=\"rId5\" o:title=\"mark\" "
        "gain=\"19661f\"/></v:shape></w:pict></w:r></w:p>";
    const std::string header =
        "<w:hdr xmlns:w=\"" + std::string(W_NS) +
        "\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
        "xmlns:v=\"urn:schemas-microsoft-com:vml\" "
        "xmlns:o=\"urn:schemas-microsoft-com:office:office\">" +
        shape + "<w:p><w:r><w:t>top</w:t></w:r></w:p></w:hdr>";
    const std::string source = tdx_test::make_docx({
        {"word/document.xml",
         tdx_test::document_xml("<w:p/><w:sectPr><w:headerReference w:type=\"default\" "
                                "r:id=\"rId9\"/></w:sectPr>")},
        {"word/_rels/document.xml.rels",
         relationships(media_relationship("rId9", "header", "header1.xml") +
                       media_relationship("rId5", "image", "media/image1.png"))},
        {"word/header1.xml", header},
        {"word/media/image1.png", PNG_BYTES},
    });
    auto opened = open_package(source);
    const std::string saved = save_bytes(opened, {.now = std::string(NOW)});
    const std::string rels = entry_data(saved, "word/_rels/header1.xml.rels");
    // The header gets its own part with rId1 pointing at the existing media/image1.png, and no new
    // media part is written for it.
    EXPECT_NE(rels.find(media_relationship("rId1", "image", "media/image1.png")), std::string::npos)
        << rels;
    const std::string written = entry_data(saved, "word/header1.xml");
    EXPECT_NE(written.find("<v:imagedata r:id=\"rId1\""), std::string::npos) << written;
    // One watermark shape, and a second save of the reopened package
    // writes the same header.
    EXPECT_EQ(written.find("v:imagedata", written.find("v:imagedata") + 1), std::string::npos);
    auto reopened = open_package(saved);
    const std::string again = save_bytes(reopened, {.now = std::string(NOW)});
    EXPECT_EQ(entry_data(again, "word/header1.xml"), written);
    EXPECT_EQ(entry_names(again), entry_names(saved));
}

}  // namespace
}  // namespace docx_parse::save
