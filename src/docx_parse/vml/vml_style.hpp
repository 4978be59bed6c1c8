#pragma once
// A VML `style` attribute as an ordered map of declarations. The caps keep
// a hostile attribute from costing more than a bounded amount of work.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace docx_parse::vml {

inline constexpr std::size_t MAX_STYLE_BYTES = 65536;
inline constexpr std::size_t MAX_STYLE_DECLARATIONS = 512;
inline constexpr std::size_t MAX_STYLE_KEY_BYTES = 128;
inline constexpr std::size_t MAX_STYLE_VALUE_BYTES = 4096;

// Keys are unique and lower case; a repeated key keeps its first position
// and takes the later value.
class VmlStyle {
  public:
    using Item = std::pair<std::string, std::string>;

    void set(std::string key, std::string value);
    std::optional<std::string_view> find(std::string_view key) const;
    const std::vector<Item>& items() const { return items_; }
    bool empty() const { return items_.empty(); }

  private:
    std::vector<Item> items_;
    std::unordered_map<std::string, std::size_t> index_;
};

VmlStyle parse_vml_style(std::optional<std::string_view> text);

// The longest prefix of whole UTF-8 characters not longer than `max_bytes`.
std::string_view cut_utf8_bytes(std::string_view text, std::size_t max_bytes);

}  // namespace docx_parse::vml
