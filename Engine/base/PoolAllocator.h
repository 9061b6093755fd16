#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>

namespace engine {

namespace detail {

// Fixed-size blocks carved from large chunks and recycled through a per-thread free list.
// Blocks are never handed back to the system; a block freed on another thread joins that
// thread's list. Dictionary nodes are the game's most frequent allocation (every data file read,
// every prefab copied at a spawn), and this makes each one a couple of pointer moves.
template <std::size_t Size, std::size_t Align>
class BlockPool {
public:
    static void* allocate() {
        Pool& pool = local();
        if (Block* block = pool.free) {
            pool.free = block->next;
            return block;
        }
        return pool.carve();
    }
    static void deallocate(void* pointer) {
        Pool& pool = local();
        auto* block = static_cast<Block*>(pointer);
        block->next = pool.free;
        pool.free = block;
    }

private:
    struct Block {
        Block* next;
    };
    static constexpr std::size_t ALIGN = std::max(Align, alignof(Block));
    static constexpr std::size_t BLOCK_SIZE = (std::max(Size, sizeof(Block)) + ALIGN - 1) / ALIGN * ALIGN;
    static constexpr std::size_t CHUNK_SIZE = std::max<std::size_t>(64 * 1024, BLOCK_SIZE * 16);

    struct Pool {
        Block* free = nullptr;
        char* next = nullptr;
        char* end = nullptr;
        void* carve() {
            if (next == end) {
                next = static_cast<char*>(::operator new(CHUNK_SIZE, std::align_val_t(ALIGN)));
                end = next + CHUNK_SIZE / BLOCK_SIZE * BLOCK_SIZE;
            }
            void* block = next;
            next += BLOCK_SIZE;
            return block;
        }
    };
    static Pool& local() {
        thread_local Pool pool;
        return pool;
    }
};

}  // namespace detail

// Allocator for node-based containers: single objects come from a BlockPool, arrays from the
// global heap. Under the sanitizers it is the plain allocator, so that they still see every node.
template <class T>
class PoolAllocator {
public:
    using value_type = T;

    PoolAllocator() noexcept = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
#ifndef WW_SANITIZED_BUILD
        if (n == 1) return static_cast<T*>(detail::BlockPool<sizeof(T), alignof(T)>::allocate());
#endif
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* pointer, std::size_t n) noexcept {
#ifndef WW_SANITIZED_BUILD
        if (n == 1) return detail::BlockPool<sizeof(T), alignof(T)>::deallocate(pointer);
#endif
        std::allocator<T>().deallocate(pointer, n);
    }

    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace engine
