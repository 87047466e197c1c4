#include "CloudSDK/Services/GDrive/GDriveSession.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <utility>

#include "CloudSDK/CloudServiceSDK.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Files.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "CloudSDK/Services/GDrive/GDataNotifiers.h"
#include "CloudSDK/Services/GDrive/GoogleService.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/RunLoop.h"

namespace tsr {

namespace CR = CloudRirizoReruzu;

namespace {

std::mutex gGDriveSignInLock;
std::string gGDriveAuthorizationURL;
std::string gGDriveTokenURL;
Ref<GDriveClient> gGDriveClient;

std::string gdriveText(const String* text) { return text ? text->toUTF8() : std::string(); }

constexpr const char* kGDriveSignInCancelled = "cancelled";

}  // namespace

Ref<String> GDataError::ErrorString() {
    const Ref<String> message(ErrorOb::ErrorString());
    if ((message && message->length() > 0) || GetErrorCode() == 0) return message;
    Ref<String> text;
    switch (GetErrorCode()) {
        case kFailedToConnect:
            text = CR::Replace(CR::LocalizeString(String::fromUTF8("FAILED_TO_CONNECT_TO_X").get(), nullptr).get(),
                               String::fromUTF8("{0}").get(), String::fromUTF8("Google Drive").get(), false);
            break;
        case kWrongPassword:
            text = CR::LocalizeString(String::fromUTF8("AUTH_FAILED_WRONG_PASSWORD").get(), nullptr);
            break;
        default:
            text = CR::Replace(CR::LocalizeString(String::fromUTF8("Unknown error ({0})").get(), nullptr).get(),
                               String::fromUTF8("{0}").get(), String::fromUTF8(std::to_string(GetErrorCode())).get(),
                               false);
            break;
    }
    const int32_t code = GetErrorCode();
    SetError(text);
    SetErrorCode(code);
    return text;
}

void GDriveSession::setSignInURLsForTesting(std::string authorizationURL, std::string tokenURL) {
    std::lock_guard<std::mutex> lock(gGDriveSignInLock);
    gGDriveAuthorizationURL = std::move(authorizationURL);
    gGDriveTokenURL = std::move(tokenURL);
}

std::string GDriveSession::authorizationURL() {
    std::lock_guard<std::mutex> lock(gGDriveSignInLock);
    return gGDriveAuthorizationURL.empty() ? std::string(kDefaultAuthorizationURL) : gGDriveAuthorizationURL;
}

std::string GDriveSession::tokenURL() {
    std::lock_guard<std::mutex> lock(gGDriveSignInLock);
    return gGDriveTokenURL.empty() ? std::string(kDefaultTokenURL) : gGDriveTokenURL;
}

GDriveSession::GDriveSession(Object* delegate) : m_Delegate(delegate) {}

GDriveSession::~GDriveSession() {
    if (m_pSignIn) m_pSignIn->cancel();
    RunLoop::mainRunLoop().cancelPreviousPerformRequests(this);
}

Ref<GDriveSession> GDriveSession::init(Object* delegate) {
    gGDriveClient = make<GDriveClient>();
    return make<GDriveSession>(delegate);
}

GDriveClient* GDriveSession::GetService() { return gGDriveClient.get(); }

Ref<String> GDriveSession::keyChainItemName() {
    const Ref<String> code = CloudServiceSDK::sharedManager()->appProductCode();
    return String::fromUTF8(gdriveText(code.get()) + "GoogleDrive");
}

void GDriveSession::removeAuthFromKeychainForName() {
    Ref<OAuthTokenKeychain> store = make<OAuthTokenKeychain>();
    store->clearAuthentication(keyChainItemName().get());
}

GDriveSessionDelegate* GDriveSession::delegate() const {
    Ref<Object> target = m_Delegate.lock();
    return dynamic_cast<GDriveSessionDelegate*>(target.get());
}

Ref<CloudOAuthAuthorization> GDriveSession::newAuthorization() const {
    Ref<CloudOAuthAuthorization> auth = make<CloudOAuthAuthorization>();
    auth->m_sProviderName = "Google";
    auth->m_sTokenURL = tokenURL();
    auth->m_sClientId = gdriveText(GoogleService::googleClientId().get());
    auth->m_sClientSecret = gdriveText(GoogleService::googleClientSecret().get());
    auth->m_sScope = kDriveScope;
    auth->m_sItemName = gdriveText(keyChainItemName().get());
    return auth;
}

void GDriveSession::GoogleOAuth2Authenticate(bool modal) {
    GDriveSessionDelegate* target = delegate();
    if (!target) return;
    Ref<CloudOAuthAuthorization> saved = newAuthorization();
    saved->readAuthentication(keyChainItemName().get());
    if (saved->canAuthorize()) {
        if (gGDriveClient) gGDriveClient->setAuthorization(saved.get());
        target->authenticated();
        return;
    }
    m_bAuthenticationScreenIsModal = modal;
    WeakRef<GDriveSession> self(this);
    RunLoop::mainRunLoop().performBlockAfterDelay(
        kSignInScreenDelay,
        [self] {
            if (Ref<GDriveSession> session = self.lock()) session->InternalGoogleOAuth2Authenticate();
        },
        this);
}

void GDriveSession::InternalGoogleOAuth2Authenticate() {
    GDriveSessionDelegate* target = delegate();
    if (!target) return;
    Ref<CloudOAuthAuthorization> auth = newAuthorization();
    OAuthSignInSettings settings;
    settings.authorizationURL = authorizationURL();
    settings.tokenURL = auth->m_sTokenURL;
    settings.clientId = auth->m_sClientId;
    settings.clientSecret = auth->m_sClientSecret;
    settings.scope = auth->m_sScope;
    settings.itemName = auth->m_sItemName;
    // The browser stands in for a screen of our own; the service's screen is held as it would be.
    m_pSavedViewController = Ref<UIViewController>(target->getViewController());
    if (m_pSignIn) m_pSignIn->cancel();
    m_pSignIn = make<OAuthLoopbackSignIn>(std::move(settings), auth);
    WeakRef<GDriveSession> self(this);
    Ref<OAuthLoopbackSignIn> signIn = m_pSignIn;
    const bool started = m_pSignIn->start([self, auth](const std::string& error) {
        if (Ref<GDriveSession> session = self.lock())
            session->viewController(session->m_pSignIn.get(), auth.get(), error);
    });
    if (!started) viewController(signIn.get(), auth.get(), "the sign-in page could not be opened");
}

void GDriveSession::viewController(OAuthLoopbackSignIn*, CloudOAuthAuthorization* auth, const std::string& error) {
    GDriveSessionDelegate* target = delegate();
    if (Ref<OAuthLoopbackSignIn> finished = std::move(m_pSignIn)) RunLoop::mainRunLoop().performBlock([finished] {});
    Ref<UIViewController> saved = std::move(m_pSavedViewController);
    if (target) target->saveViewController(saved.get());
    if (gGDriveClient) gGDriveClient->setAuthorization(auth);
    Ref<GDriveSession> keep(this);
    Ref<Object> held = m_Delegate.lock();
    // A session serves one sign-in: the delegate goes once it has been told.
    m_Delegate = nullptr;
    if (!target) return;
    if (error.empty()) target->authenticated();
    else target->authenticationFailed(error != kGDriveSignInCancelled);
}

void GDriveSession::ReadItemsFromFeed(const std::vector<Ref<MutableDictionary>>& files, uint32_t mask,
                                      MutableArray* items, StorageService* service, const GDataFolder* folder) {
    for (const Ref<MutableDictionary>& file : files) {
        const int32_t kind = GDataKindFromFile(file.get(), nullptr);
        if (!(uint32_t(kind) & mask)) continue;
        auto* trashed = cast<Number>(file->objectForKey(String::fromUTF8("explicitlyTrashed").get()));
        if (trashed && trashed->longLongValue() != 0) continue;
        if (!cast<String>(file->objectForKey(String::fromUTF8("title").get()))) continue;
        Ref<GDataDocBase> item = GDataItemFromFile(file.get(), service, false);
        // A folder naming itself, or one above it, as a child stops there: the tree has no cycle.
        if (cast<GDataFolder>(item.get()) && item->GetResourceID()) {
            bool cycle = false;
            for (const CloudBaseItem* above = folder; above && !cycle; above = above->parentFolder()) {
                auto* base = dynamic_cast<const GDataDocBase*>(above);
                cycle = base && base->GetResourceID() && base->GetResourceID()->isEqual(item->GetResourceID());
            }
            if (cycle) continue;
        }
        items->addObject(item);
    }
}

GDataFolder* GDriveSession::FolderFromFeed(MutableArray* items, GDataFolder* folder) {
    if (!folder) return nullptr;
    for (uint32_t i = 0; i < items->count(); ++i) {
        auto* item = cast<CloudBaseItem>(items->objectAtIndex(i));
        // Sub-folders know where they sit, so that a later listing can see its ancestors.
        if (cast<GDataFolder>(item)) item->setParentFolder(folder);
        folder->AddItem(item);
    }
    return folder;
}

void GDriveSession::feedTicketFinishedWithFeed(const std::vector<Ref<MutableDictionary>>& files,
                                               GDataNotifier* notifier, StorageService* service) {
    auto* listing = dynamic_cast<GDataGetFoldersAndFilesNotifier*>(notifier);
    if (!listing) return;
    ReadItemsFromFeed(files, listing->m_dwMask, listing->m_pItems.get(), service, listing->m_pParentFolder.get());
    listing->Finished(FolderFromFeed(listing->m_pItems.get(), listing->m_pParentFolder.get()));
}

void GDriveSession::fetcher(const Data* data, GDataNotifier* notifier, int32_t error) {
    auto* download = dynamic_cast<GDataGetFileContentsNotifier*>(notifier);
    if (!download) return;
    if (error || !data) {
        Ref<GDataError> failed = GDataError::init(error ? error : kCloudHTTPFile);
        download->FinishedWithError(failed.get());
        return;
    }
    // Written to a file of its own and renamed into place: the local copy is whole or untouched.
    const std::string path = gdriveText(download->m_psFile.get());
    const std::string partial = path + ".part";
    // The partial name is made afresh and exclusively: a link planted there is removed, never
    // written through.
    if (!path.empty()) ::unlink(partial.c_str());
    const int fd =
        path.empty() ? -1 : ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    FILE* out = fd < 0 ? nullptr : ::fdopen(fd, "wb");
    if (fd >= 0 && !out) ::close(fd);
    const bool written = out && std::fwrite(data->bytes(), 1, data->length(), out) == data->length();
    const bool closed = out && std::fclose(out) == 0;
    if (!written || !closed || std::rename(partial.c_str(), path.c_str()) != 0) {
        if (fd >= 0) std::remove(partial.c_str());
        download->FinishedWithError(nullptr);
        return;
    }
    download->Finished();
}

void GDriveSession::uploadTicketFinishedWithEntry(MutableDictionary* file, GDataNotifier* notifier,
                                                  StorageService* service, int32_t error) {
    if (error || !file) {
        Ref<GDataError> failed = GDataError::init(error ? error : kCloudHTTPBadAnswer);
        if (notifier) notifier->FinishedWithError(failed.get());
        return;
    }
    if (auto* create = dynamic_cast<GDataCreateFolderNotifier*>(notifier)) {
        Ref<GDataFolder> folder = GDataFolder::init(service);
        folder->SetKind(GDataKindFolder);
        folder->m_pDriveFile = Ref<MutableDictionary>(file);
        auto* title = cast<String>(file->objectForKey(String::fromUTF8("title").get()));
        auto* id = cast<String>(file->objectForKey(String::fromUTF8("id").get()));
        folder->setItemName(title);
        folder->SetURI(id);
        folder->SetResourceID(id);
        if (create->m_pParentFolder) {
            folder->setParentFolder(create->m_pParentFolder);
            create->m_pParentFolder->AddItem(folder.get());
        }
        create->Finished(folder.get());
        return;
    }
    if (auto* put = dynamic_cast<GDataPutFileNotifier*>(notifier)) {
        Ref<GDataDocBase> document = GDataItemFromFile(file, service, true);
        if (put->m_pFolder) put->m_pFolder->AddItem(document.get());
        put->Finished(document.get());
    }
}

void GDriveSession::fetchEntryTicketFinishedWithEntry(MutableDictionary*, GDataNotifier* notifier, int32_t error) {
    if (!notifier) return;
    if (error && error != 304) {
        Ref<GDataError> failed = GDataError::init(error);
        notifier->FinishedWithError(failed.get());
        return;
    }
    notifier->Finished();
}

}  // namespace tsr
