#include "webdav/WebDAVServerPaths.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#if __has_include(<linux/openat2.h>)
#include <linux/openat2.h>
#endif

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "CloudSDK/Services/CloudOfficeFileManager.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Files.h"
#include "engine/foundation/NativePath.h"
#include "platform/foundation/Utf.h"
#include "platform/store/PlatformFileManager.h"
#include "webdav/WebDAVContextObject.h"
#include "webdav/WebDAVServerNotifications.h"
#include "webdav/WebDAVUploadFiles.h"

namespace tsr {

namespace CR = CloudRirizoReruzu;

namespace {

std::mutex& serverRootLock() {
    static std::mutex* lock = new std::mutex();
    return *lock;
}

Ref<String>& serverRootSlot() {
    static Ref<String>* root = new Ref<String>();
    return *root;
}

// The served folder held open, so that checking a request's target walks only the target's own
// names. Held while the root text stays the same; a folder replaced under the same name is still
// answered right, by the full check, since the old one no longer holds the names.
struct ServedFolderHandle {
    std::string path;
    int fd = -1;
    ~ServedFolderHandle() {
        if (fd >= 0) ::close(fd);
    }
};

std::shared_ptr<ServedFolderHandle>& servedFolderSlot() {
    static auto* slot = new std::shared_ptr<ServedFolderHandle>();
    return *slot;
}

std::shared_ptr<const ServedFolderHandle> servedFolderHandle(std::string_view root) {
    std::lock_guard<std::mutex> guard(serverRootLock());
    std::shared_ptr<ServedFolderHandle>& slot = servedFolderSlot();
    if (slot && slot->path == root) return slot;
    auto handle = std::make_shared<ServedFolderHandle>();
    handle->path = std::string(root);
    handle->fd = ::open(handle->path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    // A folder that is not there yet is asked for again next time.
    if (handle->fd < 0) return nullptr;
    slot = handle;
    return handle;
}

char16_t lowerPathASCII(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

bool equalsPathNoCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lowerPathASCII(a[i]) != lowerPathASCII(b[i])) return false;
    return true;
}

// The mapping's extension is the text after the last "." of the whole string, so a folder
// "my.reports/" has the extension "reports/" and matches no row.
enum class MappingDirection { ToLocal, ToURI };

std::u16string mapFileNameExtension(std::u16string_view text, MappingDirection direction) {
    const size_t dot = text.rfind(u'.');
    if (dot == std::u16string_view::npos || dot + 1 == text.size()) return std::u16string(text);
    const std::u16string_view stub = text.substr(0, dot), extension = text.substr(dot + 1);
    std::u16string out(stub);
    if (direction == MappingDirection::ToLocal) {
        if (extension.front() == u'_') out.append(u"._").append(extension);
        else if (equalsPathNoCase(extension, u"xml") || equalsPathNoCase(extension, u"csv") ||
                 equalsPathNoCase(extension, u"xls"))
            out.append(u".workbook");
        else if (equalsPathNoCase(extension, u"workbook")) out.append(u"._workbook");
        else return std::u16string(text);
    } else {
        if (extension.front() == u'_') out.append(u".").append(extension.substr(1));
        else if (equalsPathNoCase(extension, u"workbook")) out.append(u".XML");
        else return std::u16string(text);
    }
    return out;
}

std::optional<std::string> resolvedNativePath(const std::string& path) {
    char resolved[PATH_MAX];
    if (!::realpath(path.c_str(), resolved)) return std::nullopt;
    return std::string(resolved);
}

// One walk by the kernel that is refused as soon as it would leave the folder: a descriptor of
// the target opened with the given flags only when the whole path resolved beneath it, links
// included, else -1. Whatever it refuses or cannot answer (a missing name, a link written as an
// absolute path, a kernel without openat2) is left to the full check, so that the answers stay
// those of resolving both paths.
int openBeneathFolder(const std::string& folder, const std::string& path, uint64_t flags, uint64_t resolve = 0) {
#if defined(SYS_openat2) && defined(RESOLVE_BENEATH)
    std::string_view root(folder);
    while (root.size() > 1 && root.back() == '/') root.remove_suffix(1);
    if (root.empty() || path.size() < root.size() || path.compare(0, root.size(), root) != 0) return -1;
    std::string_view relative = std::string_view(path).substr(root.size());
    if (root != "/") {
        if (!relative.empty() && relative.front() != '/') return -1;
    }
    while (!relative.empty() && relative.front() == '/') relative.remove_prefix(1);
    const std::shared_ptr<const ServedFolderHandle> folderHandle = servedFolderHandle(root);
    if (!folderHandle) return -1;
    struct open_how how = {};
    how.flags = flags | O_CLOEXEC;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS | resolve;
    const std::string name = relative.empty() ? std::string(".") : std::string(relative);
    const long fd = ::syscall(SYS_openat2, folderHandle->fd, name.c_str(), &how, sizeof how);
    return fd < 0 ? -1 : static_cast<int>(fd);
#else
    (void)folder;
    (void)path;
    (void)flags;
    (void)resolve;
    return -1;
#endif
}

bool resolvesBeneathFolder(const std::string& folder, const std::string& path) {
    const int fd = openBeneathFolder(folder, path, O_PATH);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

// True while this thread hands on a turn of requests whose changes were looked for once at its
// start (BeginWebDAVRequestTurn): each of them had arrived before that look.
bool& webdavRequestTurnChecked() {
    thread_local bool checked = false;
    return checked;
}

// The files OpenLocalTargetForReading keeps open, by local path, and the watch on the folders
// on their paths. Any event at all forgets everything, watches included (closing the inotify
// descriptor drops them at once): a folder renamed and made again under its old name must not
// be taken as still watched.
struct WebDAVKeptFiles {
    // Each is a descriptor beside the server's 512 connections: the program's usual soft limit of
    // 1,024 must still hold them all.
    static constexpr size_t kMaxFiles = 64;
    static constexpr size_t kMaxFolders = 1024;
    static constexpr uint32_t kFolderEvents = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO |
                                              IN_CREATE | IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

    // Looked up by the target's own text, so that a request answered from a kept file converts
    // no path.
    struct PathHash {
        using is_transparent = void;
        size_t operator()(std::u16string_view path) const { return std::hash<std::u16string_view>()(path); }
    };
    struct PathEqual {
        using is_transparent = void;
        bool operator()(std::u16string_view a, std::u16string_view b) const { return SameWebDAVText(a, b); }
    };

    std::mutex lock;
    int watch = -1;
    // The root the files were kept under: the root's own object, which a new root replaces.
    Ref<String> root;
    std::unordered_map<std::u16string, std::shared_ptr<const WebDAVOpenFile>, PathHash, PathEqual> files;
    std::unordered_set<std::string> watchedFolders;

    void forget() {
        files.clear();
        watchedFolders.clear();
        if (watch >= 0) ::close(watch);
        watch = -1;
    }

    // True when nothing has happened in the watched folders since the files were kept.
    bool unchanged() {
        if (watch < 0) return true;
        alignas(struct inotify_event) char events[4096];
        const ssize_t n = ::read(watch, events, sizeof events);
        return n < 0 && errno == EAGAIN;
    }

    // Asked before every open: a change seen here forgets the watches too, even with no file
    // kept, so that a folder made again is watched again.
    std::shared_ptr<const WebDAVOpenFile> find(const String* rootObject, std::u16string_view path) {
        if (rootObject != root.get() || (!webdavRequestTurnChecked() && !unchanged())) {
            forget();
            root = const_cast<String*>(rootObject);
            return nullptr;
        }
        const auto found = files.find(path);
        return found == files.end() ? nullptr : found->second;
    }

    // Watches the served folder and every folder between it and the path; false when they cannot
    // all be watched, and nothing under them is kept.
    bool watchFolders(const std::string& rootText, const std::string& path) {
#ifndef RESOLVE_NO_SYMLINKS
        // Without a walk that refuses links, a kept file's path could not be known to be plain.
        return false;
#endif
        std::string_view folder(rootText);
        while (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
        if (path.size() <= folder.size() || path.compare(0, folder.size(), folder) != 0 || path[folder.size()] != '/')
            return false;
        if (watch < 0) watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (watch < 0) return false;
        for (size_t end = folder.size(); end != std::string::npos; end = path.find('/', end + 1)) {
            const std::string name = path.substr(0, end == 0 ? 1 : end);
            if (watchedFolders.count(name)) continue;
            if (watchedFolders.size() >= kMaxFolders || ::inotify_add_watch(watch, name.c_str(), kFolderEvents) < 0)
                return false;
            watchedFolders.insert(name);
        }
        return true;
    }

    void keep(std::u16string_view path, std::shared_ptr<const WebDAVOpenFile> file) {
        if (files.size() >= kMaxFiles) files.clear();
        files.insert_or_assign(std::u16string(path), std::move(file));
    }
};

WebDAVKeptFiles& keptFiles() {
    static auto* kept = new WebDAVKeptFiles();
    return *kept;
}

// The part of the path under the root, which matches without case; false when the path is not
// under it.
bool stripServerRootView(std::u16string_view path, const String* rootString, std::u16string_view* relative) {
    if (!rootString) return false;
    std::u16string_view root = rootString->view();
    // A root given with its final "/" names the same folder as one without.
    while (root.size() > 1 && root.back() == u'/') root.remove_suffix(1);
    if (path.size() < root.size() || !equalsPathNoCase(path.substr(0, root.size()), root)) return false;
    if (path.size() == root.size()) {
        *relative = std::u16string_view();
        return true;
    }
    // "/var/DocsOld" shares its first characters with the root "/var/Docs" but is not in it.
    if (root != u"/" && path[root.size()] != u'/') return false;
    *relative = path.substr(root == u"/" ? 1 : root.size() + 1);
    return true;
}

bool nativePathWithin(const std::string& path, const std::string& folder) {
    if (folder == "/") return true;
    return path == folder ||
           (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/');
}

int hexValueOfUnit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

std::optional<std::u16string> percentDecodeUTF8(std::u16string_view text) {
    // Most targets are plain ASCII without escapes: they decode to themselves.
    if (std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80 && c != u'%'; }))
        return std::u16string(text);
    std::string bytes;
    bytes.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'%' && i + 2 < text.size()) {
            const int high = hexValueOfUnit(text[i + 1]), low = hexValueOfUnit(text[i + 2]);
            if (high >= 0 && low >= 0) {
                bytes.push_back(static_cast<char>(high * 16 + low));
                i += 2;
                continue;
            }
        }
        if (c < 0x80) {
            bytes.push_back(static_cast<char>(c));
        } else {
            // Characters beyond ASCII stand for their UTF-8 bytes, as a browser would send them.
            size_t end = i + 1;
            if (c >= 0xD800 && c <= 0xDBFF && end < text.size()) ++end;
            utf::appendUTF8(bytes, text.substr(i, end - i));
            i = end - 1;
        }
    }
    return utf::decodeUTF8(bytes);
}

}  // namespace

