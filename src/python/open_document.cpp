#include "python/open_document.hpp"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include "docx_parse/package/package_reader.hpp"
#include "platform/hash/sha256.hpp"

namespace tdx_python {

namespace {

FileReadError system_error(int number) {
    return FileReadError{number, fmt::format("{} (os error {})", std::strerror(number), number)};
}

// Closes the descriptor on every path out of the read.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }

  private:
    int fd_;
};

}  // namespace

std::expected<std::string, FileReadError> read_whole_file(const std::string& path) {
    if (path.find('\0') != std::string::npos)
        return std::unexpected(
            FileReadError{std::nullopt, "file name contained an unexpected NUL byte"});
    // Non-blocking, so opening a FIFO without a writer returns at once and
    // the type check below can refuse it.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0) return std::unexpected(system_error(errno));
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) return std::unexpected(system_error(errno));
    if (S_ISDIR(status.st_mode)) return std::unexpected(system_error(EISDIR));
    // Devices, FIFOs and sockets may never end, or hand out different bytes
    // on every read.
    if (!S_ISREG(status.st_mode))
        return std::unexpected(FileReadError{std::nullopt, "not a regular file"});
    const auto size = static_cast<std::uint64_t>(status.st_size);
    if (size > docx_parse::MAX_PACKAGE_BYTES) return std::unexpected(system_error(EFBIG));

    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(size));
    char chunk[65536];
    while (true) {
        const ssize_t n = ::read(file.get(), chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return std::unexpected(system_error(errno));
        }
        if (n == 0) break;
        // A file that grows while it is read is held to the same bound.
        if (bytes.size() + static_cast<std::size_t>(n) > docx_parse::MAX_PACKAGE_BYTES)
            return std::unexpected(system_error(EFBIG));
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    return bytes;
}

std::expected<std::unique_ptr<DocumentRecord>, docx_edit::EngineError> open_document(
    const std::string& input, const docx_parse::ParseLimits& limits) {
    docx_parse::ReadOptions options;
    auto parsed = docx_parse::read_package(std::string_view(input), options, limits);
    if (!parsed) return std::unexpected(docx_edit::EngineError(std::move(parsed).error()));

    auto record = std::make_unique<DocumentRecord>();
    record->parsed = std::move(*parsed);
    docx_parse::assign_fresh_para_ids(record->parsed.document.content,
                                      record->parsed.packageEntries, record->para_id_renames);
    // The document keeps none of these.
    record->parsed.embeddedFonts = {};
    record->parsed.fontTableRelationships.reset();
    record->parsed.canonicalText.reset();
    record->parsed.fingerprint.reset();
    record->seed_text = platform::hash::sha256_hex(std::string_view(input));
    return record;
}

}  // namespace tdx_python
