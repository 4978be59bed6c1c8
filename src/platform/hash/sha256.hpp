#pragma once
// SHA-256 over OpenSSL's EVP interface, and the lower-case hex form in which
// digests travel (fingerprints, determinism seeds, part hashes).

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace platform::hash {

using Sha256Digest = std::array<std::uint8_t, 32>;

// Incremental digest; the EVP context is owned here and freed with the object.
// A context that cannot be allocated is an allocation failure like any other
// and is reported as std::bad_alloc.
class Sha256 {
  public:
    Sha256();
    Sha256(Sha256&&) noexcept = default;
    Sha256& operator=(Sha256&&) noexcept = default;
    ~Sha256() = default;

    void update(std::span<const std::uint8_t> bytes);
    void update(std::string_view bytes);
    // Ends the digest; the object may not be updated afterwards.
    Sha256Digest finish();

  private:
    struct ContextDeleter {
        void operator()(void* ctx) const noexcept;
    };
    std::unique_ptr<void, ContextDeleter> ctx_;
};

Sha256Digest sha256(std::span<const std::uint8_t> bytes);
Sha256Digest sha256(std::string_view bytes);

// Two lower-case hexadecimal digits per byte, high nibble first.
std::string to_lower_hex(std::span<const std::uint8_t> bytes);

// The 64-digit lower-case hex digest of the bytes.
std::string sha256_hex(std::span<const std::uint8_t> bytes);
std::string sha256_hex(std::string_view bytes);

}  // namespace platform::hash