void SetWebDAVServerRoot(const String* path) {
    Ref<String> copy = path ? path->copy() : nullptr;
    {
        std::lock_guard<std::mutex> guard(serverRootLock());
        serverRootSlot() = std::move(copy);
        servedFolderSlot().reset();
    }
    // Taken after the root's lock is let go: opening a target holds this one while it asks for
    // the root's handle.
    std::lock_guard<std::mutex> keptGuard(keptFiles().lock);
    keptFiles().forget();
}

Ref<String> GetWebDAVServerRoot() {
    // The slot holds an immutable copy of its own: handing out that object is handing out the
    // same text.
    std::lock_guard<std::mutex> guard(serverRootLock());
    return serverRootSlot();
}

Ref<String> MapURIToLocalPath(const String* decodedURI, bool decode, bool* isFolder) {
    return MapURIToLocalPathUnder(GetWebDAVServerRoot(), decodedURI, decode, isFolder);
}

Ref<String> MapURIToLocalPathUnder(const String* root, const String* decodedURI, bool decode, bool* isFolder) {
    Ref<String> uri = decode ? DecodeURICopy(decodedURI) : Ref<String>(const_cast<String*>(decodedURI));
    std::u16string path(root ? root->view() : std::u16string_view());
    path.push_back(u'/');
    if (uri && !uri->empty()) path.append(uri->view().substr(1));
    if (!GetWebDAVKeepFileNames()) path = mapFileNameExtension(path, MappingDirection::ToLocal);
    Ref<String> result = String::create(std::move(path));
    if (isFolder) *isFolder = IsFolderPath(result);
    return result;
}

