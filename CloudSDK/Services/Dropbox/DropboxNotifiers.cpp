#include "CloudSDK/Services/Dropbox/DropboxNotifiers.h"

#include "CloudSDK/Services/CloudRirizoReruzu_Files.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Sort.h"
#include "CloudSDK/Services/Dropbox/DropboxService.h"

namespace tsr {

namespace CR = CloudRirizoReruzu;

namespace {

std::string dropboxText(const String* text) { return text ? text->toUTF8() : std::string(); }

Ref<String> dropboxHeld(const String* text) { return text ? String::create(text->view()) : nullptr; }

// The text after the last "." of the last path component; empty without one.
std::string dropboxExtensionOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
    return path.substr(dot + 1);
}

void dropboxSortEntries(DropboxFolder* folder) {
    Ref<SortDropboxHelper> sorter = make<SortDropboxHelper>();
    CR::QuickSortArray(folder->m_pSubEntries.get(), sorter.get());
}

}  // namespace

DropboxNotifier::DropboxNotifier(DropboxSession* session, DropboxService* service)
    : m_pSession(session), m_pService(service) {}

void DropboxNotifier::FinishedWithError(CloudErrorOb* error) {
    if (m_pService) m_pService->GenericFinishedWithError(Ref<ErrorOb>(error));
}

void DropboxGetFilesNotifier::PerformAction(DropboxClient* client) {
    client->loadMetadata(m_pParentFolder ? dropboxText(m_pParentFolder->m_psPath.get()) : std::string("/"));
}

void DropboxGetFilesNotifier::Finished(CloudBaseItem* folder) {
    if (!m_pService) return;
    if (m_pParentFolder) m_pService->getSubFilesFinished(folder);
    else m_pService->getFilesFinished(folder);
}

void DropboxGetFilesNotifier::FinishedWithError(CloudErrorOb* error) {
    if (!m_pService) return;
    const int32_t code = error ? error->GetErrorCode() : 0;
    // A refused token is announced by the session as well; the listing names it as the cause.
    const Ref<String> signedOut =
        code == 401 ? CR::LocalizeString(u"the account is not signed in"_s, nullptr) : Ref<String>();
    m_pService->listingFailed(m_pParentFolder.get(), code, signedOut.get());
}

void DropboxGetContentNotifier::PerformAction(DropboxClient* client) {
    if (!m_pFileItem) return;
    client->loadFile(dropboxText(m_pFileItem->m_psPath.get()), dropboxText(m_pFileItem->itemFullFileName()));
}

void DropboxGetContentNotifier::Finished() {
    if (m_pService) m_pService->getFileContentsFinished(m_pFileItem.get());
}

DropboxPutFileNotifier::DropboxPutFileNotifier(DropboxSession* session, const String* localPath, const String* name,
                                               DropboxService* service, DropboxFolder* folder)
    : DropboxNotifier(session, service),
      m_pFolder(folder),
      m_psFilename(dropboxHeld(localPath)),
      m_psName(dropboxHeld(name)) {}

void DropboxPutFileNotifier::upload(DropboxClient* client, const String* parentRevision) {
    const std::string source = dropboxText(m_psFilename.get());
    Ref<String> extension = String::fromUTF8(dropboxExtensionOf(source));
    Ref<MutableString> name = CR::FilenameFromStubExt(m_psName.get(), extension.get());
    client->uploadFile(dropboxText(name.get()), m_pFolder ? dropboxText(m_pFolder->m_psPath.get()) : "/",
                       dropboxText(parentRevision), source);
}

void DropboxPutFileNotifier::PerformAction(DropboxClient* client) { upload(client, nullptr); }

void DropboxPutFileNotifier::Finished(CloudBaseItem* newItem) {
    if (m_pFolder && newItem) {
        m_pFolder->m_pSubEntries->addObject(Ref<Object>(newItem));
        dropboxSortEntries(m_pFolder.get());
    }
    if (m_pService) m_pService->putFileFinished(newItem);
}

DropboxUpdateFileNotifier::DropboxUpdateFileNotifier(DropboxSession* session, const String* localPath,
                                                     const String* name, DropboxService* service, DropboxDocument* file,
                                                     DropboxFolder* folder)
    : DropboxPutFileNotifier(session, localPath, name, service, folder) {
    m_pFileItem = Ref<DropboxDocument>(file);
}

void DropboxUpdateFileNotifier::PerformAction(DropboxClient* client) {
    upload(client, m_pFileItem ? m_pFileItem->m_psRevision.get() : nullptr);
}

void DropboxUpdateFileNotifier::Finished() {
    if (m_pService) m_pService->updateFileFinished(m_pFileItem.get());
}

