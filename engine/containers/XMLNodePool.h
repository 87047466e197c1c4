#pragma once
// Small-block allocation for the objects of element trees. A parsed part makes millions of
// tags, attributes and lists; taking them from per-thread free lists over large slabs keeps
// the C allocator (and its consolidation passes) out of the parse. Sanitizer builds use the
// plain allocator so that misuse of freed nodes is still caught.
#include <cstddef>

namespace tsr::XMLNodePool {

void* Allocate(size_t size);
void Free(void* block, size_t size) noexcept;

}  // namespace tsr::XMLNodePool

// For the classes whose instances come from the pool.
#define TSR_XML_POOLED                                                                                    \
    static void* operator new(size_t size) { return ::tsr::XMLNodePool::Allocate(size); }                  \
    static void operator delete(void* block, size_t size) noexcept { ::tsr::XMLNodePool::Free(block, size); }