Ref<String> LocalPathToURI(const String* localPath) {
    if (!localPath) return nullptr;
    std::u16string uri;
    if (!LocalPathToURIText(&uri, localPath->view(), GetWebDAVServerRoot(), GetWebDAVKeepFileNames())) return nullptr;
    return String::create(std::move(uri));
}

bool LocalPathToURIText(std::u16string* uri, std::u16string_view path, const String* rootString, bool keepNames) {
    uri->clear();
    const bool trailingSlash = !path.empty() && path.back() == u'/';
    if (trailingSlash) path.remove_suffix(1);
    std::u16string_view relative;
    if (!stripServerRootView(path, rootString, &relative)) return false;
    if (!relative.empty()) {
        uri->push_back(u'/');
        if (keepNames) uri->append(relative);
        else uri->append(mapFileNameExtension(relative, MappingDirection::ToURI));
    }
    if (trailingSlash) uri->push_back(u'/');
    return true;
}

bool WebDAVListedURIs::uriText(std::u16string* uri, std::u16string_view localPath) {
    // The names' mapping reads the text after the last "." of the whole address, which may lie in
    // the folder's part: only kept names are put together from parts.
    if (!m_bKeepNames) return LocalPathToURIText(uri, localPath, m_pRoot, m_bKeepNames);
    std::u16string_view path = localPath;
    const bool trailingSlash = !path.empty() && path.back() == u'/';
    if (trailingSlash) path.remove_suffix(1);
    const size_t slash = path.rfind(u'/');
    if (slash == std::u16string_view::npos) return LocalPathToURIText(uri, localPath, m_pRoot, m_bKeepNames);
    const std::u16string_view folder = path.substr(0, slash);
    if (!m_bFolderKnown || !SameWebDAVText(folder, m_folder)) {
        m_bFolderKnown = true;
        m_folder.assign(folder);
        std::u16string_view relative;
        m_bFolderInside = stripServerRootView(folder, m_pRoot, &relative);
        m_folderURI.clear();
        if (!relative.empty()) m_folderURI.append(1, u'/').append(relative);
    }
    // A folder outside the root, or above it, may still hold the root: the whole path decides.
    if (!m_bFolderInside) return LocalPathToURIText(uri, localPath, m_pRoot, m_bKeepNames);
    uri->assign(m_folderURI);
    uri->append(path.substr(slash));
    if (trailingSlash) uri->push_back(u'/');
    return true;
}

