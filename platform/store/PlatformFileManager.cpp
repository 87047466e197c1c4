/*
 * Wraps POSIX and std::filesystem calls on files and folders, from plain moves, copies and
 * listings to replacements meant to survive a crash. The durable path fills and flushes a partial
 * file beside the target, renames it into place and then flushes the folder, so the target's name
 * refers to the old content or to the complete new content. Failures come back as false, null or
 * an empty optional, mostly with a text built from errno. State shared by the process is two test
 * hooks, held in atomics, and the chosen documents folder and the save lock's depth and
 * descriptor, each behind a mutex.
 */
#include "platform/store/PlatformFileManager.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "platform/foundation/Date.h"
#include "platform/foundation/Number.h"

namespace tsr::platformstore {
namespace {

// Null means no hook. Atomic, so a test can set a hook while other threads are loading it.
std::atomic<FileSystemCallHook> g_fileSystemCallHook{nullptr};
std::atomic<WriteFailureHook> g_writeFailureHook{nullptr};

// Where a crash test may end the process: before each file-system call of the durable operations.
void storeCallPoint(const char* operation) {
    if (const FileSystemCallHook hook = g_fileSystemCallHook.load(std::memory_order_relaxed)) hook(operation);
}

// code is an errno value; a null error means the caller wants no text.
void storeFileManagerError(Ref<String>* error, const std::string& what, int code) {
    if (error) *error = String::fromUTF8(what + ": " + std::strerror(code));
}

// Copies one item and, for a folder, everything in it; 0 or the errno of the first failure. Every
// item is created exclusively (O_EXCL, mkdir, symlink), so nothing that appears at the target in
// the meantime is replaced or written through, a link there included.
int storeCopyTree(const std::string& from, const std::string& to) {
    struct stat st {};
    // lstat, so a link is copied as a link and not as what it points at.
    if (::lstat(from.c_str(), &st) != 0) return errno;
    if (S_ISLNK(st.st_mode)) {
        // Some file systems report size 0 for a link, so 255 is assumed then. readlink adds no
        // terminator; the resize below cuts the buffer to the length it returned.
        std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t length = ::readlink(from.c_str(), target.data(), target.size());
        if (length < 0) return errno;
        target.resize(static_cast<size_t>(length));
        return ::symlink(target.c_str(), to.c_str()) == 0 ? 0 : errno;
    }
    if (S_ISDIR(st.st_mode)) {
        // The owner bits are added so that the new folder can be filled even when the source is
        // read-only: 0555 is requested as 0755, less the process's mask.
        if (::mkdir(to.c_str(), (st.st_mode & 07777) | S_IRWXU) != 0) return errno;
        DIR* folder = ::opendir(from.c_str());
        if (!folder) return errno;
        int result = 0;
        // The first failure ends the walk, and its errno travels up through the recursion. Entries
        // copied before it stay at the target.
        while (const dirent* entry = ::readdir(folder)) {
            const std::string_view name(entry->d_name);
            if (name == "." || name == "..") continue;
            result = storeCopyTree(from + "/" + std::string(name), to + "/" + std::string(name));
            if (result != 0) break;
        }
        ::closedir(folder);
        return result;
    }
    // Sockets, pipes and devices have no file content to copy.
    if (!S_ISREG(st.st_mode)) return ENOTSUP;
    const int source = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (source < 0) return errno;
    const int target = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, st.st_mode & 07777);
    if (target < 0) {
        const int code = errno;
        ::close(source);
        return code;
    }
    int result = 0;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(source, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) result = errno;
        if (got <= 0) break;
        // write may take fewer bytes than asked: if 40000 of 65536 go out, the next round sends
        // the remaining 25536 from offset 40000.
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(target, buffer + done, static_cast<size_t>(got - done));
            if (put < 0 && errno == EINTR) continue;
            if (put < 0) {
                result = errno;
                break;
            }
            done += put;
        }
        if (result != 0) break;
    }
    ::close(source);
    // close can be the first call to report a failed write, so its result counts unless an earlier
    // error is already held.
    if (::close(target) != 0 && result == 0) result = errno;
    // A half-written copy is not left behind as if it were one.
    if (result != 0) ::unlink(to.c_str());
    return result;
}

