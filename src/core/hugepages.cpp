#include "hugepages.h"

#include <algorithm>
#include <cstdint>

#ifdef __linux__
#include <sys/mman.h>
#endif
#ifdef _WIN32
#include <windows.h>
#endif

namespace quill {

namespace {

constexpr std::uintptr_t kPageMask = kHugePageBytes - 1;

class HugePageBlocks final : public std::pmr::memory_resource {
#ifdef __linux__
    static constexpr std::size_t kLargeBlock = 2 * kHugePageBytes;

    static std::size_t WholePages(std::size_t bytes) {
        return (bytes + kPageMask) & ~static_cast<std::size_t>(kPageMask);
    }

    void* do_allocate(std::size_t bytes, std::size_t alignment) override {
        if (bytes < kLargeBlock)
            return std::pmr::new_delete_resource()->allocate(bytes, alignment);
        void* block = std::pmr::new_delete_resource()->allocate(
            WholePages(bytes), std::max(alignment, kHugePageBytes));
        AdviseHugePages(block, WholePages(bytes));
        return block;
    }
    void do_deallocate(void* block, std::size_t bytes, std::size_t alignment) override {
        if (bytes < kLargeBlock)
            std::pmr::new_delete_resource()->deallocate(block, bytes, alignment);
        else
            std::pmr::new_delete_resource()->deallocate(block, WholePages(bytes),
                                                        std::max(alignment, kHugePageBytes));
    }
#else
    void* do_allocate(std::size_t bytes, std::size_t alignment) override {
        return std::pmr::new_delete_resource()->allocate(bytes, alignment);
    }
    void do_deallocate(void* block, std::size_t bytes, std::size_t alignment) override {
        std::pmr::new_delete_resource()->deallocate(block, bytes, alignment);
    }
#endif
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
        return this == &other;
    }
};

} // namespace

void AdviseHugePages(void* data, std::size_t bytes) {
#ifdef __linux__
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (begin + kPageMask) & ~kPageMask;
    const std::uintptr_t last = (begin + bytes) & ~kPageMask;
    // Refused (a kernel without them) it changes nothing.
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#elif defined(_WIN32)
    // Windows has no such pages to ask for. The buffer's pages are brought
    // in by one call instead of one fault each as they are first written:
    // locked, then unlocked at once. Under Wine the lock is mlock, which
    // fills them in one go, in half the time of faulting them one by one
    // on this kind of virtual machine. Windows refuses to lock more than a
    // process's least working set, and nothing changes.
    if (::VirtualLock(data, bytes))
        ::VirtualUnlock(data, bytes);
#else
    (void)data;
    (void)bytes;
#endif
}

std::pmr::memory_resource* HugePageResource() {
    static HugePageBlocks blocks;
    return &blocks;
}

} // namespace quill
