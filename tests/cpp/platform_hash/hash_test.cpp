/*
 * Checks the hashing helpers against fixed results: SHA-256 digests whole and fed in pieces, keyed
 * 64-bit XXH3 hashes, Base64 encoding and its strict decoder, and the determinism seed that folds
 * a SHA-256 hex digest and gates the save clock. The Base64 tests compare exact refusal messages.
 * The seed tests expect the seed to be checked before the clock.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/hash/base64.hpp"
#include "platform/hash/determinism_seed.hpp"
#include "platform/hash/sha256.hpp"
#include "platform/hash/xxh3.hpp"

namespace hash = platform::hash;

TEST(Sha256, KnownDigests) {
    EXPECT_EQ(hash::sha256_hex(std::string_view("")),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(hash::sha256_hex(std::string_view("abc")),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // Fed in chunks, the digest is the same.
    hash::Sha256 hasher;
    // Splitting "abc" as "a", an empty piece and "bc" checks that bytes carry across update calls
    // and that an empty update changes nothing; finish() returns raw bytes, hence to_lower_hex.
    hasher.update(std::string_view("a"));
    hasher.update(std::string_view(""));
    hasher.update(std::string_view("bc"));
    EXPECT_EQ(hash::to_lower_hex(hasher.finish()), hash::sha256_hex(std::string_view("abc")));
}

TEST(Xxh3, KeyedAndDeterministic) {
    // Empty input under key 0 must give this fixed value; the next two checks show that a key
    // repeats its hash and that keys 7 and 8 differ.
    EXPECT_EQ(hash::xxh3_64(std::string_view(""), 0), 0x2D06800538D394C2ull);
    EXPECT_EQ(hash::xxh3_64(std::string_view("para"), 7),
              hash::xxh3_64(std::string_view("para"), 7));
    EXPECT_NE(hash::xxh3_64(std::string_view("para"), 7),
              hash::xxh3_64(std::string_view("para"), 8));
}

TEST(Base64, EncodesWithCanonicalPadding) {
    struct Case {
        const char* bytes;
        const char* text;
    };
    // Lengths 0 to 6 cover each remainder mod 3: remainder 1 ends in "==", remainder 2 in one "=",
    // and a multiple of 3 has no padding, so the 6 bytes of "foobar" give 8 symbols.
    const Case cases[] = {{"", ""},
                          {"f", "Zg=="},
                          {"fo", "Zm8="},
                          {"foo", "Zm9v"},
                          {"foob", "Zm9vYg=="},
                          {"fooba", "Zm9vYmE="},
                          {"foobar", "Zm9vYmFy"}};
    for (const auto& c : cases) {
        EXPECT_EQ(hash::base64_encode(std::string_view(c.bytes)), c.text);
        auto decoded = hash::base64_decode(c.text);
        ASSERT_TRUE(decoded) << c.text;
        EXPECT_EQ(std::string(decoded->begin(), decoded->end()), c.bytes);
    }
    // Every byte value from 0 to 255, so the round trip covers NUL and bytes with the high bit
    // set.
    const std::string all_bytes = [] {
        std::string s;
        for (int i = 0; i < 256; ++i) s.push_back(static_cast<char>(i));
        return s;
    }();
    auto back = hash::base64_decode(hash::base64_encode(all_bytes));
    ASSERT_TRUE(back);
    EXPECT_EQ(std::string(back->begin(), back->end()), all_bytes);
}

// Each refusal names what is wrong: the length, or the byte and its offset.
TEST(Base64, DecodesOnlyTheCanonicalText) {
    // Length must be a multiple of 4, so lengths 3 and 2 fail first; '=' (61) followed by more
    // text, or a byte outside the alphabet, is reported with its offset.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"Zg=", "Invalid input length: 3"},
        {"Zg", "Invalid input length: 2"},
        {"Zg==Zg==", "Invalid symbol 61, offset 2."},
        {"Z===", "Invalid padding"},
        {"Zm9 ", "Invalid symbol 32, offset 3."},
        {"Zm-v", "Invalid symbol 45, offset 2."},
        {"Zm9v\xC3\xA9==", "Invalid symbol 195, offset 4."},
        {"Zh==", "Invalid last symbol 104, offset 1."},
        {"Zm9=", "Invalid last symbol 57, offset 2."},
    };
    // The last-symbol cases refuse set bits that no output byte holds. In "Zh==" one byte comes
    // from 12 bits, so the low 4 bits of 'h' (value 33, binary 100001) must be zero, while 'g'
    // (32) passes. In "Zm9=" two bytes come from 18 bits, and '9' (61, binary 111101) leaves 01 in
    // its low 2 bits.
    for (const auto& c : cases) {
        auto decoded = hash::base64_decode(c.text);
        ASSERT_FALSE(decoded) << c.text;
        EXPECT_EQ(hash::message(decoded.error()), c.message) << c.text;
    }
}

TEST(DeterminismSeed, FoldsHexDigests) {
    const std::string abc = hash::sha256_hex(std::string_view("abc"));
    std::string upper = abc;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Lower- and upper-case hex fold to the same 32-bit seed.
    EXPECT_EQ(hash::fold_sha256_hex_seed(abc), 0x49924A5Bu);
    EXPECT_EQ(hash::fold_sha256_hex_seed(upper), 0x49924A5Bu);
    // An all-'0' digest is expected to yield the named SEED_ZERO_REPLACEMENT.
    EXPECT_EQ(hash::fold_sha256_hex_seed(std::string(64, '0')), hash::SEED_ZERO_REPLACEMENT);
    // Refused: one character short of 64 or one over, a non-hex 'g', a leading sign and empty
    // text. All of them give the same message.
    const std::string bad[] = {std::string(63, '0'), std::string(65, '0'),
                               std::string(63, '0') + "g", "+" + std::string(63, '0'), ""};
    for (const auto& text : bad) {
        auto seed = hash::fold_sha256_hex_seed(text);
        ASSERT_FALSE(seed) << text;
        EXPECT_EQ(seed.error().message, "canonical determinism seed must be a SHA-256 hex digest");
    }
}

TEST(DeterminismSeed, ChecksSeedThenClock) {
    const std::string seed = hash::sha256_hex(std::string_view("abc"));
    const char* clock_error = "serializer clock must be a UTC ISO-8601 millisecond timestamp";
    struct Case {
        std::string clock;
        const char* error;
    };
    // The accepted all-'x' clock shows that digits are not checked. The refused clocks are 20
    // bytes long (no milliseconds), use lowercase 't' and 'z', or reach 25 bytes because 'é' takes
    // two.
    const Case cases[] = {
        {"2024-05-01T12:00:00.000Z", nullptr},     {"xxxxxxxxxxTxxxxxxxxxxxxZ", nullptr},
        {"2024-05-01T12:00:00Z", clock_error},     {"2024-05-01t12:00:00.000z", clock_error},
        {"2024-05-01T12:00:00.00éZ", clock_error},
    };
    for (const auto& c : cases) {
        auto ok = hash::check_save_clock(seed, c.clock);
        if (c.error == nullptr) {
            EXPECT_TRUE(ok) << c.clock;
        } else {
            ASSERT_FALSE(ok) << c.clock;
            EXPECT_EQ(ok.error().message, c.error);
        }
    }
    // Both arguments are wrong, and the seed message is reported because the seed is checked
    // first.
    auto both_bad = hash::check_save_clock("nope", "nope");
    ASSERT_FALSE(both_bad);
    EXPECT_EQ(both_bad.error().message, "canonical determinism seed must be a SHA-256 hex digest");
}