Ref<String> StripServerRoot(const String* localPath) {
    std::u16string_view relative;
    if (!localPath || !stripServerRootView(localPath->view(), GetWebDAVServerRoot(), &relative)) return nullptr;
    return String::create(relative);
}

bool IsFolderPath(const String* path) {
    if (!path) return false;
    return path->hasSuffix(u"/") || CR::FolderExists(path);
}

bool IsLocalPathInsideServerRoot(const String* localPath) {
    const Ref<String> root = GetWebDAVServerRoot();
    if (!root || !localPath) return false;
    const std::string rootText = root->toUTF8();
    if (resolvesBeneathFolder(rootText, localPath->toUTF8())) return true;
    const std::optional<std::string> resolvedRoot = resolvedNativePath(rootText);
    if (!resolvedRoot) return false;
    // The longest part of the path that exists; what follows it cannot lead anywhere, since
    // dot segments never reach this far.
    std::string existing = localPath->toUTF8();
    while (existing.size() > 1 && existing.back() == '/') existing.pop_back();
    struct stat info;
    while (::lstat(existing.c_str(), &info) != 0) {
        const size_t slash = existing.rfind('/');
        if (slash == std::string::npos || slash == 0) return false;
        existing.resize(slash);
    }
    const std::optional<std::string> resolved = resolvedNativePath(existing);
    return resolved && nativePathWithin(*resolved, *resolvedRoot);
}

