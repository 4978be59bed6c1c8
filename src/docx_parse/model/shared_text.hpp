#pragma once
// An immutable text shared by reference count. A picture's source is the
// media entry's data URL, often megabytes long and shown by many pictures:
// each picture holds the entry's text, never a copy of it.

#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace docx_parse {

class SharedText {
  public:
    SharedText() : text_(empty()) {}
    explicit SharedText(std::string text)
        : text_(std::make_shared<const std::string>(std::move(text))) {}
    // `text` must not be null; an aliasing pointer may keep its owner alive.
    explicit SharedText(std::shared_ptr<const std::string> text) : text_(std::move(text)) {}

    const std::string& str() const { return *text_; }
    std::string_view view() const { return *text_; }
    bool shares_storage_with(const SharedText& other) const { return text_ == other.text_; }

    bool operator==(const SharedText& other) const {
        return text_ == other.text_ || *text_ == *other.text_;
    }
    bool operator==(std::string_view other) const { return *text_ == other; }

  private:
    static const std::shared_ptr<const std::string>& empty() {
        static const auto text = std::make_shared<const std::string>();
        return text;
    }
    std::shared_ptr<const std::string> text_;
};

}  // namespace docx_parse
