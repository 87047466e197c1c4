#include "engine/foundation/SafeMalloc.h"

#include <sys/stat.h>

#include <cstdlib>

#include "platform/foundation/Exception.h"
#include "platform/foundation/String.h"

namespace tsr {

void* SafeMalloc(size_t size) {
    // malloc(0) may legitimately answer null; a caller asking for nothing still gets a block to free.
    void* block = std::malloc(size ? size : 1);
    if (!block) throw Exception("Error", "Out of memory");
    return block;
}

uint64_t FileSizeAtPath(const String* path) {
    if (!path) return 0;
    struct stat info {};
    if (::stat(path->toUTF8().c_str(), &info) != 0) return 0;
    return info.st_size > 0 ? static_cast<uint64_t>(info.st_size) : 0;
}

}  // namespace tsr
