/*
 * Queues document opens, saves and closes as blocks on the main run loop and does the file work
 * there under flock locks. Each block holds a Ref to the document, so the object stays alive until
 * the block has run, even when the caller lets go of it. An open reads the whole file and passes
 * the bytes to loadFromContents; a save gets its bytes from contentsForType and rewrites the
 * target. The open flag is changed by the open and close blocks and is not consulted by a save.
 */
#include "platform/store/PlatformDocument.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/store/PlatformFileStream.h"

namespace tsr {

namespace {

// Holds a descriptor and its advisory lock until the end of the scope.
class LockedDocumentFile {
public:
    // O_NOFOLLOW makes a path that ends in a link fail to open. flock waits for a conflicting
    // holder, and a signal that interrupts the wait restarts it. After a failure fd() is -1, which
    // is what callers test.
    LockedDocumentFile(const std::string& path, int flags, int lockKind) {
        m_fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (m_fd < 0) return;
        while (::flock(m_fd, lockKind) != 0) {
            if (errno == EINTR) continue;
            ::close(m_fd);
            m_fd = -1;
            return;
        }
    }
    ~LockedDocumentFile() {
        if (m_fd >= 0) ::close(m_fd);  // closing drops the lock
    }
    // A copy would close the same descriptor twice and drop the lock early.
    LockedDocumentFile(const LockedDocumentFile&) = delete;
    LockedDocumentFile& operator=(const LockedDocumentFile&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd = -1;
};

}  // namespace

void PlatformDocument::openWithCompletionHandler(Completion completion) {
    Ref<PlatformDocument> self(this);
    RunLoop::mainRunLoop().performBlock([self, completion = std::move(completion)] {
        const bool opened = self->readUnderLock();
        // Set before the completion runs, so isOpen() is already current there. A failed reopen
        // also marks the document as not open.
        self->m_open = opened;
        if (completion) completion(opened);
    });
}

void PlatformDocument::saveToURLForSaveOperationCompletionHandler(const std::string& path, int32_t operation,
                                                                  Completion completion) {
    Ref<PlatformDocument> self(this);
    RunLoop::mainRunLoop().performBlock([self, path, operation, completion = std::move(completion)] {
        const bool saved = self->writeUnderLock(path, operation);
        if (completion) completion(saved);
    });
}

void PlatformDocument::closeWithCompletionHandler(Completion completion) {
    Ref<PlatformDocument> self(this);
    RunLoop::mainRunLoop().performBlock([self, completion = std::move(completion)] {
        self->m_open = false;
        if (completion) completion(true);
    });
}

bool PlatformDocument::readUnderLock() {
    LockedDocumentFile file(m_path, O_RDONLY, LOCK_SH);
    if (file.fd() < 0) return false;
    // Checked on the descriptor, so the answer concerns the very file that was locked. A folder
    // can be opened for reading and is refused here.
    struct stat info {};
    if (::fstat(file.fd(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    for (;;) {
        const ssize_t got = ::read(file.fd(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    const Ref<Data> contents = Data::create(std::move(bytes));
    return loadFromContents(contents.get());
}

bool PlatformDocument::writeUnderLock(const std::string& path, int32_t operation) {
    // Contents and operation are settled before the target is opened, so null contents or an
    // unknown operation neither create nor empty a file.
    const Ref<Data> contents = contentsForType();
    if (!contents) return false;
    if (operation != kSaveForOverwriting && operation != kSaveForCreating) return false;
    // The lock is taken on the target itself, so a reader holding it sees the old bytes or the new,
    // and the target is rewritten in place: its links and permissions stay.
    const int flags = O_WRONLY | O_CREAT | (operation == kSaveForCreating ? O_EXCL : 0);
    LockedDocumentFile file(path, flags, LOCK_EX);
    if (file.fd() < 0) return false;
    // Emptied after the exclusive lock is held; O_TRUNC at open would wipe the file under a reader
    // that still holds its shared lock.
    if (::ftruncate(file.fd(), 0) != 0) return false;
    if (!platformstore::WriteWholeToDescriptor(file.fd(), contents->bytes(), contents->length())) return false;
    return ::fsync(file.fd()) == 0;
}

}  // namespace tsr