DropboxRenameFileNotifier::DropboxRenameFileNotifier(DropboxSession* session, DropboxService* service,
                                                     DropboxDocBase* file, const String* newName)
    : DropboxNotifier(session, service), m_pFileItem(file), m_psNewName(dropboxHeld(newName)) {}

Ref<String> DropboxRenameFileNotifier::destinationPath() const {
    const std::string old = m_pFileItem ? dropboxText(m_pFileItem->m_psPath.get()) : std::string();
    const size_t slash = old.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : old.substr(0, slash + 1);
    Ref<String> extension = String::fromUTF8(dropboxExtensionOf(old));
    Ref<MutableString> name = CR::FilenameFromStubExt(m_psNewName.get(), extension.get());
    return String::fromUTF8(folder + dropboxText(name.get()));
}

void DropboxRenameFileNotifier::PerformAction(DropboxClient* client) {
    client->moveFrom(m_pFileItem ? dropboxText(m_pFileItem->m_psPath.get()) : std::string(),
                     dropboxText(destinationPath().get()));
}

void DropboxRenameFileNotifier::Finished() {
    if (m_pService) m_pService->renameFileFinished(nullptr);
}

DropboxCreateFolderNotifier::DropboxCreateFolderNotifier(DropboxSession* session, DropboxService* service,
                                                         DropboxFolder* parent, const String* name)
    : DropboxNotifier(session, service), m_pParentFolder(parent), m_psFolderName(dropboxHeld(name)) {}

Ref<String> DropboxCreateFolderNotifier::folderPath() const {
    std::string path = m_pParentFolder ? dropboxText(m_pParentFolder->m_psPath.get()) : std::string();
    if (path.empty() || path.back() != '/') path += '/';
    return String::fromUTF8(path + dropboxText(m_psFolderName.get()));
}

void DropboxCreateFolderNotifier::PerformAction(DropboxClient* client) {
    client->createFolder(dropboxText(folderPath().get()));
}

void DropboxCreateFolderNotifier::Finished(CloudBaseItem* newFolder) {
    if (m_pService) m_pService->createFolderFinished(newFolder);
}

void DropboxDeleteFolderNotifier::PerformAction(DropboxClient* client) {
    client->deletePath(m_pFolder ? dropboxText(m_pFolder->m_psPath.get()) : std::string());
}

void DropboxDeleteFolderNotifier::Finished() {
    if (auto* parent = m_pFolder ? dynamic_cast<DropboxFolder*>(m_pFolder->parentFolder()) : nullptr)
        parent->RemoveItem(m_pFolder.get());
    if (m_pService) m_pService->deleteFolderFinished(m_pFolder.get());
}

void DropboxDeleteFileNotifier::PerformAction(DropboxClient* client) {
    client->deletePath(m_pFileItem ? dropboxText(m_pFileItem->m_psPath.get()) : std::string());
}

void DropboxDeleteFileNotifier::Finished() {
    if (auto* parent = m_pFileItem ? dynamic_cast<DropboxFolder*>(m_pFileItem->parentFolder()) : nullptr)
        parent->RemoveItem(m_pFileItem.get());
    if (m_pService) m_pService->deleteFileFinished(m_pFileItem.get());
}

// --- the client's answers ---

void DropboxDelegate::restClientStarted(DropboxClient* client) {
    m_pSelf = Ref<Object>(this);
    if (m_pNotifier && client) m_pNotifier->PerformAction(client);
}

void DropboxDelegate::handleError(int32_t code) {
    Ref<Object> keep = takeSelf();
    // A refused token (or a refused renewal of it) is the session's to announce: the person is
    // asked to try again, whichever request met it; the request still reports its own failure.
    if (code == 401 && m_pSession && m_pSession->delegate())
        m_pSession->delegate()->sessionDidReceiveAuthorizationFailure(nullptr);
    Ref<DropboxError> error = make<DropboxError>(code);
    if (m_pNotifier) m_pNotifier->FinishedWithError(error.get());
    m_pNotifier = nullptr;
}

void DropboxDelegate::splitName(const String* name, Ref<String>* stub, Ref<String>* extension) {
    const std::u16string_view text = name ? name->view() : std::u16string_view();
    const size_t dot = text.rfind(u'.');
    if (dot == std::u16string_view::npos) {
        *stub = String::create(text);
        *extension = String::fromUTF8("");
        return;
    }
    *stub = String::create(text.substr(0, dot));
    *extension = String::create(text.substr(dot + 1));
}