Ref<Date> storeDateFromTimestamp(const struct statx_timestamp& t) {
    // Seconds and nanoseconds join into one double: 10 s and 500000000 ns give 10.5.
    return Date::withTimeIntervalSince1970(static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9);
}

// A variable that is set but empty counts as unset, so callers go on to their next choice and
// never receive an empty string.
std::optional<std::string> storeEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    return std::string(value);
}

}  // namespace

bool fileExists(const std::string& path, bool* isDirectory) {
    // stat follows links: a dangling link does not exist here, and a link to a folder counts as a
    // folder. isDirectory is left untouched when the result is false.
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return false;
    if (isDirectory) *isDirectory = S_ISDIR(st.st_mode);
    return true;
}

bool moveItem(const std::string& from, const std::string& to, Ref<String>* error) {
    if (from.empty() || to.empty()) return false;
    storeCallPoint("rename");
    // RENAME_NOREPLACE makes the check for an existing target and the rename one step in the
    // kernel; a separate check would leave a gap between the two.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // For EXDEV the source is removed after the whole copy has succeeded. If that removal fails,
    // the result is false and both items exist.
    const int code = errno;
    // Across file systems a move is a copy followed by removing the source.
    if (code == EXDEV) return copyItem(from, to, error) && removeItem(from, error);
    storeFileManagerError(error, "cannot move " + from, code);
    return false;
}

bool removeItem(const std::string& path, Ref<String>* error) {
    struct stat st {};
    // A missing path is a failure here. The check is needed because the std::filesystem calls
    // below report no error for a path that does not exist. lstat lets a dangling link be found
    // and removed.
    if (path.empty() || ::lstat(path.c_str(), &st) != 0) {
        storeFileManagerError(error, "cannot remove " + path, errno);
        return false;
    }
    std::error_code failure;
    storeCallPoint("remove");
    // remove_all removes links it meets, never what they point at.
    if (S_ISDIR(st.st_mode)) std::filesystem::remove_all(path, failure);
    else std::filesystem::remove(path, failure);
    if (failure) {
        storeFileManagerError(error, "cannot remove " + path, failure.value());
        return false;
    }
    return true;
}

bool copyItem(const std::string& from, const std::string& to, Ref<String>* error) {
    if (from.empty() || to.empty()) return false;
    storeCallPoint("copy");
    const int code = storeCopyTree(from, to);
    if (code == 0) return true;
    // EEXIST is about the target, so the text names the target; for other codes it names the
    // source.
    storeFileManagerError(error, (code == EEXIST ? "cannot copy to " : "cannot copy ") + (code == EEXIST ? to : from),
                          code);
    return false;
}

// Names come in the file system's order, unsorted. The view points into the entry readdir
// returned, so a visitor that keeps a name must copy it.
bool visitDirectoryNames(const std::string& path, Ref<String>* error,
                         const std::function<void(std::string_view name)>& visit) {
    DIR* folder = path.empty() ? nullptr : ::opendir(path.c_str());
    if (!folder) {
        storeFileManagerError(error, "cannot list " + path, errno);
        return false;
    }
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view name(entry->d_name);
        if (name == "." || name == "..") continue;
        visit(name);
    }
    ::closedir(folder);
    return true;
}

