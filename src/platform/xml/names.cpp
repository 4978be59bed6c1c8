/*
 * Finds the id of a name in the sorted KNOWN_NAMES list through an open-addressed hash table built
 * while compiling. Each name is reduced to its size and two 64-bit words taken from its first and
 * last eight bytes. The slot array holds ids (list position plus one, 0 for empty), and a parallel
 * entry array keeps each name's words and size, so a probe compares integers before any text.
 * name_parts splits a qualified name at its first ':' and looks up the local part, and
 * NamePartsMemo keeps recent results for short names in a direct-mapped array of 256 slots.
 */
#include "platform/xml/names.hpp"

#include <array>
#include <cstring>

namespace platform::xml {

namespace {

constexpr bool sorted_and_unique() {
    for (std::size_t i = 1; i < std::size(KNOWN_NAMES); ++i) {
        if (!(KNOWN_NAMES[i - 1] < KNOWN_NAMES[i])) return false;
    }
    return true;
}
static_assert(sorted_and_unique(), "known_names.hpp must stay sorted by bytes, without repeats");
// Ids are list positions plus one in a 16-bit NameId, with 0 kept for OTHER_NAME, so the list must
// stay below 0xFFFF entries.
static_assert(std::size(KNOWN_NAMES) < 0xFFFF);

// 2048 slots, at most half full, so linear probing soon meets an empty slot, and name_id's probe
// loop always ends because one exists.
constexpr std::size_t SLOT_BITS = 11;
constexpr std::size_t SLOT_MASK = (std::size_t{1} << SLOT_BITS) - 1;
static_assert(std::size(KNOWN_NAMES) * 2 <= SLOT_MASK + 1, "keep the table at most half full");

constexpr std::size_t longest_name() {
    std::size_t longest = 0;
    for (std::string_view name : KNOWN_NAMES)
        longest = name.size() > longest ? name.size() : longest;
    return longest;
}
constexpr std::size_t LONGEST_NAME = longest_name();

// Up to eight bytes, little-endian, zero-filled.
constexpr std::uint64_t load_bytes(const char* p, std::size_t n) {
    if
        consteval {
            std::uint64_t value = 0;
            for (std::size_t i = 0; i < n; ++i)
                value |= std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
            return value;
        }
    else {
        // Two overlapping loads; the bytes they share are the same, so
        // or-ing them is exact.
        if (n >= 4) {
            // Example, n = 6: low holds bytes 0 to 3, and high holds bytes 2 to 5 shifted up two
            // bytes into positions 2 to 5. Bytes 2 and 3 appear in both with the same value.
            std::uint32_t low;
            std::uint32_t high;
            std::memcpy(&low, p, 4);
            std::memcpy(&high, p + n - 4, 4);
            return std::uint64_t{low} | (std::uint64_t{high} << (8 * (n - 4)));
        }
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < n; ++i)
            value |= std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
        return value;
    }
}

// The first and the last eight bytes (fewer, zero-filled, for shorter
// names): for names of up to sixteen bytes, the name itself.
struct NameWords {
    std::uint64_t head = 0;
    std::uint64_t tail = 0;
};

constexpr NameWords words_of(std::string_view text) {
    const std::size_t n = text.size();
    // Nine to sixteen bytes overlap: for n = 10, head is bytes 0 to 7 and tail is bytes 2 to 9, so
    // together they hold every byte; a name of up to eight bytes has tail 0.
    if (n <= 8) return {load_bytes(text.data(), n), 0};
    return {load_bytes(text.data(), 8), load_bytes(text.data() + n - 8, 8)};
}

constexpr std::size_t slot_of(const NameWords& words, std::size_t n) {
    std::uint64_t h =
        (words.head * 0x9E3779B97F4A7C15ULL) ^ (words.tail * 0xC2B2AE3D27D4EB4FULL) ^ n;
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ULL;
    h ^= h >> 29;
    return static_cast<std::size_t>(h) & SLOT_MASK;
}

struct Entry {
    NameWords words;
    std::size_t size = 0;
};

struct SlotTable {
    std::array<NameId, SLOT_MASK + 1> ids{};
    std::array<Entry, std::size(KNOWN_NAMES)> entries{};
};

// Runs while compiling: each name goes to its hashed slot or to the next free one after it,
// wrapping at the end; a slot stores position plus one, so 0 stays free.
constexpr SlotTable build_slots() {
    SlotTable table;
    for (std::size_t i = 0; i < std::size(KNOWN_NAMES); ++i) {
        const std::string_view name = KNOWN_NAMES[i];
        table.entries[i] = Entry{words_of(name), name.size()};
        std::size_t slot = slot_of(table.entries[i].words, name.size());
        while (table.ids[slot] != OTHER_NAME) slot = (slot + 1) & SLOT_MASK;
        table.ids[slot] = static_cast<NameId>(i + 1);
    }
    return table;
}

constexpr SlotTable SLOTS = build_slots();

constexpr std::size_t SHORT_NAME = 16;

}  // namespace

// Only the first ':' splits: for "a:b:c", local_start is 2 and the id is that of "b:c"; a name
// without ':' is looked up whole.
NameParts name_parts(std::string_view qualified_name) {
    std::size_t local = 0;
    for (std::size_t i = 0; i < qualified_name.size(); ++i) {
        if (qualified_name[i] == ':') {
            local = i + 1;
            break;
        }
    }
    return {static_cast<std::uint32_t>(local), name_id(qualified_name.substr(local))};
}

NameParts NamePartsMemo::parts_of(std::string_view qualified_name) {
    const std::size_t n = qualified_name.size();
    // Since n is never 0 past this test, a slot with size 0 can never match.
    if (n == 0 || n > SHORT_NAME) return name_parts(qualified_name);
    // Up to sixteen bytes are wholly in the two words, so equal words and
    // size mean an equal name.
    const NameWords words = words_of(qualified_name);
    std::uint64_t h =
        (words.head * 0x9E3779B97F4A7C15ULL) ^ (words.tail * 0xC2B2AE3D27D4EB4FULL) ^ n;
    // The top eight bits of the hash pick one of 256 slots; a miss overwrites whatever name held
    // that slot.
    Slot& slot = slots_[h >> 56];
    if (slot.size == n && slot.head == words.head && slot.tail == words.tail) return slot.parts;
    slot = Slot{words.head, words.tail, static_cast<std::uint32_t>(n), name_parts(qualified_name)};
    return slot.parts;
}

NameId name_id(std::string_view text) {
    const std::size_t n = text.size();
    if (n == 0 || n > LONGEST_NAME) return OTHER_NAME;
    const NameWords words = words_of(text);
    for (std::size_t slot = slot_of(words, n);; slot = (slot + 1) & SLOT_MASK) {
        const NameId id = SLOTS.ids[slot];
        if (id == OTHER_NAME) return OTHER_NAME;
        const Entry& entry = SLOTS.entries[id - 1];
        // Size and both words reject most other names with integer compares; only a name over
        // sixteen bytes, whose middle the words omit, is then compared in full.
        if (entry.size != n || entry.words.head != words.head || entry.words.tail != words.tail)
            continue;
        // Sixteen bytes or fewer are wholly in the two words.
        if (n <= 16 || KNOWN_NAMES[id - 1] == text) return id;
    }
}

}  // namespace platform::xml
