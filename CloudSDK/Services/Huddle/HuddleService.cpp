#include "CloudSDK/Services/Huddle/HuddleService.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdio>
#include <mutex>
#include <string_view>
#include <utility>

#include "CloudSDK/Services/CloudErrorOb.h"
#include "CloudSDK/Services/CloudFileStreams.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Files.h"
#include "platform/foundation/RunLoop.h"

namespace tsr {

namespace CR = CloudRirizoReruzu;

namespace {

std::mutex gHuddleAPIHostLock;
std::string gHuddleAPIHost;

}  // namespace

void RegisterHuddleServiceClass() {
    static const bool registered = [] {
        StorageService::registerServiceClass("HuddleService",
                                             [] { return Ref<StorageService>(make<HuddleService>()); });
        return true;
    }();
    (void)registered;
}
[[maybe_unused]] const bool kHuddleServiceClassRegistered = (RegisterHuddleServiceClass(), true);

void HuddleService::setAPIHostForTesting(std::string host) {
    std::lock_guard<std::mutex> lock(gHuddleAPIHostLock);
    gHuddleAPIHost = std::move(host);
}

std::string HuddleService::apiHost() {
    std::lock_guard<std::mutex> lock(gHuddleAPIHostLock);
    return gHuddleAPIHost.empty() ? std::string(kDefaultAPIHost) : gHuddleAPIHost;
}

std::string HuddleService::entryPoint() { return "https://" + apiHost() + "/entry"; }

bool HuddleService::isFollowableLink(const std::string& url) {
    // The host must end where the path begins: "https://host@elsewhere/" or "https://host.evil/"
    // do not pass.
    // Compared in place: a listing asks this of every link of every record.
    const std::string host = apiHost();
    constexpr std::string_view scheme = "https://";
    const size_t slash = scheme.size() + host.size();
    if (url.size() <= slash || url[slash] != '/') return false;
    const auto sameLowered = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    };
    return std::equal(scheme.begin(), scheme.end(), url.begin(), sameLowered) &&
           std::equal(host.begin(), host.end(), url.begin() + std::ptrdiff_t(scheme.size()), sameLowered);
}

HuddleService::~HuddleService() { RunLoop::mainRunLoop().cancelPreviousPerformRequests(this); }

void HuddleService::setup() {
    StorageService::setup();
    m_pRootFolder = nullptr;
}

Ref<String> HuddleService::appName() {
    const Ref<String> key = String::fromUTF8("APP_NAME");
    Ref<String> name = CR::LocalizeString(key.get(), nullptr);
    if (!name || name->isEqual(key.get())) return String::fromUTF8("");
    return name;
}

void HuddleService::reportLater(std::function<void(HuddleService*)> completion) {
    Ref<HuddleService> self(this);
    RunLoop::mainRunLoop().performBlockAfterDelay(
        kReportDelay, [self, completion = std::move(completion)] { completion(self.get()); }, this);
}

bool HuddleService::loadFilesInBackground(bool reload) {
    CloudServiceAccountDefinition* kind = definition();
    if (kind && !kind->enabled()) return false;
    shadowViewController = Ref<UIViewController>(viewController());
    if (!reload && m_pRootFolder) {
        getFilesFinished(m_pRootFolder.get());
        return false;
    }
    if (!m_pHuddleClient) {
        m_pHuddleClient = HuddleClient::initWithBaseURL(entryPoint(), this);
        m_pHuddleClient->doAuthentication(reload);
        return false;
    }
    m_pRootFolder = HuddleFolder::initWithService(this, nullptr);
    m_pRootFolder->setItemName(String::fromUTF8(kRootFolderName));
    m_pRootFolder->m_psId = String::fromUTF8(entryPoint());
    m_pRootFolder->setIsFolderTemp(true);
    loadFolderContents(m_pRootFolder.get());
    return false;
}

void HuddleService::checkCredentials() {
    const CallbackPair callback = pair(Pair::Authenticate);
    if (callback.target && callback.selector) callback.selector(callback.target.get(), nullptr);
}

