#include "docx_parse/save/package_file.hpp"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

namespace docx_parse::save {

namespace {

FileWriteError system_error(int error_number) {
    return FileWriteError{
        error_number, fmt::format("{} (os error {})", std::strerror(error_number), error_number)};
}

// Closes on every path out of the write.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // The close result matters: a delayed write error may only show here.
    int close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

  private:
    int fd_;
};

struct TemporaryFile {
    std::string path;
    int fd = -1;
};

// A fresh name in the target's directory, so the final rename never crosses
// file systems. The process ID keeps two processes apart; the counter, two
// saves of one process or a leftover from an earlier run.
std::expected<TemporaryFile, FileWriteError> create_temporary(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    const std::string_view directory =
        slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    for (unsigned attempt = 0; attempt < 1000; ++attempt) {
        std::string candidate =
            fmt::format("{}.{}.{}-{}.tmp", directory, name, static_cast<long>(::getpid()), attempt);
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return TemporaryFile{std::move(candidate), fd};
        if (errno != EEXIST) return std::unexpected(system_error(errno));
    }
    return std::unexpected(system_error(EEXIST));
}

std::expected<void, FileWriteError> write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(system_error(errno));
        }
        if (written == 0)
            return std::unexpected(FileWriteError{std::nullopt, "failed to write whole buffer"});
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

// An existing target keeps its permission bits; a new one has those its
// temporary file was created with.
void keep_target_mode(std::string_view target, int fd) {
    struct stat existing {};
    if (::stat(std::string(target).c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
        ::fchmod(fd, existing.st_mode & 07777);
}

}  // namespace

std::expected<void, FileWriteError> write_package_file(std::string_view path,
                                                       std::string_view bytes) {
    if (path.find('\0') != std::string_view::npos)
        return std::unexpected(FileWriteError{std::nullopt, "path contains a NUL byte"});
    if (path.empty()) return std::unexpected(system_error(ENOENT));
    auto temporary = create_temporary(path);
    if (!temporary) return std::unexpected(std::move(temporary).error());
    FileDescriptor file(temporary->fd);
    auto fail = [&](FileWriteError error) -> std::expected<void, FileWriteError> {
        ::unlink(temporary->path.c_str());
        return std::unexpected(std::move(error));
    };
    keep_target_mode(path, file.get());
    if (auto written = write_all(file.get(), bytes); !written) return fail(written.error());
    if (file.close() != 0) return fail(system_error(errno));
    if (::rename(temporary->path.c_str(), std::string(path).c_str()) != 0)
        return fail(system_error(errno));
    return {};
}

}  // namespace docx_parse::save
