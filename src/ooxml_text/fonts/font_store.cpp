/*
 * Registers font files in a store: checks the sfnt tables, reads metrics, opens an outline face
 * and a shaping font, and answers per-id queries and glyph coverage across fallback chains. Faces
 * sit by unique pointer in a vector whose index is the FontId, so ids run densely from 0 in
 * registration order. The glyph search keeps a per-face cache from code point to outcome, and a
 * CacheGuard protects it while it is used.
 */
#include "ooxml_text/fonts/font_store.hpp"

#include <array>
#include <atomic>
#include <utility>

#include "ooxml_text/fonts/cache_guard.hpp"
#include "ooxml_text/fonts/font_face.hpp"
#include "ooxml_text/fonts/sfnt_directory.hpp"

namespace ooxml_text {
namespace {

// Shared by every store, so each constructed store takes a distinct id.
std::atomic<std::uint64_t> next_store_id{0};

struct RequiredTable {
    const char* tag;
    std::size_t min_bytes;
};
// Each minimum reaches past the last field read_metrics reads from that table; OS/2's 78 bytes end
// just after win_descent at offset 76. The code-page range at 78 is checked separately.
constexpr std::array<RequiredTable, 3> REQUIRED_TABLES = {
    {{"head", 54}, {"hhea", 36}, {"OS/2", 78}}};

FaceMetrics read_metrics(const SfntDirectory& directory) {
    auto head = directory.find("head");
    auto hhea = directory.find("hhea");
    auto os2 = directory.find("OS/2");
    FaceMetrics metrics;
    metrics.units_per_em = read_u16(head, 18);
    metrics.ascender = read_i16(hhea, 4);
    metrics.descender = read_i16(hhea, 6);
    metrics.line_gap = read_i16(hhea, 8);
    metrics.fs_selection = read_u16(os2, 62);
    metrics.typo_ascender = read_i16(os2, 68);
    metrics.typo_descender = read_i16(os2, 70);
    metrics.typo_line_gap = read_i16(os2, 72);
    metrics.win_ascent = read_u16(os2, 74);
    metrics.win_descent = read_u16(os2, 76);
    // The code-page range is read only from an OS/2 table of nonzero version with at least 82
    // bytes; otherwise it keeps its default.
    if (read_u16(os2, 0) != 0 && os2.size() >= 82) metrics.code_page_range_1 = read_u32(os2, 78);
    return metrics;
}

// The preferred character-map subtables, best first; (3, 0) is the Windows
// symbol mapping.
constexpr std::array<std::pair<int, int>, 10> CHAR_MAP_ORDER = {
    {{3, 0}, {3, 10}, {0, 6}, {0, 4}, {3, 1}, {0, 3}, {0, 2}, {0, 1}, {0, 0}, {1, 0}}};

// The outer loop is the order of preference, so the best pair the font has wins wherever it sits
// in the font's list. A map FreeType refuses is skipped. If none matches, has_char_map stays false
// and every lookup misses.
void choose_char_map(FontFace& face) {
    FT_Face ft = face.outline_face.get();
    for (auto [platform, encoding] : CHAR_MAP_ORDER) {
        for (int i = 0; i < ft->num_charmaps; ++i) {
            FT_CharMap map = ft->charmaps[i];
            if (map->platform_id != platform || map->encoding_id != encoding) continue;
            if (FT_Set_Charmap(ft, map) != 0) continue;
            face.has_char_map = true;
            face.symbol = platform == 3 && encoding == 0;
            return;
        }
    }
}

// Glyph ids are 16-bit here, so an index above 0xFFFF counts as missing.
std::uint16_t map_code_point(FT_Face face, std::uint32_t code_point) {
    FT_UInt glyph = FT_Get_Char_Index(face, code_point);
    return glyph > 0xFFFF ? 0 : static_cast<std::uint16_t>(glyph);
}

GlyphOutcome look_up_char_map(const FontFace& face, std::uint32_t code_point) {
    if (!face.has_char_map) return {};
    FT_Face ft = face.outline_face.get();
    std::uint16_t glyph = map_code_point(ft, code_point);
    // Symbol faces often map their characters into U+F000 to U+F0FF, so a miss on 0x41 retries
    // 0xF041.
    if (glyph == 0 && code_point <= 0xFF && face.symbol)
        glyph = map_code_point(ft, code_point | 0xF000);
    return {glyph != 0, glyph};
}

}  // namespace

FontStore::FontStore() : store_id_(next_store_id.fetch_add(1, std::memory_order_seq_cst)) {}
FontStore::~FontStore() = default;
FontStore::FontStore(FontStore&&) noexcept = default;
FontStore& FontStore::operator=(FontStore&&) noexcept = default;

std::expected<FontId, FontStoreError> FontStore::register_face(std::span<const std::byte> data) {
    auto face = std::make_unique<FontFace>();
    face->bytes.assign(data.begin(), data.end());
    // The directory and metrics read the face's own copy of the bytes, which the face keeps for
    // its lifetime.
    auto directory = SfntDirectory::read(face->bytes);
    if (!directory)
        return std::unexpected(FontStoreError::font_parse(std::move(directory).error()));
    for (const auto& table : REQUIRED_TABLES)
        if (directory->find(table.tag).size() < table.min_bytes)
            return std::unexpected(FontStoreError::missing_table(table.tag));
    face->metrics = read_metrics(*directory);

    // Started with the first registration, so a store that never receives a
    // face never starts the outline parser.
    if (!library_) library_ = platform::font::open_font_library();
    face->outline_face = platform::font::open_memory_face(library_.get(), face->bytes);
    // A character map is chosen only when the outline parser accepted the bytes.
    if (face->outline_face) choose_char_map(*face);
    // Positions in font units; the store scales them to the requested size.
    face->shaping_font = platform::font::open_shaping_font(face->bytes, face->metrics.units_per_em);

    // The id is the index before the push. Every failure returns earlier, so a rejected file
    // consumes no id.
    FontId id = static_cast<FontId>(faces_.size());
    faces_.push_back(std::move(face));
    return id;
}

// Unknown ids give null, which each accessor turns into unknown_font_id.
const FontFace* FontStore::face(FontId id) const {
    return id < faces_.size() ? faces_[id].get() : nullptr;
}

std::expected<std::span<const std::byte>, FontStoreError> FontStore::font_bytes(FontId id) const {
    const FontFace* found = face(id);
    if (!found) return std::unexpected(FontStoreError::unknown_font_id());
    return std::span<const std::byte>(found->bytes);
}

std::expected<std::uint16_t, FontStoreError> FontStore::units_per_em(FontId id) const {
    const FontFace* found = face(id);
    if (!found) return std::unexpected(FontStoreError::unknown_font_id());
    return found->metrics.units_per_em;
}

std::expected<float, FontStoreError> FontStore::horizontal_scale(FontId id) const {
    const FontFace* found = face(id);
    if (!found) return std::unexpected(FontStoreError::unknown_font_id());
    return found->horizontal_scale;
}

std::expected<FaceMetrics, FontStoreError> FontStore::metrics(FontId id) const {
    const FontFace* found = face(id);
    if (!found) return std::unexpected(FontStoreError::unknown_font_id());
    return found->metrics;
}

std::expected<bool, FontStoreError> FontStore::is_symbol_face(FontId id) const {
    const FontFace* found = face(id);
    if (!found) return std::unexpected(FontStoreError::unknown_font_id());
    return found->symbol;
}

// Ids the store does not know are skipped. The guard is held through the lookup and insertion, so
// a re-entrant call on the same face throws logic_error.
std::optional<FontId> FontStore::glyph_for_char_in_chain(std::span<const FontId> chain,
                                                         char32_t code_point) const {
    for (FontId id : chain) {
        const FontFace* candidate = face(id);
        if (!candidate) continue;
        CacheGuard guard(candidate->glyph_cache_in_use, "nested use of a glyph cache");
        auto& cache = candidate->glyph_cache;
        if (auto hit = cache.find(code_point); hit != cache.end()) {
            if (hit->second.found && hit->second.glyph_id != 0) return id;
            continue;
        }
        GlyphOutcome outcome = look_up_char_map(*candidate, code_point);
        // A full cache is emptied before the insert, so it never exceeds GLYPH_CACHE_MAX_ENTRIES:
        // at exactly the maximum it is cleared and then holds one entry.
        if (cache.size() > GLYPH_CACHE_MAX_ENTRIES - 1) cache.clear();
        cache.emplace(code_point, outcome);
        // Misses are cached too, so a later request for that code point skips the character map.
        if (outcome.found) return id;
    }
    return std::nullopt;
}

// Unknown ids report 0.
std::size_t FontStore::glyph_cache_size(FontId id) const {
    const FontFace* found = face(id);
    return found ? found->glyph_cache.size() : 0;
}

}  // namespace ooxml_text
