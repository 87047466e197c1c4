#include "CloudSDK/Services/StorageService.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <string>

#include "CloudSDK/Services/CloudErrorOb.h"
#include "CloudSDK/Services/CloudHTTPAnswers.h"
#include "CloudSDK/Services/CloudOfficeFileManager.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Files.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Sort.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "engine/foundation/ErrorOb.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/Reachability.h"
#include "platform/ui/UIKit.h"

namespace tsr {

namespace CR = CloudRirizoReruzu;

namespace {

// The platform's path rule: one "/" between folder and name.
Ref<String> joinStoragePath(const String* folder, std::u16string_view name) {
    std::u16string text(folder ? folder->view() : std::u16string_view());
    if (!text.empty() && text.back() != u'/') text.push_back(u'/');
    text.append(name);
    return String::create(std::move(text));
}

// A name from a service as one file name: no "/", NUL or other control character, nor any of the
// characters invalid in file names, so that it cannot step out of the temporary folder.
std::u16string storageLocalComponent(std::u16string_view name) {
    std::u16string kept;
    kept.reserve(name.size());
    for (const char16_t c : name)
        if (c >= 0x20 && c != 0x7f && c != u'/' && CR::ValidFilenameCharacter(c)) kept.push_back(c);
    return kept;
}

bool refusedLocalComponent(std::u16string_view component) {
    return component.empty() || component == u"." || component == u"..";
}

// Whether path lies below folder by its text: folder and "/" start it and no segment after them is
// "." or "..".
bool storagePathBelow(std::u16string_view path, std::u16string_view folder) {
    if (folder.empty()) return false;
    std::u16string prefix(folder);
    if (prefix.back() != u'/') prefix.push_back(u'/');
    if (path.size() <= prefix.size() || path.substr(0, prefix.size()) != prefix) return false;
    std::u16string_view rest = path.substr(prefix.size());
    while (!rest.empty()) {
        const size_t slash = rest.find(u'/');
        const std::u16string_view segment = rest.substr(0, slash);
        if (segment == u"." || segment == u"..") return false;
        if (slash == std::u16string_view::npos) break;
        rest.remove_prefix(slash + 1);
    }
    return path.find(u'\0') == std::u16string_view::npos;
}

// The temporary folder, made (for the user alone) when it is not there yet: a fresh home has none,
// and a download into it would fail.
Ref<String> storageTemporaryFolder() {
    const Ref<String> folder = CloudGetTemporaryFolder();
    if (folder && folder->length() > 0) ::mkdir(folder->toUTF8().c_str(), 0700);
    return folder;
}

std::string storageRealFolderPath(const std::string& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

}  // namespace

StorageService::~StorageService() { RunLoop::mainRunLoop().cancelPreviousPerformRequests(this); }

// --- callback pairs ---

void StorageService::setPair(Pair which, Object* target, StorageSelector selector) {
    std::lock_guard<std::mutex> hold(m_PairLock);
    m_Pairs[static_cast<int>(which)] = {WeakRef<Object>(target), selector};
}

StorageService::CallbackPair StorageService::pair(Pair which) const {
    std::lock_guard<std::mutex> hold(m_PairLock);
    const HeldPair& held = m_Pairs[static_cast<int>(which)];
    Ref<Object> target = held.target.lock();
    return {target, target ? held.selector : nullptr};
}

void StorageService::invoke(Pair which, Object* argument) {
    const CallbackPair callback = pair(which);
    if (callback.target && callback.selector) callback.selector(callback.target, argument);
}

void StorageService::setViewController(UIViewController* screen) { m_pViewController = Ref<UIViewController>(screen); }

void StorageService::setNavigationController(UINavigationController* navigation) { _navigationController = navigation; }

// --- operations the adapters override ---

void StorageService::startNewConnection() {}

bool StorageService::isTopFolder(const CloudBaseItem* folder) const {
    if (!folder || folder->parentFolder()) return false;
    const CloudBaseItem* latest = latestTopFolder();
    return !latest || folder == latest;
}

void StorageService::checkCredentials() {}

Ref<MutableArray> StorageService::enumerateFiles(CloudBaseItem*) { return nullptr; }

bool StorageService::loadFilesInBackground(bool) { return false; }

bool StorageService::createFolder(const String*, CloudBaseItem*) { return false; }

bool StorageService::deleteFolder(CloudBaseItem*) { return false; }

bool StorageService::loadFile(CloudBaseItem* /*item*/, Ref<String>* /*filename*/) { return false; }

bool StorageService::renameFile(CloudBaseItem*, const String*) { return false; }

bool StorageService::deleteFile(CloudBaseItem*) { return false; }

bool StorageService::saveFile(const String* /*path*/, const String* /*name*/, CloudBaseItem* /*item*/,
                              Object* /*folder*/) {
    return false;
}

void StorageService::Logout() {}

void StorageService::closeSession() {}

Ref<String> StorageService::filename() { return nullptr; }

bool StorageService::itemExists(const String*, bool, CloudBaseItem*) { return false; }

bool StorageService::representsSameFolderAs(const StorageService*) const { return false; }

void StorageService::sessionFinished(bool) {}

void StorageService::setup() {}

// --- local files ---

void StorageService::unLoadFile(const String* path) {
    if (!path || path->length() == 0) return;
    const Ref<String> local = filenameFromName(path);
    if (!local) {
        Log("unLoadFile: %s names no file in the temporary folder; nothing removed", path->toUTF8().c_str());
        return;
    }
    const std::string file = local->toUTF8();
    struct stat status {};
    if (::lstat(file.c_str(), &status) != 0) return;  // already gone
    // The folder the file is in, resolved, must be the temporary folder or one below it.
    const std::string temporary = storageRealFolderPath(CloudGetTemporaryFolder()->toUTF8());
    const std::string parent = storageRealFolderPath(file.substr(0, file.rfind('/') + 1));
    const bool inside = !temporary.empty() && !parent.empty() &&
                        (parent == temporary || parent.compare(0, temporary.size() + 1, temporary + "/") == 0);
    if (!S_ISREG(status.st_mode) || !inside) {
        Log("unLoadFile: %s is not a regular file in the temporary folder; left", file.c_str());
        return;
    }
    Log("unLoadFile:removing file %s", file.c_str());
    if (::unlink(file.c_str()) != 0) Log("unLoadFile: %s could not be removed", file.c_str());
}

Ref<String> StorageService::FilenameFromWorksheetName(const String* name, const String* extension) {
    return joinStoragePath(storageTemporaryFolder(), CR::FilenameFromStubExt(name, extension)->view());
}

Ref<String> StorageService::filenameFromName(const String* name) {
    if (!name) return nullptr;
    const Ref<String> temporary = CloudGetTemporaryFolder();
    if (storagePathBelow(name->view(), temporary->view())) return String::create(name->view());
    const std::u16string component = storageLocalComponent(name->view());
    if (refusedLocalComponent(component)) return nullptr;
    return joinStoragePath(temporary, component);
}

Ref<String> StorageService::FilenameForDocumentNameExtension(const String* name, const String* extension) {
    std::u16string component = storageLocalComponent(name ? name->view() : std::u16string_view());
    component.push_back(u'.');
    component.append(storageLocalComponent(extension ? extension->view() : std::u16string_view()));
    if (refusedLocalComponent(component)) return nullptr;
    return joinStoragePath(storageTemporaryFolder(), component);
}

Ref<String> StorageService::FilenameForDocument(const CloudBaseItem* item) {
    return FilenameForDocumentNameExtension(item ? item->itemName() : nullptr, item ? item->itemExtension() : nullptr);
}

Ref<String> StorageService::modifyFileName(const String* name, CloudBaseItem* folder) {
    const std::u16string_view whole = name ? name->view() : std::u16string_view();
    const size_t dot = whole.rfind(u'.');
    const std::u16string_view stem = dot == std::u16string_view::npos ? whole : whole.substr(0, dot);
    const std::u16string_view extension =
        dot == std::u16string_view::npos ? std::u16string_view() : whole.substr(dot + 1);
    if (!itemExists(name, false, folder)) return String::create(stem);
    const Ref<String> word = CR::LocalizeString(u"Copy"_s, nullptr);
    for (int32_t n = 1; n <= kMaxCopyNumber; ++n) {
        std::u16string candidate(stem);
        candidate.push_back(u'-');
        candidate.append(word->view());
        for (const char c : std::to_string(n)) candidate.push_back(static_cast<char16_t>(c));
        const size_t stemLength = candidate.size();
        // A name without an extension gets no "." either, or it would never clash with its copies.
        if (dot != std::u16string_view::npos) {
            candidate.push_back(u'.');
            candidate.append(extension);
        }
        if (!itemExists(String::create(candidate), false, folder))
            return String::create(candidate.substr(0, stemLength));
    }
    Log("modifyFileName: every copy name up to %d is taken", kMaxCopyNumber);
    GenericFinishedWithError(make<CloudErrorOb>(EEXIST));
    return nullptr;
}

// --- failures ---

void StorageService::GenericFinishedWithError(Ref<ErrorOb> error) {
    // The error is held here and released once, when this returns, whether or not a target listens.
    const CallbackPair callback = pair(Pair::Error);
    if (!callback.target || !callback.selector) return;
    Ref<String> message;
    if (error && error->ErrorString() && error->ErrorString()->length() > 0) {
        message = String::create(error->ErrorString()->view());
    } else {
        const std::string code = std::to_string(error ? error->GetErrorCode() : 0);
        message = CR::Replace(CR::LocalizeString(u"OPERATION_FAILED_ERROR_CODE_X"_s, nullptr), u"{0}"_s,
                              String::fromUTF8(code), false);
        if (message && message->length() == 0) message = nullptr;
    }
    callback.selector(callback.target, message);
}

// --- finishing operations ---

void StorageService::createFolderFinished(Object*) { invoke(Pair::CreatedFolder, nullptr); }

void StorageService::renameFileFinished(Object*) { invoke(Pair::RenamedDocument, nullptr); }

void StorageService::deleteFolderFinished(Object*) { invoke(Pair::Deleted, nullptr); }

void StorageService::getFilesFinished(CloudBaseItem* folder) { invoke(Pair::GetDocuments, folder); }

// Reporting only the last of several listings out lost the others' answers: a folder touched while
// its level's listing was out never heard.
void StorageService::listingEnded(CloudBaseItem* folder) {
    if (m_iFoldersLeftToLoad > 0) --m_iFoldersLeftToLoad;
    getFilesFinished(folder);
}

// A failed listing used to end as an empty answer without a word, or not at all (its level busy
// for ever), and its error went to whatever screen the error pair last named.
void StorageService::listingFailed(CloudBaseItem* folder, int32_t code, const String* message) {
    Ref<StorageService> self(this);
    Ref<CloudBaseItem> held(folder);
    if (m_iFoldersLeftToLoad > 0) --m_iFoldersLeftToLoad;
    std::u16string cause(CR::IsEmptySafe(message) ? failureCauseText(code)->view() : message->view());
    // The sentence ends with its own full stop.
    while (!cause.empty() && (cause.back() == u'.' || cause.back() == u' ')) cause.pop_back();
    m_psListingFailureCause = String::create(cause);
    m_psListingFailure = CR::Replace(CR::LocalizeString(u"FOLDER_NOT_LISTED_X"_s, nullptr), u"{0}"_s,
                                     m_psListingFailureCause.get(), false);
    // The list pair itself: an adapter's getFilesFinished takes its folder for the new top folder.
    invoke(Pair::GetDocuments, folder);
    m_psListingFailure = nullptr;
    m_psListingFailureCause = nullptr;
}

Ref<String> StorageService::failureCauseText(int32_t code) {
    const char16_t* key = u"the server could not be reached";
    switch (code) {
        case kCloudHTTPTransport: break;
        case kCloudHTTPCancelled: key = u"the request was cancelled"; break;
        case kCloudHTTPTimedOut: key = u"the server did not answer in time"; break;
        case kCloudHTTPUntrustedServer: key = u"the server's certificate is not trusted"; break;
        case kCloudHTTPTooManyRedirects:
            key = u"the server redirected the request more than 5 times (a redirect loop)";
            break;
        case kCloudHTTPHeaderTooLarge: key = u"the server's answer has a head larger than 64 KB"; break;
        case kCloudHTTPFile: key = u"a file on this device could not be read or written"; break;
        case kCloudHTTPBadAnswer: key = u"the server's answer could not be read"; break;
        default:
            if (code >= 400 && code < 600)
                return CR::Replace(CR::LocalizeString(u"the server refused the request (HTTP status {0})"_s, nullptr),
                                   u"{0}"_s, String::fromUTF8(std::to_string(code)), false);
            key = u"the server gave no reason";
    }
    return CR::LocalizeString(String::literal(key).get(), nullptr);
}

void StorageService::getSubFilesFinished(CloudBaseItem* folder) {
    if (auto* screen = dynamic_cast<CloudFileListScreen*>(m_pViewController.get())) screen->reloadDelegateData();
    // The list pair itself, not an adapter's getFilesFinished: a sub-folder is no new top folder.
    invoke(Pair::GetDocuments, folder);
}

void StorageService::deleteFileFinished(CloudBaseItem* item) {
    invoke(Pair::Deleted, item);
    if (item) unLoadFile(item->itemFileName());
}

void StorageService::updateFileFinished(CloudBaseItem* item) { invoke(Pair::Saved, item); }

void StorageService::doLoadFile(CloudBaseItem* item) { invoke(Pair::Loaded, item); }

void StorageService::getFileContentsFinished(CloudBaseItem* item) { doLoadFile(item); }

void StorageService::publishListedChildren(CloudBaseItem* folder, MutableArray* children, CloudSortHelper* sorter) {
    if (!children) return;
    if (sorter) CR::QuickSortArray(children, sorter);
    for (const Ref<Object>& entry : *children) {
        CloudBaseItem* child = cast<CloudBaseItem>(entry.get());
        if (!child) continue;
        child->setIsFolder(child->isFolderTemp());
        if (!child->isFolder()) {
            child->setItemFileName(child->itemFullName());
            child->setParentFolder(folder);
        }
        child->setService(this);
    }
}

bool StorageService::canCreateFilesInFolder(const String* folderPath) const {
    return !m_pDefinition || m_pDefinition->canCreateFilesInFolder(folderPath);
}

bool StorageService::canCreateFoldersInFolder(const String* folderPath) const {
    return !m_pDefinition || m_pDefinition->canCreateFoldersInFolder(folderPath);
}

// --- screens ---

void StorageService::popFileListControllerWithDelay() {
    // The level to leave is the one on top now. A failure that comes from a worker after the person
    // has already gone back to the first screen has no level to leave; and one whose level was
    // left, or covered by another, within the second must not take the person's new level away.
    // Either way nothing is left waiting on the run loop for a screen that is gone.
    RunLoop::mainRunLoop().cancelPreviousPerformRequests(this);
    const Ref<UINavigationController> navigation = _navigationController.lock();
    if (!navigation || navigation->viewControllers().size() < 2) return;
    const WeakRef<UIViewController> level(navigation->topViewController());
    const WeakRef<UINavigationController> from(navigation.get());
    RunLoop::mainRunLoop().performBlockAfterDelay(
        1.0,
        [from, level] {
            const Ref<UINavigationController> still = from.lock();
            const Ref<UIViewController> top = level.lock();
            if (still && top && still->topViewController() == top.get()) still->popViewControllerAnimated(true);
        },
        this);
}

void StorageService::popFileListController() {
    if (Ref<UINavigationController> navigation = _navigationController.lock())
        navigation->popViewControllerAnimated(true);
}

// --- reachability ---

Ref<String> StorageService::reachabilityHostName() {
    return m_pDefinition ? Ref<String>(m_pDefinition->reachabilityHostName()) : nullptr;
}

bool StorageService::reachable() {
    const Ref<String> host = reachabilityHostName();
    struct Answer {
        bool given = false;
        bool reachable = false;
    };
    auto answer = std::make_shared<Answer>();
    Reachability::reachabilityForHostName(host ? host->toUTF8() : std::string(), [answer](bool reachable) {
        answer->given = true;
        answer->reachable = reachable;
    });
    // The answer is posted to the main run loop, which is this thread's: turn it until it comes.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!answer->given && std::chrono::steady_clock::now() < until) {
        if (RunLoop::mainRunLoop().runOnce() == 0) RunLoop::mainRunLoop().waitForWork(0.05);
    }
    return answer->given && answer->reachable;
}

}  // namespace tsr