std::shared_ptr<const WebDAVOpenFile> OpenLocalTargetForReading(const String* localPath) {
    return OpenLocalTargetForReadingUnder(GetWebDAVServerRoot(), localPath);
}

std::shared_ptr<const WebDAVOpenFile> OpenLocalTargetForReadingUnder(const String* root, const String* localPath) {
    if (!root || !localPath) return nullptr;
    WebDAVKeptFiles& kept = keptFiles();
    std::lock_guard<std::mutex> guard(kept.lock);
    if (std::shared_ptr<const WebDAVOpenFile> file = kept.find(root, localPath->view())) return file;
    const std::string rootText = root->toUTF8(), pathText = localPath->toUTF8();
    // The folders are watched before the file is opened: a change after the open is then sure
    // to be seen.
    const bool keepable = kept.watchFolders(rootText, pathText);
    // Without blocking on a pipe and without taking a terminal: only a file or a folder is kept.
    constexpr uint64_t kFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY;
#ifdef RESOLVE_NO_SYMLINKS
    int fd = keepable ? openBeneathFolder(rootText, pathText, kFlags, RESOLVE_NO_SYMLINKS) : -1;
#else
    int fd = -1;
#endif
    bool throughLink = false;
    if (fd < 0) {
        fd = openBeneathFolder(rootText, pathText, kFlags);
        throughLink = fd >= 0;
    }
    if (fd < 0) return nullptr;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !(S_ISREG(info.st_mode) || S_ISDIR(info.st_mode))) {
        ::close(fd);
        return nullptr;
    }
    auto file = std::make_shared<const WebDAVOpenFile>(fd, info);
    // A second link could be written through a folder nobody watches.
    if (keepable && !throughLink && S_ISREG(info.st_mode) && info.st_nlink == 1) kept.keep(localPath->view(), file);
    return file;
}

void ReleaseChangedWebDAVTargets() {
    WebDAVKeptFiles& kept = keptFiles();
    std::lock_guard<std::mutex> guard(kept.lock);
    if (!kept.unchanged()) kept.forget();
}

void BeginWebDAVRequestTurn() {
    ReleaseChangedWebDAVTargets();
    webdavRequestTurnChecked() = true;
}

void EndWebDAVRequestTurn() { webdavRequestTurnChecked() = false; }

std::shared_ptr<const WebDAVOpenFile> OpenLocalTargetForListingUnder(const String* root, const String* localPath) {
    if (!root || !localPath) return nullptr;
    // As OpenLocalTargetForReading opens, links followed beneath the folder.
    const int fd = openBeneathFolder(root->toUTF8(), localPath->toUTF8(), O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return nullptr;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !(S_ISREG(info.st_mode) || S_ISDIR(info.st_mode))) {
        ::close(fd);
        return nullptr;
    }
    return std::make_shared<const WebDAVOpenFile>(fd, info);
}

Ref<MutableArray> ListFolderEntries(const String* decodedURI) { return ListFolderEntries(decodedURI, nullptr); }

Ref<MutableArray> ListFolderEntries(const String* decodedURI, std::vector<WebDAVEntryFacts>* facts) {
    return ListFolderEntries(decodedURI, facts, nullptr, nullptr);
}

