/*
 * Chooses paragraph identifiers that are the same for a given key on every run and are free in the
 * package. derive_paragraph_id hashes the key with 64-bit FNV-1a, followed by a marker byte and
 * the attempt number, and maps the hash into 1..MAX_PARAGRAPH_ID. It retries up to 64 times before
 * falling back to the smallest unused value. The collect and append functions use a pull reader to
 * gather the numbers already in use from every paraId and paraIdParent attribute, so the set given
 * to derive_paragraph_id can cover the whole package.
 */
#include "docx_parse/paragraph_identity/paragraph_id_derivation.hpp"

#include <string>
#include <vector>

#include "docx_parse/xml/para_id.hpp"
#include "platform/core/ascii_case.hpp"
#include "platform/xml/pull_reader.hpp"

namespace docx_parse {

namespace {

constexpr std::uint64_t FNV_OFFSET = 0xcbf29ce484222325ULL;
constexpr std::uint64_t FNV_PRIME = 0x100000001b3ULL;

std::uint64_t fnv1a(std::uint64_t hash, std::string_view bytes) {
    for (char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= FNV_PRIME;
    }
    return hash;
}

}  // namespace

std::optional<std::uint32_t> derive_paragraph_id(std::string_view key,
                                                 const std::set<std::uint32_t>& used) {
    // Each attempt rehashes the key from scratch with a different tail. The sequence of candidates
    // for a key is therefore fixed, and only the used set decides which one is taken.
    for (std::uint32_t attempt = 0; attempt < 64; ++attempt) {
        std::uint64_t hash = fnv1a(FNV_OFFSET, key);
        // A 0xFF byte, then the four bytes of the attempt number, lowest byte first.
        const char tail[5] = {
            '\xFF', static_cast<char>(attempt & 0xFF), static_cast<char>((attempt >> 8) & 0xFF),
            static_cast<char>((attempt >> 16) & 0xFF), static_cast<char>((attempt >> 24) & 0xFF)};
        hash = fnv1a(hash, std::string_view(tail, 5));
        // hash % MAX_PARAGRAPH_ID gives 0..MAX-1, and the +1 shifts this to 1..MAX_PARAGRAPH_ID,
        // so zero is never produced.
        std::uint32_t candidate = static_cast<std::uint32_t>(hash % MAX_PARAGRAPH_ID) + 1;
        if (!used.contains(candidate)) return candidate;
    }
    // Walk the ordered set for the first gap from 1 upwards.
    std::uint32_t next = 1;
    // used = {1, 2, 3, 7} gives 4. used = {2, 3} gives 1 at once, because the first element
    // already differs from next.
    for (auto it = used.lower_bound(1); it != used.end() && *it == next; ++it) {
        // Reached only when every value from 1 to MAX_PARAGRAPH_ID is in the set.
        if (next == MAX_PARAGRAPH_ID) return std::nullopt;
        ++next;
    }
    return next;
}

void append_part_paragraph_ids(std::string_view bytes, std::vector<std::uint32_t>& ids) {
    platform::xml::PullReader reader(bytes);
    std::string scratch;
    for (;;) {
        auto event = reader.next();
        // A reader error ends the part as end of input does, and the ids appended before it are
        // kept.
        if (!event || event->kind == platform::xml::XmlEventKind::EndOfInput) return;
        if (event->kind != platform::xml::XmlEventKind::StartTag &&
            event->kind != platform::xml::XmlEventKind::EmptyTag) {
            continue;
        }
        auto cursor = reader.attributes(*event);
        for (;;) {
            auto attribute = cursor.next();
            if (!attribute) continue;  // unreadable attribute: skipped
            // An empty result means this tag has no more attributes.
            if (!*attribute) break;
            std::string_view name = (*attribute)->name;
            // The prefix is dropped without checking its namespace, so a paraId under any prefix,
            // or with none, counts.
            std::size_t colon = name.rfind(':');
            std::string_view local =
                colon == std::string_view::npos ? name : name.substr(colon + 1);
            if (local != "paraId" && local != "paraIdParent") continue;
            auto value = platform::xml::unescape((*attribute)->value, scratch);
            if (!value) continue;
            // Values that parse_hex_para_id rejects are skipped.
            if (auto id = parse_hex_para_id(*value)) ids.push_back(*id);
        }
    }
}

std::set<std::uint32_t> collect_part_paragraph_ids(std::string_view bytes) {
    std::vector<std::uint32_t> ids;
    append_part_paragraph_ids(bytes, ids);
    return std::set<std::uint32_t>(ids.begin(), ids.end());
}

std::set<std::uint32_t> collect_used_paragraph_ids(std::span<const PackageEntry> entries) {
    std::set<std::uint32_t> ids;
    for (const PackageEntry& entry : entries) {
        // Only entries whose names end in .xml are scanned. merge moves nodes out of each part's
        // set, and ids already present stay behind in the temporary set and are discarded with it.
        if (!platform::ends_with_ignoring_ascii_case(entry.name, ".xml")) continue;
        ids.merge(collect_part_paragraph_ids(entry.data));
    }
    return ids;
}

}  // namespace docx_parse
