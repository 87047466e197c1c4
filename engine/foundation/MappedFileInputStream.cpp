#include "engine/foundation/MappedFileInputStream.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <limits>
#include <vector>

#include "engine/foundation/NativePath.h"

namespace tsr {

namespace {

// /proc/self/pagemap describes each page of the address space in 64 bits.
constexpr uint64_t kPagemapPresent = uint64_t(1) << 63;
// The page is a file's own (or shared memory's), not private memory or a private copy made by a
// write: letting it go loses nothing.
constexpr uint64_t kPagemapFilePage = uint64_t(1) << 61;

long mappedFilePageSize() {
    static const long size = ::sysconf(_SC_PAGESIZE);
    return size > 0 ? size : 4096;
}

}  // namespace

Ref<MappedFileInputStream> MappedFileInputStream::Map(const String* path) {
    const auto native = NativePath(path);
    if (!native) return nullptr;
    const int fd = ::open(native->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    void* mapping = MAP_FAILED;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
        uint64_t(st.st_size) <= std::numeric_limits<uint32_t>::max()) {
        mapping = ::mmap(nullptr, size_t(st.st_size), PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, 0);
    }
    // The mapping holds the file open on its own.
    ::close(fd);
    if (mapping == MAP_FAILED) return nullptr;
    return make<MappedFileInputStream>(mapping, uint32_t(st.st_size));
}

MappedFileInputStream::MappedFileInputStream(void* mapping, uint32_t length)
    : MemoryInputStream(mapping, length), m_pMapping_(mapping), m_uiMappedLength(length) {}

MappedFileInputStream::~MappedFileInputStream() {
    if (m_pMapping_) ::munmap(m_pMapping_, m_uiMappedLength);
}

void MappedFileInputStream::ReleaseUnchangedPages(const uint8_t* bytes, uint32_t length) {
    if (!bytes || length == 0) return;
    const uint64_t pageSize = uint64_t(mappedFilePageSize());
    const uint64_t address = uint64_t(reinterpret_cast<uintptr_t>(bytes));
    const uint64_t firstPage = (address + pageSize - 1) / pageSize;
    const uint64_t endPage = (address + length) / pageSize;
    if (endPage <= firstPage) return;
    std::FILE* pagemap = std::fopen("/proc/self/pagemap", "rb");
    if (!pagemap) return;
    std::vector<uint64_t> entries(endPage - firstPage);
    const bool read = std::fseek(pagemap, long(firstPage * sizeof(uint64_t)), SEEK_SET) == 0 &&
                      std::fread(entries.data(), sizeof(uint64_t), entries.size(), pagemap) == entries.size();
    std::fclose(pagemap);
    if (!read) return;
    // Runs of resident pages that are still the file's are let go together.
    uint64_t runStart = 0, runLength = 0;
    auto releaseRun = [&]() {
        if (runLength)
            ::madvise(reinterpret_cast<void*>(runStart * pageSize), size_t(runLength * pageSize), MADV_DONTNEED);
        runLength = 0;
    };
    for (uint64_t i = 0; i < entries.size(); ++i) {
        const bool unchanged = (entries[i] & kPagemapPresent) && (entries[i] & kPagemapFilePage);
        if (!unchanged) {
            releaseRun();
            continue;
        }
        if (runLength == 0) runStart = firstPage + i;
        ++runLength;
    }
    releaseRun();
}

}  // namespace tsr
