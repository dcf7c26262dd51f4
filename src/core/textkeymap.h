#pragma once

#include "hugepages.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory_resource>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace quill {

// A figure for each distinct text key (the titles and airports of a logbook),
// the keys copied once into an arena of the caller's.
//
// The entries stand in one vector in the order their keys were first seen,
// found through an open-addressed table of their numbers. A million distinct
// titles then cost two large blocks, one cache miss or so per look-up, and
// nothing to free one by one; a map of nodes took about twice as long to
// fill and to list in order, and a second at its end to free.
template <typename Value> class TextKeyMap {
public:
    struct Entry {
        std::string_view key;
        Value value{};
    };

    // The figure of key, a value-initialised one added when key is new; its
    // text is then copied into texts, which must outlive the map. The
    // reference holds until the next key is added.
    Value& FigureOf(std::string_view key, std::pmr::memory_resource& texts) {
        const std::uint32_t hash = KeyHash(key);
        if (m_slots.empty())
            m_slots.assign(kFirstSlots, 0);
        std::size_t at = hash & (m_slots.size() - 1);
        for (; m_slots[at] != 0; at = (at + 1) & (m_slots.size() - 1)) {
            if (HashOf(m_slots[at]) != hash)
                continue;
            Entry& entry = m_entries[EntryOf(m_slots[at])];
            if (SameText(entry.key, key))
                return entry.value;
        }
        // Entry numbers are 32 bits: a 2^32nd key (96 GB of entries) is
        // refused as a vector too large would be.
        if (m_entries.size() >= kMaxEntries)
            throw std::length_error("TextKeyMap: too many keys");
        char* kept = static_cast<char*>(texts.allocate(key.size(), 1));
        if (!key.empty())
            std::memcpy(kept, key.data(), key.size());
        m_entries.push_back({std::string_view(kept, key.size()), Value{}});
        m_slots[at] = Slot(hash, m_entries.size() - 1);
        // At most half full: a new key then finds a free slot within a few.
        // A small table (the airports, the planes of most logbooks) is kept
        // a quarter full: nearly every look-up then finds its key in the
        // first slot, with no mispredicted step along the probe.
        const std::size_t fill = m_slots.size() <= kSparseSlots ? 4 : 2;
        if (m_entries.size() * fill > m_slots.size())
            Grow();
        return m_entries.back().value;
    }

    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    // In the order the keys were first seen.
    const std::pmr::vector<Entry>& Entries() const { return m_entries; }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

private:
    static constexpr std::size_t kFirstSlots = 16;
    static constexpr std::size_t kSparseSlots = 4096;
    static constexpr std::size_t kMaxEntries = 0xFFFFFFFFu;

    // Keys of up to eight bytes (every airport is four at most) are hashed
    // and compared as one word of their bytes: most look-ups of a flight are
    // airports, and a library call for each would cost more than the rest of
    // the look-up. The word is the same for two keys of one length only
    // when their bytes are: it holds the first and the last four bytes, or
    // for shorter keys the first, middle and last byte.
    static constexpr std::size_t kWordKey = 8;
    static std::uint64_t WordOf(std::string_view key) {
        const char* const bytes = key.data();
        const std::size_t size = key.size();
        if (size >= 4) {
            std::uint32_t first;
            std::uint32_t last;
            std::memcpy(&first, bytes, 4);
            std::memcpy(&last, bytes + size - 4, 4);
            return std::uint64_t{first} | std::uint64_t{last} << 32;
        }
        if (size == 0)
            return 0;
        return std::uint64_t{static_cast<unsigned char>(bytes[0])} |
               std::uint64_t{static_cast<unsigned char>(bytes[size / 2])} << 8 |
               std::uint64_t{static_cast<unsigned char>(bytes[size - 1])} << 16;
    }
    static std::uint32_t KeyHash(std::string_view key) {
        if (key.size() > kWordKey)
            return static_cast<std::uint32_t>(std::hash<std::string_view>{}(key));
        // The high half of a product with an odd constant mixes every bit.
        const std::uint64_t mixed =
            (WordOf(key) + key.size() * 0xC2B2AE3D27D4EB4Full) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::uint32_t>(mixed >> 32);
    }
    static bool SameText(std::string_view kept, std::string_view key) {
        if (kept.size() != key.size())
            return false;
        if (key.size() <= kWordKey)
            return WordOf(kept) == WordOf(key);
        return std::memcmp(kept.data(), key.data(), key.size()) == 0;
    }

    // A slot holds the key's 32-bit hash and its entry's number plus one;
    // zero is a free slot. The hash decides where a key goes at any table
    // size, so growing never looks at the entries.
    static std::uint64_t Slot(std::uint32_t hash, std::size_t entry) {
        return (std::uint64_t{hash} << 32) | (static_cast<std::uint64_t>(entry) + 1);
    }
    static std::uint32_t HashOf(std::uint64_t slot) {
        return static_cast<std::uint32_t>(slot >> 32);
    }
    static std::size_t EntryOf(std::uint64_t slot) {
        return static_cast<std::size_t>(slot & 0xFFFFFFFFu) - 1;
    }

    void Grow() {
        std::pmr::vector<std::uint64_t> grown(m_slots.size() * 2, 0, m_slots.get_allocator());
        const std::size_t mask = grown.size() - 1;
        for (const std::uint64_t slot : m_slots) {
            if (slot == 0)
                continue;
            std::size_t at = HashOf(slot) & mask;
            while (grown[at] != 0)
                at = (at + 1) & mask;
            grown[at] = slot;
        }
        m_slots = std::move(grown);
    }

    // In huge pages when large: the slots are read at random.
    std::pmr::vector<Entry> m_entries{HugePageResource()};
    std::pmr::vector<std::uint64_t> m_slots{HugePageResource()};
};

} // namespace quill
