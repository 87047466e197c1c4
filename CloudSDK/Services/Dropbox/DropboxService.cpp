#include "CloudSDK/Services/Dropbox/DropboxService.h"

#include <exception>

#include "CloudSDK/CloudServiceSDK.h"
#include "CloudSDK/Services/CloudFolderEntries.h"
#include "CloudSDK/Services/CloudHTTPAnswers.h"
#include "CloudSDK/Services/Dropbox/DropboxNotifiers.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/UIAlertView.h"

namespace tsr {

namespace {

// The one request waiting for a sign-in, and the account it belongs to.
Ref<DropboxNotifier> gDropboxParkedRequest;
WeakRef<DropboxService> gDropboxParkedOwner;

std::string dropboxServiceText(const String* text) { return text ? text->toUTF8() : std::string(); }

}  // namespace

void RegisterDropboxServiceClass() {
    static const bool registered = [] {
        StorageService::registerServiceClass("DropboxService",
                                             [] { return Ref<StorageService>(make<DropboxService>()); });
        return true;
    }();
    (void)registered;
}
[[maybe_unused]] const bool kDropboxServiceClassRegistered = (RegisterDropboxServiceClass(), true);

DropboxService::~DropboxService() {
    // Requests still under way hold the session; it must not call a service that is gone.
    if (m_pSession && m_pSession->delegate() == this) m_pSession->setDelegate(nullptr);
    if (m_bObserverAdded) NotificationCenter::defaultCenter().removeObserver(m_uiObserverToken);
}

void DropboxService::setup() {
    StorageService::setup();
    m_pSession = nullptr;
    m_pRootFolder = nullptr;
}

Ref<String> DropboxService::dropboxClientId() {
    CloudServiceIdProtocol* ids = CloudServiceSDK::sharedManager()->serviceIdDelegate();
    return ids ? ids->dropboxClientId() : nullptr;
}

Ref<String> DropboxService::dropboxClientSecret() {
    CloudServiceIdProtocol* ids = CloudServiceSDK::sharedManager()->serviceIdDelegate();
    return ids ? ids->dropboxClientSecret() : nullptr;
}

Ref<String> DropboxService::keyChainItemName() const {
    const Ref<String> code = CloudServiceSDK::sharedManager()->appProductCode();
    return String::fromUTF8(dropboxServiceText(code.get()) + "Dropbox/" + secretsId());
}

DropboxSession* DropboxService::session() {
    if (!m_pSession) {
        m_pSession = make<DropboxSession>(dropboxServiceText(dropboxClientId().get()),
                                          dropboxServiceText(dropboxClientSecret().get()), kAccessRoot,
                                          dropboxServiceText(keyChainItemName().get()));
        m_pSession->setDelegate(this);
        DropboxSession::setSharedSession(m_pSession.get());
    }
    return m_pSession.get();
}

DropboxNotifier* DropboxService::parkedRequest() { return gDropboxParkedRequest.get(); }

bool DropboxService::isSafeName(const String* name) {
    if (!name || name->length() == 0) return false;
    for (char16_t unit : name->view())
        if (unit == u'/' || unit == u'\0') return false;
    return true;
}

bool DropboxService::InitiateRequest(DropboxNotifier* request) {
    if (!request) return false;
    try {
        // The linked state that decides is this account's own: its session becomes the shared one.
        DropboxSession* mine = session();
        DropboxSession::setSharedSession(mine);
        if (!mine->isLinked()) {
            gDropboxParkedRequest = Ref<DropboxNotifier>(request);
            gDropboxParkedOwner = this;
            mine->linkFromController(viewController());
            return true;
        }
        m_pSession = Ref<DropboxSession>(DropboxSession::sharedSession());
        Ref<DropboxClient> client = make<DropboxClient>(m_pSession->authorization(), m_pSession->transport());
        Ref<DropboxDelegate> callbacks = DropboxDelegate::init(m_pSession.get(), request);
        client->setDelegate(callbacks.get());
        callbacks->restClientStarted(client.get());
        request->m_pClient = client;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void DropboxService::processAuthenticationResponse() {
    // The sign-in served the account whose request is parked; the others have nothing waiting.
    if (gDropboxParkedOwner.lock().get() != this) return;
    Ref<DropboxNotifier> parked = std::move(gDropboxParkedRequest);
    gDropboxParkedOwner = nullptr;
    if (session()->isLinked()) {
        if (parked) InitiateRequest(parked.get());
        return;
    }
    popFileListControllerWithDelay();
    setGetDocumentsDelegate(nullptr, nullptr);
}

void DropboxService::sessionDidReceiveAuthorizationFailure(const String*) {
    Ref<MutableArray> none = MutableArray::create();
    Ref<UIAlertView> alert =
        UIAlertView::alertWithTitle(String::fromUTF8("Dropbox Session Authorisation Failed"),
                                    String::fromUTF8("Please retry"), nullptr, String::fromUTF8("Ok"), none.get());
    alert->show();
}

bool DropboxService::loadFilesInBackground(bool reload) {
    CloudServiceAccountDefinition* kind = definition();
    if (kind && !kind->enabled()) return false;
    if (!m_bObserverAdded) {
        WeakRef<DropboxService> self(this);
        m_uiObserverToken = NotificationCenter::defaultCenter().addObserver(
            String::fromUTF8(kDropboxAuthenticateResponse).get(), [self](const String*, const Dictionary*) {
                if (Ref<DropboxService> service = self.lock()) service->processAuthenticationResponse();
            });
        m_bObserverAdded = true;
    }
    if (!reload && m_pRootFolder) {
        getFilesFinished(m_pRootFolder.get());
        return false;
    }
    Ref<DropboxGetFilesNotifier> request = make<DropboxGetFilesNotifier>(session(), this, nullptr);
    if (InitiateRequest(request.get())) return true;
    // A listing that cannot go out ends the level's wait at once.
    listingFailed(nullptr, kCloudHTTPTransport, nullptr);
    return false;
}

void DropboxService::getFilesFinished(CloudBaseItem* folder) {
    if (auto* root = dynamic_cast<DropboxFolder*>(folder)) m_pRootFolder = Ref<DropboxFolder>(root);
    StorageService::getFilesFinished(folder);
}

Ref<MutableArray> DropboxService::enumerateFiles(CloudBaseItem* folder) {
    auto* listed = folder ? dynamic_cast<DropboxFolder*>(folder) : m_pRootFolder.get();
    if (!listed) return nullptr;
    Ref<SortDropboxHelper> sorter = make<SortDropboxHelper>();
    publishListedChildren(listed, listed->m_pSubEntries.get(), sorter.get());
    return listed->m_pSubEntries;
}

bool DropboxService::itemExists(const String* name, bool isFolder, CloudBaseItem* folder) {
    auto* listed = dynamic_cast<DropboxFolder*>(folder);
    return listed && CloudEntriesHoldName<DropboxFolder, DropboxDocument>(listed->m_pSubEntries.get(), name, isFolder);
}

bool DropboxService::loadFile(CloudBaseItem* item, Ref<String>* localPath) {
    if (!item) return true;
    auto* document = dynamic_cast<DropboxDocument*>(item);
    if (!document) return false;
    Ref<DropboxGetContentNotifier> request = make<DropboxGetContentNotifier>(session(), this, document);
    Ref<String> local = FilenameForDocument(document);
    if (!local) return false;
    if (localPath) *localPath = local;
    document->setItemFullFileName(local.get());
    return InitiateRequest(request.get());
}

bool DropboxService::saveFile(const String* localPath, const String* name, CloudBaseItem* item, Object* folder) {
    if (!localPath || !isSafeName(name)) return false;
    auto* destination = dynamic_cast<DropboxFolder*>(cast<CloudBaseItem>(folder));
    if (!destination && item) destination = dynamic_cast<DropboxFolder*>(item->parentFolder());
    if (!destination) return false;
    Ref<DropboxNotifier> request;
    if (item) {
        auto* existing = dynamic_cast<DropboxDocument*>(item);
        if (!existing) return false;
        request = make<DropboxUpdateFileNotifier>(session(), localPath, name, this, existing, destination);
    } else {
        request = make<DropboxPutFileNotifier>(session(), localPath, name, this, destination);
    }
    return InitiateRequest(request.get());
}

bool DropboxService::renameFile(CloudBaseItem* item, const String* newName) {
    auto* file = dynamic_cast<DropboxDocBase*>(item);
    if (!file || !isSafeName(newName)) return false;
    Ref<DropboxRenameFileNotifier> request = make<DropboxRenameFileNotifier>(session(), this, file, newName);
    return InitiateRequest(request.get());
}

bool DropboxService::createFolder(const String* name, CloudBaseItem* folder) {
    auto* parent = dynamic_cast<DropboxFolder*>(folder);
    if (!parent || !name) return false;
    Ref<DropboxCreateFolderNotifier> request = make<DropboxCreateFolderNotifier>(session(), this, parent, name);
    return InitiateRequest(request.get());
}

bool DropboxService::deleteFolder(CloudBaseItem* folder) {
    auto* target = dynamic_cast<DropboxFolder*>(folder);
    if (!target) return false;
    Ref<DropboxDeleteFolderNotifier> request = make<DropboxDeleteFolderNotifier>(session(), this, target);
    return InitiateRequest(request.get());
}

bool DropboxService::deleteFile(CloudBaseItem* item) {
    auto* target = dynamic_cast<DropboxDocBase*>(item);
    if (!target) return false;
    Ref<DropboxDeleteFileNotifier> request = make<DropboxDeleteFileNotifier>(session(), this, target);
    return InitiateRequest(request.get());
}

void DropboxService::checkCredentials() {
    DropboxSession* mine = session();
    if (mine->isLinked()) mine->unlinkAll();
    const CallbackPair callback = pair(Pair::Authenticate);
    if (callback.target && callback.selector) callback.selector(callback.target.get(), nullptr);
}

void DropboxService::checkCredentialsIfRequiredWithResultCallback(Object* target, StorageSelector action,
                                                                  UIViewController* screen) {
    DropboxSession* mine = session();
    if (mine->isLinked()) mine->unlinkAll();
    StorageService::checkCredentialsIfRequiredWithResultCallback(target, action, screen);
}

void DropboxService::putFileFinished(CloudBaseItem* newItem) {
    if (auto* screen = dynamic_cast<CloudFileListScreen*>(viewController())) screen->reloadDelegateData();
    doLoadFile(newItem);
}

}  // namespace tsr
