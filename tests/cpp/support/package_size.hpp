#pragma once
// How much work a package is for the tests that walk the corpus, and which
// packages the sanitized tree leaves to Release. Free of the test data's
// location, so the fuzz replay driver shares it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace testing_support {

// True in a tree built with AddressSanitizer, where a package costs about
// ten times its Release time.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool SANITIZED_TREE = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool SANITIZED_TREE = true;
#else
inline constexpr bool SANITIZED_TREE = false;
#endif
#else
inline constexpr bool SANITIZED_TREE = false;
#endif

// The bytes of a package's XML parts (".xml" and ".rels") once inflated, as
// its central directory states them; 0 for an archive whose directory does
// not read, so that it is never left out for its size.
inline std::uint64_t package_xml_bytes(std::string_view archive) {
    auto number = [&](std::size_t at, int width) -> std::uint64_t {
        std::uint64_t value = 0;
        for (int i = width - 1; i >= 0; --i)
            value = (value << 8) |
                    static_cast<unsigned char>(archive[at + static_cast<std::size_t>(i)]);
        return value;
    };
    if (archive.size() < 22) return 0;
    std::size_t end = archive.size() - 22;
    while (number(end, 4) != 0x06054b50) {
        if (end == 0 || archive.size() - end > 22 + 65535) return 0;
        --end;
    }
    std::uint64_t total = 0;
    std::size_t at = number(end + 16, 4);
    for (std::uint64_t entry = number(end + 10, 2); entry > 0; --entry) {
        if (at + 46 > archive.size() || number(at, 4) != 0x02014b50) return 0;
        const std::size_t name_length = number(at + 28, 2);
        if (at + 46 + name_length > archive.size()) return 0;
        const std::string_view name(archive.data() + at + 46, name_length);
        if (name.ends_with(".xml") || name.ends_with(".rels")) total += number(at + 24, 4);
        at += 46 + name_length + number(at + 30, 2) + number(at + 32, 2);
    }
    return total;
}

// Packages whose XML parts hold more than this are walked in Release only:
// under the sanitizers the larger ones would take most of the tests' time,
// while the smaller packages of every folder reach the same code.
inline constexpr std::uint64_t SANITIZED_TREE_PACKAGE_XML_BYTES = 128u << 10;

// True when a walk in this tree leaves the package to Release.
inline bool left_to_release(std::string_view archive) {
    return SANITIZED_TREE && package_xml_bytes(archive) > SANITIZED_TREE_PACKAGE_XML_BYTES;
}

}  // namespace testing_support