namespace {

// The folder a listing reads: the document folder and the relative one joined by one "/".
std::u16string documentsSubfolderText(const String* documents, const String* relativeFolder) {
    std::u16string folder(documents->view());
    const std::u16string_view relative = relativeFolder ? relativeFolder->view() : std::u16string_view();
    if (!relative.empty()) {
        const bool folderEnds = !folder.empty() && folder.back() == u'/';
        const bool relativeStarts = relative.front() == u'/';
        if (folderEnds && relativeStarts) folder.append(relative.substr(1));
        else if (!folderEnds && !relativeStarts) folder.append(u"/").append(relative);
        else folder.append(relative);
    }
    return folder;
}

// The full paths ListLocalFolder gives, each decoded once straight behind the folder's from the
// name the folder holds, with no text made of the name alone; and each name kept as those bytes
// (in names, each ended by a NUL, from nameStarts), so that a look at the entry by name needs
// no conversion back.
// With an open folder given (its descriptor and its path), the folder is listed through it when it
// is the one listed; *listedThrough tells whether it was.
Ref<MutableArray> listServedFolderPaths(const String* relativeFolder, std::string* names,
                                        std::vector<size_t>* nameStarts, int openFolder = -1,
                                        const String* openFolderPath = nullptr, bool* listedThrough = nullptr) {
    Ref<MutableArray> result = MutableArray::create();
    if (listedThrough) *listedThrough = false;
    const Ref<String> documents = CloudGetDocumentsFolder();
    if (!documents) return result;
    std::u16string folder = documentsSubfolderText(documents, relativeFolder);
    // The folder as the file manager would list it.
    const std::string native = NativePath(String::create(folder)).value_or(std::string());
    while (folder.size() > 1 && folder.back() == u'/') folder.pop_back();
    std::u16string path(folder);
    path.push_back(u'/');
    const size_t prefix = path.size();
    const auto visit = [&](std::string_view name) {
        // Decoding never makes more units than there are bytes.
        path.resize(prefix + name.size());
        const std::optional<size_t> units = utf::decodeUTF8Into(name, path.data() + prefix);
        // A name that is not UTF-8 is left out, as the file manager leaves it out.
        if (!units) return;
        path.resize(prefix + *units);
        const std::u16string_view decoded = std::u16string_view(path).substr(prefix);
        if (decoded == u".DS_Store" || decoded == u"desktop.ini" || IsWebDAVUploadTempName(decoded)) return;
        result->addObject(String::create(std::u16string_view(path)));
        nameStarts->push_back(names->size());
        names->append(name);
        names->push_back('\0');
    };
    if (openFolder >= 0 && openFolderPath) {
        const auto withoutTrailingSlashes = [](std::string_view text) {
            while (text.size() > 1 && text.back() == '/') text.remove_suffix(1);
            return text;
        };
        const std::string opened = NativePath(openFolderPath).value_or(std::string());
        if (!native.empty() && withoutTrailingSlashes(opened) == withoutTrailingSlashes(native)) {
            if (listedThrough) *listedThrough = true;
            platformstore::visitDirectoryNamesAt(openFolder, visit);
            return result;
        }
    }
    platformstore::visitDirectoryNames(native, nullptr, visit);
    return result;
}

}  // namespace

Ref<MutableArray> ListFolderEntries(const String* decodedURI, std::vector<WebDAVEntryFacts>* facts,
                                    const WebDAVOpenFile* folder, const String* folderPath) {
    if (facts) facts->clear();
    std::string names;
    std::vector<size_t> nameStarts;
    bool listedThrough = false;
    const int openFolder = folder && folder->isFolder() ? folder->descriptor : -1;
    Ref<MutableArray> entries =
        listServedFolderPaths(decodedURI, &names, &nameStarts, openFolder, folderPath, &listedThrough);
    const bool safeURI = CheckDecodedURI(decodedURI) == WebDAVRefusalNone;
    Ref<MutableArray> result = MutableArray::create();
    if (!safeURI) return result;
    // Resolving every entry's path costs a system call per component: the folder is checked once,
    // and only an entry that is a link can lead anywhere else.
    int folderInside = -1;
    // Each entry is looked at from its folder, held open, rather than walked to from "/" again.
    // The walk that confines the folder opens it, so that checking and opening are one call; a
    // folder given was opened by that walk.
    int folderFd = -1;
    if (listedThrough) {
        folderFd = openFolder;
        folderInside = 1;
    } else if (!entries->empty()) {
        if (const String* first = cast<String>(entries->firstObject())) {
            const std::string firstPath = first->toUTF8();
            const size_t slash = firstPath.rfind('/');
            if (slash != std::string::npos) {
                const std::string folder = slash ? firstPath.substr(0, slash) : std::string("/");
                const Ref<String> root = GetWebDAVServerRoot();
                if (root) folderFd = openBeneathFolder(root->toUTF8(), folder, O_PATH | O_DIRECTORY);
                if (folderFd >= 0) folderInside = 1;
                else folderFd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            }
        }
    }
    // An entry is looked at by the name the folder gave for it.
    std::string wholePath;
    const auto lookAt = [folderFd, &names, &nameStarts, &wholePath](size_t index, const String* path,
                                                                    struct stat* info) {
        if (folderFd >= 0) return ::fstatat(folderFd, names.data() + nameStarts[index], info, AT_SYMLINK_NOFOLLOW) == 0;
        wholePath.clear();
        utf::appendUTF8(wholePath, path->view());
        return ::lstat(wholePath.c_str(), info) == 0;
    };
    size_t index = 0;
    for (const Ref<Object>& entry : *entries) {
        const String* path = cast<String>(entry.get());
        // Every entry listed has its name at the same index.
        const size_t named = index++;
        struct stat info;
        if (!path || !lookAt(named, path, &info)) continue;
        bool inside = false, folder = S_ISDIR(info.st_mode);
        if (S_ISLNK(info.st_mode)) {
            inside = IsLocalPathInsideServerRoot(path);
            folder = IsFolderPath(path);
        } else {
            if (folderInside < 0) {
                const size_t slash = path->view().rfind(u'/');
                folderInside = slash != std::u16string_view::npos &&
                               IsLocalPathInsideServerRoot(String::create(path->view().substr(0, slash + 1)));
            }
            inside = folderInside == 1;
        }
        if (!inside) continue;
        if (folder) result->addObject(CR::AddFileDelim(path));
        else result->addObject(Ref<Object>(entry));
        if (facts) {
            WebDAVEntryFacts& listed = facts->emplace_back();
            listed.known = !S_ISLNK(info.st_mode);
            listed.size = static_cast<uint64_t>(info.st_size);
            listed.modifiedSeconds = static_cast<int64_t>(info.st_mtim.tv_sec);
        }
    }
    if (folderFd >= 0 && !listedThrough) ::close(folderFd);
    return result;
}

