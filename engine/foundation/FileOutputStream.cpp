#include "engine/foundation/FileOutputStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <limits>
#include <random>
#include <string>

#include "engine/foundation/NativePath.h"
#include "engine/foundation/RirizoReruzu_Values.h"

namespace tsr {

namespace {

// Creates a new file beside target, named after it so that a stray one left by
// a crash is recognisable; the descriptor is open for writing.
int CreateSiblingTemporary(const std::string& target, std::string& tempPath) {
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash == 0 ? 1 : slash);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    if (name.empty()) return -1;
    std::random_device random;
    for (int attempt = 0; attempt < 16; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
        tempPath = folder + (folder.back() == '/' ? "." : "/.") + name.substr(0, 64) + ".tmp-" + suffix;
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

void SyncFolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

FileOutputStream::FileOutputStream(const String* path, bool append) {
    const auto native = NativePath(path);
    if (!native) return;
    const int fd = ::open(native->c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (append ? 0 : O_TRUNC), 0666);
    if (fd < 0) return;
    uint64_t size = 0;
    if (append) {
        struct stat st {};
        // The position counter is 32-bit: a larger file cannot be appended to.
        if (::fstat(fd, &st) != 0 || st.st_size < 0 ||
            static_cast<uint64_t>(st.st_size) > std::numeric_limits<uint32_t>::max() || ::lseek(fd, 0, SEEK_END) < 0) {
            ::close(fd);
            return;
        }
        size = static_cast<uint64_t>(st.st_size);
    }
    m_pStream = ::fdopen(fd, "wb");
    if (!m_pStream) {
        ::close(fd);
        return;
    }
    m_ulPosition = static_cast<uint32_t>(size);
}

FileOutputStream::FileOutputStream(int fd) {
    m_pStream = ::fdopen(fd, "wb");
    if (!m_pStream) ::close(fd);
}

FileOutputStream::~FileOutputStream() {
    if (m_pStream) std::fclose(m_pStream);
}

bool FileOutputStream::HasSpaceAvailable() { return m_pStream && !std::ferror(m_pStream); }

int32_t FileOutputStream::WriteData(const void* buffer, uint32_t offset, uint32_t count) {
    if (!m_pStream) return -1;
    count = std::min<uint32_t>(count, std::numeric_limits<int32_t>::max());
    if (count > std::numeric_limits<uint32_t>::max() - m_ulPosition) return -1;
    if (count == 0) return 0;
    if (std::fwrite(static_cast<const uint8_t*>(buffer) + offset, 1, count, m_pStream) != count) return -1;
    m_ulPosition += count;
    return static_cast<int32_t>(count);
}

bool FileOutputStream::WriteByte(uint8_t value) {
    if (!m_pStream || m_ulPosition == std::numeric_limits<uint32_t>::max()) return false;
    if (std::fputc(value, m_pStream) == EOF) return false;
    ++m_ulPosition;
    return true;
}

uint32_t FileOutputStream::GetPosition() const { return m_ulPosition; }

bool FileOutputStream::SetPosition(uint32_t position) {
    if (!m_pStream || std::fflush(m_pStream) != 0) return false;
    struct stat st {};
    if (::fstat(::fileno(m_pStream), &st) != 0 || static_cast<uint64_t>(position) > static_cast<uint64_t>(st.st_size))
        return false;
    if (::fseeko(m_pStream, static_cast<off_t>(position), SEEK_SET) != 0) return false;
    m_ulPosition = position;
    return true;
}

bool FileOutputStream::FlushAndClose() {
    if (!m_pStream) return false;
    bool ok = std::fflush(m_pStream) == 0 && !std::ferror(m_pStream);
    ok = ::fsync(::fileno(m_pStream)) == 0 && ok;
    ok = std::fclose(m_pStream) == 0 && ok;
    m_pStream = nullptr;
    return ok;
}

bool FileOutputStream::WriteBinaryDataToFile(const String* path, const void* bytes, uint32_t length) {
    FileReplacement file(path);
    if (!file.IsOpen()) return false;
    if (length != 0 && !file.Write(bytes, length)) return false;
    return file.Commit();
}

FileReplacement::FileReplacement(const String* path) {
    const auto target = NativePath(path);
    if (!target) return;
    const int fd = CreateSiblingTemporary(*target, m_tempPath);
    if (fd < 0) return;
    m_target = *target;
    // The replacement keeps the permissions of the file it replaces.
    struct stat old {};
    if (::stat(m_target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);
    m_pStream = Ref<FileOutputStream>(new FileOutputStream(fd));
    m_bFailed = !m_pStream->HasSpaceAvailable();
}

FileReplacement::~FileReplacement() {
    if (!m_pStream) return;
    m_pStream = nullptr;  // closes the temporary, which is not wanted any more
    ::unlink(m_tempPath.c_str());
}

bool FileReplacement::Write(const void* bytes, uint32_t length) {
    if (!m_pStream || m_bFailed) return false;
    if (length != 0 && !RirizoReruzu::WriteData(m_pStream, bytes, 0, length)) m_bFailed = true;
    return !m_bFailed;
}

bool FileReplacement::Commit() {
    if (!m_pStream) return false;
    bool ok = !m_bFailed;
    ok = m_pStream->FlushAndClose() && ok;
    m_pStream = nullptr;
    if (ok) ok = ::rename(m_tempPath.c_str(), m_target.c_str()) == 0;
    if (!ok) {
        ::unlink(m_tempPath.c_str());
        return false;
    }
    SyncFolderOf(m_target);
    return true;
}

}  // namespace tsr
