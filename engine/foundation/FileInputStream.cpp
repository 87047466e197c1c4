#include "engine/foundation/FileInputStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <limits>

#include "engine/foundation/NativePath.h"
#include "engine/foundation/RirizoReruzu_Values.h"

namespace tsr {

FileInputStream::FileInputStream() = default;

FileInputStream::FileInputStream(const String* path) {
    const auto native = NativePath(path);
    if (!native) RirizoReruzu::RaiseReadError();
    const int fd = ::open(native->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) RirizoReruzu::RaiseReadError();
    struct stat st {};
    // A size that does not fit 32 bits would be read as its remainder: refuse it.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode) || st.st_size < 0 ||
        static_cast<uint64_t>(st.st_size) > std::numeric_limits<uint32_t>::max()) {
        ::close(fd);
        RirizoReruzu::RaiseReadError();
    }
    m_pStream = ::fdopen(fd, "rb");
    if (!m_pStream) {
        ::close(fd);
        RirizoReruzu::RaiseReadError();
    }
    m_uiLength = static_cast<uint32_t>(st.st_size);
}

FileInputStream::~FileInputStream() {
    if (m_pStream) std::fclose(m_pStream);
}

bool FileInputStream::HasBytesAvailable(bool* moreMayArrive) {
    bool available = false;
    if (m_pStream && !std::ferror(m_pStream)) {
        const int c = std::getc(m_pStream);
        if (c != EOF) {
            std::ungetc(c, m_pStream);
            available = true;
        }
    }
    if (moreMayArrive) *moreMayArrive = available;
    return available;
}

uint32_t FileInputStream::GetLength() const { return m_uiLength; }

int32_t FileInputStream::ReadData(void* buffer, uint32_t offset, uint32_t count) {
    if (!m_pStream) return -1;
    count = std::min<uint32_t>(count, std::numeric_limits<int32_t>::max());
    const size_t n = std::fread(static_cast<uint8_t*>(buffer) + offset, 1, count, m_pStream);
    if (n == 0 && std::ferror(m_pStream)) return -1;
    return static_cast<int32_t>(n);
}

uint32_t FileInputStream::GetOffset() const {
    if (!m_pStream) return 0;
    const off_t o = ::ftello(m_pStream);
    if (o < 0) return 0;
    return static_cast<uint32_t>(std::min<uint64_t>(static_cast<uint64_t>(o), std::numeric_limits<uint32_t>::max()));
}

bool FileInputStream::SetOffset(uint64_t position) {
    if (!m_pStream || position > static_cast<uint64_t>(std::numeric_limits<off_t>::max())) return false;
    return ::fseeko(m_pStream, static_cast<off_t>(position), SEEK_SET) == 0;
}

}  // namespace tsr
