// A package file is replaced whole or not at all.

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "docx_parse/save/package_file.hpp"

namespace docx_parse::save {
namespace {

namespace fs = std::filesystem;

// Reads the whole file as bytes, with no newline translation. A file that cannot be opened reads
// as an empty string.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PackageFile : public ::testing::Test {
  protected:
    void SetUp() override {
        // Each test gets its own directory, named after the process and the test, so concurrent
        // runs do not share files. Anything left from an earlier run is removed first.
        dir_ = fs::temp_directory_path() /
               ("tdx-package-file-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ignored;
        // Owner rights are restored first because one test makes the directory read-only, which
        // would stop remove_all. Errors are ignored so that cleanup never fails a test.
        fs::permissions(dir_, fs::perms::owner_all, ignored);
        fs::remove_all(dir_, ignored);
    }
    // Only the files a test made itself: no temporary is left behind.
    std::size_t file_count() const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
    }
    fs::path dir_;
};

TEST_F(PackageFile, CreatesAndReplacesWholeFiles) {
    const fs::path target = dir_ / "out.docx";
    ASSERT_TRUE(write_package_file(target.string(), "first, longer contents"));
    EXPECT_EQ(read_file(target), "first, longer contents");
    // umask can only be read by setting it, so it is set to zero and put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    // A newly created package gets the usual 0666 less the umask.
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);

    ::chmod(target.c_str(), 0640);
    // Four bytes with a NUL inside show that the contents are written as bytes and not as a C
    // string.
    ASSERT_TRUE(write_package_file(target.string(), std::string("PK\0\x01", 4)));
    EXPECT_EQ(read_file(target), std::string("PK\0\x01", 4));
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(file_count(), 1u);
}

TEST_F(PackageFile, FailuresLeaveTheTargetAsItWas) {
    const fs::path target = dir_ / "kept.docx";
    { std::ofstream(target, std::ios::binary) << "original"; }
    fs::create_directories(dir_ / "folder");

    struct Case {
        std::string path;
        std::optional<int> error_number;
    };
    // A missing parent folder and a path that is a folder fail with their OS error numbers. A name
    // with an embedded NUL fails with no error number at all.
    const Case cases[] = {
        {(dir_ / "missing" / "out.docx").string(), ENOENT},
        {(dir_ / "folder").string(), EISDIR},
        {std::string("bad\0name", 8), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto written = write_package_file(c.path, "new");
        ASSERT_FALSE(written);
        EXPECT_EQ(written.error().error_number, c.error_number);
        if (c.error_number) {
            // OS failures carry the strerror text followed by the number, as "... (os error N)".
            EXPECT_EQ(written.error().message, std::string(std::strerror(*c.error_number)) +
                                                   " (os error " + std::to_string(*c.error_number) +
                                                   ")");
        }
    }
    // Only kept.docx and the folder remain, so no failed write left a temporary file behind.
    EXPECT_EQ(file_count(), 2u);

    // A write that stops part-way: the file-size limit holds for every user.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // With SIGXFSZ ignored, a write past the 1024-byte soft limit fails with EFBIG instead of
    // ending the process. The 4096 bytes written cross that limit.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    auto cut = write_package_file(target.string(), std::string(4096, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    ASSERT_FALSE(cut);
    EXPECT_EQ(cut.error().error_number, EFBIG);
    // The cut-off write left the original bytes in place and no partial file.
    EXPECT_EQ(read_file(target), "original");
    EXPECT_EQ(file_count(), 2u);

    // Permission checks do not hold for a privileged user.
    if (::geteuid() == 0) return;
    // With the folder read and exec only, nothing new can be created in it. The write is refused
    // with EACCES even though the target file itself stays writable, and the target keeps its
    // bytes.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    auto refused = write_package_file(target.string(), "new");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().error_number, EACCES);
    EXPECT_EQ(read_file(target), "original");
}

}  // namespace
}  // namespace docx_parse::save
