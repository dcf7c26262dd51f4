#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

namespace quill {

// Batches of work handed from one thread to another, a fixed number of them
// going round: the first thread fills one while the second empties another,
// and waits when the second is that far behind, so that the work in flight
// never takes more than that many batches. Batches come back as the second
// thread leaves them: what is in them is for the first to clear.
template <typename Batch> class BatchRing {
public:
    explicit BatchRing(std::size_t batches) : m_empty(batches - 1) {}
    BatchRing(const BatchRing&) = delete;
    BatchRing& operator=(const BatchRing&) = delete;

    // The first thread's side: the batch it fills; HandOn passes it on and
    // gives the next to fill, once there is one; End passes on the last.
    Batch& Filling() { return m_filling; }
    void HandOn() {
        std::unique_lock lock(m_mutex);
        m_full.push_back(std::move(m_filling));
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return !m_empty.empty(); });
        m_filling = std::move(m_empty.back());
        m_empty.pop_back();
    }
    void End() {
        const std::lock_guard lock(m_mutex);
        if (!m_ended)
            m_full.push_back(std::move(m_filling));
        m_ended = true;
        m_changed.notify_all();
    }

    // The second thread's side: the next batch in the order handed on, false
    // once the first has ended and every batch was taken. Each batch taken
    // goes back with Done.
    bool Next(Batch& batch) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return !m_full.empty() || m_ended; });
        if (m_full.empty())
            return false;
        batch = std::move(m_full.front());
        m_full.pop_front();
        return true;
    }
    void Done(Batch&& batch) {
        const std::lock_guard lock(m_mutex);
        m_empty.push_back(std::move(batch));
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Batch> m_full;
    std::vector<Batch> m_empty;
    bool m_ended = false;
    Batch m_filling;
};

} // namespace quill
