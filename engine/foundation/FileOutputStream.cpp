#include "engine/foundation/FileOutputStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "engine/foundation/NativePath.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "platform/store/PlatformFileManager.h"

namespace tsr {

namespace {

// Creates a new file beside target, named after it so that a stray one left by
// a crash is recognisable; the descriptor is open for writing.
int CreateSiblingTemporary(const std::string& target, std::string& tempPath, mode_t mode) {
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash == 0 ? 1 : slash);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    if (name.empty()) return -1;
    std::random_device random;
    for (int attempt = 0; attempt < 16; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
        tempPath = folder + (folder.back() == '/' ? "." : "/.") + name.substr(0, 64) + ".tmp-" + suffix;
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// The file a path names once its symbolic links are followed (a link's relative target counts
// from the link's folder); the path itself when it is no link. A dangling link names the file it
// would point to, which the replacement then creates.
std::string FollowLinks(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        char target[4096];
        const ssize_t length = ::readlink(path.c_str(), target, sizeof target - 1);
        if (length <= 0) return path;
        std::string next(target, size_t(length));
        const size_t slash = path.rfind('/');
        if (next[0] != '/' && slash != std::string::npos) next = path.substr(0, slash + 1) + next;
        path = std::move(next);
    }
    return path;
}

// Whether the user may change an existing file. The superuser may write anything, so for it a
// file that grants writing to nobody counts as read-only: replacing it would defeat its owner's
// intent just the same.
bool MayWriteExisting(const std::string& path, const struct stat& info) {
    if (::access(path.c_str(), W_OK) != 0) return false;
    return ::geteuid() != 0 || (info.st_mode & 0222) != 0;
}

std::atomic<bool> g_ownerOnlyFiles{false};

// Temporary files not yet committed, for removal when the program is interrupted. A slot is
// claimed (1), filled, then published (2); the signal handler reads only published slots. Every
// member has a constant initializer, so the table lies in zeroed memory as loaded: with the path
// left uninitialized, the compiler set each slot's state at start-up, a write to each of the
// table's 32 pages, paid by every run of the program.
constexpr int kUnfinishedSlots = 32;
struct UnfinishedFile {
    std::atomic<int> state{0};
    char path[4096] = {};
};
constinit UnfinishedFile g_unfinished[kUnfinishedSlots]{};

int RegisterUnfinished(const std::string& path) {
    if (path.size() >= sizeof g_unfinished[0].path) return -1;
    for (int i = 0; i < kUnfinishedSlots; ++i) {
        int expected = 0;
        if (!g_unfinished[i].state.compare_exchange_strong(expected, 1)) continue;
        std::memcpy(g_unfinished[i].path, path.c_str(), path.size() + 1);
        g_unfinished[i].state.store(2);
        return i;
    }
    return -1;
}

void ForgetUnfinished(int slot) {
    if (slot >= 0) g_unfinished[slot].state.store(0);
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
    const auto native = NativePath(path);
    if (!native) return;
    const std::string target = FollowLinks(*native);
    struct stat old {};
    const bool replacing = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    if (replacing && !MayWriteExisting(target, old)) {
        errno = EACCES;
        return;
    }
    // An owner-only file is private from its first byte (the umask still applies).
    const bool ownerOnly = g_ownerOnlyFiles.load();
    const int fd = CreateSiblingTemporary(target, m_tempPath, ownerOnly ? 0600 : 0666);
    if (fd < 0) return;
    m_iUnfinishedSlot = RegisterUnfinished(m_tempPath);
    m_target = target;
    // The replacement keeps the permissions of the file it replaces; an owner-only file takes
    // what both allow.
    if (replacing) ::fchmod(fd, (old.st_mode & 07777) & (ownerOnly ? 0600 : 07777));
    m_pStream = Ref<FileOutputStream>(new FileOutputStream(fd));
    m_bFailed = !m_pStream->HasSpaceAvailable();
}

FileReplacement::~FileReplacement() {
    if (!m_pStream) return;
    m_pStream = nullptr;  // closes the temporary, which is not wanted any more
    ::unlink(m_tempPath.c_str());
    ForgetUnfinished(m_iUnfinishedSlot);
}

void FileReplacement::SetOwnerOnly(bool ownerOnly) { g_ownerOnlyFiles.store(ownerOnly); }

bool FileReplacement::MayReplace(const String* path) {
    const auto native = NativePath(path);
    if (!native) return true;
    const std::string target = FollowLinks(*native);
    struct stat info {};
    return ::stat(target.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || MayWriteExisting(target, info);
}

void FileReplacement::RemoveUnfinishedFiles() {
    for (UnfinishedFile& file : g_unfinished) {
        if (file.state.load() == 2) ::unlink(file.path);
    }
}

namespace {

thread_local int t_lastReplacementFailure = 0;

}  // namespace

int FileReplacement::LastFailure() { return t_lastReplacementFailure; }

void FileReplacement::ClearLastFailure() { t_lastReplacementFailure = 0; }

bool FileReplacement::Write(const void* bytes, uint32_t length) {
    if (!m_pStream || m_bFailed) return false;
    // The store's seam, through which tests fill the disk.
    if (const int injected = platformstore::injectedWriteFailure(m_target); injected != 0) {
        m_bFailed = true;
        t_lastReplacementFailure = errno = injected;
        return false;
    }
    if (length != 0 && !RirizoReruzu::WriteData(m_pStream, bytes, 0, length)) {
        m_bFailed = true;
        t_lastReplacementFailure = errno;
    }
    return !m_bFailed;
}

int32_t FileReplacementStream::WriteData(const void* buffer, uint32_t offset, uint32_t count) {
    count = std::min<uint32_t>(count, INT32_MAX);
    if (count > UINT32_MAX - m_ulPosition) return -1;
    if (!m_pFile->Write(static_cast<const uint8_t*>(buffer) + offset, count)) return -1;
    m_ulPosition += count;
    return int32_t(count);
}

bool FileReplacement::Commit() {
    if (!m_pStream) return false;
    bool ok = !m_bFailed;
    if (!m_pStream->FlushAndClose() && ok) {
        ok = false;
        t_lastReplacementFailure = errno;
    }
    m_pStream = nullptr;
    if (ok && ::rename(m_tempPath.c_str(), m_target.c_str()) != 0) {
        ok = false;
        t_lastReplacementFailure = errno;
    }
    ForgetUnfinished(m_iUnfinishedSlot);
    m_iUnfinishedSlot = -1;
    if (!ok) {
        ::unlink(m_tempPath.c_str());
        return false;
    }
    SyncFolderOf(m_target);
    return true;
}

}  // namespace tsr