void HuddleService::Logout() {
    HuddleSession::removeAuthFromKeychainForName();
    m_pHuddleClient = nullptr;
    StorageService::Logout();
}

void HuddleService::authenticated() { loadFilesInBackground(true); }

void HuddleService::authenticationFailed(bool) {
    m_pHuddleClient = nullptr;
    getFilesFinished(nullptr);
}

void HuddleService::putFileFinished(CloudBaseItem* newItem) {
    if (auto* screen = dynamic_cast<CloudFileListScreen*>(shadowViewController.get())) screen->reloadDelegateData();
    doLoadFile(newItem);
}

void HuddleService::operationSucceeded(Object* state, Object* result) {
    auto* resource = cast<Dictionary>(result);
    if (auto* folder = cast<HuddleFolder>(state)) {
        processFolderContentsResult(folder, resource);
    } else if (auto* rename = cast<HuddleRenameFileHelper>(state)) {
        processFileRenamedResult(rename, resource);
    } else if (auto* create = cast<HuddleCreateFolderHelper>(state)) {
        processFolderCreatedResult(create, resource);
    } else if (auto* removeFolder = cast<HuddleDeleteFolderHelper>(state)) {
        processFolderDeletedResult(removeFolder);
    } else if (auto* upload = cast<HuddleUploadFileHelper>(state)) {
        processUploadFileResult(upload, resource);
    } else if (auto* download = cast<HuddleDownloadFileHelper>(state)) {
        HuddleDocument* document = download->m_pFileItem.get();
        // The bytes went to a file of their own; only a whole download replaces the local copy.
        const std::string local =
            document && document->itemFullFileName() ? document->itemFullFileName()->toUTF8() : "";
        const std::string partial = local + ".part";
        if (local.empty() || std::rename(partial.c_str(), local.c_str()) != 0) {
            if (!local.empty()) std::remove(partial.c_str());
            Ref<HuddleError> failed = make<HuddleError>(kCloudHTTPFile, "the download could not be stored");
            operationFailed(failed.get(), nullptr);
            return;
        }
        getFileContentsFinished(document);
    } else if (auto* removeFile = cast<HuddleDeleteFileHelper>(state)) {
        Ref<HuddleDocument> gone = removeFile->m_pFileItem;
        if (gone) {
            if (auto* parent = dynamic_cast<HuddleFolder*>(gone->parentFolder())) parent->RemoveItem(gone.get());
            deleteFileFinished(gone.get());
        }
    }
}

void HuddleService::operationFailed(HuddleError* error, Object* state) {
    if (auto* folder = cast<HuddleFolder>(state)) {
        const std::string message = error ? error->message() : std::string();
        listingFailed(folder, error ? error->code() : kCloudHTTPTransport,
                      message.empty() ? nullptr : String::fromUTF8(message).get());
        return;
    } else if (auto* download = cast<HuddleDownloadFileHelper>(state)) {
        HuddleDocument* document = download->m_pFileItem.get();
        if (document && document->itemFullFileName())
            std::remove((document->itemFullFileName()->toUTF8() + ".part").c_str());
    }
    Ref<CloudErrorOb> report = make<CloudErrorOb>();
    report->SetErrorCode(error ? error->code() : kCloudHTTPTransport);
    GenericFinishedWithError(report);
}

void HuddleService::fileDownloadOperationProgressed(Object* state, Data* data) {
    auto* download = cast<HuddleDownloadFileHelper>(state);
    HuddleDocument* document = download ? download->m_pFileItem.get() : nullptr;
    if (!document || !document->itemFullFileName() || !data) return;
    // Appended to a partial file begun afresh: what an earlier download left is not added to.
    const Ref<String> partial = String::fromUTF8(document->itemFullFileName()->toUTF8() + ".part");
    std::remove(partial->toUTF8().c_str());
    CloudFileOutputStream stream(partial.get(), true);
    if (stream.GetFileDescriptor() < 0 ||
        stream.WriteData(data->bytes(), 0, uint32_t(data->length())) != int32_t(data->length()))
        std::remove(partial->toUTF8().c_str());
}

}  // namespace tsr
