#include "CloudSDK/Services/Alfresco/AlfrescoSDKService.h"

#include <string>
#include <utility>

#include "CloudSDK/Services/CloudFolderEntries.h"
#include "CloudSDK/Services/CloudHTTPAnswers.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Files.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "platform/foundation/Data.h"

namespace tsr {

namespace CR = CloudRirizoReruzu;

namespace {

std::string alfrescoServiceText(const String* text) { return text ? text->toUTF8() : std::string(); }

void alfrescoInvokeErrorPair(StorageService* service, const String* message) {
    const StorageService::CallbackPair callback = service->pair(StorageService::Pair::Error);
    if (callback.target && callback.selector)
        callback.selector(callback.target.get(), message ? Ref<Object>(const_cast<String*>(message)).get() : nullptr);
}

// The deferred operation holds its arguments but not the service, which owns it.
template <class Call>
void setAlfrescoInvocationBody(AlfrescoInvocation* operation, AlfrescoSDKService* service, Call call) {
    WeakRef<AlfrescoSDKService> weak(service);
    operation->setBody([weak, call] {
        if (Ref<AlfrescoSDKService> owner = weak.lock()) call(owner.get());
    });
}

}  // namespace

void RegisterAlfrescoSDKServiceClass() {
    static const bool registered = [] {
        StorageService::registerServiceClass("AlfrescoSDKService",
                                             [] { return Ref<StorageService>(make<AlfrescoSDKService>()); });
        return true;
    }();
    (void)registered;
}
[[maybe_unused]] const bool kAlfrescoSDKServiceClassRegistered = (RegisterAlfrescoSDKServiceClass(), true);

AlfrescoSDKService::~AlfrescoSDKService() {
    if (m_pAlfrescoClient) m_pAlfrescoClient->forgetOwner();
}

void AlfrescoSDKService::setup() {
    StorageService::setup();
    m_pRootFolder = nullptr;
    m_pListingContext = nullptr;
    makeInvocationObjects();
}

Ref<AlfrescoInvocation> AlfrescoSDKService::makeInvocationObject() { return make<AlfrescoInvocation>(); }

void AlfrescoSDKService::makeInvocationObjects() {
    m_pCreateFolderInvocation = makeInvocationObject();
    m_pDeleteFolderInvocation = makeInvocationObject();
    m_pLoadFileInvocation = makeInvocationObject();
    m_pSaveFileInvocation = makeInvocationObject();
    m_pRenameFileInvocation = makeInvocationObject();
    m_pDeleteFileInvocation = makeInvocationObject();
    m_pLoadFolderContentsInvocation = makeInvocationObject();
    m_pLoadFilesInBackgroundInvocation = makeInvocationObject();
}

bool AlfrescoSDKService::isSafeName(const String* name) {
    if (!name || name->length() == 0) return false;
    for (char16_t unit : name->view())
        if (unit == u'/' || unit == u'\0') return false;
    return true;
}

AlfrescoRepositoryClient* AlfrescoSDKService::repository() const {
    return m_pAlfrescoClient ? m_pAlfrescoClient->m_pAlfrescoDocumentFolderService_() : nullptr;
}

void AlfrescoSDKService::reportNotSignedIn() {
    alfrescoInvokeErrorPair(this, String::fromUTF8(kNotSignedInText).get());
}

bool AlfrescoSDKService::gate(AlfrescoInvocation* operation) {
    if (!m_pAlfrescoClient) {
        reportNotSignedIn();
        return false;
    }
    return m_pAlfrescoClient->performAlfrescoOperation(operation);
}

void AlfrescoSDKService::reportError() { alfrescoInvokeErrorPair(this, nullptr); }

// --- listings ---

bool AlfrescoSDKService::loadFilesInBackground(bool modal) {
    CloudServiceAccountDefinition* kind = definition();
    if (kind && !kind->enabled()) return false;
    if (!modal && m_pRootFolder) {
        getFilesFinished(m_pRootFolder.get());
        return false;
    }
    if (m_pAlfrescoClient) {
        m_pRootFolder = AlfrescoFSFolder::initWithService(this, nullptr);
        m_pRootFolder->setItemName(String::fromUTF8("root").get());
        m_pRootFolder->setM_psId(String::fromUTF8("root").get());
        m_pRootFolder->setIsFolderTemp(true);
        setAlfrescoInvocationBody(m_pLoadFilesInBackgroundInvocation.get(), this,
                                  [](AlfrescoSDKService* owner) { owner->loadFilesInBackgroundOperation(); });
        gate(m_pLoadFilesInBackgroundInvocation.get());
        return false;
    }
    m_pAlfrescoClient = AlfrescoClient::init(this);
    Ref<AlfrescoClient> client = m_pAlfrescoClient;
    client->authenticateCloudWithOAuth(modal);
    return false;
}

void AlfrescoSDKService::loadFilesInBackgroundOperation() {
    AlfrescoRepositoryClient* sites = m_pAlfrescoClient ? m_pAlfrescoClient->m_pAlfrescoSitesService_() : nullptr;
    Ref<AlfrescoFSFolder> root = m_pRootFolder;
    if (!sites || !root) {
        listingNotSent(root.get());
        return;
    }
    Ref<AlfrescoSDKService> self(this);
    Ref<AlfrescoRepositoryClient> asked(sites);
    sites->retrieveSites([self, root, asked](Ref<Array> found) {
        if (!found) {
            self->listingFailed(root.get(), asked->lastFailureCode(), nullptr);
            return;
        }
        for (uint32_t i = 0; found && i < found->count(); ++i) {
            auto* site = cast<AlfrescoSite>(found->objectAtIndex(i));
            if (!site) continue;
            Ref<AlfrescoFSFolder> folder = AlfrescoFSFolder::initWithService(self.get(), root.get());
            root->m_pSubEntries->addObject(folder);
            folder->setItemName(site->title.get());
            folder->setM_psId(site->shortName.get());
        }
        self->getFilesFinished(root.get());
    });
}

void AlfrescoSDKService::loadFolderContents(AlfrescoFSFolder* folder) {
    if (!folder) return;
    m_pListingContext = make<AlfrescoListingContext>(-1, 0);
    m_uiListingPages = 0;
    m_ListingSeen.clear();
    Ref<AlfrescoFSFolder> target(folder);
    setAlfrescoInvocationBody(m_pLoadFolderContentsInvocation.get(), this,
                              [target](AlfrescoSDKService* owner) { owner->loadFolderContentsOperation(target); });
    if (!m_pAlfrescoClient) {
        listingNotSent(folder);
        return;
    }
    gate(m_pLoadFolderContentsInvocation.get());
}

void AlfrescoSDKService::listingNotSent(AlfrescoFSFolder* folder) {
    listingFailed(folder, kCloudHTTPTransport, String::fromUTF8(kNotSignedInText).get());
}

void AlfrescoSDKService::loadFolderContentsOperation(Ref<AlfrescoFSFolder> folder) {
    AlfrescoRepositoryClient* service = repository();
    if (!service) {
        listingNotSent(folder.get());
        return;
    }
    Ref<AlfrescoSDKService> self(this);
    Ref<AlfrescoRepositoryClient> asked(service);
    if (folder->parentFolder() == m_pRootFolder.get() && m_pRootFolder && !folder->m_pAlfrescoNode) {
        service->retrieveDocumentLibraryFolderForSite(
            alfrescoServiceText(folder->m_psId.get()), [self, folder, asked](Ref<AlfrescoNode> library) {
                if (!library) {
                    self->listingFailed(folder.get(), asked->lastFailureCode(), nullptr);
                    return;
                }
                folder->setM_pAlfrescoNode(library.get());
                self->loadFolderContents(folder.get());
            });
        return;
    }
    Ref<AlfrescoListingContext> context = m_pListingContext ? m_pListingContext : make<AlfrescoListingContext>(-1, 0);
    service->retrieveChildrenInFolder(
        folder->m_pAlfrescoNode.get(), context.get(), [self, folder, context, asked](Ref<AlfrescoPagingResult> page) {
            if (!page) {
                self->listingFailed(folder.get(), asked->lastFailureCode(), nullptr);
                return;
            }
            bool anythingNew = false;
            for (uint32_t i = 0; i < page->objects->count(); ++i) {
                auto* node = cast<AlfrescoNode>(page->objects->objectAtIndex(i));
                if (!node) continue;
                if (self->m_ListingSeen.insert(std::u16string(node->identifier->view())).second) anythingNew = true;
                if (node->isDocument) {
                    Ref<AlfrescoFSDocument> document = AlfrescoFSDocument::initWithService(self.get(), folder.get());
                    folder->m_pSubEntries->addObject(document);
                    document->setProperties(node);
                } else {
                    Ref<AlfrescoFSFolder> child = AlfrescoFSFolder::initWithService(self.get(), folder.get());
                    folder->m_pSubEntries->addObject(child);
                    child->setProperties(node);
                }
            }
            ++self->m_uiListingPages;
            // A page that brings nothing new, or the page limit, ends a listing the server would
            // otherwise keep going.
            if (page->hasMoreItems && anythingNew && self->m_uiListingPages < kMaximumListingPages) {
                self->m_pListingContext =
                    make<AlfrescoListingContext>(-1, context->skipCount + int32_t(page->objects->count()));
                self->loadFolderContentsOperation(folder);
                return;
            }
            self->getFilesFinished(folder.get());
        });
}

Ref<MutableArray> AlfrescoSDKService::enumerateFiles(CloudBaseItem* folder) {
    auto* listed = folder ? dynamic_cast<AlfrescoFSFolder*>(folder) : m_pRootFolder.get();
    if (!listed) return nullptr;
    Ref<SortAlfrescoHelper> sorter = make<SortAlfrescoHelper>();
    publishListedChildren(listed, listed->m_pSubEntries.get(), sorter.get());
    return listed->m_pSubEntries;
}

bool AlfrescoSDKService::itemExists(const String* name, bool isFolder, CloudBaseItem* folder) {
    auto* listed = dynamic_cast<AlfrescoFSFolder*>(folder);
    return listed &&
           CloudEntriesHoldName<AlfrescoFSFolder, AlfrescoFSDocument>(listed->m_pSubEntries.get(), name, isFolder);
}

void AlfrescoSDKService::checkCredentials() {
    const CallbackPair callback = pair(Pair::Authenticate);
    if (callback.target && callback.selector) callback.selector(callback.target.get(), nullptr);
}

void AlfrescoSDKService::Logout() {
    if (!m_pAlfrescoClient) m_pAlfrescoClient = AlfrescoClient::init(this);
    m_pAlfrescoClient->removeAuthFromKeychainForName();
    m_pAlfrescoClient->forgetOwner();
    m_pAlfrescoClient = nullptr;
}

// --- folders ---

bool AlfrescoSDKService::createFolder(const String* name, CloudBaseItem* parentFolder) {
    auto* parent = dynamic_cast<AlfrescoFSFolder*>(parentFolder);
    if (!parent || !isSafeName(name)) return false;
    Ref<String> kept = String::create(name->view());
    Ref<AlfrescoFSFolder> target(parent);
    setAlfrescoInvocationBody(m_pCreateFolderInvocation.get(), this, [kept, target](AlfrescoSDKService* owner) {
        owner->createFolderOperation(kept, target);
    });
    gate(m_pCreateFolderInvocation.get());
    return false;
}

void AlfrescoSDKService::createFolderOperation(Ref<String> name, Ref<AlfrescoFSFolder> parent) {
    AlfrescoRepositoryClient* service = repository();
    if (!service) {
        reportNotSignedIn();
        return;
    }
    Ref<AlfrescoSDKService> self(this);
    service->createFolderWithName(alfrescoServiceText(name.get()), parent->m_pAlfrescoNode.get(),
                                  [self, parent](Ref<AlfrescoNode> node) {
                                      Ref<AlfrescoFSFolder> made;
                                      if (node) {
                                          made = AlfrescoFSFolder::initWithService(self.get(), parent.get());
                                          made->setProperties(node.get());
                                          parent->m_pSubEntries->addObject(made);
                                      } else {
                                          self->reportError();
                                      }
                                      self->createFolderFinished(made.get());
                                  });
}

bool AlfrescoSDKService::deleteFolder(CloudBaseItem* folder) {
    auto* target = dynamic_cast<AlfrescoFSFolder*>(folder);
    if (!target) return false;
    Ref<AlfrescoFSFolder> gone(target);
    setAlfrescoInvocationBody(m_pDeleteFolderInvocation.get(), this,
                              [gone](AlfrescoSDKService* owner) { owner->deleteFolderOperation(gone); });
    gate(m_pDeleteFolderInvocation.get());
    return true;
}

void AlfrescoSDKService::deleteFolderOperation(Ref<AlfrescoFSFolder> folder) {
    AlfrescoRepositoryClient* service = repository();
    if (!service) {
        reportNotSignedIn();
        return;
    }
    Ref<AlfrescoSDKService> self(this);
    service->deleteNode(folder->m_pAlfrescoNode.get(), [self, folder](bool deleted) {
        if (deleted)
            if (auto* parent = dynamic_cast<AlfrescoFSFolder*>(folder->parentFolder()))
                parent->RemoveItem(folder.get());
        self->deleteFolderFinished(folder.get());
    });
}

// --- documents ---

bool AlfrescoSDKService::loadFile(CloudBaseItem* item, Ref<String>* localPath) {
    if (!item) return true;
    auto* document = dynamic_cast<AlfrescoFSDocument*>(item);
    if (!document) return false;
    Ref<AlfrescoFSDocument> target(document);
    setAlfrescoInvocationBody(m_pLoadFileInvocation.get(), this,
                              [target](AlfrescoSDKService* owner) { owner->loadFileOperation(target, nullptr); });
    loadFileOperation(target, localPath);
    return true;
}

void AlfrescoSDKService::loadFileOperation(Ref<AlfrescoFSDocument> document, Ref<String>* localPath) {
    const AlfrescoNode* node = document->m_pAlfrescoNode.get();
    // A name that would reach outside the temporary folder, or be cut short, is not a file name.
    if (!node || !isSafeName(node->name.get())) {
        reportError();
        return;
    }
    Ref<String> local = FilenameForDocument(document.get());
    if (!local) {
        reportError();
        return;
    }
    if (localPath) *localPath = local;
    document->setItemFullFileName(local.get());
    AlfrescoRepositoryClient* service = repository();
    if (!service) {
        reportNotSignedIn();
        return;
    }
    Ref<AlfrescoSDKService> self(this);
    service->retrieveContentOfDocument(node, alfrescoServiceText(local.get()),
                                       [self, document](Ref<AlfrescoContentFile> file) {
                                           if (file) self->getFileContentsFinished(document.get());
                                           else self->reportError();
                                       });
}

bool AlfrescoSDKService::saveFile(const String* localPath, const String* name, CloudBaseItem* item, Object* folder) {
    if (!localPath || !isSafeName(name)) return false;
    auto* destination = dynamic_cast<AlfrescoFSFolder*>(cast<CloudBaseItem>(folder));
    if (!destination && item) destination = dynamic_cast<AlfrescoFSFolder*>(item->parentFolder());
    auto* existing = item ? dynamic_cast<AlfrescoFSDocument*>(item) : nullptr;
    if (item && !existing) return false;
    if (!destination && !existing) return false;
    Ref<String> path = String::create(localPath->view());
    Ref<String> kept = String::create(name->view());
    Ref<AlfrescoFSDocument> document(existing);
    Ref<AlfrescoFSFolder> target(destination);
    setAlfrescoInvocationBody(m_pSaveFileInvocation.get(), this,
                              [path, kept, document, target](AlfrescoSDKService* owner) {
                                  owner->saveFileOperation(path, kept, document, target);
                              });
    gate(m_pSaveFileInvocation.get());
    return true;
}

void AlfrescoSDKService::saveFileOperation(Ref<String> localPath, Ref<String> name, Ref<AlfrescoFSDocument> document,
                                           Ref<AlfrescoFSFolder> folder) {
    AlfrescoRepositoryClient* service = repository();
    if (!service) {
        reportNotSignedIn();
        return;
    }
    Ref<Data> bytes = CR::ReadDataFromFile(localPath.get());
    if (!bytes) {
        reportError();
        return;
    }
    Ref<AlfrescoContentFile> content = make<AlfrescoContentFile>();
    content->data.assign(bytes->bytes(), bytes->bytes() + bytes->length());
    content->mimeType = alfrescoServiceText(CR::GetFileMimeType(localPath.get()).get());
    Ref<String> extension = CR::GetFileExtension(localPath.get());
    const std::string ext = alfrescoServiceText(extension.get());
    const std::string uploaded = alfrescoServiceText(name.get()) + (ext.empty() ? std::string() : "." + ext);
    Ref<AlfrescoSDKService> self(this);
    if (document) {
        service->updateContentOfDocument(
            document->m_pAlfrescoNode.get(), content.get(), [self, document](Ref<AlfrescoNode> node) {
                if (!node) {
                    self->reportError();
                    return;
                }
                if (node->isLatestVersion) {
                    document->setProperties(node.get());
                    self->updateFileFinished(document.get());
                    return;
                }
                AlfrescoRepositoryClient* versions =
                    self->m_pAlfrescoClient ? self->m_pAlfrescoClient->m_pAlfrescoVersionService_() : nullptr;
                if (!versions) {
                    self->reportNotSignedIn();
                    return;
                }
                versions->retrieveAllVersionsOfDocument(node.get(), [self, document](Ref<Array> list) {
                    auto* newest = list && list->count() > 0 ? cast<AlfrescoNode>(list->objectAtIndex(0)) : nullptr;
                    // An empty version list leaves the document as it was, like a failed one.
                    if (!newest) {
                        self->reportError();
                        return;
                    }
                    document->setProperties(newest);
                    self->updateFileFinished(document.get());
                });
            });
        return;
    }
    service->createDocumentWithName(
        uploaded, folder->m_pAlfrescoNode.get(), content.get(), [self, folder](Ref<AlfrescoNode> node) {
            if (!node) {
                self->reportError();
                return;
            }
            Ref<AlfrescoFSDocument> made = AlfrescoFSDocument::initWithService(self.get(), folder.get());
            folder->m_pSubEntries->addObject(made);
            made->setProperties(node.get());
            self->putFileFinished(made.get());
        });
}

void AlfrescoSDKService::putFileFinished(CloudBaseItem* newItem) {
    if (auto* screen = dynamic_cast<CloudFileListScreen*>(viewController())) screen->reloadDelegateData();
    doLoadFile(newItem);
}

bool AlfrescoSDKService::renameFile(CloudBaseItem* item, const String* newName) {
    auto* document = dynamic_cast<AlfrescoFSDocument*>(item);
    if (!document || !isSafeName(newName)) return false;
    Ref<AlfrescoFSDocument> target(document);
    Ref<String> kept = String::create(newName->view());
    setAlfrescoInvocationBody(m_pRenameFileInvocation.get(), this,
                              [target, kept](AlfrescoSDKService* owner) { owner->renameFileOperation(target, kept); });
    gate(m_pRenameFileInvocation.get());
    return true;
}

void AlfrescoSDKService::renameFileOperation(Ref<AlfrescoFSDocument> document, Ref<String> newName) {
    AlfrescoRepositoryClient* service = repository();
    if (!service) {
        reportNotSignedIn();
        return;
    }
    Ref<MutableDictionary> properties = MutableDictionary::create();
    properties->setObjectForKey(CR::FilenameFromStubExt(newName.get(), document->itemExtension()),
                                String::fromUTF8("cmis:name"));
    Ref<AlfrescoSDKService> self(this);
    service->updatePropertiesOfNode(document->m_pAlfrescoNode.get(), properties.get(),
                                    [self, document, newName](Ref<AlfrescoNode> node) {
                                        if (!node) {
                                            self->reportError();
                                            return;
                                        }
                                        document->setM_pAlfrescoNode(node.get());
                                        document->setItemName(newName.get());
                                        self->renameFileFinished(nullptr);
                                    });
}

bool AlfrescoSDKService::deleteFile(CloudBaseItem* item) {
    auto* document = dynamic_cast<AlfrescoFSDocument*>(item);
    if (!document) return false;
    Ref<AlfrescoFSDocument> gone(document);
    setAlfrescoInvocationBody(m_pDeleteFileInvocation.get(), this,
                              [gone](AlfrescoSDKService* owner) { owner->deleteFileOperation(gone); });
    gate(m_pDeleteFileInvocation.get());
    return true;
}

void AlfrescoSDKService::deleteFileOperation(Ref<AlfrescoFSDocument> document) {
    AlfrescoRepositoryClient* service = repository();
    if (!service) {
        reportNotSignedIn();
        return;
    }
    Ref<AlfrescoSDKService> self(this);
    service->deleteNode(document->m_pAlfrescoNode.get(), [self, document](bool deleted) {
        if (deleted)
            if (auto* parent = dynamic_cast<AlfrescoFSFolder*>(document->parentFolder()))
                parent->RemoveItem(document.get());
        self->deleteFileFinished(document.get());
    });
}

// --- sign-in ---

void AlfrescoSDKService::authenticated() { loadFilesInBackground(true); }

void AlfrescoSDKService::authenticationFailed(const std::string&) {
    if (m_pAlfrescoClient) m_pAlfrescoClient->forgetOwner();
    m_pAlfrescoClient = nullptr;
    alfrescoInvokeErrorPair(this, CR::LocalizeString(String::fromUTF8("CREDENTIALS_FAILED").get(), nullptr).get());
    getFilesFinished(nullptr);
}

}  // namespace tsr
