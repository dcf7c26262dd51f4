#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

namespace quill {

// Carries large items (buffers, batches of records) from one producing
// thread to one consuming thread, oldest first, and carries the emptied
// items back so that their memory is used again instead of allocated anew.
// At most `limit` items wait at once: a producer faster than its consumer
// waits rather than piling up memory.
template <typename Item> class HandOverQueue {
public:
    explicit HandOverQueue(std::size_t limit) : limit_(limit) {}

    // Producer: queues item, waiting while the queue is full. Dropped once
    // the queue is abandoned.
    void Push(Item item) {
        {
            std::unique_lock lock(mutex_);
            taken_.wait(lock, [&] { return waiting_.size() < limit_ || abandoned_; });
            if (abandoned_)
                return;
            waiting_.push_back(std::move(item));
        }
        pushed_.notify_one();
    }

    // Producer: an item the consumer gave back, or a new one.
    Item Reuse() {
        const std::lock_guard lock(mutex_);
        if (spare_.empty())
            return Item{};
        Item item = std::move(spare_.back());
        spare_.pop_back();
        return item;
    }

    // Producer: nothing more comes; the consumer still gets what waits.
    void Close() {
        {
            const std::lock_guard lock(mutex_);
            closed_ = true;
        }
        pushed_.notify_one();
    }

    // Either side: stops both at once; what waits is dropped.
    void Abandon() {
        {
            const std::lock_guard lock(mutex_);
            abandoned_ = true;
        }
        pushed_.notify_all();
        taken_.notify_all();
    }

    // Consumer: the oldest item, waiting for one; none once the queue is
    // closed and empty, or abandoned.
    std::optional<Item> Pop() {
        std::optional<Item> item;
        {
            std::unique_lock lock(mutex_);
            pushed_.wait(lock, [&] { return !waiting_.empty() || closed_ || abandoned_; });
            if (abandoned_ || waiting_.empty())
                return item;
            item.emplace(std::move(waiting_.front()));
            waiting_.pop_front();
        }
        taken_.notify_one();
        return item;
    }

    // Consumer: an item it is done with, for Reuse.
    void GiveBack(Item item) {
        const std::lock_guard lock(mutex_);
        spare_.push_back(std::move(item));
    }

private:
    const std::size_t limit_;
    std::mutex mutex_;
    std::condition_variable pushed_;
    std::condition_variable taken_;
    std::deque<Item> waiting_;
    std::vector<Item> spare_;
    bool closed_ = false;
    bool abandoned_ = false;
};

} // namespace quill
