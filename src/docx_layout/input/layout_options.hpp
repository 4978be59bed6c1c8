#pragma once
// The options of one layout call: the body's page set-up, per-section
// contracts, page-number restarts and the values carried on to the
// display-list build. Every option is optional; pagination supplies its own
// defaults for the ones left out.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "docx_layout/input/page_geometry.hpp"
#include "platform/json/record.hpp"
#include "platform/json/value.hpp"

namespace docx_layout {

// The settings of one section as the caller gives them. Only "columns" is
// read as a record; the rest travel on as given.
struct SectionLayoutContract {
    std::optional<std::string> section_id;
    std::optional<platform::json::Value> page_size;
    std::optional<platform::json::Value> margins;
    std::optional<ColumnLayout> columns;
    std::optional<platform::json::Value> header_footer_refs;
    std::optional<platform::json::Value> page_numbering;
    std::optional<platform::json::Value> page_borders;
    std::optional<platform::json::Value> watermark;
    std::optional<platform::json::Value> note_settings;
    bool operator==(const SectionLayoutContract&) const = default;
};

struct SectionPageRestart {
    std::uint64_t start = 0;
    bool align_parity = false;
    bool operator==(const SectionPageRestart&) const = default;
};

// Page number, as written in decimal, to the height kept for its footnotes.
// Keys are held as given, so an entry under "02" is never found.
using FootnoteReservedHeights = std::map<std::string, double, std::less<>>;

struct LayoutOptions {
    std::optional<std::uint32_t> contract_version;
    std::optional<Size> page_size;
    std::optional<PageMargins> margins;
    std::optional<Size> final_page_size;
    std::optional<PageMargins> final_margins;
    std::optional<ColumnLayout> columns;
    std::optional<double> page_gap;
    std::optional<double> default_line_height;
    std::optional<platform::json::Value> header_content_heights;
    std::optional<platform::json::Value> footer_content_heights;
    std::optional<bool> title_page;
    std::optional<bool> even_and_odd_headers;
    std::optional<FootnoteReservedHeights> footnote_reserved_heights;
    std::optional<SectionBreakType> body_break_type;
    // An entry may hold no restart and still keeps its place.
    std::optional<std::vector<std::optional<SectionPageRestart>>> section_page_restarts;
    std::optional<std::vector<SectionLayoutContract>> sections;
    // The page borders the display list draws, held unread: pagination
    // ignores them, and the options carried into the display-list build
    // hand them on under the key the builder reads.
    std::optional<platform::json::Value> page_borders;
    bool operator==(const LayoutOptions&) const = default;
};

extern const platform::json::RecordCodec<SectionLayoutContract, 9> SECTION_LAYOUT_CONTRACT;
extern const platform::json::RecordCodec<SectionPageRestart, 2> SECTION_PAGE_RESTART;
// "pageBorders" is read from the object form only, so the array form keeps
// its 16 elements.
extern const platform::json::RecordCodec<LayoutOptions, 17> LAYOUT_OPTIONS;
// The options as the display-list build input carries them: every option
// written, null when not given, except the page-number restarts and the
// page borders, left out when not given.
extern const platform::json::RecordCodec<LayoutOptions, 17> RESIDENT_LAYOUT_OPTIONS;

}  // namespace docx_layout
