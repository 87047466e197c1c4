#include "CloudSDK/Services/Dropbox/DropboxItems.h"

#include <mutex>
#include <utility>

#include "CloudSDK/Services/CloudFolderEntries.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "CloudSDK/Services/Dropbox/DropboxNotifiers.h"
#include "CloudSDK/Services/Dropbox/DropboxService.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"

namespace tsr {

namespace CR = CloudRirizoReruzu;

namespace {

std::mutex gDropboxSignInLock;
std::string gDropboxAuthorizationURL;
std::string gDropboxTokenURL;
Ref<DropboxSession> gDropboxSharedSession;

Ref<String> dropboxCopyOf(const String* text) { return text ? String::create(text->view()) : String::fromUTF8(""); }

}  // namespace

void DropboxSession::setSignInURLsForTesting(std::string authorizationURL, std::string tokenURL) {
    std::lock_guard<std::mutex> lock(gDropboxSignInLock);
    gDropboxAuthorizationURL = std::move(authorizationURL);
    gDropboxTokenURL = std::move(tokenURL);
}

std::string DropboxSession::authorizationURL() {
    std::lock_guard<std::mutex> lock(gDropboxSignInLock);
    return gDropboxAuthorizationURL.empty() ? std::string(kDefaultAuthorizationURL) : gDropboxAuthorizationURL;
}

std::string DropboxSession::tokenURL() {
    std::lock_guard<std::mutex> lock(gDropboxSignInLock);
    return gDropboxTokenURL.empty() ? std::string(kDefaultTokenURL) : gDropboxTokenURL;
}

DropboxSession::DropboxSession(std::string appKey, std::string appSecret, std::string root, std::string itemName)
    : m_sRoot(std::move(root)), m_pAuth(make<CloudOAuthAuthorization>()) {
    m_pAuth->m_sProviderName = "Dropbox";
    m_pAuth->m_sTokenURL = tokenURL();
    m_pAuth->m_sClientId = std::move(appKey);
    m_pAuth->m_sClientSecret = std::move(appSecret);
    m_pAuth->m_sItemName = std::move(itemName);
    m_pAuth->readAuthentication(String::fromUTF8(m_pAuth->m_sItemName).get());
}

DropboxSession::~DropboxSession() {
    if (m_pSignIn) m_pSignIn->cancel();
}

DropboxSession* DropboxSession::sharedSession() { return gDropboxSharedSession.get(); }

void DropboxSession::setSharedSession(DropboxSession* session) { gDropboxSharedSession = Ref<DropboxSession>(session); }

HTTPClient* DropboxSession::transport() {
    if (!m_pTransport) m_pTransport = DropboxClient::newTransport();
    return m_pTransport.get();
}

bool DropboxSession::isLinked() { return m_pAuth && m_pAuth->canAuthorize(); }

void DropboxSession::linkFromController(UIViewController*) {
    OAuthSignInSettings settings;
    settings.authorizationURL = authorizationURL();
    settings.tokenURL = m_pAuth->m_sTokenURL;
    settings.clientId = m_pAuth->m_sClientId;
    settings.clientSecret = m_pAuth->m_sClientSecret;
    settings.itemName = m_pAuth->m_sItemName;
    if (m_pSignIn) m_pSignIn->cancel();
    m_pSignIn = make<OAuthLoopbackSignIn>(std::move(settings), m_pAuth);
    WeakRef<DropboxSession> self(this);
    auto ended = [self](const std::string&) {
        Ref<DropboxSession> session = self.lock();
        if (!session) return;
        // The sign-in is done with; it goes after this turn, not from inside its own completion.
        if (Ref<OAuthLoopbackSignIn> finished = std::move(session->m_pSignIn))
            RunLoop::mainRunLoop().performBlock([finished] {});
        NotificationCenter::defaultCenter().postNotification(String::fromUTF8(kDropboxAuthenticateResponse).get(),
                                                             nullptr);
    };
    if (!m_pSignIn->start(ended)) RunLoop::mainRunLoop().performBlock([ended] { ended("not started"); });
}

void DropboxSession::unlinkAll() {
    if (m_pSignIn) m_pSignIn->cancel();
    m_pSignIn = nullptr;
    m_pAuth->clearAuthentication(String::fromUTF8(m_pAuth->m_sItemName).get());
}

DropboxDocBase::DropboxDocBase(StorageService* service, DropboxSession* session, CloudBaseItem* parent,
                               const String* name, const String* extension, bool isFolder)
    : CloudBaseItem(service, parent, name, extension, nullptr, isFolder), m_pSession(session) {}

bool DropboxDocBase::IsSameAs(const CloudBaseItem* other) const {
    if (!other) return false;
    auto* base = dynamic_cast<const DropboxDocBase*>(other);
    const String* theirs = base ? base->m_psPath.get() : nullptr;
    if (!m_psPath) return !theirs;
    return theirs && CR::MatchStringNoCase(m_psPath.get(), theirs);
}

DropboxFolder::DropboxFolder(StorageService* service, DropboxSession* session, CloudBaseItem* parent,
                             const String* path, const String* name)
    : DropboxDocBase(service, session, parent, name, nullptr, true) {
    m_psPath = dropboxCopyOf(path);
}

bool DropboxFolder::EnsureSubItemsAreLoaded(bool* pending) {
    if (pending) *pending = true;
    m_pSubEntries->removeAllObjects();
    auto* owner = dynamic_cast<DropboxService*>(service());
    if (!owner) return false;
    Ref<DropboxGetFilesNotifier> request = make<DropboxGetFilesNotifier>(m_pSession.get(), owner, this);
    return owner->InitiateRequest(request.get());
}

void DropboxFolder::RemoveItem(const CloudBaseItem* item) {
    CloudRemoveEntryWithPath<DropboxDocBase>(m_pSubEntries.get(), item);
}

DropboxDocument::DropboxDocument(StorageService* service, DropboxSession* session, CloudBaseItem* parent,
                                 const String* path, const String* name, const String* extension)
    : DropboxDocBase(service, session, parent, name, extension, false) {
    m_psPath = dropboxCopyOf(path);
}

void DropboxDocument::setProperties(const DropboxMetadata* metadata) {
    if (!metadata) return;
    m_psRevision = metadata->rev ? String::create(metadata->rev->view()) : nullptr;
    setFileSize(metadata->totalBytes);
    setModifiedTime(metadata->lastModifiedDate);
}

int32_t SortDropboxHelper::Compare(Object* a, Object* b) { return CloudCompareFoldersFirst<DropboxFolder>(a, b); }

}  // namespace tsr