Ref<DropboxFolder> DropboxDelegate::folderFromMetadata(DropboxMetadata* metadata, DropboxGetFilesNotifier* request) {
    Ref<DropboxFolder> target = request->m_pParentFolder;
    if (!target) {
        Ref<String> root = String::fromUTF8("/");
        target = DropboxFolder::initWithService(request->m_pService.get(), request->m_pSession.get(), nullptr,
                                                root.get(), root.get());
    }
    if (metadata && metadata->isDirectory) {
        for (uint32_t i = 0; i < metadata->contents->count(); ++i) {
            auto* child = cast<DropboxMetadata>(metadata->contents->objectAtIndex(i));
            if (!child) continue;
            Ref<DropboxDocBase> item;
            if (child->isDirectory) {
                item = DropboxFolder::initWithService(request->m_pService.get(), request->m_pSession.get(),
                                                      target.get(), child->path.get(), child->filename.get());
            } else {
                Ref<String> stub, extension;
                splitName(child->filename.get(), &stub, &extension);
                Ref<DropboxDocument> document =
                    DropboxDocument::initWithService(request->m_pService.get(), request->m_pSession.get(), target.get(),
                                                     child->path.get(), stub.get(), extension.get());
                document->setProperties(child);
                item = document;
            }
            target->m_pSubEntries->addObject(item);
        }
    }
    dropboxSortEntries(target.get());
    return target;
}

void DropboxDelegate::loadedMetadata(DropboxMetadata* metadata) {
    Ref<Object> keep = takeSelf();
    auto* request = dynamic_cast<DropboxGetFilesNotifier*>(m_pNotifier.get());
    if (request) {
        Ref<DropboxFolder> folder = folderFromMetadata(metadata, request);
        request->Finished(folder.get());
    }
    m_pNotifier = nullptr;
}

void DropboxDelegate::loadedFile(const std::string&, const std::string&, DropboxMetadata* metadata) {
    Ref<Object> keep = takeSelf();
    if (auto* request = dynamic_cast<DropboxGetContentNotifier*>(m_pNotifier.get())) {
        if (request->m_pFileItem) request->m_pFileItem->setProperties(metadata);
        request->Finished();
    }
    m_pNotifier = nullptr;
}

void DropboxDelegate::uploadedFile(const std::string&, const std::string& srcPath, DropboxMetadata* metadata) {
    Ref<Object> keep = takeSelf();
    auto* upload = dynamic_cast<DropboxPutFileNotifier*>(m_pNotifier.get());
    if (upload && !dynamic_cast<DropboxUpdateFileNotifier*>(upload)) {
        Ref<String> source = String::fromUTF8(srcPath);
        const std::string fileName = dropboxText(CR::FileNameFromFilePath(source.get()).get());
        std::string path = upload->m_pFolder ? dropboxText(upload->m_pFolder->m_psPath.get()) : std::string("/");
        if (path.empty() || path.back() != '/') path += '/';
        path += fileName;
        const std::string extension = dropboxExtensionOf(fileName);
        Ref<DropboxDocument> item = DropboxDocument::initWithService(
            upload->m_pService.get(), upload->m_pSession.get(), upload->m_pFolder.get(), String::fromUTF8(path).get(),
            upload->m_psName.get(), extension.empty() ? nullptr : String::fromUTF8(extension).get());
        item->setProperties(metadata);
        upload->Finished(item.get());
    } else if (upload) {
        if (upload->m_pFileItem) upload->m_pFileItem->setProperties(metadata);
        upload->Finished();
    }
    m_pNotifier = nullptr;
}

void DropboxDelegate::createdFolder(DropboxMetadata* folder) {
    Ref<Object> keep = takeSelf();
    if (auto* request = dynamic_cast<DropboxCreateFolderNotifier*>(m_pNotifier.get())) {
        const String* path = folder ? folder->path.get() : nullptr;
        Ref<DropboxFolder> made =
            DropboxFolder::initWithService(request->m_pService.get(), request->m_pSession.get(),
                                           request->m_pParentFolder.get(), path, CR::FileNameFromFilePath(path).get());
        if (request->m_pParentFolder) {
            request->m_pParentFolder->m_pSubEntries->addObject(made);
            dropboxSortEntries(request->m_pParentFolder.get());
        }
        request->Finished(made.get());
    }
    m_pNotifier = nullptr;
}

void DropboxDelegate::deletedPath(const std::string&) {
    Ref<Object> keep = takeSelf();
    if (m_pNotifier) m_pNotifier->Finished();
    m_pNotifier = nullptr;
}

void DropboxDelegate::movedPath(const std::string&, DropboxMetadata* result) {
    Ref<Object> keep = takeSelf();
    if (auto* request = dynamic_cast<DropboxRenameFileNotifier*>(m_pNotifier.get())) {
        if (request->m_pFileItem && result && result->path) {
            Ref<String> last = CR::FileNameFromFilePath(result->path.get());
            Ref<String> stub, extension;
            splitName(last.get(), &stub, &extension);
            request->m_pFileItem->SetName(stub.get());
            request->m_pFileItem->m_psPath = String::create(result->path->view());
        }
        request->Finished();
    }
    m_pNotifier = nullptr;
}

}  // namespace tsr
