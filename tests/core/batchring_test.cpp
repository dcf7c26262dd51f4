/*
 * Checks BatchRing with one thread that fills batches of seven items and hands each on, while a
 * second thread takes them with Next, clears them and gives them back with Done. CountedBatch
 * records, in shared atomics, the most batches holding items at one time. That peak must not
 * exceed the number of batches the ring was given.
 */
#include "core/batchring.h"

#include <gtest/gtest.h>

#include <atomic>
#include <numeric>
#include <thread>
#include <vector>

using quill::BatchRing;

namespace {

// A batch that counts how many batches hold items at once.
struct CountedBatch {
    static inline std::atomic<int> holding{0};
    static inline std::atomic<int> mostHolding{0};
    std::vector<int> items;

    void Add(int item) {
        if (items.empty()) {
            const int now = ++holding;
            // Raises mostHolding to now unless another thread has already set it higher; a failed
            // exchange reloads most and tries again.
            for (int most = mostHolding;
                 now > most && !mostHolding.compare_exchange_weak(most, now);)
                ;
        }
        items.push_back(item);
    }
    void Clear() {
        if (!items.empty())
            --holding;
        items.clear();
    }
};

} // namespace

TEST(BatchRing, HandsEveryBatchOnInOrderWithAtMostItsBatchesInFlight) {
    for (const std::size_t batches : {2u, 4u}) {
        CountedBatch::holding = 0;
        CountedBatch::mostHolding = 0;
        BatchRing<CountedBatch> ring(batches);
        std::vector<int> seen;
        std::thread second([&] {
            CountedBatch batch;
            while (ring.Next(batch)) {
                seen.insert(seen.end(), batch.items.begin(), batch.items.end());
                batch.Clear();
                ring.Done(std::move(batch));
            }
        });
        constexpr int kItems = 100000;
        for (int item = 0; item < kItems; ++item) {
            ring.Filling().Add(item);
            if (ring.Filling().items.size() == 7)
                ring.HandOn();
        }
        // 100000 is not a multiple of 7 (99995 + 5), so End must also hand on the last five items
        // for seen to be complete.
        ring.End();
        second.join();
        std::vector<int> expected(kItems);
        std::iota(expected.begin(), expected.end(), 0);
        EXPECT_EQ(seen, expected);
        EXPECT_LE(CountedBatch::mostHolding, static_cast<int>(batches));
    }
}
