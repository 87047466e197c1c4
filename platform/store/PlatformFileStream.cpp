/*
 * Reads and writes files through POSIX descriptors, where an m_fd of -1 means closed and is tested
 * before any use. Opening returns nothing: a failure shows afterwards as a descriptor of -1, no
 * bytes, no space, or -1 from a read or write. Reads and writes start again when a signal
 * interrupts them.
 */
#include "platform/store/PlatformFileStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <limits>

namespace tsr::platformstore {

void PlatformFileInputStream::open() {
    if (m_fd >= 0 || m_path.empty()) return;
    m_fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    // A folder opens but reads nothing useful; it is not a file to stream.
    if (m_fd >= 0 && (::fstat(m_fd, &st) != 0 || S_ISDIR(st.st_mode))) close();
}

// Resetting m_fd lets close run twice, as when the destructor follows an explicit call, without
// closing a number since given to another file. It also lets open work again.
void PlatformFileInputStream::close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

bool PlatformFileInputStream::hasBytesAvailable() const {
    if (m_fd < 0) return false;
    struct stat st {};
    if (::fstat(m_fd, &st) != 0) return false;
    // Pipes and devices have no useful size to compare with, so their end shows only when read
    // returns 0.
    if (!S_ISREG(st.st_mode)) return true;
    const off_t at = ::lseek(m_fd, 0, SEEK_CUR);
    return at >= 0 && at < st.st_size;
}

int64_t PlatformFileInputStream::read(void* buffer, size_t count) {
    if (m_fd < 0) return -1;
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, count);
        if (n >= 0) return n;
        if (errno != EINTR) return -1;
    }
}

// A result of 0 can mean the start, a closed stream or a descriptor that cannot seek.
uint64_t PlatformFileInputStream::offset() const {
    const off_t at = m_fd < 0 ? -1 : ::lseek(m_fd, 0, SEEK_CUR);
    return at < 0 ? 0 : static_cast<uint64_t>(at);
}

bool PlatformFileInputStream::setOffset(uint64_t offset) {
    // Checked before the cast, since a larger value would turn into a wrong off_t. Seeking past
    // the end succeeds; hasBytesAvailable is then false for a regular file.
    if (m_fd < 0 || offset > static_cast<uint64_t>(std::numeric_limits<off_t>::max())) return false;
    return ::lseek(m_fd, static_cast<off_t>(offset), SEEK_SET) >= 0;
}

void PlatformFileOutputStream::open() {
    if (m_fd >= 0 || m_path.empty()) return;
    // A link planted at the path is refused, not written through to wherever it leads.
    m_fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | (m_bAppend ? O_APPEND : O_TRUNC), 0666);
}

void PlatformFileOutputStream::close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

bool WriteWholeToDescriptor(int fd, const uint8_t* bytes, size_t length) {
    while (length > 0) {
        const ssize_t wrote = ::write(fd, bytes, length);
        if (wrote < 0 && errno == EINTR) continue;
        // A write of 0 bytes counts as failure, or the loop could spin forever.
        if (wrote <= 0) return false;
        bytes += wrote;
        length -= static_cast<size_t>(wrote);
    }
    return true;
}

int64_t PlatformFileOutputStream::write(const void* buffer, size_t count) {
    if (m_fd < 0) return -1;
    const auto* at = static_cast<const uint8_t*>(buffer);
    size_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(m_fd, at + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        // Bytes already written are reported before the failure is. If 4096 of 10000 bytes go out
        // and the disk then fills, this call returns 4096, and a next one gets -1 if there is
        // still no room.
        if (n <= 0) return done > 0 ? static_cast<int64_t>(done) : -1;
        done += static_cast<size_t>(n);
    }
    return static_cast<int64_t>(done);
}

}  // namespace tsr::platformstore
