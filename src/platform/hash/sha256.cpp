/*
 * Keeps an EVP context behind a void pointer so the header needs no OpenSSL types, and turns every
 * EVP failure into std::bad_alloc. The one-shot helpers build a fresh hasher, feed it once and
 * finish it; the hex helpers add the lower-case text form.
 */
#include "platform/hash/sha256.hpp"

#include <openssl/evp.h>

#include <new>

namespace platform::hash {

void Sha256::ContextDeleter::operator()(void* ctx) const noexcept {
    EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(ctx));
}

Sha256::Sha256() : ctx_(EVP_MD_CTX_new()) {
    if (!ctx_ ||
        EVP_DigestInit_ex(static_cast<EVP_MD_CTX*>(ctx_.get()), EVP_sha256(), nullptr) != 1)
        throw std::bad_alloc();
}

void Sha256::update(std::span<const std::uint8_t> bytes) {
    // Empty input returns before EVP sees it, so an empty span's data pointer is never passed on.
    if (bytes.empty()) return;
    if (EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(ctx_.get()), bytes.data(), bytes.size()) != 1)
        throw std::bad_alloc();
}

void Sha256::update(std::string_view bytes) {
    update(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

Sha256Digest Sha256::finish() {
    Sha256Digest digest{};
    unsigned int length = 0;
    // The length check ensures all 32 array bytes came from the digest.
    if (EVP_DigestFinal_ex(static_cast<EVP_MD_CTX*>(ctx_.get()), digest.data(), &length) != 1 ||
        length != digest.size())
        throw std::bad_alloc();
    return digest;
}

Sha256Digest sha256(std::span<const std::uint8_t> bytes) {
    Sha256 hasher;
    hasher.update(bytes);
    return hasher.finish();
}

Sha256Digest sha256(std::string_view bytes) {
    Sha256 hasher;
    hasher.update(bytes);
    return hasher.finish();
}

std::string to_lower_hex(std::span<const std::uint8_t> bytes) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string out(bytes.size() * 2, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The high nibble comes first, so 0xAB gives "ab".
        out[2 * i] = DIGITS[bytes[i] >> 4];
        out[2 * i + 1] = DIGITS[bytes[i] & 0x0F];
    }
    return out;
}

std::string sha256_hex(std::span<const std::uint8_t> bytes) {
    return to_lower_hex(sha256(bytes));
}

std::string sha256_hex(std::string_view bytes) {
    return to_lower_hex(sha256(bytes));
}

}  // namespace platform::hash
