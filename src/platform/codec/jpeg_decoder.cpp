/*
 * Decodes JPEG through libjpeg, turning library errors into a longjmp back to whichever guarded
 * function armed the jump. A JpegReader holds the decompress state and destroys it only once it
 * was created. open_header installs silent error handlers, caps library memory, points the source
 * at the span, keeps APP1 markers and reads the header. decode_rows then writes RGBA rows straight
 * into the caller's buffer. read_jpeg_info stops after the header, while decode_jpeg checks size,
 * decodes and applies the EXIF orientation.
 */
#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

#include "platform/codec/decoders.hpp"

namespace platform::codec {
namespace {

// libjpeg reports errors by calling back; we jump out of the library to the
// guarded call. The guarded functions hold only trivial locals, so the jump
// skips no destructor.
struct JpegReader {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    std::jmp_buf jump{};
    // Set only after jpeg_create_decompress returns, so the destructor never destroys state that
    // was not made.
    bool created = false;

    JpegReader() = default;
    JpegReader(const JpegReader&) = delete;
    JpegReader& operator=(const JpegReader&) = delete;
    ~JpegReader() {
        if (created) jpeg_destroy_decompress(&info);
    }
};

// Installed as error_exit. It finds the reader through client_data and jumps to the last setjmp,
// which then returns 1.
[[noreturn]] void jump_out(j_common_ptr info) {
    auto* reader = static_cast<JpegReader*>(info->client_data);
    std::longjmp(reader->jump, 1);
}

// Warnings and messages are dropped instead of printed.
void stay_quiet(j_common_ptr, int) {}
void stay_quiet_output(j_common_ptr) {}

bool open_header(JpegReader& r, std::span<const std::uint8_t> bytes, std::size_t limit) {
    r.info.err = jpeg_std_error(&r.errors);
    r.errors.error_exit = jump_out;
    r.errors.emit_message = stay_quiet;
    r.errors.output_message = stay_quiet_output;
    r.info.client_data = &r;
    // Armed before jpeg_create_decompress, so a failure even there comes back as false.
    if (setjmp(r.jump) != 0) return false;
    jpeg_create_decompress(&r.info);
    r.created = true;
    // The field is a long, so the limit is clamped to LONG_MAX before the cast.
    r.info.mem->max_memory_to_use = static_cast<long>(std::min<std::size_t>(limit, LONG_MAX));
    jpeg_mem_src(&r.info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    // APP1 markers up to 0xFFFF bytes are kept for jpeg_orientation to search.
    jpeg_save_markers(&r.info, JPEG_APP0 + 1, 0xFFFF);
    return jpeg_read_header(&r.info, TRUE) == JPEG_HEADER_OK;
}

bool decode_rows(JpegReader& r, std::uint8_t* out, std::size_t row_bytes) {
    // Re-armed here because the jump set in open_header belongs to a frame that has returned;
    // errors from here on must land in this one.
    if (setjmp(r.jump) != 0) return false;
    // The output colour space must be set before jpeg_start_decompress. Any result other than 4
    // components is refused, so each row is exactly row_bytes.
    r.info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&r.info);
    if (r.info.output_components != 4) return false;
    while (r.info.output_scanline < r.info.output_height) {
        // Each scanline goes to its own row of the buffer, indexed by the library's count of rows
        // already done.
        JSAMPROW row = out + std::size_t{r.info.output_scanline} * row_bytes;
        if (jpeg_read_scanlines(&r.info, &row, 1) != 1) return false;
    }
    jpeg_finish_decompress(&r.info);
    return true;
}

Orientation jpeg_orientation(const jpeg_decompress_struct& info) {
    constexpr std::string_view EXIF_HEADER{"Exif\0\0", 6};
    for (auto* marker = info.marker_list; marker != nullptr; marker = marker->next) {
        // Uses the first APP1 marker that begins with the six-byte Exif header and passes what
        // follows, a TIFF structure, to exif_orientation. With no such marker the answer is 1.
        if (marker->marker != JPEG_APP0 + 1 || marker->data_length < EXIF_HEADER.size()) continue;
        if (std::memcmp(marker->data, EXIF_HEADER.data(), EXIF_HEADER.size()) != 0) continue;
        return exif_orientation(
            {marker->data + EXIF_HEADER.size(), marker->data_length - EXIF_HEADER.size()});
    }
    return 1;
}

}  // namespace

std::expected<ImageInfo, CodecError> read_jpeg_info(std::span<const std::uint8_t> bytes) {
    JpegReader reader;
    // Header reads use the fixed DEFAULT_INFO_LIMIT rather than a caller's limit.
    if (!open_header(reader, bytes, DEFAULT_INFO_LIMIT))
        return std::unexpected(CodecError::Malformed);
    // Width and height are the stored ones; the orientation is reported but not applied.
    return ImageInfo{ImageFormat::Jpeg, reader.info.image_width, reader.info.image_height,
                     jpeg_orientation(reader.info)};
}

std::expected<RgbaImage, CodecError> decode_jpeg(std::span<const std::uint8_t> bytes,
                                                 std::size_t allocation_limit) {
    JpegReader reader;
    if (!open_header(reader, bytes, allocation_limit))
        return std::unexpected(CodecError::Malformed);
    const std::uint32_t width = reader.info.image_width;
    const std::uint32_t height = reader.info.image_height;
    const std::uint64_t size = std::uint64_t{width} * height * 4;
    // Zero dimensions are refused first; after that, the 4-byte-per-pixel buffer must fit within
    // the limit.
    if (width == 0 || height == 0) return std::unexpected(CodecError::Malformed);
    if (size > allocation_limit) return std::unexpected(CodecError::AllocationLimit);
    const Orientation orientation = jpeg_orientation(reader.info);
    RgbaImage image{width, height, std::vector<std::uint8_t>(size)};
    if (!decode_rows(reader, image.pixels.data(), std::size_t{width} * 4))
        return std::unexpected(CodecError::Malformed);
    // Applying the orientation can swap the dimensions; for example, value 6 turns a 4x3 decode
    // into 3x4.
    return apply_orientation(std::move(image), orientation);
}

}  // namespace platform::codec
