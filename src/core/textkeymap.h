#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

// A hashed map from texts to figures, for the distinct titles and airports of
// a logbook: a handful to some thousands of keys, each looked up once or more
// per flight. Entries stay in insertion order in one array and are found
// through an open-addressed index, so a lookup costs one short hash and
// rarely more than one comparison.
template <typename Value> class TextKeyMap {
public:
    struct Entry {
        std::string key;
        Value value{};
        std::uint64_t hash = 0;
    };

    // The figure of key, a value-initialised one added when key is new.
    Value& operator[](std::string_view key) {
        if (entries_.size() * 2 >= index_.size())
            Grow();
        const std::uint64_t hash = Hash(key);
        std::size_t slot = hash & (index_.size() - 1);
        while (const std::uint32_t at = index_[slot]) {
            Entry& entry = entries_[at - 1];
            if (entry.hash == hash && entry.key == key)
                return entry.value;
            slot = (slot + 1) & (index_.size() - 1);
        }
        entries_.push_back(Entry{std::string(key), Value{}, hash});
        index_[slot] = static_cast<std::uint32_t>(entries_.size());
        return entries_.back().value;
    }

    const Value* Find(std::string_view key) const {
        if (index_.empty())
            return nullptr;
        const std::uint64_t hash = Hash(key);
        for (std::size_t slot = hash & (index_.size() - 1);;
             slot = (slot + 1) & (index_.size() - 1)) {
            const std::uint32_t at = index_[slot];
            if (at == 0)
                return nullptr;
            const Entry& entry = entries_[at - 1];
            if (entry.hash == hash && entry.key == key)
                return &entry.value;
        }
    }

    // In the order the keys were first added.
    const std::vector<Entry>& Entries() const { return entries_; }
    std::size_t Size() const { return entries_.size(); }

private:
    // Eight bytes at a time, each folded in by a multiply that spreads every
    // input bit over the upper half, which the final shift brings down.
    static std::uint64_t Hash(std::string_view key) {
        constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
        std::uint64_t hash = key.size() * kMultiplier;
        const char* at = key.data();
        std::size_t left = key.size();
        for (; left >= 8; left -= 8, at += 8) {
            std::uint64_t word;
            std::memcpy(&word, at, sizeof word);
            hash = (hash ^ word) * kMultiplier;
            hash ^= hash >> 29;
        }
        std::uint64_t tail = 0;
        for (std::size_t i = 0; i < left; ++i)
            tail |= static_cast<std::uint64_t>(static_cast<unsigned char>(at[i])) << (8 * i);
        hash = (hash ^ tail) * kMultiplier;
        return hash ^ (hash >> 32);
    }

    void Grow() {
        index_.assign(index_.empty() ? 64 : index_.size() * 2, 0);
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            std::size_t slot = entries_[i].hash & (index_.size() - 1);
            while (index_[slot] != 0)
                slot = (slot + 1) & (index_.size() - 1);
            index_[slot] = static_cast<std::uint32_t>(i + 1);
        }
    }

    std::vector<Entry> entries_;
    std::vector<std::uint32_t> index_; // entry number + 1; 0 marks a free slot
};

} // namespace quill