Ref<MutableArray> ListLocalFolder(const String* relativeFolder, bool fullPaths) {
    Ref<MutableArray> result = MutableArray::create();
    const Ref<String> documents = CloudGetDocumentsFolder();
    // A document folder or folder that does not exist lists nothing: the listing itself finds
    // that, without a look at each first.
    if (!documents) return result;
    std::u16string folder = documentsSubfolderText(documents, relativeFolder);
    const Ref<String> folderString = String::create(folder);
    const Ref<Array> names = CloudOfficeFileManager::defaultManager()->contentsOfDirectoryAtPath(folderString, nullptr);
    if (!names) return result;
    while (folder.size() > 1 && folder.back() == u'/') folder.pop_back();
    for (const Ref<Object>& entry : *names) {
        const String* name = cast<String>(entry.get());
        if (!name) continue;
        if (!fullPaths) {
            result->addObject(Ref<Object>(entry));
            continue;
        }
        if (name->view() == u".DS_Store" || name->view() == u"desktop.ini" || IsWebDAVUploadTempName(name->view()))
            continue;
        std::u16string path;
        path.reserve(folder.size() + 1 + name->length());
        path.append(folder).append(1, u'/').append(name->view());
        result->addObject(String::create(std::move(path)));
    }
    return result;
}

Ref<MutableArray> CopyLocalFolderList(const String* relativeFolder) { return ListLocalFolder(relativeFolder, true); }

bool IsHiddenFileName(const String* name) {
    if (!name) return false;
    return name->hasPrefix(u".") || name->view() == u"desktop.ini";
}

Ref<String> GetLastPathComponent(const String* path) {
    if (!path) return nullptr;
    const int32_t delimiter = CR::ReverseFindFileDelim(path);
    if (delimiter < 0) return String::create(path->view());
    return String::create(path->view().substr(delimiter + 1));
}

Ref<String> DecodeURICopy(const String* text) { return DecodeURICopy(text ? text->view() : std::u16string_view()); }

Ref<String> DecodeURICopy(std::u16string_view text) {
    std::optional<std::u16string> decoded = percentDecodeUTF8(text);
    return String::create(decoded ? std::move(*decoded) : std::u16string());
}

void DecodeURIInPlace(MutableString* text) {
    if (!text) return;
    if (std::optional<std::u16string> decoded = percentDecodeUTF8(text->view())) text->setString(*decoded);
}

}  // namespace tsr
