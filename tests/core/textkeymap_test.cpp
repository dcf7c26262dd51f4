// The map of figures by text key, held to std::map over keys drawn so that
// many repeat, some differ only in their last byte or in case, short ones in
// any one byte, one is empty, and enough are new to grow the table many times.
#include "core/textkeymap.h"

#include <gtest/gtest.h>

#include <map>
#include <memory_resource>
#include <random>
#include <string>
#include <vector>

using namespace quill;

namespace {

std::string DrawnKey(std::mt19937& random) {
    switch (random() % 4) {
    case 0:
        return "Cessna Skyhawk 172SP #" + std::to_string(random() % 50);
    case 1:
        return "cessna skyhawk 172sp #" + std::to_string(random() % 50);
    case 2: {
        // Short keys over four bytes, zero among them, so that keys of one
        // length differ in any one place.
        constexpr char kBytes[] = {'\0', 'K', 'L', '\xFF'};
        std::string key(random() % 10, '\0');
        for (char& byte : key)
            byte = kBytes[random() % 4];
        return key;
    }
    default:
        return "Airbus A321 #" + std::to_string(random() % 200000);
    }
}

TEST(TextKeyMap, SumsAndOrderMatchAPlainMap) {
    for (const std::uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        std::pmr::monotonic_buffer_resource texts;
        TextKeyMap<long> map;
        std::map<std::string, long> expected;
        std::vector<std::string> firstSeen;
        for (int i = 0; i < 200000; ++i) {
            const std::string key = DrawnKey(random);
            const long amount = static_cast<long>(random() % 1000);
            if (expected.emplace(key, 0).second)
                firstSeen.push_back(key);
            expected[key] += amount;
            // Searched with a text of its own: the map keeps a copy.
            map.FigureOf(std::string(key), texts) += amount;
        }
        ASSERT_EQ(map.size(), expected.size());
        ASSERT_EQ(map.Entries().size(), firstSeen.size());
        for (std::size_t i = 0; i < firstSeen.size(); ++i) {
            const auto& entry = map.Entries()[i];
            ASSERT_EQ(entry.key, firstSeen[i]) << i;
            ASSERT_EQ(entry.value, expected[firstSeen[i]]) << firstSeen[i];
        }
    }
}

TEST(TextKeyMap, AKeyFoundAgainIsTheSameFigure) {
    std::pmr::monotonic_buffer_resource texts;
    TextKeyMap<float> map;
    EXPECT_TRUE(map.empty());
    map.FigureOf("", texts) = 1.5f;
    map.FigureOf("KSEA", texts) = 2.0f;
    map.FigureOf("KSEa", texts) = 3.0f;
    map.FigureOf("KSEA", texts) += 0.25f;
    EXPECT_EQ(map.size(), 3u);
    EXPECT_EQ(map.FigureOf("", texts), 1.5f);
    EXPECT_EQ(map.FigureOf("KSEA", texts), 2.25f);
    EXPECT_EQ(map.FigureOf("KSEa", texts), 3.0f);
    EXPECT_EQ(map.size(), 3u);
}

} // namespace
