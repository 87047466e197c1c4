#include "CloudSDK/Services/StorageService.h"

#include <string>

#include "CloudSDK/Services/CloudOfficeFileManager.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Files.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "engine/foundation/ErrorOb.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Log.h"

namespace tsr {

namespace CR = CloudRirizoReruzu;

namespace {

// The platform's path rule: one "/" between folder and name.
Ref<String> joinStoragePath(const String* folder, const String* name) {
    std::u16string text(folder ? folder->view() : std::u16string_view());
    if (!text.empty() && text.back() != u'/') text.push_back(u'/');
    if (name) text.append(name->view());
    return String::create(std::move(text));
}

}  // namespace

void StorageService::setPair(Pair which, Object* target, StorageSelector selector) {
    std::lock_guard<std::mutex> hold(m_PairLock);
    m_Pairs[static_cast<int>(which)] = {target, selector};
}

StorageService::CallbackPair StorageService::pair(Pair which) const {
    std::lock_guard<std::mutex> hold(m_PairLock);
    return m_Pairs[static_cast<int>(which)];
}

void StorageService::invoke(Pair which, Object* argument) {
    const CallbackPair callback = pair(which);
    if (callback.target && callback.selector) callback.selector(callback.target, argument);
}

void StorageService::checkCredentials() {}

Ref<MutableArray> StorageService::enumerateFiles(CloudBaseItem*) { return nullptr; }

bool StorageService::loadFilesInBackground(bool) { return false; }

bool StorageService::createFolder(const String*, CloudBaseItem*) { return false; }

bool StorageService::deleteFolder(CloudBaseItem*) { return false; }

bool StorageService::loadFile(CloudBaseItem* /*item*/, Ref<String>* /*filename*/) { return false; }

void StorageService::unLoadFile(const String* path) {
    if (!path || path->length() == 0) return;
    const Ref<String> local = filenameFromName(path);
    Log("unLoadFile:removing file %s", local->toUTF8().c_str());
    CR::DeleteFile(local);
}

bool StorageService::renameFile(CloudBaseItem*, const String*) { return false; }

bool StorageService::deleteFile(CloudBaseItem*) { return false; }

bool StorageService::saveFile(const String* /*path*/, const String* /*name*/, CloudBaseItem* /*item*/,
                              Object* /*folder*/) {
    return false;
}

bool StorageService::itemExists(const String*, bool, CloudBaseItem*) { return false; }

Ref<String> StorageService::FilenameFromWorksheetName(const String* name, const String* extension) {
    return joinStoragePath(CloudGetTemporaryFolder(), CR::FilenameFromStubExt(name, extension));
}

Ref<String> StorageService::filenameFromName(const String* name) {
    if (!name) return nullptr;
    const Ref<String> temporary = CloudGetTemporaryFolder();
    if (temporary->length() > 0 && name->view().find(temporary->view()) != std::u16string_view::npos)
        return String::create(name->view());
    return joinStoragePath(temporary, name);
}

Ref<String> StorageService::FilenameForDocumentNameExtension(const String* name, const String* extension) {
    Ref<String> valid = CR::GetValidFilename(name);
    return joinStoragePath(CloudGetTemporaryFolder(),
                           CR::FilenameFromStubExt(valid, extension ? extension : u""_s.get()));
}

Ref<String> StorageService::FilenameForDocument(const CloudBaseItem* item) {
    return FilenameForDocumentNameExtension(item ? item->itemName() : nullptr, item ? item->itemExtension() : nullptr);
}

void StorageService::GenericFinishedWithError(ErrorOb* error) {
    Ref<String> message;
    if (error && error->ErrorString() && error->ErrorString()->length() > 0) {
        message = String::create(error->ErrorString()->view());
    } else {
        const std::string code = std::to_string(error ? error->GetErrorCode() : 0);
        message = CR::Replace(CR::LocalizeString(u"OPERATION_FAILED_ERROR_CODE_X"_s, nullptr), u"{0}"_s,
                              String::fromUTF8(code), false);
    }
    invoke(Pair::Error, message);
}

void StorageService::createFolderFinished(Object*) { invoke(Pair::CreatedFolder, nullptr); }

void StorageService::renameFileFinished(Object*) { invoke(Pair::RenamedDocument, nullptr); }

void StorageService::deleteFolderFinished(Object*) { invoke(Pair::Deleted, nullptr); }

void StorageService::getFilesFinished(CloudBaseItem* folder) { invoke(Pair::GetDocuments, folder); }

void StorageService::getSubFilesFinished(CloudBaseItem* folder) { getFilesFinished(folder); }

void StorageService::deleteFileFinished(CloudBaseItem* item) {
    invoke(Pair::Deleted, item);
    if (item) unLoadFile(item->itemFileName());
}

void StorageService::updateFileFinished(CloudBaseItem* item) { invoke(Pair::Saved, item); }

void StorageService::doLoadFile(CloudBaseItem* item) { invoke(Pair::Loaded, item); }

void StorageService::getFileContentsFinished(CloudBaseItem* item) { doLoadFile(item); }

int32_t StorageService::serviceId() { return m_pDefinition ? m_pDefinition->serviceId() : -1; }

Ref<String> StorageService::reachabilityHostName() {
    return m_pDefinition ? Ref<String>(m_pDefinition->reachabilityHostName()) : nullptr;
}

Ref<Object> StorageService::valueAtIndexPath(CloudIndexPath path) const {
    std::lock_guard<std::mutex> hold(m_ValueLock);
    const auto found = m_Values.find(path);
    return found == m_Values.end() ? nullptr : found->second;
}

void StorageService::setValueAtIndexPath(Object* value, CloudIndexPath path) {
    std::lock_guard<std::mutex> hold(m_ValueLock);
    if (value) m_Values[path] = Ref<Object>(value);
    else m_Values.erase(path);
}

Ref<String> StorageService::username() const {
    const CloudIndexPath* at = m_pDefinition ? m_pDefinition->usernameFieldIndex() : nullptr;
    return at ? cast<String>(valueAtIndexPath(*at)) : nullptr;
}

Ref<String> StorageService::password() const {
    const CloudIndexPath* at = m_pDefinition ? m_pDefinition->passwordFieldIndex() : nullptr;
    return at ? cast<String>(valueAtIndexPath(*at)) : nullptr;
}

}  // namespace tsr
