/*
 * Serves Google Drive accounts by turning storage operations into Drive requests, each with its
 * own notifier, while one lazily made session does the sign-in. A load without a session only
 * starts the sign-in and returns. The session later calls authenticated(), which forces a listing
 * of the root, or authenticationFailed(), which drops the session so that the next load signs in
 * anew. The root folder and the session are the state the methods share: listings fill the root,
 * new uploads and deletions pass it along, and startNewConnection() discards it.
 */
#include "CloudSDK/Services/GDrive/GoogleService.h"

#include "CloudSDK/CloudServiceSDK.h"
#include "CloudSDK/Services/CloudFolderEntries.h"
#include "CloudSDK/Services/GDrive/GDataNotifiers.h"
#include "CloudSDK/Services/ServiceDefinitions.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/RunLoop.h"

namespace tsr {

// The function-local static makes repeated calls harmless: the first one registers the class,
// whether it comes from the constant below during static initialisation or from an explicit call.
void RegisterGoogleServiceClass() {
    static const bool registered = [] {
        StorageService::registerServiceClass("GoogleService",
                                             [] { return Ref<StorageService>(make<GoogleService>()); });
        return true;
    }();
    (void)registered;
}
[[maybe_unused]] const bool kGoogleServiceClassRegistered = (RegisterGoogleServiceClass(), true);

GoogleService::~GoogleService() { closeSession(); }

// The conversion switch comes from the shared manager, not from the legacy record. It is written
// after the base class has taken over its part, so this value is the one that stays.
void GoogleService::takeOverLegacyRecord(const RedundantCloudService* legacy) {
    StorageService::takeOverLegacyRecord(legacy);
    setConvertFlag(CloudServiceSDK::sharedManager()->oldFormatGoogleConvert());
}

// None while no id delegate is set on the shared manager.
Ref<String> GoogleService::googleClientId() {
    CloudServiceIdProtocol* ids = CloudServiceSDK::sharedManager()->serviceIdDelegate();
    return ids ? ids->googleClientId() : nullptr;
}

Ref<String> GoogleService::googleClientSecret() {
    CloudServiceIdProtocol* ids = CloudServiceSDK::sharedManager()->serviceIdDelegate();
    return ids ? ids->googleClientSecret() : nullptr;
}

void GoogleService::removeGoogleAuthFromKeyChain() { GDriveSession::removeAuthFromKeychainForName(); }

// An unset value, or one that is not a Number, reads as off.
bool GoogleService::convertFlag() const {
    const Ref<Object> value = valueAtIndexPath(*GoogleServiceDefinition::sharedManager()->fileConversionIndexPath());
    auto* number = cast<Number>(value.get());
    return number && number->boolValue();
}

void GoogleService::setConvertFlag(bool on) {
    setValueAtIndexPath(Number::withBool(on).get(),
                        *GoogleServiceDefinition::sharedManager()->fileConversionIndexPath());
}

// Makes the session on first use, so a caller that needs to know whether one exists must test
// m_pSession before calling this. GDriveSession holds its delegate weakly, so owning the session
// here makes no cycle.
GDriveSession* GoogleService::session() {
    if (!m_pSession) m_pSession = GDataHelper::createGDriveSession(this);
    return m_pSession.get();
}

void GoogleService::closeSession() { m_pSession = nullptr; }

// The stored tokens are shared by every Drive account, so this removes them for the other accounts
// as well.
void GoogleService::Logout() {
    GDriveSession::removeAuthFromKeychainForName();
    m_pSession = nullptr;
    StorageService::Logout();
}

// True only if a listing request was started. With no session held, the result is false and the
// listing follows later through authenticated(), which calls loadFiles(true).
bool GoogleService::loadFilesInBackground(bool reload) {
    CloudServiceAccountDefinition* kind = definition();
    if (kind && !kind->enabled()) return false;
    if (reload) startNewConnection();
    // Tested on the member, because session() would create one and the sign-in would never be
    // started. The reload flag doubles as the sign-in's modal flag.
    if (!m_pSession) {
        session()->GoogleOAuth2Authenticate(reload);
        return false;
    }
    if (!GDriveSession::GetService()) return false;
    return loadFiles(reload);
}

bool GoogleService::loadFiles(bool reload) {
    // A root already held answers a plain load at once: getFilesFinished() runs inside this call,
    // and false says that no request went out.
    if (!reload && m_pGRootFolder) {
        getFilesFinished(m_pGRootFolder.get());
        return false;
    }
    // A listing into the root held from before adds nothing twice: it is emptied first.
    if (!m_pGRootFolder) m_pGRootFolder = GDataFolder::init(this);
    else m_pGRootFolder->entries()->removeAllObjects();
    Ref<GServiceGetFilesNotifier> notifier = make<GServiceGetFilesNotifier>(session(), this, m_pGRootFolder.get());
    return GDataHelper::getFoldersAndFiles(session(), kGDataAllKinds, notifier.get(), "root", this);
}

// A folder without a resource id is listed as "root", Drive's alias for the top folder.
void GoogleService::loadFolderContents(GDataFolder* folder) {
    if (!folder) return;
    Ref<GServiceGetFilesNotifier> notifier = make<GServiceGetFilesNotifier>(session(), this, folder);
    const String* id = folder->GetResourceID();
    GDataHelper::getFoldersAndFiles(session(), kGDataAllKinds, notifier.get(), id ? id->toUTF8() : "root", this);
}

// A null folder means the root. An item that is not a Drive folder gives null, as does a root not
// yet made.
Ref<MutableArray> GoogleService::enumerateFiles(CloudBaseItem* folder) {
    auto* gfolder = folder ? dynamic_cast<GDataFolder*>(folder) : m_pGRootFolder.get();
    if (!gfolder) return nullptr;
    Ref<GDataCloudSortHelper> sorter = make<GDataCloudSortHelper>();
    publishListedChildren(gfolder, gfolder->entries(), sorter.get());
    return gfolder->m_pSubEntries;
}

bool GoogleService::itemExists(const String* name, bool isFolder, CloudBaseItem* folder) {
    auto* gfolder = dynamic_cast<GDataFolder*>(folder);
    return gfolder && CloudEntriesHoldName<GDataFolder, GDataDocument>(gfolder->entries(), name, isFolder);
}

bool GoogleService::loadFile(CloudBaseItem* item, Ref<String>* localPath) {
    auto* document = dynamic_cast<GDataDocBase*>(item);
    if (!document) return true;
    Ref<String> local = FilenameForDocument(document);
    // The path is handed back and stored on the document before the content is requested, so it
    // says where the file will be, not that it is there.
    if (localPath) *localPath = local;
    document->setItemFullFileName(local.get());
    Ref<GServiceGetContentNotifier> notifier = make<GServiceGetContentNotifier>(session(), this, document);
    GDataHelper::getFileContents(session(), document, local.get(), notifier.get());
    return true;
}

bool GoogleService::saveFile(const String* localPath, const String* name, CloudBaseItem* item, Object* folder) {
    // An existing document has its content replaced, and name and folder are then ignored. Only
    // without one is a new file put into the folder.
    if (auto* document = dynamic_cast<GDataDocBase*>(item)) {
        Ref<GServiceUpdateFileNotifier> notifier = make<GServiceUpdateFileNotifier>(session(), this, document);
        GDataHelper::updateFile(session(), document, localPath, notifier.get());
        return true;
    }
    auto* destination = dynamic_cast<GDataFolder*>(cast<CloudBaseItem>(folder));
    if (!destination) {
        // Nowhere to put it: the caller hears so rather than waiting for an upload never sent.
        Ref<GoogleService> self(this);
        // Posted to the run loop so that the failure is reported after this method has returned
        // false. The captured reference keeps the service alive until the block has run.
        RunLoop::mainRunLoop().performBlock([self] {
            Ref<GDataError> error = GDataError::init(kCloudHTTPBadAnswer);
            // Called for its side effect: it makes the message from the code and keeps it in the
            // error.
            error->ErrorString();
            self->GenericFinishedWithError(error);
        });
        return false;
    }
    Ref<GServicePutFileNotifier> notifier = make<GServicePutFileNotifier>(session(), this, destination);
    GDataHelper::putFile(session(), m_pGRootFolder.get(), destination, localPath, name, notifier.get(), this);
    return true;
}

// The result is false on every call, so it tells nothing about the rename; the outcome comes
// through the notifier. Creating and deleting below work the same way.
bool GoogleService::renameFile(CloudBaseItem* item, const String* newName) {
    auto* target = dynamic_cast<GDataDocBase*>(item);
    Ref<GServiceRenameFileNotifier> notifier = make<GServiceRenameFileNotifier>(session(), this, target);
    GDataHelper::renameFile(session(), target, newName, notifier.get());
    return false;
}

bool GoogleService::createFolder(const String* name, CloudBaseItem* parentFolder) {
    auto* parent = dynamic_cast<GDataFolder*>(parentFolder);
    Ref<GServiceCreateFolderNotifier> notifier = make<GServiceCreateFolderNotifier>(session(), this, parent);
    GDataHelper::createFolder(session(), m_pGRootFolder.get(), parent, name, notifier.get(), this);
    return false;
}

bool GoogleService::deleteFolder(CloudBaseItem* folder) {
    auto* target = dynamic_cast<GDataFolder*>(folder);
    Ref<GServiceDeleteFolderNotifier> notifier = make<GServiceDeleteFolderNotifier>(session(), this, target);
    GDataHelper::deleteFolder(session(), m_pGRootFolder.get(), target, notifier.get());
    return false;
}

bool GoogleService::deleteFile(CloudBaseItem* item) {
    auto* target = dynamic_cast<GDataDocBase*>(item);
    Ref<GServiceDeleteFileNotifier> notifier = make<GServiceDeleteFileNotifier>(session(), this, target);
    GDataHelper::deleteFile(session(), m_pGRootFolder.get(), target, notifier.get());
    return false;
}

void GoogleService::startNewConnection() {
    StorageService::startNewConnection();
    // Emptied before it is released, because another holder may keep the old root alive and would
    // otherwise go on showing its entries. The next load makes a new root.
    if (m_pGRootFolder) m_pGRootFolder->entries()->removeAllObjects();
    m_pGRootFolder = nullptr;
}

void GoogleService::checkCredentials() {
    const CallbackPair callback = pair(Pair::Authenticate);
    if (callback.target && callback.selector) callback.selector(callback.target.get(), nullptr);
}

// The list screen, if that is what is showing, is refreshed before the new item is loaded.
void GoogleService::putFileFinished(CloudBaseItem* newItem) {
    if (auto* screen = dynamic_cast<CloudFileListScreen*>(viewController())) screen->reloadDelegateData();
    doLoadFile(newItem);
}

// Forces the reload, since a plain load would be answered from a root held from before.
void GoogleService::authenticated() { loadFiles(true); }

// Dropping the session makes the next loadFilesInBackground() start a new sign-in. The finish is
// still reported, with the root held or null, so that the load does not stay open.
void GoogleService::authenticationFailed(bool) {
    m_pSession = nullptr;
    getFilesFinished(m_pGRootFolder.get());
}

}  // namespace tsr
