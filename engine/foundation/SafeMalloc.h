#pragma once
// The engine's checked allocation and the size of a file on disk.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace tsr {

class String;

// Every engine buffer comes from here and goes back with free(). Exhausted memory raises
// tsr::Exception named "Error" with the reason "Out of memory"; it never returns null.
void* SafeMalloc(size_t size);

// For a std::unique_ptr that owns a block from SafeMalloc or the C allocator.
struct FreeDeleter {
    void operator()(void* block) const { std::free(block); }
};

// The size in bytes of the item at path; 0 when it does not exist (or path is null).
uint64_t FileSizeAtPath(const String* path);

}  // namespace tsr
