#include "platform/store/PlatformFileManager.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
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

void storeFileManagerError(Ref<String>* error, const std::string& what, int code) {
    if (error) *error = String::fromUTF8(what + ": " + std::strerror(code));
}

// Copies one item and, for a folder, everything in it; 0 or the errno of the first failure. Every
// item is created exclusively (O_EXCL, mkdir, symlink), so nothing that appears at the target in
// the meantime is replaced or written through, a link there included.
int storeCopyTree(const std::string& from, const std::string& to) {
    struct stat st {};
    if (::lstat(from.c_str(), &st) != 0) return errno;
    if (S_ISLNK(st.st_mode)) {
        std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t length = ::readlink(from.c_str(), target.data(), target.size());
        if (length < 0) return errno;
        target.resize(static_cast<size_t>(length));
        return ::symlink(target.c_str(), to.c_str()) == 0 ? 0 : errno;
    }
    if (S_ISDIR(st.st_mode)) {
        if (::mkdir(to.c_str(), (st.st_mode & 07777) | S_IRWXU) != 0) return errno;
        DIR* folder = ::opendir(from.c_str());
        if (!folder) return errno;
        int result = 0;
        while (const dirent* entry = ::readdir(folder)) {
            const std::string_view name(entry->d_name);
            if (name == "." || name == "..") continue;
            result = storeCopyTree(from + "/" + std::string(name), to + "/" + std::string(name));
            if (result != 0) break;
        }
        ::closedir(folder);
        return result;
    }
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
    if (::close(target) != 0 && result == 0) result = errno;
    // A half-written copy is not left behind as if it were one.
    if (result != 0) ::unlink(to.c_str());
    return result;
}

Ref<Date> storeDateFromTimestamp(const struct statx_timestamp& t) {
    return Date::withTimeIntervalSince1970(static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9);
}

std::optional<std::string> storeEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    return std::string(value);
}

}  // namespace

bool fileExists(const std::string& path, bool* isDirectory) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return false;
    if (isDirectory) *isDirectory = S_ISDIR(st.st_mode);
    return true;
}

bool moveItem(const std::string& from, const std::string& to, Ref<String>* error) {
    if (from.empty() || to.empty()) return false;
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    const int code = errno;
    // Across file systems a move is a copy followed by removing the source.
    if (code == EXDEV) return copyItem(from, to, error) && removeItem(from, error);
    storeFileManagerError(error, "cannot move " + from, code);
    return false;
}

bool removeItem(const std::string& path, Ref<String>* error) {
    struct stat st {};
    if (path.empty() || ::lstat(path.c_str(), &st) != 0) {
        storeFileManagerError(error, "cannot remove " + path, errno);
        return false;
    }
    std::error_code failure;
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
    const int code = storeCopyTree(from, to);
    if (code == 0) return true;
    storeFileManagerError(error, (code == EEXIST ? "cannot copy to " : "cannot copy ") + (code == EEXIST ? to : from),
                          code);
    return false;
}

Ref<Array> contentsOfDirectory(const std::string& path, Ref<String>* error) {
    DIR* folder = path.empty() ? nullptr : ::opendir(path.c_str());
    if (!folder) {
        storeFileManagerError(error, "cannot list " + path, errno);
        return nullptr;
    }
    Ref<MutableArray> names = MutableArray::create();
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view name(entry->d_name);
        if (name == "." || name == "..") continue;
        // A name decoded with replacement characters could name a different file.
        Ref<String> decoded = String::createFromUTF8(name);
        if (!decoded) continue;
        names->addObject(std::move(decoded));
    }
    ::closedir(folder);
    return names;
}

bool createDirectory(const std::string& path, bool withIntermediateDirectories) {
    if (path.empty()) return false;
    if (!withIntermediateDirectories) return ::mkdir(path.c_str(), 0777) == 0;
    std::error_code failure;
    std::filesystem::create_directories(path, failure);
    bool isDirectory = false;
    return !failure && fileExists(path, &isDirectory) && isDirectory;
}

Ref<Dictionary> attributesOfItem(const std::string& path) {
    struct statx st {};
    if (path.empty() || ::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &st) != 0)
        return nullptr;
    Ref<MutableDictionary> attributes = MutableDictionary::create();
    attributes->setObjectForKey(Number::withInt(static_cast<int64_t>(st.stx_size)), String::literal(kFileSizeKey));
    attributes->setObjectForKey(storeDateFromTimestamp(st.stx_mtime), String::literal(kFileModificationDateKey));
    if (st.stx_mask & STATX_BTIME)
        attributes->setObjectForKey(storeDateFromTimestamp(st.stx_btime), String::literal(kFileCreationDateKey));
    return attributes;
}

bool isWritableFile(const std::string& path) { return !path.empty() && ::access(path.c_str(), W_OK) == 0; }

std::optional<std::string> applicationHomeFolder() {
    if (auto home = storeEnvironment("TESSARY_HOME")) return home;
    if (auto data = storeEnvironment("XDG_DATA_HOME")) return *data + "/tessary";
    if (auto home = storeEnvironment("HOME")) return *home + "/.local/share/tessary";
    return std::nullopt;
}

namespace {

std::mutex& documentsFolderLock() {
    static std::mutex lock;
    return lock;
}

std::optional<std::string>& documentsFolderChoice() {
    static std::optional<std::string> folder;
    return folder;
}

}  // namespace

void setDocumentsFolder(std::optional<std::string> folder) {
    std::lock_guard<std::mutex> guard(documentsFolderLock());
    documentsFolderChoice() = std::move(folder);
}

std::optional<std::string> documentsFolder() {
    {
        std::lock_guard<std::mutex> guard(documentsFolderLock());
        if (documentsFolderChoice()) return documentsFolderChoice();
    }
    auto home = applicationHomeFolder();
    if (!home) return std::nullopt;
    return *home + "/Documents";
}

std::string temporaryFolder() {
    std::string folder = storeEnvironment("TMPDIR").value_or("/tmp");
    if (folder.back() != '/') folder.push_back('/');
    return folder;
}

std::string documentsFolderParent() {
    std::string documents = documentsFolder().value_or(temporaryFolder());
    while (documents.size() > 1 && documents.back() == '/') documents.pop_back();
    const size_t slash = documents.rfind('/');
    if (slash == std::string::npos) return std::string();
    return slash == 0 ? std::string("/") : documents.substr(0, slash);
}

}  // namespace tsr::platformstore