// The descriptor stays open and remains the caller's. Reading starts at its current position and
// leaves it at the end, so a second listing through the same descriptor needs a rewind first. When
// a read fails midway, names already visited are not taken back.
bool visitDirectoryNamesAt(int folderDescriptor, const std::function<void(std::string_view name)>& visit) {
    if (folderDescriptor < 0) return false;
    // The records the C library's readdir reads, in its block size, without its stream around
    // the descriptor (which would cost two more calls to check the descriptor first).
    alignas(8) char block[32768];
    // One call returns as many whole records as fit in the block; 0 marks the end of the folder.
    for (;;) {
        const long got = ::syscall(SYS_getdents64, folderDescriptor, block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        for (long at = 0; at < got;) {
            // The record as the kernel lays it out (linux_dirent64): inode, offset, length, type, name.
            const char* record = block + at;
            // Inode and offset take 8 bytes each, so the length is at 16, the type byte at 18 and
            // the null-terminated name at 19.
            uint16_t length;
            std::memcpy(&length, record + 16, sizeof length);
            const std::string_view name(record + 19);
            // Advanced before the dot entries are skipped; otherwise the continue would read the
            // same record forever.
            at += length;
            if (name == "." || name == "..") continue;
            visit(name);
        }
    }
}

// Null means the folder could not be listed; an empty folder gives an empty array. An entry whose
// name does not decode as UTF-8 is left out and the listing still succeeds.
Ref<Array> contentsOfDirectory(const std::string& path, Ref<String>* error) {
    Ref<MutableArray> names = MutableArray::create();
    const bool listed = visitDirectoryNames(path, error, [&names](std::string_view name) {
        // A name decoded with replacement characters could name a different file.
        if (Ref<String> decoded = String::createFromUTF8(name)) names->addObject(std::move(decoded));
    });
    if (!listed) return nullptr;
    return names;
}

bool createDirectory(const std::string& path, bool withIntermediateDirectories) {
    if (path.empty()) return false;
    // Without intermediate folders an existing folder is a failure, since mkdir reports EEXIST;
    // with them, a folder that is already there is a success.
    if (!withIntermediateDirectories) return ::mkdir(path.c_str(), 0777) == 0;
    std::error_code failure;
    std::filesystem::create_directories(path, failure);
    bool isDirectory = false;
    return !failure && fileExists(path, &isDirectory) && isDirectory;
}

Ref<Dictionary> attributesOfItem(const std::string& path) {
    struct statx st {};
    // AT_SYMLINK_NOFOLLOW describes a link itself. statx is used because plain stat has no
    // creation time.
    if (path.empty() || ::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &st) != 0)
        return nullptr;
    Ref<MutableDictionary> attributes = MutableDictionary::create();
    attributes->setObjectForKey(Number::withInt(static_cast<int64_t>(st.stx_size)), String::literal(kFileSizeKey));
    attributes->setObjectForKey(storeDateFromTimestamp(st.stx_mtime), String::literal(kFileModificationDateKey));
    // The mask tells whether the file system supplied a creation time; if not, the key is absent
    // instead of holding a zero date.
    if (st.stx_mask & STATX_BTIME)
        attributes->setObjectForKey(storeDateFromTimestamp(st.stx_btime), String::literal(kFileCreationDateKey));
    return attributes;
}

// access follows links and judges by the real user; a missing file is not writable.
bool isWritableFile(const std::string& path) { return !path.empty() && ::access(path.c_str(), W_OK) == 0; }

// The first variable that is set and not empty wins. TESSARY_HOME is used as it stands, while
// XDG_DATA_HOME=/d gives /d/tessary.
std::optional<std::string> applicationHomeFolder() {
    if (auto home = storeEnvironment("TESSARY_HOME")) return home;
    if (auto data = storeEnvironment("XDG_DATA_HOME")) return *data + "/tessary";
    if (auto home = storeEnvironment("HOME")) return *home + "/.local/share/tessary";
    return std::nullopt;
}

namespace {

// A static inside a function is built on first use, so the lock is ready even for callers that run
// during static initialisation.
std::mutex& documentsFolderLock() {
    static std::mutex lock;
    return lock;
}

std::optional<std::string>& documentsFolderChoice() {
    static std::optional<std::string> folder;
    return folder;
}

}  // namespace

// nullopt drops the choice and brings back the default under the application's home folder.
void setDocumentsFolder(std::optional<std::string> folder) {
    std::lock_guard<std::mutex> guard(documentsFolderLock());
    documentsFolderChoice() = std::move(folder);
}

std::optional<std::string> documentsFolder() {
    {
        std::lock_guard<std::mutex> guard(documentsFolderLock());
        // The returned copy is made while the guard is held, so a concurrent setDocumentsFolder
        // cannot change the string halfway.
        if (documentsFolderChoice()) return documentsFolderChoice();
    }
    auto home = applicationHomeFolder();
    if (!home) return std::nullopt;
    return *home + "/Documents";
}

