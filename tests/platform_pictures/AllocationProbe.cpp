/*
 * Replaces every unaligned global operator new and delete with versions that pass through to
 * malloc and free. Each request size is also recorded in one shared atomic that keeps only the
 * largest size seen. A test calls ResetLargestAllocation, runs the code under test, then reads
 * LargestAllocation.
 */
#include "AllocationProbe.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<size_t> g_largest{0};

void* Allocate(size_t size) noexcept
{
    size_t seen = g_largest.load(std::memory_order_relaxed);
    // compare_exchange_weak reloads `seen` when it fails, so the loop ends once the stored value
    // is at least `size`. Relaxed order is enough because only the maximum itself is read.
    while (size > seen && !g_largest.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
    }
    // new must hand back a usable non-null block even for zero bytes, while malloc(0) may return
    // null, which would look like a failure.
    return malloc(size == 0 ? 1 : size);
}

void* AllocateOrThrow(size_t size)
{
    void* p = Allocate(size);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

} // namespace

void ResetLargestAllocation() { g_largest.store(0); }
size_t LargestAllocation() { return g_largest.load(); }

// Every unaligned form is replaced, so that each block is freed by the same allocator that gave it.
void* operator new(size_t size) { return AllocateOrThrow(size); }
void* operator new[](size_t size) { return AllocateOrThrow(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { free(p); }
void operator delete[](void* p) noexcept { free(p); }
void operator delete(void* p, size_t) noexcept { free(p); }
void operator delete[](void* p, size_t) noexcept { free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { free(p); }
