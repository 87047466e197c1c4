#pragma once
// Small-block allocation for the objects of element trees. A parsed part makes millions of
// tags, attributes and lists: while a parse runs they are cut one after the other from large
// blocks that belong to that parse (freed once its last object is gone), so building and
// releasing a tree walks memory in order instead of chasing the C allocator's free lists.
// Objects made outside a parse come from per-thread free lists. Sanitizer builds use the plain
// allocator so that misuse of freed nodes is still caught.
#include <cstddef>

namespace tsr::XMLNodePool {

void* Allocate(size_t size);
void Free(void* block, size_t size) noexcept;

// While one is alive on a thread, the objects that thread allocates here belong to one
// region shared by the whole parse.
class ParseScope {
public:
    ParseScope();
    ~ParseScope();
    ParseScope(const ParseScope&) = delete;
    ParseScope& operator=(const ParseScope&) = delete;

private:
    void* m_pPrevious;
};

}  // namespace tsr::XMLNodePool

// For the classes whose instances come from the pool.
#define TSR_XML_POOLED                                                                                    \
    static void* operator new(size_t size) { return ::tsr::XMLNodePool::Allocate(size); }                  \
    static void operator delete(void* block, size_t size) noexcept { ::tsr::XMLNodePool::Free(block, size); }
