#pragma once
// The media parts of a package as the picture readers look them up, and its
// XML parts as the diagram reader looks them up.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "docx_parse/model/shared_text.hpp"

namespace docx_parse {

struct MediaEntry {
    std::string path;  // the entry's stored name
    std::optional<std::string> filename;
    std::string mimeType;
    std::string base64;
    std::string dataUrl;

    bool operator==(const MediaEntry&) const = default;
};

// Keys in first-insertion order; inserting an existing key replaces the value
// in place. One entry is shared by every key it is stored under.
class MediaCollection {
  public:
    using Item = std::pair<std::string, std::shared_ptr<const MediaEntry>>;

    void insert(std::string key, std::shared_ptr<const MediaEntry> entry) {
        auto [it, fresh] = index_.try_emplace(key, entries_.size());
        if (!fresh) {
            entries_[it->second].second = std::move(entry);
            return;
        }
        // The first key of each letter-case family is the one a
        // case-insensitive search meets first.
        folded_index_.try_emplace(ascii_fold(key), entries_.size());
        entries_.emplace_back(std::move(key), std::move(entry));
    }

    const MediaEntry* find(std::string_view key) const {
        auto it = index_.find(std::string(key));
        return it == index_.end() ? nullptr : entries_[it->second].second.get();
    }

    // The earliest entry whose key equals `key` ignoring ASCII case.
    const MediaEntry* find_ignoring_case(std::string_view key) const {
        return find_shared_ignoring_case(key).get();
    }
    // The same entry, shared, for records that keep a part of it.
    std::shared_ptr<const MediaEntry> find_shared_ignoring_case(std::string_view key) const {
        auto it = folded_index_.find(ascii_fold(key));
        return it == folded_index_.end() ? nullptr : entries_[it->second].second;
    }

    const std::vector<Item>& entries() const { return entries_; }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    std::vector<std::string> warnings;

  private:
    static std::string ascii_fold(std::string_view text) {
        std::string folded(text);
        for (char& c : folded)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return folded;
    }

    std::vector<Item> entries_;
    std::unordered_map<std::string, std::size_t> index_;
    std::unordered_map<std::string, std::size_t> folded_index_;
};

// What a picture reader learns about an image relationship.
struct ResolvedMedia {
    std::optional<SharedText> src;  // the entry's data URL, shared with it
    std::optional<std::string> mimeType;
    std::optional<std::string> filename;

    bool operator==(const ResolvedMedia&) const = default;
};

// The package's XML parts by normalised path, in first-insertion order; a
// later part of the same path replaces the bytes in place. The bytes are
// views into the package entries, which outlive every reader of the parts.
class PackageXmlParts {
  public:
    using Item = std::pair<std::string, std::string_view>;

    void insert(std::string key, std::string_view bytes) {
        auto [it, fresh] = index_.try_emplace(key, parts_.size());
        if (!fresh) {
            parts_[it->second].second = bytes;
            return;
        }
        parts_.emplace_back(std::move(key), bytes);
    }

    const std::string_view* find(std::string_view key) const {
        auto it = index_.find(std::string(key));
        return it == index_.end() ? nullptr : &parts_[it->second].second;
    }

    const std::vector<Item>& parts() const { return parts_; }

  private:
    std::vector<Item> parts_;
    std::unordered_map<std::string, std::size_t> index_;
};

// An embedded font part: its stored name and its bytes in Base64.
struct EmbeddedFontPart {
    std::string path;
    std::string base64;

    bool operator==(const EmbeddedFontPart&) const = default;
};

}  // namespace docx_parse
