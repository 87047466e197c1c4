// The file side of the ShareFile storage service: listing, download, upload, rename, delete and
// create folder, each continued by the dispatcher when its answer arrives.
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "CloudSDK/Services/CloudDigits.h"
#include "CloudSDK/Services/CloudErrorOb.h"
#include "CloudSDK/Services/CloudFolderEntries.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Encodings.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Files.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "CloudSDK/Services/ShareFile/ShareFileService.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Number.h"

namespace tsr {

namespace CR = CloudRirizoReruzu;

namespace {

Object* shareFileValueOf(const Dictionary* answer) {
    return answer ? answer->objectForKey(String::fromUTF8("value").get()) : nullptr;
}

// A listing's records are read member by member: a name compared as it stands, and the value as
// the answer holds it. Making a key string for each lookup and each value's UTF-8 copy cost a
// listing more than reading its answer.
Object* shareFileRecordValue(const Dictionary* record, std::u16string_view key) {
    if (!record) return nullptr;
    for (const auto& [name, value] : record->entries())
        if (auto* text = cast<String>(name.get()); text && text->view() == key) return value.get();
    return nullptr;
}

// The members of a record that the service reads, found in one pass over it (the first of a name
// when it comes twice, as a lookup finds it): a lookup for each cast every key of the record again.
struct ShareFileRecordMembers {
    Object* type = nullptr;
    Object* filename = nullptr;
    Object* id = nullptr;
    Object* size = nullptr;
    Object* creationdate = nullptr;
};

ShareFileRecordMembers shareFileRecordMembers(const Dictionary* record) {
    ShareFileRecordMembers found;
    if (!record) return found;
    for (const auto& [name, value] : record->entries()) {
        auto* text = cast<String>(name.get());
        if (!text) continue;
        // The names differ in length but for "type" and "size": the length picks the one to
        // compare, whole units at a time (a chain of comparisons cost a listing more than its
        // items' texts). Each case compares names of its own length only.
        const std::u16string_view key = text->view();
        const auto is = [&key](std::u16string_view wanted) {
            return std::memcmp(key.data(), wanted.data(), wanted.size() * sizeof(char16_t)) == 0;
        };
        Object** slot = nullptr;
        switch (key.size()) {
            case 2: slot = is(u"id") ? &found.id : nullptr; break;
            case 4: slot = is(u"type") ? &found.type : is(u"size") ? &found.size : nullptr; break;
            case 8: slot = is(u"filename") ? &found.filename : nullptr; break;
            case 12: slot = is(u"creationdate") ? &found.creationdate : nullptr; break;
            default: break;
        }
        if (slot && !*slot) *slot = value.get();
    }
    return found;
}

// The extensions of one listing's documents, each distinct one made once: a folder holds files of
// a few kinds, and its documents share the (unchanging) string of theirs.
class ShareFileListingExtensions {
public:
    Ref<String> extension(std::u16string_view text) {
        for (const Ref<String>& seen : m_seen)
            if (seen->view() == text) return seen;
        Ref<String> made = String::create(text);
        if (m_seen.size() < kKept) m_seen.push_back(made);
        return made;
    }

private:
    static constexpr size_t kKept = 16;
    std::vector<Ref<String>> m_seen;
};

// The member's text; an empty string when it is missing or not text.
Ref<String> shareFileMemberString(Object* value) {
    if (auto* text = cast<String>(value)) return Ref<String>(text);
    return String::create(std::u16string_view());
}

Ref<String> shareFileRecordString(const Dictionary* record, std::u16string_view key) {
    return shareFileMemberString(shareFileRecordValue(record, key));
}

std::string shareFileText(const String* text) { return text ? text->toUTF8() : std::string(); }

std::string shareFileEncodedName(const String* name) { return CR::URIEncode(name)->toUTF8(); }


bool shareFileFieldsValid(const calendar::DateFields& f) {
    return f.month >= 1 && f.month <= 12 && f.day >= 1 && f.day <= 31 && f.hour >= 0 && f.hour <= 23 && f.minute >= 0 &&
           f.minute <= 59 && f.second >= 0 && f.second <= 60;
}

// "MM/dd/yyyy hh:mm:ss AM", then "yyyyMMddHHmmss", in the local zone; null for anything else.
Ref<Date> shareFileCreationDate(std::u16string_view text) {
    calendar::DateFields f;
    if (text.size() == 22 && text[2] == '/' && text[5] == '/' && text[10] == ' ' && text[13] == ':' &&
        text[16] == ':' && text[19] == ' ' && CloudReadDigits(text, 0, 2, f.month) &&
        CloudReadDigits(text, 3, 2, f.day) && CloudReadDigits(text, 6, 4, f.year) &&
        CloudReadDigits(text, 11, 2, f.hour) && CloudReadDigits(text, 14, 2, f.minute) &&
        CloudReadDigits(text, 17, 2, f.second)) {
        const std::u16string_view half = text.substr(20);
        const bool pm = half == u"PM" || half == u"pm";
        if ((pm || half == u"AM" || half == u"am") && f.hour >= 1 && f.hour <= 12) {
            f.hour = f.hour % 12 + (pm ? 12 : 0);
            if (shareFileFieldsValid(f))
                return Date::withTimeIntervalSinceReferenceDate(calendar::DateFromFields(f, false));
        }
        return nullptr;
    }
    if (text.size() == 14 && CloudReadDigits(text, 0, 4, f.year) && CloudReadDigits(text, 4, 2, f.month) &&
        CloudReadDigits(text, 6, 2, f.day) && CloudReadDigits(text, 8, 2, f.hour) &&
        CloudReadDigits(text, 10, 2, f.minute) && CloudReadDigits(text, 12, 2, f.second) && shareFileFieldsValid(f))
        return Date::withTimeIntervalSinceReferenceDate(calendar::DateFromFields(f, false));
    return nullptr;
}

// The document's name, extension, id, size and date from its record's members. The name is the
// file name up to its last point (all of it when there is none, with an empty extension); the id
// goes to a ShareFile item (given as base, else null).
void shareFileSetDocumentProperties(CloudBaseItem* item, ShareFileDocBase* base, const ShareFileRecordMembers& members,
                                    ShareFileListingExtensions& extensions) {
    const Ref<String> filename = shareFileMemberString(members.filename);
    const std::u16string_view full = filename->view();
    const size_t point = full.rfind(u'.');
    if (point == std::u16string_view::npos) {
        item->setItemName(filename.get());
        item->setItemExtension(extensions.extension({}).get());
    } else {
        item->setItemName(String::create(full.substr(0, point)).get());
        item->setItemExtension(extensions.extension(full.substr(point + 1)).get());
    }
    if (base) base->m_psId = shareFileMemberString(members.id);
    if (auto* number = cast<Number>(members.size)) item->setFileSize(uint64_t(number->longLongValue()));
    else if (auto* text = cast<String>(members.size))
        item->setFileSize(std::strtoull(text->toUTF8().c_str(), nullptr, 10));
    const auto* created = cast<String>(members.creationdate);
    item->setModifiedTime(shareFileCreationDate(created ? created->view() : std::u16string_view()));
}

void shareFileSortEntries(CloudBaseItem* folder) {
    auto* shareFolder = dynamic_cast<ShareFileFolder*>(folder);
    if (shareFolder) CloudSortFoldersFirst<ShareFileFolder>(shareFolder->m_pSubEntries.get());
}

}  // namespace

Ref<MutableArray> ShareFileService::enumerateFiles(CloudBaseItem* folder) {
    auto* shareFolder = folder ? dynamic_cast<ShareFileFolder*>(folder) : m_pRootFolder.get();
    if (!shareFolder) return nullptr;
    MutableArray* entries = shareFolder->m_pSubEntries.get();
    for (uint32_t i = 0; i < entries->count(); ++i) {
        auto* item = cast<CloudBaseItem>(entries->objectAtIndex(i));
        if (!item) continue;
        item->setIsFolder(item->isFolderTemp());
        if (!item->isFolderTemp()) {
            const String* name = item->itemName();
            const std::string stub = name ? name->toUTF8() : std::string();
            item->setItemFileName(
                String::fromUTF8(item->itemExtension() ? stub + "." + item->itemExtension()->toUTF8() : stub));
            item->setParentFolder(shareFolder);
        }
        item->setService(this);
    }
    return shareFolder->m_pSubEntries;
}

bool ShareFileService::itemExists(const String* name, bool isFolder, CloudBaseItem* folder) {
    auto* shareFolder = dynamic_cast<ShareFileFolder*>(folder);
    return shareFolder &&
           CloudEntriesHoldName<ShareFileFolder, ShareFileDocument>(shareFolder->m_pSubEntries.get(), name, isFolder);
}

void ShareFileService::loadFolderContents(ShareFileFolder* folder) {
    if (!folder) return;
    listingSent();
    if (!m_pShareFileClient) {
        listingFailed(folder, kCloudHTTPTransport,
                      CR::LocalizeString(u"the account is not signed in"_s, nullptr).get());
        return;
    }
    m_pShareFileClient->getWithPath(m_pShareFileClient->folderContentsUrl(shareFileText(folder->m_psId.get())), this,
                                    folder);
}

void ShareFileService::processFolderContentsResult(ShareFileFolder* folder, Dictionary* answer) {
    if (auto* list = cast<Array>(shareFileValueOf(answer))) {
        ShareFileListingExtensions extensions;
        for (uint32_t i = 0; i < list->count(); ++i) {
            const ShareFileRecordMembers members = shareFileRecordMembers(cast<Dictionary>(list->objectAtIndex(i)));
            const auto* type = cast<String>(members.type);
            const std::u16string_view kind = type ? type->view() : std::u16string_view();
            if (kind == u"folder") {
                Ref<ShareFileFolder> sub = ShareFileFolder::initWithService(this, folder);
                sub->setItemName(shareFileMemberString(members.filename));
                sub->m_psId = shareFileMemberString(members.id);
                sub->setIsFolderTemp(true);
                folder->m_pSubEntries->addObject(sub);
            } else if (kind == u"file") {
                Ref<ShareFileDocument> document = ShareFileDocument::initWithService(this, folder);
                shareFileSetDocumentProperties(document.get(), document.get(), members, extensions);
                folder->m_pSubEntries->addObject(document);
            }
        }
    }
    listingEnded(folder);
}

void ShareFileService::getFilesFinished(CloudBaseItem* folder) {
    shareFileSortEntries(folder);
    StorageService::getFilesFinished(folder);
}

void ShareFileService::putFileFinished(CloudBaseItem* item) {
    if (auto* screen = dynamic_cast<CloudFileListScreen*>(viewController())) screen->reloadDelegateData();
    doLoadFile(item);
}

void ShareFileService::setDocumentProperties(CloudBaseItem* item, Dictionary* record) {
    ShareFileListingExtensions extensions;
    if (item && record)
        shareFileSetDocumentProperties(item, dynamic_cast<ShareFileDocBase*>(item), shareFileRecordMembers(record),
                                       extensions);
}

bool ShareFileService::createFolder(const String* name, CloudBaseItem* parentFolder) {
    auto* parent = dynamic_cast<ShareFileFolder*>(parentFolder);
    if (!name || !parent || !m_pShareFileClient) return false;
    Ref<ShareFileCreateFolderHelper> record = make<ShareFileCreateFolderHelper>();
    record->m_pDocBase = parent;
    record->m_psFolderName = String::create(name->view());
    m_pShareFileClient->getWithPath(
        m_pShareFileClient->folderCreateUrl(shareFileText(parent->m_psId.get()), shareFileEncodedName(name)), this,
        record.get());
    return true;
}

bool ShareFileService::deleteFolder(CloudBaseItem* folder) {
    auto* target = dynamic_cast<ShareFileFolder*>(folder);
    if (!target || !m_pShareFileClient) return false;
    Ref<ShareFileDeleteFolderHelper> record = make<ShareFileDeleteFolderHelper>();
    record->m_pDocBase = target;
    m_pShareFileClient->getWithPath(m_pShareFileClient->folderDeleteUrl(shareFileText(target->m_psId.get())), this,
                                    record.get());
    return true;
}

bool ShareFileService::deleteFile(CloudBaseItem* item) {
    auto* target = dynamic_cast<ShareFileDocument*>(item);
    if (!target || !m_pShareFileClient) return false;
    Ref<ShareFileDeleteFileHelper> record = make<ShareFileDeleteFileHelper>();
    record->m_pDocBase = target;
    m_pShareFileClient->getWithPath(m_pShareFileClient->fileDeleteUrl(shareFileText(target->m_psId.get())), this,
                                    record.get());
    return true;
}

bool ShareFileService::renameFile(CloudBaseItem* item, const String* newName) {
    auto* target = dynamic_cast<ShareFileDocument*>(item);
    if (!target || !newName || !m_pShareFileClient) return false;
    Ref<ShareFileRenameFileHelper> record = make<ShareFileRenameFileHelper>();
    record->m_pDocBase = target;
    record->m_psNewName = String::create(newName->view());
    // The extension never changes; an empty one still gives the point.
    const std::string extension = target->itemExtension() ? target->itemExtension()->toUTF8() : std::string();
    const Ref<String> full = String::fromUTF8(newName->toUTF8() + "." + extension);
    m_pShareFileClient->getWithPath(
        m_pShareFileClient->fileRenameUrl(shareFileText(target->m_psId.get()), shareFileEncodedName(full.get())), this,
        record.get());
    return true;
}

bool ShareFileService::loadFile(CloudBaseItem* item, Ref<String>* filename) {
    auto* target = dynamic_cast<ShareFileDocBase*>(item);
    if (target && target->m_psId && m_pShareFileClient) {
        Ref<String> local = FilenameForDocument(target);
        target->setItemFullFileName(local.get());
        if (filename) *filename = local;
        Ref<ShareFileDownloadFileHelper> record = make<ShareFileDownloadFileHelper>();
        record->m_pDocBase = target;
        record->m_bGettingLink = true;
        m_pShareFileClient->getWithPath(m_pShareFileClient->fileUrl(target->m_psId->toUTF8()), this, record.get());
    }
    return true;
}

bool ShareFileService::saveFile(const String* path, const String* name, CloudBaseItem* item, Object* folder) {
    auto* target = dynamic_cast<ShareFileFolder*>(cast<CloudBaseItem>(folder));
    if (!path || !name || !target || !m_pShareFileClient) return false;
    Ref<ShareFileUploadFileHelper> record = make<ShareFileUploadFileHelper>();
    record->m_pDocBase = target;
    const Ref<String> extension = CR::GetFileExtension(path);
    record->m_psFilename = String::fromUTF8(name->toUTF8() + "." + (extension ? extension->toUTF8() : std::string()));
    record->m_pFileItem = item;
    record->m_pData = CR::ReadDataFromFile(path);
    if (!record->m_pData) return false;
    record->m_bIsNewFile = item == nullptr;
    record->m_uploadStage = 0;
    m_pShareFileClient->getWithPath(m_pShareFileClient->fileUploadUrl(shareFileEncodedName(record->m_psFilename.get()),
                                                                      shareFileText(target->m_psId.get()), false, true),
                                    this, record.get());
    return true;
}

void ShareFileService::uploadFileContent(const std::string& uploadURL, ShareFileUploadFileHelper* record) {
    if (!m_pShareFileClient) return;
    m_pShareFileClient->uploadToPath(uploadURL, record->m_psFilename->toUTF8(), record->m_pData.get(), this, record);
}

void ShareFileService::processUploadFileResult(ShareFileUploadFileHelper* record, Dictionary* answer) {
    Object* value = shareFileValueOf(answer);
    auto* folder = dynamic_cast<ShareFileFolder*>(record->m_pDocBase.get());
    if (record->m_uploadStage == 0) {
        auto* url = cast<String>(value);
        if (!url || !folder) {
            genericReport(make<ShareFileError>(ShareFileError::kBadAnswer, "the upload was not accepted"));
            return;
        }
        record->m_uploadStage = 1;
        if (!record->m_pFileItem) {
            Ref<ShareFileDocument> document = ShareFileDocument::initWithService(this, folder);
            document->setItemName(CR::GetFileStub(record->m_psFilename.get()));
            document->setItemExtension(CR::GetFileExtension(record->m_psFilename.get()));
            record->m_pFileItem = document.get();
            folder->m_pSubEntries->addObject(document);
            shareFileSortEntries(folder);
        }
        uploadFileContent(url->toUTF8(), record);
        return;
    }
    if (record->m_uploadStage == 1) {
        if (auto* list = cast<Array>(value)) {
            auto* stored = list->count() == 1 ? cast<Dictionary>(list->objectAtIndex(0)) : nullptr;
            if (!stored) {
                genericReport(make<ShareFileError>(ShareFileError::kBadAnswer, "the upload was not stored"));
                return;
            }
            auto* base = dynamic_cast<ShareFileDocBase*>(record->m_pFileItem);
            const std::string id = shareFileRecordString(stored, u"id")->toUTF8();
            if (base) base->m_psId = String::fromUTF8(id);
            if (auto* size = cast<Number>(stored->objectForKey(String::fromUTF8("size").get())))
                record->m_pFileItem->setFileSize(uint64_t(size->longLongValue()));
            record->m_uploadStage = 2;
            if (m_pShareFileClient)
                m_pShareFileClient->getWithPath(m_pShareFileClient->fileGetFileMetaDataUrl(id), this, record);
            return;
        }
    }
    auto* properties = cast<Dictionary>(value);
    if (!properties) {
        genericReport(make<ShareFileError>(ShareFileError::kBadAnswer, "the upload's properties are missing"));
        return;
    }
    setDocumentProperties(record->m_pFileItem, properties);
    if (record->m_bIsNewFile) putFileFinished(record->m_pFileItem);
    else updateFileFinished(record->m_pFileItem);
}

void ShareFileService::processDownloadResult(ShareFileDownloadFileHelper* record, Dictionary* answer) {
    CloudBaseItem* item = record->m_pDocBase.get();
    if (record->m_bGettingLink) {
        record->m_bGettingLink = false;
        auto* link = cast<String>(shareFileValueOf(answer));
        if (!link || !item || !item->itemFullFileName()) {
            genericReport(make<ShareFileError>(ShareFileError::kBadAnswer, "no download link"));
            return;
        }
        // The bytes go to the local copy as they arrive; only a whole download replaces it.
        if (m_pShareFileClient)
            m_pShareFileClient->downloadFromPath(link->toUTF8(), this, record, item->itemFullFileName()->toUTF8());
        return;
    }
    getFileContentsFinished(item);
}

void ShareFileService::fileDownloadOperationProgressed(Object*, Data*) {
    // The service's downloads name their file, so their bytes are written by the client as they
    // arrive and none come this way.
}

void ShareFileService::operationSucceeded(Object* state, Object* result) {
    auto* answer = cast<Dictionary>(result);
    if (cast<ShareFetchAccountsFileHelper>(state)) {
        processfetchUserAccountsResult(answer);
    } else if (auto* folder = cast<ShareFileFolder>(state)) {
        processFolderContentsResult(folder, answer);
    } else if (auto* rename = cast<ShareFileRenameFileHelper>(state)) {
        rename->m_pDocBase->setItemName(rename->m_psNewName.get());
        shareFileSortEntries(rename->m_pDocBase->parentFolder());
        renameFileFinished(nullptr);
    } else if (auto* create = cast<ShareFileCreateFolderHelper>(state)) {
        auto* parent = dynamic_cast<ShareFileFolder*>(create->m_pDocBase.get());
        auto* id = cast<String>(shareFileValueOf(answer));
        if (!parent || !id) {
            genericReport(make<ShareFileError>(ShareFileError::kBadAnswer, "the folder was not made"));
            return;
        }
        Ref<ShareFileFolder> made = ShareFileFolder::initWithService(this, parent);
        made->m_psId = String::create(id->view());
        made->setItemName(create->m_psFolderName.get());
        made->setIsFolderTemp(true);
        parent->m_pSubEntries->addObject(made);
        shareFileSortEntries(parent);
        createFolderFinished(made.get());
    } else if (auto* removeFolder = cast<ShareFileDeleteFolderHelper>(state)) {
        CloudBaseItem* gone = removeFolder->m_pDocBase.get();
        if (auto* parent = dynamic_cast<ShareFileFolder*>(gone->parentFolder())) parent->RemoveItem(gone);
        deleteFolderFinished(gone);
    } else if (auto* upload = cast<ShareFileUploadFileHelper>(state)) {
        processUploadFileResult(upload, answer);
    } else if (auto* download = cast<ShareFileDownloadFileHelper>(state)) {
        processDownloadResult(download, answer);
    } else if (auto* removeFile = cast<ShareFileDeleteFileHelper>(state)) {
        Ref<CloudBaseItem> gone = removeFile->m_pDocBase;
        if (auto* parent = dynamic_cast<ShareFileFolder*>(gone->parentFolder())) parent->RemoveItem(gone.get());
        deleteFileFinished(gone.get());
    }
}

void ShareFileService::operationFailed(ShareFileError* error, Object* state) {
    if (cast<ShareFetchAccountsFileHelper>(state)) {
        processfetchUserAccountsResult(nullptr);
    } else if (auto* folder = cast<ShareFileFolder>(state)) {
        const std::string message = error ? error->errorMessage() : std::string();
        listingFailed(folder, error ? error->code() : kCloudHTTPTransport,
                      message.empty() ? nullptr : String::fromUTF8(message).get());
        return;
    }
    genericReport(error);
}

void ShareFileService::genericReport(ShareFileError* error) {
    Ref<CloudErrorOb> report = make<CloudErrorOb>();
    const std::string message = error ? error->errorMessage() : std::string();
    report->SetError(String::fromUTF8(message));
    report->SetErrorCode(error ? error->code() : -1);
    GenericFinishedWithError(report);
}

}  // namespace tsr
