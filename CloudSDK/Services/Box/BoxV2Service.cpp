#include "CloudSDK/Services/Box/BoxV2Service.h"

#include <sys/stat.h>

#include "CloudSDK/CloudServiceSDK.h"
#include "CloudSDK/Services/CloudErrorOb.h"
#include "CloudSDK/Services/CloudFolderEntries.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Files.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "CloudSDK/Services/GDrive/GDataItems.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/JSONSerialization.h"
#include "platform/ui/UINavigationController.h"

namespace tsr {

namespace CR = CloudRirizoReruzu;

namespace {

std::string boxServiceText(const String* text) { return text ? text->toUTF8() : std::string(); }

String* boxMember(const Dictionary* entry, const char* key) {
    return entry ? cast<String>(entry->objectForKey(String::fromUTF8(key).get())) : nullptr;
}

// The name with the extension appended by the path-extension rule (no "." for an empty one).
Ref<String> boxNameWithExtension(const String* name, const String* extension) {
    const std::string stem = boxServiceText(name);
    const std::string ext = boxServiceText(extension);
    return String::fromUTF8(ext.empty() ? stem : stem + "." + ext);
}

}  // namespace

void RegisterBoxV2ServiceClass() {
    static const bool registered = [] {
        StorageService::registerServiceClass("BoxV2Service", [] { return Ref<StorageService>(make<BoxV2Service>()); });
        return true;
    }();
    (void)registered;
}
[[maybe_unused]] const bool kBoxV2ServiceClassRegistered = (RegisterBoxV2ServiceClass(), true);

BoxV2Service::~BoxV2Service() {
    if (m_bNotificationsAdded)
        for (uint64_t token : m_uiObservers) NotificationCenter::defaultCenter().removeObserver(token);
    RunLoop::mainRunLoop().cancelPreviousPerformRequests(this);
    if (m_pAuthorizationViewController && m_pAuthorizationViewController->m_pSignIn)
        m_pAuthorizationViewController->m_pSignIn->cancel();
}

void BoxV2Service::setup() {
    StorageService::setup();
    m_pRootFolder = nullptr;
    m_bNotificationsAdded = false;
}

Ref<String> BoxV2Service::boxV2ClientId() {
    CloudServiceIdProtocol* ids = CloudServiceSDK::sharedManager()->serviceIdDelegate();
    return ids ? ids->boxV2ClientId() : nullptr;
}

Ref<String> BoxV2Service::boxV2ClientSecret() {
    CloudServiceIdProtocol* ids = CloudServiceSDK::sharedManager()->serviceIdDelegate();
    return ids ? ids->boxV2ClientSecret() : nullptr;
}

Ref<String> BoxV2Service::keyChainItemName() const {
    const Ref<String> code = CloudServiceSDK::sharedManager()->appProductCode();
    return String::fromUTF8(boxServiceText(code.get()) + "BoxV2/" + secretsId());
}

BoxClient* BoxV2Service::client() {
    if (!m_pClient) m_pClient = make<BoxClient>(BoxSession::shared());
    return m_pClient.get();
}

bool BoxV2Service::isSafeName(const String* name) {
    if (!name || name->length() == 0) return false;
    for (char16_t unit : name->view())
        if (unit == u'/' || unit == u'\0') return false;
    return true;
}

void BoxV2Service::Logout() {
    setAuthToken(nullptr);
    m_pRootFolder = nullptr;
    BoxSession* session = BoxSession::shared();
    session->useTokenItem(boxServiceText(keyChainItemName().get()));
    session->authorization()->clearAuthentication(keyChainItemName().get());
    session->setRefreshToken(nullptr);
    session->setAccessToken(nullptr);
    accountList().saveAccounts();
}

void BoxV2Service::observeSession() {
    WeakRef<BoxV2Service> self(this);
    NotificationCenter& center = NotificationCenter::defaultCenter();
    m_uiObservers[0] = center.addObserver(String::fromUTF8(kBoxAuthenticatedNotification).get(),
                                          [self](const String*, const Dictionary* info) {
                                              if (Ref<BoxV2Service> account = self.lock())
                                                  account->boxAPIAuthenticated(info);
                                          });
    m_uiObservers[1] = center.addObserver(String::fromUTF8(kBoxTokensRefreshedNotification).get(),
                                          [self](const String*, const Dictionary* info) {
                                              if (Ref<BoxV2Service> account = self.lock())
                                                  account->boxAPITokensDidRefresh(info);
                                          });
    m_uiObservers[2] = center.addObserver(String::fromUTF8(kBoxSignInNeededNotification).get(),
                                          [self](const String*, const Dictionary* info) {
                                              if (Ref<BoxV2Service> account = self.lock())
                                                  account->boxAPIInitiateLogin(info);
                                          });
    m_bNotificationsAdded = true;
}

bool BoxV2Service::loadFilesInBackground(bool modal) {
    m_pRootFolder = nullptr;
    CloudServiceAccountDefinition* kind = definition();
    if (kind && !kind->enabled()) return true;
    m_bAuthenticationScreenIsModal = modal;
    BoxSession* session = BoxSession::shared();
    session->setClientId(boxServiceText(boxV2ClientId().get()));
    session->setClientSecret(boxServiceText(boxV2ClientSecret().get()));
    if (!m_bNotificationsAdded) observeSession();
    session->useTokenItem(boxServiceText(keyChainItemName().get()));
    if (Ref<String> token = refreshToken(); token && token->length() > 0) session->setRefreshToken(token.get());
    m_pRootFolder = BoxV2Folder::initWithService(this, nullptr);
    m_pRootFolder->setItemName(String::fromUTF8("Root").get());
    m_pRootFolder->m_psId = String::fromUTF8(kRootIdentifier);
    m_pRootFolder->setIsFolderTemp(true);
    loadFolderContents(m_pRootFolder.get());
    return true;
}

void BoxV2Service::setDocumentProperties(BoxV2Document* document, const Dictionary* entry) {
    if (!document || !entry) return;
    String* name = boxMember(entry, "name");
    document->setItemName(CR::GetFileStubEx(name).get());
    Ref<String> extension = CR::GetFileExtension(name);
    document->setItemExtension(extension ? extension.get() : String::fromUTF8("").get());
    if (auto* size = cast<Number>(entry->objectForKey(String::fromUTF8("size").get())))
        document->setFileSize(uint64_t(std::max<int64_t>(0, size->longLongValue())));
    if (String* modified = boxMember(entry, "modified_at"))
        document->setModifiedTime(GDataDateFromText(modified->toUTF8()));
    if (String* id = boxMember(entry, "id")) document->m_psId = String::create(id->view());
}

void BoxV2Service::setFolderProperties(BoxV2Folder* folder, const Dictionary* entry) {
    if (!folder || !entry) return;
    folder->setItemName(boxMember(entry, "name"));
    if (String* id = boxMember(entry, "id")) folder->m_psId = String::create(id->view());
}

void BoxV2Service::loadFolderContents(BoxV2Folder* folder) {
    if (!folder) return;
    Ref<BoxV2Folder> target(folder);
    Ref<BoxV2Service> self(this);
    client()->folderItems(
        boxServiceText(folder->m_psId.get()),
        [self, target](Ref<Array> entries) { self->folderListed(target.get(), entries.get()); },
        [self, target](BoxError* error) {
            // The level that waits for the folder says why, in the service's own text.
            // A sign-in needed or cancelled says nothing: the sign-in lists the top folder again.
            // A refusal gives the service's own text; a failure without an answer its code in words.
            const Ref<String> text = self->errorText(error);
            if (text) self->listingFailed(target.get(), error->code(), error->JSONBody() ? text.get() : nullptr);
        });
}

void BoxV2Service::folderListed(BoxV2Folder* folder, const Array* entries) {
    for (uint32_t i = 0; entries && i < entries->count(); ++i) {
        auto* entry = cast<Dictionary>(entries->objectAtIndex(i));
        const std::string type = boxServiceText(boxMember(entry, "type"));
        // An entry without a name could be neither shown nor opened by name.
        if (!boxMember(entry, "name")) continue;
        if (type == "file") {
            Ref<BoxV2Document> document = BoxV2Document::initWithService(this, folder);
            setDocumentProperties(document.get(), entry);
            folder->m_pSubEntries->addObject(document);
        } else if (type == "folder") {
            Ref<BoxV2Folder> child = BoxV2Folder::initWithService(this, folder);
            setFolderProperties(child.get(), entry);
            folder->m_pSubEntries->addObject(child);
        }
    }
    getFilesFinished(folder);
}

Ref<MutableArray> BoxV2Service::enumerateFiles(CloudBaseItem* folder) {
    auto* listed = folder ? dynamic_cast<BoxV2Folder*>(folder) : m_pRootFolder.get();
    if (!listed) return nullptr;
    Ref<SortBoxV2Helper> sorter = make<SortBoxV2Helper>();
    publishListedChildren(listed, listed->m_pSubEntries.get(), sorter.get());
    return listed->m_pSubEntries;
}

bool BoxV2Service::itemExists(const String* name, bool isFolder, CloudBaseItem* folder) {
    auto* listed = dynamic_cast<BoxV2Folder*>(folder);
    return listed && CloudEntriesHoldName<BoxV2Folder, BoxV2Document>(listed->m_pSubEntries.get(), name, isFolder);
}

bool BoxV2Service::renameFile(CloudBaseItem* item, const String* newName) {
    auto* document = dynamic_cast<BoxV2Document*>(item);
    if (!document || !isSafeName(newName)) return false;
    Ref<MutableString> full = CR::FilenameFromStubExt(newName, document->itemExtension());
    Ref<BoxV2Document> target(document);
    Ref<BoxV2Service> self(this);
    client()->editFile(
        boxServiceText(document->m_psId.get()), boxServiceText(full.get()),
        [self, target](Ref<Dictionary> entry) {
            self->setDocumentProperties(target.get(), entry.get());
            self->renameFileFinished(nullptr);
        },
        [self](BoxError* error) { self->reportError(error); });
    return true;
}

bool BoxV2Service::createFolder(const String* name, CloudBaseItem* folder) {
    auto* parent = dynamic_cast<BoxV2Folder*>(folder);
    if (!parent || !name) return false;
    Ref<BoxV2Folder> target(parent);
    Ref<BoxV2Service> self(this);
    client()->createFolder(
        boxServiceText(name), boxServiceText(parent->m_psId.get()),
        [self, target](Ref<Dictionary> entry) {
            Ref<BoxV2Folder> made = BoxV2Folder::initWithService(self.get(), target.get());
            self->setFolderProperties(made.get(), entry.get());
            target->m_pSubEntries->addObject(made);
            self->createFolderFinished(made.get());
        },
        [self](BoxError* error) { self->reportError(error); });
    return true;
}

bool BoxV2Service::deleteFolder(CloudBaseItem* folder) {
    auto* target = dynamic_cast<BoxV2Folder*>(folder);
    if (!target) return false;
    Ref<BoxV2Folder> gone(target);
    Ref<BoxV2Service> self(this);
    client()->deleteFolder(
        boxServiceText(target->m_psId.get()),
        [self, gone] {
            if (auto* parent = dynamic_cast<BoxV2Folder*>(gone->parentFolder())) parent->removeItem(gone.get());
            self->deleteFolderFinished(gone.get());
        },
        [self](BoxError* error) { self->reportError(error); });
    return true;
}

bool BoxV2Service::loadFile(CloudBaseItem* item, Ref<String>* localPath) {
    if (!item) return true;
    auto* document = dynamic_cast<BoxV2Document*>(item);
    if (!document) return false;
    Ref<String> local = FilenameForDocument(document);
    if (!local) return false;
    document->setItemFullFileName(local.get());
    if (localPath) *localPath = local;
    Ref<BoxV2Document> target(document);
    Ref<BoxV2Service> self(this);
    client()->downloadFile(
        boxServiceText(document->m_psId.get()), boxServiceText(local.get()),
        [self, target] { self->getFileContentsFinished(target.get()); },
        [self](BoxError* error) { self->reportError(error); });
    return true;
}

bool BoxV2Service::saveFile(const String* localPath, const String* name, CloudBaseItem* item, Object* folder) {
    if (!localPath || !isSafeName(name)) return false;
    auto* destination = dynamic_cast<BoxV2Folder*>(cast<CloudBaseItem>(folder));
    if (!destination && item) destination = dynamic_cast<BoxV2Folder*>(item->parentFolder());
    if (!destination) return false;
    const Ref<String> uploaded = boxNameWithExtension(name, CR::GetFileExtension(localPath).get());
    Ref<BoxV2Folder> target(destination);
    Ref<BoxV2Service> self(this);
    auto failed = [self](BoxError* error) { self->reportError(error); };
    if (item) {
        auto* existing = dynamic_cast<BoxV2Document*>(item);
        if (!existing) return false;
        Ref<BoxV2Document> document(existing);
        client()->uploadFile(
            boxServiceText(existing->m_psId.get()), boxServiceText(localPath), boxServiceText(uploaded.get()),
            boxServiceText(destination->m_psId.get()),
            [self, document](Ref<Dictionary> entry) {
                self->setDocumentProperties(document.get(), entry.get());
                self->updateFileFinished(document.get());
            },
            failed);
        return true;
    }
    client()->uploadFile(
        std::string(), boxServiceText(localPath), boxServiceText(uploaded.get()),
        boxServiceText(destination->m_psId.get()),
        [self, target](Ref<Dictionary> entry) {
            Ref<BoxV2Document> document = BoxV2Document::initWithService(self.get(), target.get());
            target->m_pSubEntries->addObject(document);
            self->setDocumentProperties(document.get(), entry.get());
            self->putFileFinished(document.get());
        },
        failed);
    return true;
}

bool BoxV2Service::deleteFile(CloudBaseItem* item) {
    auto* document = dynamic_cast<BoxV2Document*>(item);
    if (!document) return false;
    Ref<BoxV2Document> gone(document);
    Ref<BoxV2Service> self(this);
    client()->deleteFile(
        boxServiceText(document->m_psId.get()),
        [self, gone] {
            if (auto* parent = dynamic_cast<BoxV2Folder*>(gone->parentFolder())) parent->removeItem(gone.get());
            self->deleteFileFinished(gone.get());
        },
        [self](BoxError* error) { self->reportError(error); });
    return true;
}

void BoxV2Service::putFileFinished(CloudBaseItem* newItem) { doLoadFile(newItem); }

Ref<String> BoxV2Service::errorText(BoxError* error) {
    if (!error || error->code() == BoxError::kCancelledCode || error->code() == BoxError::kSignInNeededCode)
        return nullptr;
    std::string text = error->localizedDescription();
    if (Dictionary* body = error->JSONBody()) {
        String* message = boxMember(body, "message");
        Object* context = body->objectForKey(String::fromUTF8("context_info").get());
        const std::string printed = context ? JSONSerialization::stringWithJSONObject(context) : std::string();
        text += " - " + boxServiceText(message) + " " + (context ? "(" + printed + ")" : std::string());
    }
    return String::fromUTF8(text);
}

void BoxV2Service::reportError(BoxError* error) {
    Ref<String> text = errorText(error);
    if (!text) return;
    Ref<CloudErrorOb> reported = make<CloudErrorOb>();
    reported->SetError(text);
    reported->SetErrorCode(error->code());
    GenericFinishedWithError(reported);
}

// --- sign-in ---

void BoxV2Service::boxAPIInitiateLogin(const Dictionary*) {
    if (m_pAuthorizationViewController) return;
    m_pAuthorizationViewController =
        make<BoxAuthorizationViewController>(BoxSession::authorizationURL(), m_bAuthenticationScreenIsModal);
    WeakRef<BoxV2Service> self(this);
    RunLoop::mainRunLoop().performBlockAfterDelay(
        kSignInScreenDelay,
        [self] {
            if (Ref<BoxV2Service> account = self.lock()) account->loadBoxAuthenticateVC();
        },
        this);
}

void BoxV2Service::loadBoxAuthenticateVC() {
    if (viewController()) m_pShadowViewController = Ref<UIViewController>(viewController());
    if (!m_pAuthorizationViewController) return;
    Ref<BoxAuthorizationViewController> screen = m_pAuthorizationViewController;
    WeakRef<BoxV2Service> self(this);
    screen->m_pSignIn = BoxSession::shared()->signIn([self](const std::string& error) {
        Ref<BoxV2Service> account = self.lock();
        // Success arrives as the authenticated notification; anything else ends the screen.
        if (account && !error.empty()) account->authorizationViewControllerDidCancel();
    });
    if (!screen->m_pSignIn) {
        RunLoop::mainRunLoop().performBlock([self] {
            if (Ref<BoxV2Service> account = self.lock()) account->authorizationViewControllerDidCancel();
        });
    }
    UIViewController* from = viewController();
    if (!from) return;
    if (m_bAuthenticationScreenIsModal) {
        screen->setModalPresentationStyle(UIViewController::ModalPresentationStyle::FormSheet);
        from->presentViewController(screen, true);
    } else if (UINavigationController* navigation = from->navigationController()) {
        navigation->pushViewControllerAnimated(screen, true);
    }
}

void BoxV2Service::boxAPIAuthenticated(const Dictionary* notification) {
    Ref<Dictionary> info(const_cast<Dictionary*>(notification));
    WeakRef<BoxV2Service> self(this);
    RunLoop::mainRunLoop().performBlock([self, info] {
        if (Ref<BoxV2Service> account = self.lock()) account->boxAPIAuthenticatedMainThread(info.get());
    });
}

void BoxV2Service::boxAPIAuthenticatedMainThread(const Dictionary* notification) {
    if (m_pShadowViewController) setViewController(m_pShadowViewController.get());
    if (m_pAuthorizationViewController && viewController()) {
        if (m_pAuthorizationViewController->modal()) viewController()->dismissViewControllerAnimated(true);
        else if (UINavigationController* navigation = viewController()->navigationController())
            navigation->popViewControllerAnimated(true);
    }
    m_pAuthorizationViewController = nullptr;
    boxAPITokensDidRefresh(notification);
    loadFolderContents(m_pRootFolder.get());
}

void BoxV2Service::boxAPITokensDidRefresh(const Dictionary*) {
    const Ref<String> renewed = BoxSession::shared()->refreshToken();
    const Ref<String> mine = refreshToken();
    if (mine && renewed && mine->isEqualToString(renewed.get())) return;
    setAuthToken(renewed.get());
    accountList().saveAccounts();
}

void BoxV2Service::authorizationViewControllerDidCancel() {
    if (m_pShadowViewController) setViewController(m_pShadowViewController.get());
    const bool modal = m_pAuthorizationViewController && m_pAuthorizationViewController->modal();
    if (m_pAuthorizationViewController && viewController()) {
        if (modal) viewController()->dismissViewControllerAnimated(true);
        else if (UINavigationController* navigation = viewController()->navigationController())
            navigation->popViewControllerAnimated(true);
    }
    if (modal) popFileListController();
    else popFileListControllerWithDelay();
    m_pAuthorizationViewController = nullptr;
}

}  // namespace tsr
