#pragma once
// JSON text over UTF-8 bytes: the syntax with its fixed messages, positions
// as " at line {} column {}" (both from 1), a nesting budget shared by the
// whole text (127 levels of arrays and objects read, the 128th fails with
// "recursion limit exceeded"), numbers kept in their kind, and only blanks
// allowed after the value ("trailing characters").

#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/content.hpp"
#include "platform/json/error.hpp"
#include "platform/json/source.hpp"
#include "platform/json/value.hpp"

namespace platform::json {

// One whole text into a value tree (a repeated key keeps its last value).
std::expected<Value, Error> parse_value(std::string_view text,
                                        std::size_t nesting_limit = NESTING_BUDGET);
// One whole text into buffered content (input order, repeats kept).
std::expected<Content, Error> parse_content(std::string_view text,
                                            std::size_t nesting_limit = NESTING_BUDGET);

// The low-level scanner shared by the whole-text parsers and TextSource.
class TextScanner {
  public:
    explicit TextScanner(std::string_view text, Nesting nesting = {})
        : text_(text), depth_(nesting.depth), limit_(nesting.limit) {}

    void skip_blanks();
    bool at_end() const { return pos_ >= text_.size(); }
    char peek() const { return text_[pos_]; }
    std::size_t position() const { return pos_; }
    void advance() { ++pos_; }

    // Error at the last byte consumed, or at the byte looked at.
    Error error_here(std::string message) const;
    Error error_at_peek(std::string message) const;
    Error eof_error(std::string message) const;

    // After the opening quote: the decoded string, closing quote consumed.
    std::expected<void, Error> scan_string(std::string& out);
    // At the first byte of a number, true, false or null.
    std::expected<Item, Error> scan_scalar();
    // Counts one more open array or object against the budget.
    std::expected<void, Error> open_level();
    void close_level() { --depth_; }
    Nesting nesting() const { return {depth_, limit_}; }

    // One whole value from here, built as a tree, as content, or dropped.
    std::expected<Value, Error> parse_tree();
    std::expected<Content, Error> parse_buffered();
    std::expected<void, Error> parse_skip();

    // After the top-level value: only blanks may follow.
    std::expected<void, Error> finish();

  private:
    template <class Builder>
    std::expected<typename Builder::Node, Error> parse_any(Builder& builder);
    std::expected<Item, Error> scan_number();
    std::expected<void, Error> scan_literal(std::string_view word);
    std::expected<std::uint32_t, Error> scan_hex4();
    std::expected<void, Error> scan_utf8(std::string& out, bool keep);

    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t depth_ = 0;
    // Scratch stacks of buffered parses, kept so that a reader buffering one
    // value after another allocates them once.
    std::vector<Content> content_elements_;
    std::vector<ContentEntry> content_entries_;
    std::size_t limit_ = NESTING_BUDGET;
};

// Records read straight from text, with no intermediate tree; a union's
// members are buffered as content only while its tag is looked for.
class TextSource final : public Source {
  public:
    explicit TextSource(std::string_view text, Nesting nesting = {}) : scanner_(text, nesting) {}

    Flavour flavour() const override { return Flavour::Text; }
    Nesting nesting() const override { return scanner_.nesting(); }
    std::expected<Item, Error> next() override;
    std::expected<bool, Error> more_elements() override;
    std::expected<std::optional<std::string_view>, Error> next_key() override;
    std::expected<bool, Error> take_null() override;
    std::expected<void, Error> skip() override;
    std::expected<Content, Error> take_content() override;
    std::expected<Value, Error> take_value() override;
    std::size_t remaining_hint() const override { return 0; }
    Error too_long(std::size_t fields) override;
    Error locate(Error error) const override;

    // After the top-level value: only blanks may follow.
    std::expected<void, Error> finish() { return scanner_.finish(); }

  private:
    struct Frame {
        bool object;
        bool first;
    };
    TextScanner scanner_;
    std::vector<Frame> frames_;
    std::string key_;
};

}  // namespace platform::json
