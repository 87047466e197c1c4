// The folder tree and the file operations of SkyDrive accounts: each starts one request with its
// record as the state and returns; the answers continue in operationSucceeded / operationFailed.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "CloudSDK/Services/CloudErrorOb.h"
#include "CloudSDK/Services/CloudFileStreams.h"
#include "CloudSDK/Services/CloudFolderEntries.h"
#include "CloudSDK/Services/CloudHTTPAnswers.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Dates.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Files.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Sort.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "CloudSDK/Services/SkyDrive/SkyDriveService.h"
#include "platform/foundation/Number.h"

namespace tsr {

namespace CR = CloudRirizoReruzu;

namespace {

std::string skyDriveFilesText(const String* text) { return text ? text->toUTF8() : std::string(); }

Object* skyDriveMember(const Dictionary* answer, const char* key) {
    return answer ? answer->objectForKey(String::fromUTF8(key).get()) : nullptr;
}

String* skyDriveMemberText(const Dictionary* answer, const char* key) {
    return cast<String>(skyDriveMember(answer, key));
}

uint64_t skyDriveMemberSize(const Dictionary* answer) {
    auto* size = cast<Number>(skyDriveMember(answer, "size"));
    return size ? uint64_t(std::max<int64_t>(0, size->longLongValue())) : 0;
}

Ref<String> skyDriveCopy(const String* text) { return text ? String::create(text->view()) : nullptr; }

Ref<MutableDictionary> skyDriveNameBody(const String* name) {
    Ref<MutableDictionary> body = MutableDictionary::create();
    body->setObjectForKey(skyDriveCopy(name ? name : String::fromUTF8("").get()), String::fromUTF8("name"));
    return body;
}

}  // namespace

Ref<Date> SkyDriveService::DateFromISO8601String(const String* text) {
    if (!text || text->length() != 24) return nullptr;
    const std::u16string_view at = text->view();
    if (at[4] != u'-' || at[7] != u'-' || at[10] != u'T' || at[13] != u':' || at[16] != u':' ||
        (at[19] != u'+' && at[19] != u'-'))
        return nullptr;
    auto number = [&](size_t from, size_t count, uint32_t* value) {
        *value = 0;
        for (size_t i = from; i < from + count; ++i) {
            if (at[i] < u'0' || at[i] > u'9') return false;
            *value = *value * 10 + uint32_t(at[i] - u'0');
        }
        return true;
    };
    uint32_t year, month, day, hour, minute, second;
    if (!number(0, 4, &year) || !number(5, 2, &month) || !number(8, 2, &day) || !number(11, 2, &hour) ||
        !number(14, 2, &minute) || !number(17, 2, &second))
        return nullptr;
    return CR::CreateDate(int32_t(year), month, day, hour, minute, second, false);
}

bool SkyDriveService::isSafeName(const String* name) {
    if (!name || name->length() == 0) return false;
    for (char16_t unit : name->view())
        if (unit == u'/' || unit == u'\0') return false;
    return true;
}

void SkyDriveService::reloadScreen() {
    if (auto* screen = dynamic_cast<CloudFileListScreen*>(viewController())) screen->reloadDelegateData();
}

void SkyDriveService::putFileFinished(CloudBaseItem* item) {
    reloadScreen();
    doLoadFile(item);
}

void SkyDriveService::updateFileFinished(CloudBaseItem* item) {
    reloadScreen();
    StorageService::updateFileFinished(item);
}

// --- listing ---

void SkyDriveService::loadFolderContents(SkyDriveFolder* folder) {
    if (!folder) return;
    // Counted before it goes: a sign-in the client cannot renew fails it before get returns.
    listingSent();
    if (!m_pClient || !m_pClient->get(skyDriveFilesText(folder->GetFilesPath().get()), this, folder))
        listingFailed(folder, kCloudHTTPTransport,
                      CR::LocalizeString(u"the account is not signed in"_s, nullptr).get());
}

void SkyDriveService::addListedEntries(SkyDriveFolder* folder, const Dictionary* answer) {
    auto* records = cast<Array>(skyDriveMember(answer, "data"));
    for (uint32_t i = 0; folder && records && i < records->count(); ++i) {
        auto* record = cast<Dictionary>(records->objectAtIndex(i));
        const std::string type = skyDriveFilesText(skyDriveMemberText(record, "type"));
        String* name = skyDriveMemberText(record, "name");
        String* id = skyDriveMemberText(record, "id");
        // An entry without a name cannot be shown, and one without an id cannot be asked for.
        if (!name || name->length() == 0 || !id || id->length() == 0) continue;
        if (type == "folder" || type == "album") {
            Ref<SkyDriveFolder> child = SkyDriveFolder::initWithService(this, folder);
            child->setItemName(name);
            child->m_psId = skyDriveCopy(id);
            child->setIsFolderTemp(true);
            folder->m_pSubEntries->addObject(child);
        } else if (type == "file" || type == "photo") {
            Ref<SkyDriveDocument> child = SkyDriveDocument::initWithService(this, folder);
            child->setItemName(CR::GetFileStubEx(name).get());
            Ref<String> extension = CR::GetFileExtension(name);
            child->setItemExtension(extension ? extension.get() : String::fromUTF8("").get());
            child->m_psId = skyDriveCopy(id);
            child->setFileSize(skyDriveMemberSize(record));
            child->setModifiedTime(DateFromISO8601String(skyDriveMemberText(record, "updated_time")));
            folder->m_pSubEntries->addObject(child);
        }
    }
}

void SkyDriveService::listingAnswered(SkyDriveFolder* folder, const Dictionary* answer) {
    addListedEntries(folder, answer);
    listingEnded(folder);
}

Ref<MutableArray> SkyDriveService::enumerateFiles(CloudBaseItem* folder) {
    auto* listed = folder ? dynamic_cast<SkyDriveFolder*>(folder) : m_pRootFolder.get();
    if (!listed) return nullptr;
    // The service's order stands: entries are sorted only when one is added or renamed.
    publishListedChildren(listed, listed->m_pSubEntries.get(), nullptr);
    return listed->m_pSubEntries;
}

bool SkyDriveService::itemExists(const String* name, bool isFolder, CloudBaseItem* folder) {
    auto* listed = dynamic_cast<SkyDriveFolder*>(folder);
    return listed &&
           CloudEntriesHoldName<SkyDriveFolder, SkyDriveDocument>(listed->m_pSubEntries.get(), name, isFolder);
}

// --- folders and files ---

bool SkyDriveService::createFolder(const String* name, CloudBaseItem* parentFolder) {
    auto* parent = dynamic_cast<SkyDriveFolder*>(parentFolder);
    if (!parent || !m_pClient) return false;
    Ref<SkyDriveCreateFolderHelper> record = make<SkyDriveCreateFolderHelper>();
    record->m_pDocBase = Ref<SkyDriveDocBase>(parent);
    record->m_psFolderName = skyDriveCopy(name);
    return m_pClient->post(SkyDriveClient::pathForId(parent->m_psId.get()), skyDriveNameBody(name).get(), this,
                           record.get()) != nullptr;
}

bool SkyDriveService::deleteFolder(CloudBaseItem* folder) {
    auto* target = dynamic_cast<SkyDriveFolder*>(folder);
    if (!target || !m_pClient) return false;
    Ref<SkyDriveDeleteFolderHelper> record = make<SkyDriveDeleteFolderHelper>();
    record->m_pDocBase = Ref<SkyDriveDocBase>(target);
    return m_pClient->del(SkyDriveClient::pathForId(target->m_psId.get()), this, record.get()) != nullptr;
}

bool SkyDriveService::deleteFile(CloudBaseItem* item) {
    auto* target = dynamic_cast<SkyDriveDocument*>(item);
    if (!target || !m_pClient) return false;
    Ref<SkyDriveDeleteFileHelper> record = make<SkyDriveDeleteFileHelper>();
    record->m_pDocBase = Ref<SkyDriveDocBase>(target);
    return m_pClient->del(SkyDriveClient::pathForId(target->m_psId.get()), this, record.get()) != nullptr;
}

bool SkyDriveService::renameFile(CloudBaseItem* item, const String* newName) {
    auto* target = dynamic_cast<SkyDriveDocument*>(item);
    if (!target || !m_pClient || !isSafeName(newName)) return false;
    Ref<SkyDriveRenameFileHelper> record = make<SkyDriveRenameFileHelper>();
    record->m_pDocBase = Ref<SkyDriveDocBase>(target);
    record->m_psNewName = skyDriveCopy(newName);
    const Ref<String> extension = CR::GetFileExtension(target->itemFileName());
    Ref<String> full = extension && extension->length() > 0
                           ? Ref<String>(CR::FilenameFromStubExt(newName, extension.get()))
                           : skyDriveCopy(newName);
    return m_pClient->put(SkyDriveClient::pathForId(target->m_psId.get()), skyDriveNameBody(full.get()).get(), this,
                          record.get()) != nullptr;
}

bool SkyDriveService::loadFile(CloudBaseItem* item, Ref<String>* localPath) {
    if (!item) return true;
    auto* target = dynamic_cast<SkyDriveDocument*>(item);
    if (!target || !m_pClient) return false;
    Ref<String> local = FilenameForDocument(target);
    if (!local) return false;
    if (localPath) *localPath = local;
    target->setItemFileName(local.get());
    Ref<SkyDriveDownloadFileHelper> record = make<SkyDriveDownloadFileHelper>();
    record->m_pDocBase = Ref<SkyDriveDocBase>(target);
    // The pieces go to a file of our own beside the copy; the copy is replaced only when all came.
    std::string partial = skyDriveFilesText(local.get()) + ".part-XXXXXX";
    const int descriptor = ::mkstemp(partial.data());
    if (descriptor < 0) return false;
    ::close(descriptor);
    record->m_sPartialPath = partial;
    return m_pClient->download(skyDriveFilesText(target->GetContentPath().get()), this, record.get()) != nullptr;
}

bool SkyDriveService::saveFile(const String* localPath, const String* name, CloudBaseItem* item, Object* folder) {
    if (!localPath || !isSafeName(name) || !m_pClient) return false;
    auto* destination = dynamic_cast<SkyDriveFolder*>(cast<CloudBaseItem>(folder));
    if (!destination && item) destination = dynamic_cast<SkyDriveFolder*>(item->parentFolder());
    auto* existing = dynamic_cast<SkyDriveDocument*>(item);
    if (!destination || (item && !existing)) return false;
    Ref<Data> bytes = CR::ReadDataFromFile(localPath);
    if (!bytes) return false;
    Ref<SkyDriveUploadFileHelper> record = make<SkyDriveUploadFileHelper>();
    record->m_pDocBase = Ref<SkyDriveDocBase>(existing);
    record->m_pParentFolder = destination;
    const std::string extension = skyDriveFilesText(CR::GetFileExtension(localPath).get());
    record->m_psFilename =
        String::fromUTF8(skyDriveFilesText(name) + (extension.empty() ? std::string() : "." + extension));
    record->m_bIsNewFile = !existing;
    record->m_pData = bytes;
    return m_pClient->upload(SkyDriveClient::pathForId(destination->m_psId.get()), record->m_psFilename.get(),
                             bytes.get(), true, this, record.get()) != nullptr;
}

// --- answers ---

void SkyDriveService::downloadProgressed(double, const Data* bytes, SkyDriveOperation* operation) {
    auto* record = operation ? cast<SkyDriveDownloadFileHelper>(operation->userState.get()) : nullptr;
    if (!record || !bytes || record->m_sPartialPath.empty()) return;
    Ref<String> partial = String::fromUTF8(record->m_sPartialPath);
    CloudFileOutputStream out(partial.get(), true);
    out.WriteData(bytes->bytes(), 0, uint32_t(bytes->length()));
}

void SkyDriveService::uploadAnswered(SkyDriveUploadFileHelper* record, const Dictionary* answer) {
    String* id = skyDriveMemberText(answer, "id");
    if (!record->m_bFetchingProperties) {
        if (!id || id->length() == 0) {
            reportSaveError("The service did not say which file it stored.");
            return;
        }
        record->m_bFetchingProperties = true;
        if (!m_pClient || !m_pClient->get(SkyDriveClient::pathForId(id), this, record))
            reportSaveError("The stored file's properties could not be asked for.");
        return;
    }
    if (record->m_bIsNewFile) {
        SkyDriveFolder* folder = record->m_pParentFolder;
        Ref<SkyDriveDocument> made = SkyDriveDocument::initWithService(this, folder);
        made->setItemName(CR::GetFileStub(record->m_psFilename.get()).get());
        Ref<String> extension = CR::GetFileExtension(record->m_psFilename.get());
        made->setItemExtension(extension ? extension.get() : String::fromUTF8("").get());
        made->m_psId = skyDriveCopy(id);
        made->setFileSize(skyDriveMemberSize(answer));
        made->setModifiedTime(DateFromISO8601String(skyDriveMemberText(answer, "updated_time")));
        if (folder) {
            folder->m_pSubEntries->addObject(made);
            Ref<SortSkyDriveHelper> sorter = make<SortSkyDriveHelper>();
            CR::QuickSortArray(folder->m_pSubEntries.get(), sorter.get());
        }
        putFileFinished(made.get());
        return;
    }
    SkyDriveDocBase* item = record->m_pDocBase.get();
    item->setFileSize(skyDriveMemberSize(answer));
    item->setModifiedTime(DateFromISO8601String(skyDriveMemberText(answer, "updated_time")));
    updateFileFinished(item);
}

void SkyDriveService::operationSucceeded(SkyDriveOperation* operation) {
    if (!operation) return;
    Object* state = operation->userState.get();
    const Dictionary* answer = operation->result.get();
    // The operation holds its record until this returns.
    Ref<SkyDriveOperation> held(operation);
    if (auto* folder = cast<SkyDriveFolder>(state)) {
        listingAnswered(folder, answer);
    } else if (auto* rename = cast<SkyDriveRenameFileHelper>(state)) {
        SkyDriveDocBase* file = rename->m_pDocBase.get();
        file->setItemName(rename->m_psNewName.get());
        if (auto* parent = dynamic_cast<SkyDriveFolder*>(file->parentFolder())) {
            Ref<SortSkyDriveHelper> sorter = make<SortSkyDriveHelper>();
            CR::QuickSortArray(parent->m_pSubEntries.get(), sorter.get());
        }
        renameFileFinished(file);
    } else if (auto* create = cast<SkyDriveCreateFolderHelper>(state)) {
        auto* parent = dynamic_cast<SkyDriveFolder*>(create->m_pDocBase.get());
        String* madeId = skyDriveMemberText(answer, "id");
        // A folder the service gave no id cannot be opened or deleted: not a success to report.
        if (!madeId || madeId->length() == 0) {
            reportSaveError("The service did not say which folder it made.");
            return;
        }
        Ref<SkyDriveFolder> made = SkyDriveFolder::initWithService(this, parent);
        made->setItemName(create->m_psFolderName.get());
        made->m_psId = skyDriveCopy(madeId);
        made->setIsFolderTemp(true);
        if (parent) {
            parent->m_pSubEntries->addObject(made);
            Ref<SortSkyDriveHelper> sorter = make<SortSkyDriveHelper>();
            CR::QuickSortArray(parent->m_pSubEntries.get(), sorter.get());
        }
        createFolderFinished(made.get());
    } else if (auto* removedFolder = cast<SkyDriveDeleteFolderHelper>(state)) {
        Ref<SkyDriveDocBase> gone = removedFolder->m_pDocBase;
        if (auto* parent = dynamic_cast<SkyDriveFolder*>(gone->parentFolder())) parent->RemoveItem(gone.get());
        deleteFolderFinished(gone.get());
    } else if (auto* upload = cast<SkyDriveUploadFileHelper>(state)) {
        uploadAnswered(upload, answer);
    } else if (auto* download = cast<SkyDriveDownloadFileHelper>(state)) {
        SkyDriveDocBase* file = download->m_pDocBase.get();
        const std::string local = skyDriveFilesText(file->itemFileName());
        if (std::rename(download->m_sPartialPath.c_str(), local.c_str()) != 0) {
            reportSaveError("The downloaded file could not be put in place.");
            return;
        }
        download->m_sPartialPath.clear();
        getFileContentsFinished(file);
    } else if (auto* removedFile = cast<SkyDriveDeleteFileHelper>(state)) {
        Ref<SkyDriveDocBase> gone = removedFile->m_pDocBase;
        if (auto* parent = dynamic_cast<SkyDriveFolder*>(gone->parentFolder())) parent->RemoveItem(gone.get());
        deleteFileFinished(gone.get());
    }
}

void SkyDriveService::operationFailed(SkyDriveError* error, SkyDriveOperation* operation) {
    Object* state = operation ? operation->userState.get() : nullptr;
    Ref<SkyDriveOperation> held(operation);
    if (auto* folder = cast<SkyDriveFolder>(state)) {
        auto* message = error && error->userInfo()
                            ? cast<String>(error->userInfo()->objectForKey(String::fromUTF8("message").get()))
                            : nullptr;
        if (error && error->code() == SkyDriveError::kSignInNeededCode && !message)
            listingFailed(folder, error->code(), CR::LocalizeString(u"the account is not signed in"_s, nullptr).get());
        else listingFailed(folder, error ? error->code() : kCloudHTTPTransport, message);
        return;
    } else if (auto* download = cast<SkyDriveDownloadFileHelper>(state)) {
        // What had arrived is dropped with the partial file; an earlier copy stays as it was.
        if (!download->m_sPartialPath.empty()) ::unlink(download->m_sPartialPath.c_str());
        download->m_sPartialPath.clear();
    }
    reportError(error);
}

void SkyDriveService::reportError(SkyDriveError* error) {
    Ref<CloudErrorOb> reported = make<CloudErrorOb>();
    auto* message =
        error ? cast<String>(error->userInfo() ? error->userInfo()->objectForKey(String::fromUTF8("message").get())
                                               : nullptr)
              : nullptr;
    if (message) reported->SetError(Ref<String>(message));
    reported->SetErrorCode(error ? error->code() : 0);
    GenericFinishedWithError(reported);
}

void SkyDriveService::reportSaveError(const char* message) {
    Ref<CloudErrorOb> reported = make<CloudErrorOb>();
    reported->SetError(String::fromUTF8(message));
    reported->SetErrorCode(kCloudHTTPBadAnswer);
    GenericFinishedWithError(reported);
}

}  // namespace tsr
