#pragma once
// An immutable text shared by reference count: copies hold the one text,
// never a copy of it. A picture's source is the media entry's data URL,
// often megabytes long and shown by many pictures; an editing document
// writes one marks key for every run of a formatting. Empty when made
// empty or once moved from.

#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

class SharedText {
  public:
    SharedText() noexcept = default;
    explicit SharedText(std::string text)
        : text_(std::make_shared<const std::string>(std::move(text))) {}
    // An aliasing pointer may keep its owner alive.
    explicit SharedText(std::shared_ptr<const std::string> text) : text_(std::move(text)) {}

    const std::string& str() const { return text_ ? *text_ : empty(); }
    std::string_view view() const { return str(); }
    bool shares_storage_with(const SharedText& other) const { return text_ == other.text_; }

    bool operator==(const SharedText& other) const {
        return text_ == other.text_ || str() == other.str();
    }
    bool operator==(std::string_view other) const { return str() == other; }

  private:
    static const std::string& empty() {
        static const std::string text;
        return text;
    }
    std::shared_ptr<const std::string> text_;
};

}  // namespace platform
