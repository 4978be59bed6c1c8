#pragma once
// The style sheet: document defaults, latent style defaults and the named
// styles, each style already carrying what it inherits along basedOn.

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "docx_parse/model/paragraph_formatting.hpp"
#include "docx_parse/model/table_formatting.hpp"
#include "docx_parse/model/text_formatting.hpp"
#include "platform/core/boxed.hpp"
#include "platform/core/string_hash.hpp"

namespace docx_parse {

struct DocDefaults {
    std::optional<TextFormatting> rPr;
    std::optional<ParagraphFormatting> pPr;

    bool operator==(const DocDefaults&) const = default;
};

struct LatentStyles {
    bool defLockedState = false;
    std::optional<double> defUIPriority;
    bool defSemiHidden = false;
    bool defUnhideWhenUsed = false;
    bool defQFormat = false;
    std::optional<double> count;

    bool operator==(const LatentStyles&) const = default;
};

// One conditional block of a table style (first row, banded rows, ...).
// A block sets one or two kinds of formatting and a style sheet holds
// hundreds of blocks, so each kind is boxed: absent, it costs a pointer
// instead of the whole record.
struct TableStyleOverride {
    std::string type;  // never empty
    platform::Boxed<ParagraphFormatting> pPr;
    platform::Boxed<TextFormatting> rPr;
    platform::Boxed<TableFormatting> tblPr;
    platform::Boxed<TableRowFormatting> trPr;
    platform::Boxed<TableCellFormatting> tcPr;

    bool operator==(const TableStyleOverride&) const = default;
};

struct StyleDefinition {
    std::string styleId;  // never empty
    std::string type = "paragraph";
    std::optional<std::string> name;
    std::optional<std::string> basedOn;
    std::optional<std::string> next;
    std::optional<std::string> link;
    std::optional<double> uiPriority;
    std::optional<bool> hidden;
    std::optional<bool> semiHidden;
    std::optional<bool> unhideWhenUsed;
    std::optional<bool> qFormat;
    std::optional<bool> default_;  // "default" in the JSON form
    std::optional<bool> personal;
    // Effective formatting: the style's own laid over its ancestors'.
    std::optional<ParagraphFormatting> pPr;
    std::optional<TextFormatting> rPr;
    std::optional<TableFormatting> tblPr;
    std::optional<TableRowFormatting> trPr;
    std::optional<TableCellFormatting> tcPr;
    std::optional<std::vector<TableStyleOverride>> tblStylePr;

    bool operator==(const StyleDefinition&) const = default;
};

// Styles by ID in order of first insertion; inserting an ID again replaces
// the definition in its first place. IDs compare byte for byte. The style
// sheet reader builds one; the sheet keeps its values.
class StyleMap {
  public:
    void insert(StyleDefinition style) {
        auto [it, fresh] = index_.try_emplace(style.styleId, styles_.size());
        if (fresh) {
            styles_.push_back(std::move(style));
            return;
        }
        styles_[it->second] = std::move(style);
    }

    // Room for `count` styles, so a large sheet is not moved as it grows.
    void reserve(std::size_t count) {
        styles_.reserve(count);
        index_.reserve(count);
    }

    const StyleDefinition* find(std::string_view style_id) const {
        auto it = index_.find(style_id);
        return it == index_.end() ? nullptr : &styles_[it->second];
    }
    StyleDefinition* find(std::string_view style_id) {
        auto it = index_.find(style_id);
        return it == index_.end() ? nullptr : &styles_[it->second];
    }

    const std::vector<StyleDefinition>& values() const { return styles_; }
    std::vector<StyleDefinition>& values() { return styles_; }
    std::vector<StyleDefinition> take_values() && { return std::move(styles_); }
    std::size_t size() const { return styles_.size(); }
    bool empty() const { return styles_.empty(); }

  private:
    std::vector<StyleDefinition> styles_;
    platform::StringMap<std::size_t> index_;  // looked up by view
};

// Styles by ID as views into a list of styles as read, for the readers of
// the document's content: nothing is copied. The list must outlive the
// lookup and stay unchanged. Where an ID repeats, the last one is found, as
// a StyleMap built from the list would keep it.
class StyleLookup {
  public:
    StyleLookup() = default;
    explicit StyleLookup(std::span<const StyleDefinition> styles) {
        index_.reserve(styles.size());
        for (const StyleDefinition& style : styles) index_.insert_or_assign(style.styleId, &style);
    }

    const StyleDefinition* find(std::string_view style_id) const {
        auto it = index_.find(style_id);
        return it == index_.end() ? nullptr : it->second;
    }
    std::size_t size() const { return index_.size(); }

  private:
    std::unordered_map<std::string_view, const StyleDefinition*> index_;
};

struct StyleSheet {
    std::optional<DocDefaults> docDefaults;
    std::optional<LatentStyles> latentStyles;
    std::vector<StyleDefinition> styles;

    bool operator==(const StyleSheet&) const = default;
};

}  // namespace docx_parse
