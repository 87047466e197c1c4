#pragma once
// Allocation for the small objects a workbook makes by the hundred thousand (cells, formula
// nodes, strings). Blocks of one size are cut from large slabs and kept on per-thread free lists:
// no per-block header, no rounding past 8 bytes, and an allocation or release is a list push or
// pop. A thread whose list grows long (it frees what others made) hands a batch to a shared list,
// and a thread that ends hands over everything, so memory moves between threads instead of piling
// up. Slabs are kept for the life of the process; a thread that takes many gets huge-page ones.
// Memory-checked builds use the plain allocator so that misuse of freed objects is still caught.
#include <cstddef>

namespace tsr::SmallObjectPool {

// Blocks larger than this come from the C++ allocator. A drawing's shape objects are about 300 to
// 400 bytes, made and freed by the ten thousand with a slide: from the C++ allocator each cost
// several times a pooled block, on the way in and again on the way out.
constexpr size_t kLargestPooled = 512;

void* Allocate(size_t size);
void Free(void* block, size_t size) noexcept;

// The pooled road itself, which Allocate and Free take in builds without a memory checker.
// Exposed so that tests exercise it in every build.
void* PooledAllocate(size_t size);
void PooledFree(void* block, size_t size) noexcept;

}  // namespace tsr::SmallObjectPool

// For the classes whose instances (and their subclasses' instances) come from the pool. Their
// alignment must not exceed 8 bytes.
#define TSR_SMALL_OBJECT_POOLED                                                               \
    static void* operator new(size_t size) { return ::tsr::SmallObjectPool::Allocate(size); } \
    static void operator delete(void* block, size_t size) noexcept { ::tsr::SmallObjectPool::Free(block, size); }
