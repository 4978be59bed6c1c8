#include "python/file_io.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include "docx_parse/package/package_reader.hpp"

namespace tdx_python {

namespace {

FileError system_error(int number) {
    return FileError{number, fmt::format("{} (os error {})", std::strerror(number), number)};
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

bool has_nul(const std::string& path) { return path.find('\0') != std::string::npos; }

FileError nul_in_path() { return FileError{std::nullopt, "file name contained an unexpected NUL byte"}; }

std::expected<void, FileError> write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(system_error(errno));
        }
        if (n == 0) return std::unexpected(FileError{std::nullopt, "failed to write whole buffer"});
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

}  // namespace

std::expected<std::string, FileError> read_whole_file(const std::string& path) {
    if (path.find('\0') != std::string::npos)
        return std::unexpected(
            FileError{std::nullopt, "file name contained an unexpected NUL byte"});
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
        return std::unexpected(FileError{std::nullopt, "not a regular file"});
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

std::expected<void, FileError> write_whole_file(const std::string& path, std::string_view bytes) {
    if (has_nul(path)) return std::unexpected(nul_in_path());
    // The bytes go to a fresh file beside the target, which then replaces
    // the target in one rename: a failed or interrupted write never leaves
    // the original file truncated or half-written.
    const auto slash = path.rfind('/');
    const std::string directory = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    struct stat target {};
    if (::stat(path.c_str(), &target) == 0 && S_ISDIR(target.st_mode))
        return std::unexpected(system_error(EISDIR));
    // The directory must exist for the error to name the path, as a plain
    // create would.
    struct stat parent {};
    if (::stat(directory.c_str(), &parent) != 0) return std::unexpected(system_error(errno));
    if (!S_ISDIR(parent.st_mode)) return std::unexpected(system_error(ENOTDIR));

    std::string temporary = path + ".XXXXXX.tmp";
    FileDescriptor file(::mkstemps(temporary.data(), 4));
    if (file.get() < 0) return std::unexpected(system_error(errno));
    // mkstemps creates 0600; a saved file gets the usual 0666 less umask, or
    // keeps the mode of the file it replaces.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const mode_t mode = ::stat(path.c_str(), &target) == 0 ? (target.st_mode & 07777)
                                                          : (0666 & ~mask);
    auto written = write_all(file.get(), bytes);
    if (written && ::fchmod(file.get(), mode) != 0) written = std::unexpected(system_error(errno));
    if (written && ::fsync(file.get()) != 0) written = std::unexpected(system_error(errno));
    if (written && ::rename(temporary.c_str(), path.c_str()) != 0)
        written = std::unexpected(system_error(errno));
    if (!written) ::unlink(temporary.c_str());
    return written;
}

}  // namespace tdx_python
