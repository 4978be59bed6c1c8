#pragma once
// The inflated bytes of one package entry. After the open, a large part
// that only a save or an occasional read needs again (the main part of a
// long document) gives its inflated bytes back and keeps the archive's
// Deflate stream for them instead, inflated again on the first read and
// held from then on: while nobody reads it, it costs its compressed size.
// Reads like the `const std::string` it stands for; copies share the kept
// stream and what it inflates to, both immutable, so reads on several
// threads at once are safe as with a string.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace docx_parse {

class EntryBytes {
  public:
    using size_type = std::string::size_type;
    static constexpr size_type npos = std::string::npos;

    EntryBytes() = default;
    EntryBytes(std::string bytes) : bytes_(std::move(bytes)) {}  // NOLINT
    EntryBytes(std::string_view bytes) : bytes_(bytes) {}       // NOLINT
    EntryBytes(const char* bytes) : bytes_(bytes) {}            // NOLINT
    EntryBytes& operator=(std::string bytes) {
        bytes_ = std::move(bytes);
        deflated_.reset();
        return *this;
    }
    EntryBytes& operator=(std::string_view bytes) { return *this = std::string(bytes); }
    EntryBytes& operator=(const char* bytes) { return *this = std::string(bytes); }

    // The bytes, inflated first if only their stream is kept.
    const std::string& str() const { return deflated_ ? deflated_->inflated() : bytes_; }
    operator const std::string&() const { return str(); }  // NOLINT
    operator std::string_view() const { return str(); }    // NOLINT

    // Known without inflating.
    size_type size() const { return deflated_ ? deflated_->size : bytes_.size(); }
    bool empty() const { return size() == 0; }

    const char* data() const { return str().data(); }
    std::string::const_iterator begin() const { return str().begin(); }
    std::string::const_iterator end() const { return str().end(); }
    char operator[](size_type at) const { return str()[at]; }
    size_type find(std::string_view text, size_type from = 0) const {
        return str().find(text, from);
    }
    size_type find(char c, size_type from = 0) const { return str().find(c, from); }
    std::string substr(size_type from, size_type count = npos) const {
        return str().substr(from, count);
    }
    bool starts_with(std::string_view text) const { return str().starts_with(text); }
    int compare(std::string_view text) const { return str().compare(text); }

    friend bool operator==(const EntryBytes& a, const EntryBytes& b) { return a.str() == b.str(); }
    friend bool operator==(const EntryBytes& a, std::string_view b) { return a.str() == b; }
    friend bool operator==(const EntryBytes& a, const std::string& b) { return a.str() == b; }
    friend bool operator==(const EntryBytes& a, const char* b) { return a.str() == b; }

    // Gives the bytes back and keeps `stream`, the Deflate stream they were
    // inflated from whole, in their place.
    void keep_deflated(std::span<const std::byte> stream);
    // Whether only the stream is held (the bytes not inflated since).
    bool deflated() const;

  private:
    struct Deflated {
        std::string stream;
        size_type size = 0;
        mutable std::once_flag once;
        mutable std::string bytes;
        const std::string& inflated() const;
    };
    std::string bytes_;
    std::shared_ptr<const Deflated> deflated_;
};

}  // namespace docx_parse