std::string temporaryFolder() {
    std::string folder = storeEnvironment("TMPDIR").value_or("/tmp");
    // back() is valid because storeEnvironment never yields an empty string. Callers can append a
    // name directly, as the result ends in a slash.
    if (folder.back() != '/') folder.push_back('/');
    return folder;
}

std::string documentsFolderParent() {
    std::string documents = documentsFolder().value_or(temporaryFolder());
    while (documents.size() > 1 && documents.back() == '/') documents.pop_back();
    // Trailing slashes are gone by now, or they would count as an empty last part. "/srv/docs/"
    // gives "/srv", "/docs" gives "/", and a bare name gives an empty string.
    const size_t slash = documents.rfind('/');
    if (slash == std::string::npos) return std::string();
    return slash == 0 ? std::string("/") : documents.substr(0, slash);
}

namespace {

// The folder part of a path: "." for a bare name.
std::string storeFolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// Flushes a folder so that a rename in it survives a crash; false when it cannot be flushed.
bool storeSyncFolder(const std::string& folder) {
    storeCallPoint("open folder");
    // A rename changes the folder's entries, not the file, so the folder needs an fsync of its
    // own.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    storeCallPoint("fsync folder");
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// The permission bits a new file gets from the process's file-creation mask, without changing the
// mask (which umask() would, for every thread).
mode_t storeNewFileMode() {
    // This value stays when the status file cannot be opened or has no Umask line.
    mode_t mask = 022;
    if (FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        while (std::fgets(line, sizeof line, status)) {
            unsigned value = 0;
            if (std::sscanf(line, "Umask: %o", &value) == 1) {
                mask = static_cast<mode_t>(value);
                break;
            }
        }
        std::fclose(status);
    }
    // A mask of 022 gives 0644, and 077 gives 0600.
    return 0666 & ~mask;
}

// What stands at a target about to be replaced: 0 with its mode (0 when nothing is there), or the
// errno that forbids the replacement (a folder is never replaced).
int storeReplaceableTarget(const std::string& to, mode_t* mode) {
    struct stat st {};
    *mode = 0;
    storeCallPoint("lstat");
    // Nothing at the target is fine. A link passes with mode 0, because the later rename replaces
    // the link itself and leaves what it points at alone.
    if (::lstat(to.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (S_ISREG(st.st_mode)) *mode = st.st_mode & 07777;
    return 0;
}

int storeWriteAll(int fd, const char* bytes, size_t size) {
    // Advances by what each write took; a size of 0 makes no call and succeeds.
    for (size_t done = 0; done < size;) {
        storeCallPoint("write");
        const ssize_t put = ::write(fd, bytes + done, size - done);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) return errno;
        done += static_cast<size_t>(put);
    }
    return 0;
}

// Copies the open regular file `source` into a fresh partial file beside `to`, flushed, with the
// given mode; the partial file's name, or the errno of the failure (nothing left behind then).
int storeWritePartialCopy(int source, const std::string& to, mode_t mode, std::string* partial) {
    *partial = partialFileName(to);
    // Clears a partial file left by an interrupted run, which would make the exclusive create
    // below fail; ENOENT is the normal case.
    storeCallPoint("unlink");
    if (::unlink(partial->c_str()) != 0 && errno != ENOENT) return errno;
    storeCallPoint("create");
    // Private to the owner while being filled. The final mode is set through fchmod, which the
    // process's mask does not reduce as it would a mode given to open.
    const int target = ::open(partial->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (target < 0) return errno;
    int result = 0;
    char buffer[1 << 16];
    for (;;) {
        storeCallPoint("read");
        const ssize_t got = ::read(source, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) result = errno;
        if (got <= 0) break;
        // Asked once for each block read, with the final target's path and not the partial file's;
        // a nonzero answer is handled like a failed write.
        result = injectedWriteFailure(to);
        if (result == 0) result = storeWriteAll(target, buffer, static_cast<size_t>(got));
        if (result != 0) break;
    }
    if (result == 0) {
        storeCallPoint("fchmod");
        if (::fchmod(target, mode) != 0) result = errno;
    }
    // Flushed after the mode is set and before the caller renames, so the name never moves to
    // content that was not yet flushed.
    if (result == 0) {
        storeCallPoint("fsync");
        if (::fsync(target) != 0) result = errno;
    }
    if (::close(target) != 0 && result == 0) result = errno;
    if (result != 0) ::unlink(partial->c_str());
    return result;
}

// Opens a regular file for reading without following a link; -1 with errno set otherwise.
int storeOpenRegularFile(const std::string& path) {
    storeCallPoint("open");
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int code = S_ISDIR(st.st_mode) ? EISDIR : ENOTSUP;
        ::close(fd);
        // Set after the close, which may change errno itself; callers build their text from it.
        errno = code;
        return -1;
    }
    return fd;
}

// Recursive, so a thread that already holds a ScopedFileLock can take another without blocking on
// itself.
std::recursive_mutex& storeSaveMutex() {
    static std::recursive_mutex lock;
    return lock;
}
// Guarded by storeSaveMutex: the outermost holder's descriptor and how deep the holders nest.
int g_lockDepth = 0;
// -1 also while holders exist whose outermost one failed to open or lock the file; nested holders
// then report not locked.
int g_lockDescriptor = -1;

}  // namespace

void setWriteFailureHookForTesting(WriteFailureHook hook) { g_writeFailureHook.store(hook); }

// 0 means go on; any other value is used as the errno of a failed write.
int injectedWriteFailure(const std::string& path) {
    const WriteFailureHook hook = g_writeFailureHook.load(std::memory_order_relaxed);
    return hook ? hook(path) : 0;
}

// "report.txt" with 3 gives "report 3.txt", and "a.tar.gz" with 2 gives "a.tar 2.gz", as just the
// last extension is split off. ".profile" with 2 gives ".profile 2", since a leading dot starts no
// extension.
std::string numberedEntryName(const std::string& name, int n) {
    if (n <= 1) return name;
    const std::filesystem::path given(name);
    return given.stem().string() + " " + std::to_string(n) + given.extension().string();
}

// Writes the bytes under the first free numbered name in the folder, or in one direct subfolder
// that is made when missing, and returns the path used. The name and subfolder must be single path
// components. Entries are created relative to an open folder descriptor, so renaming the folder
// meanwhile does not redirect them.
std::optional<std::string> writeNewFileInFolder(const std::string& folder, const std::string& subfolder,
                                                const std::string& name, std::string_view bytes, Ref<String>* error) {
    constexpr int kMostNumberedNames = 10000;
    if (folder.empty() || name.empty() || name.find('/') != std::string::npos || name == "." || name == ".." ||
        subfolder.find('/') != std::string::npos || subfolder == "." || subfolder == "..") {
        storeFileManagerError(error, "cannot write " + name + " in " + folder, EINVAL);
        return std::nullopt;
    }
    const int top = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (top < 0) {
        storeFileManagerError(error, "cannot open the folder " + folder, errno);
        return std::nullopt;
    }
    // place is either top itself or the subfolder, in which case top is closed early; one close of
    // place at the end therefore covers both.
    int place = top;
    std::string where = folder;
    if (!subfolder.empty()) {
        where += "/" + subfolder;
        storeCallPoint("mkdir");
        // EEXIST is accepted whatever stands there; the openat below decides whether it is a real
        // folder, because O_DIRECTORY and O_NOFOLLOW refuse files and links.
        if (::mkdirat(top, subfolder.c_str(), 0777) != 0 && errno != EEXIST) {
            storeFileManagerError(error, "cannot make the folder " + where, errno);
            ::close(top);
            return std::nullopt;
        }
        place = ::openat(top, subfolder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // Kept before close and lstat can overwrite errno.
        const int code = errno;
        ::close(top);
        if (place < 0) {
            struct stat st {};
            // This lookup just chooses the wording; the refusal has already happened.
            if (::lstat(where.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
                if (error)
                    *error = String::fromUTF8(where + " is a link, not a folder of its own: nothing is written there");
            } else {
                storeFileManagerError(error, "cannot open the folder " + where, code);
            }
            return std::nullopt;
        }
    }
    std::optional<std::string> written;
    for (int n = 1; n <= kMostNumberedNames; ++n) {
        const std::string entry = numberedEntryName(name, n);
        storeCallPoint("create");
        // The exclusive create is itself the test for a free name, so two writers cannot both get
        // "a.txt": the loser sees EEXIST and tries "a 2.txt". Other errors end the search.
        const int fd = ::openat(place, entry.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) {
            storeFileManagerError(error, "cannot write " + where + "/" + entry, errno);
            break;
        }
        int result = storeWriteAll(fd, bytes.data(), bytes.size());
        if (result == 0) {
            storeCallPoint("fsync");
            if (::fsync(fd) != 0) result = errno;
        }
        if (::close(fd) != 0 && result == 0) result = errno;
        if (result == 0) {
            written = where + "/" + entry;
        } else {
            ::unlinkat(place, entry.c_str(), 0);
            storeFileManagerError(error, "cannot write " + where + "/" + entry, result);
        }
        break;
    }
    // Failures inside the loop fill error themselves; if it is still null, the numbered names ran
    // out.
    if (!written && error && !*error) storeFileManagerError(error, "no free name for " + name + " in " + where, EEXIST);
    ::close(place);
    return written;
}

// Tries "a.txt", "a 2.txt" and so on until a rename finds its target free. Unlike moveItem it does
// not fall back to copying, so a folder on another file system is a failure.
std::optional<std::string> moveFileToFreeName(const std::string& from, const std::string& folder,
                                              const std::string& name, Ref<String>* error) {
    constexpr int kMostNumberedNames = 10000;
    if (from.empty() || folder.empty() || name.empty() || name.find('/') != std::string::npos) {
        storeFileManagerError(error, "cannot move " + from, EINVAL);
        return std::nullopt;
    }
    for (int n = 1; n <= kMostNumberedNames; ++n) {
        const std::string target = folder + "/" + numberedEntryName(name, n);
        storeCallPoint("rename");
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return target;
        if (errno == EEXIST) continue;
        storeFileManagerError(error, "cannot move " + from + " to " + target, errno);
        return std::nullopt;
    }
    storeFileManagerError(error, "no free name for " + name + " in " + folder, EEXIST);
    return std::nullopt;
}

// "/a/b.txt" gives "/a/.~b.txt.partial". Staying in the target's folder keeps the final rename
// within one folder. The name depends on the target alone, so the next write finds a leftover, and
// writers to one target must take turns.
std::string partialFileName(const std::string& target) {
    const size_t slash = target.rfind('/');
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    return folder + ".~" + name + ".partial";
}

// An existing file or link is removed instead of emptied, so its permissions and other hard links
// do not carry over to the new file. A folder is refused.
bool createPrivateFile(const std::string& path) {
    if (path.empty()) return false;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return false;
        storeCallPoint("unlink");
        if (::unlink(path.c_str()) != 0) return false;
    }
    storeCallPoint("create");
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    return ::close(fd) == 0;
}

bool copyFileDurably(const std::string& from, const std::string& to, bool replace, Ref<String>* error) {
    if (from.empty() || to.empty()) return false;
    mode_t targetMode = 0;
    int code = storeReplaceableTarget(to, &targetMode);
    struct stat existing {};
    // Reports an existing target before any copying is done. The renameat2 further down still
    // guards against one that appears in the meantime.
    if (code == 0 && !replace && ::lstat(to.c_str(), &existing) == 0) code = EEXIST;
    if (code != 0) {
        storeFileManagerError(error, "cannot copy to " + to, code);
        return false;
    }
    const int source = storeOpenRegularFile(from);
    if (source < 0) {
        storeFileManagerError(error, "cannot copy " + from, errno);
        return false;
    }
    struct stat st {};
    ::fstat(source, &st);
    std::string partial;
    // The mode of a regular file already at the target wins; otherwise the copy takes the
    // source's.
    code = storeWritePartialCopy(source, to, targetMode ? targetMode : (st.st_mode & 07777), &partial);
    ::close(source);
    if (code == 0) {
        storeCallPoint("rename");
        const int renamed = replace ? ::rename(partial.c_str(), to.c_str())
                                    : ::renameat2(AT_FDCWD, partial.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
        if (renamed != 0) {
            code = errno;
            ::unlink(partial.c_str());
        }
    }
    // The new content is already in place here; a failed folder flush makes the result false but
    // does not undo the rename.
    if (code == 0 && !storeSyncFolder(storeFolderOf(to))) code = errno;
    if (code != 0) storeFileManagerError(error, "cannot copy " + from + " to " + to, code);
    // Restored because building the error text may change errno, so a caller can still read the
    // code.
    if (code != 0) errno = code;
    return code == 0;
}

// Moves from over to, using up the source on success. from must be a regular file, not a link.
bool replaceFileDurably(const std::string& from, const std::string& to, Ref<String>* error) {
    if (from.empty() || to.empty()) return false;
    mode_t targetMode = 0;
    int code = storeReplaceableTarget(to, &targetMode);
    if (code != 0) {
        storeFileManagerError(error, "cannot replace " + to, code);
        return false;
    }
    const int source = storeOpenRegularFile(from);
    if (source < 0) {
        storeFileManagerError(error, "cannot replace " + to + " with " + from, errno);
        return false;
    }
    storeCallPoint("fchmod");
    // The source takes the mode of the file it replaces, or that of an ordinary new file, so a
    // temporary file's private mode does not stick. This also settles the mode for the copy made
    // on EXDEV when no target exists.
    code = ::fchmod(source, targetMode ? targetMode : storeNewFileMode()) == 0 ? 0 : errno;
    if (code == 0) {
        storeCallPoint("fsync");
        if (::fsync(source) != 0) code = errno;
    }
    ::close(source);
    if (code == 0) {
        storeCallPoint("rename");
        if (::rename(from.c_str(), to.c_str()) != 0) code = errno;
        if (code == EXDEV) {
            // The temporary folder is on another file system: the content is copied beside the
            // target and renamed there, and only then is the source let go.
            if (!copyFileDurably(from, to, true, error)) return false;
            storeCallPoint("unlink");
            ::unlink(from.c_str());
            return true;
        }
    }
    if (code == 0 && !storeSyncFolder(storeFolderOf(to))) code = errno;
    if (code != 0) storeFileManagerError(error, "cannot replace " + to + " with " + from, code);
    if (code != 0) errno = code;
    return code == 0;
}

// The mutex keeps out other threads and flock keeps out other processes. The mutex is taken even
// when the file lock fails, and the destructor releases it either way, so a caller has to check
// the locked state itself.
ScopedFileLock::ScopedFileLock(const std::string& lockFile) {
    storeSaveMutex().lock();
    // A nested holder shares the outermost descriptor, whatever lockFile it names. Opening the
    // file again and locking that would wait forever on the lock this process already holds.
    if (g_lockDepth++ > 0) {
        m_locked = g_lockDescriptor >= 0;
        return;
    }
    g_lockDescriptor = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (g_lockDescriptor < 0) return;
    int locked = -1;
    do locked = ::flock(g_lockDescriptor, LOCK_EX);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        ::close(g_lockDescriptor);
        g_lockDescriptor = -1;
    }
    m_locked = g_lockDescriptor >= 0;
}

ScopedFileLock::~ScopedFileLock() {
    // The outermost holder alone releases the file. The mutex goes last because it guards the
    // depth and the descriptor.
    if (--g_lockDepth == 0 && g_lockDescriptor >= 0) {
        ::flock(g_lockDescriptor, LOCK_UN);
        ::close(g_lockDescriptor);
        g_lockDescriptor = -1;
    }
    storeSaveMutex().unlock();
}

void setFileSystemCallHookForTesting(FileSystemCallHook hook) { g_fileSystemCallHook.store(hook); }

}  // namespace tsr::platformstore
