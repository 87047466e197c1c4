#include "CloudSDK/Services/GDrive/GDataHelper.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "CloudSDK/Services/CloudRirizoReruzu_Files.h"
#include "CloudSDK/Services/GDrive/GoogleService.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/JSONSerialization.h"

namespace tsr {

namespace CR = CloudRirizoReruzu;

namespace {

std::string gdataText(const Dictionary* record, const char* key) {
    auto* text = record ? cast<String>(record->objectForKey(String::fromUTF8(key).get())) : nullptr;
    return text ? text->toUTF8() : std::string();
}

std::string gdataUTF8(const String* text) { return text ? text->toUTF8() : std::string(); }

// The parents of something made in folder: none in the root.
void gdataSetParents(MutableDictionary* record, GDataFolder* rootFolder, GDataFolder* folder) {
    if (!folder || folder == rootFolder || !folder->GetURI()) return;
    Ref<MutableDictionary> parent = MutableDictionary::create();
    parent->setObjectForKey(String::create(folder->GetURI()->view()), String::fromUTF8("id"));
    parent->setObjectForKey(String::fromUTF8("drive#fileLink"), String::fromUTF8("kind"));
    record->setObjectForKey(Array::create({parent}), String::fromUTF8("parents"));
}

// A copy of a record that the request may change while the held one stays as it was.
Ref<MutableDictionary> gdataCopy(const Dictionary* record) {
    if (!record) return MutableDictionary::create();
    const std::string text = JSONSerialization::stringWithJSONObject(record);
    Ref<Object> parsed = JSONSerialization::JSONObjectWithBytes(text.data(), text.size());
    Ref<MutableDictionary> copy(cast<MutableDictionary>(parsed.get()));
    return copy ? copy : MutableDictionary::create();
}

void gdataFailNow(GDataNotifier* notifier, int32_t code) {
    Ref<GDataError> error = GDataError::init(code);
    Ref<GDataNotifier> held(notifier);
    // Reported on the next turn, as an answer would be, so the caller's return comes first.
    RunLoop::mainRunLoop().performBlock([held, error] { held->FinishedWithError(error.get()); });
}

}  // namespace

Ref<GDriveSession> GDataHelper::createGDriveSession(Object* delegate) { return GDriveSession::init(delegate); }

bool GDataHelper::getFoldersAndFiles(GDriveSession* session, uint32_t mask, GDataGetFoldersAndFilesNotifier* notifier,
                                     const std::string& folderId, StorageService* service) {
    return doGetFoldersAndFiles(session, mask, notifier, folderId, service);
}

bool GDataHelper::doGetFoldersAndFiles(GDriveSession* session, uint32_t mask, GDataGetFoldersAndFilesNotifier* notifier,
                                       const std::string& folderId, StorageService* service) {
    notifier->m_dwMask = mask;
    Ref<GDataGetFoldersAndFilesNotifier> held(notifier);
    Ref<GDriveSession> keptSession(session);
    Ref<StorageService> keptService(service);
    GDriveClient* client = GDriveSession::GetService();
    // A listing that failed ends with its error, so that its level says why: reported as a folder
    // without children, it showed an unreachable folder as an empty one.
    if (!client) {
        RunLoop::mainRunLoop().performBlock([held] {
            Ref<GDataError> failure = GDataError::init(GDataError::kFailedToConnect);
            held->FinishedWithError(failure.get());
        });
        return true;
    }
    Ref<GDriveClient> keptClient(client);
    client->childrenList(
        folderId, [held, keptSession, keptService, keptClient](std::vector<std::string> ids, int32_t error) {
            if (error) {
                Ref<GDataError> failure = GDataError::init(error);
                held->FinishedWithError(failure.get());
                return;
            }
            if (ids.empty()) {
                held->Finished(held->m_pParentFolder.get());
                return;
            }
            keptClient->batchGetFiles(ids, [held, keptSession, keptService](std::vector<Ref<MutableDictionary>> files,
                                                                            size_t, int32_t batchError) {
                if (batchError) {
                    Ref<GDataError> failure = GDataError::init(batchError);
                    held->FinishedWithError(failure.get());
                    return;
                }
                keptSession->feedTicketFinishedWithFeed(files, held.get(), keptService.get());
            });
        });
    return true;
}

std::string GDataHelper::ExportMimeType(const std::string& mimeType) {
    if (mimeType == kGDataNativeDocument) return kGDataWordprocessingML;
    if (mimeType == kGDataNativeSpreadsheet) return kGDataSpreadsheetML;
    if (mimeType == kGDataNativePresentation) return kGDataPresentationML;
    return {};
}

bool GDataHelper::getFileContents(GDriveSession* session, GDataDocBase* document, const String* localPath,
                                  GDataGetFileContentsNotifier* notifier) {
    notifier->m_psFile = localPath ? String::create(localPath->view()) : nullptr;
    const Dictionary* record = document ? document->m_pDriveFile.get() : nullptr;
    std::string url = gdataText(record, "downloadUrl");
    if (url.empty()) {
        const std::string exportType = ExportMimeType(gdataText(record, "mimeType"));
        auto* links = record ? cast<Dictionary>(record->objectForKey(String::fromUTF8("exportLinks").get())) : nullptr;
        if (!exportType.empty()) url = gdataText(links, exportType.c_str());
    }
    GDriveClient* client = GDriveSession::GetService();
    if (url.empty() || !client) {
        // A native type with no export in the table (a drawing, a form) has nothing to fetch.
        gdataFailNow(notifier, kCloudHTTPBadAnswer);
        return true;
    }
    Ref<GDataGetFileContentsNotifier> held(notifier);
    Ref<GDriveSession> keptSession(session);
    client->fetch(url, [held, keptSession](Ref<Data> data, int32_t error) {
        keptSession->fetcher(data.get(), held.get(), error);
    });
    return true;
}

bool GDataHelper::IsGoogleConvertibleMimeType(const std::string& mimeType) {
    return mimeType == "application/msword" || mimeType == kGDataWordprocessingML ||
           mimeType == "application/vnd.ms-excel" || mimeType == kGDataSpreadsheetML ||
           mimeType == "application/vnd.ms-powerpoint" || mimeType == kGDataPresentationML;
}

bool GDataHelper::putFile(GDriveSession* session, GDataFolder* rootFolder, GDataFolder* folder, const String* localPath,
                          const String* name, GDataPutFileNotifier* notifier, GoogleService* service) {
    const std::string mimeType = gdataUTF8(CR::GetFileMimeType(localPath).get());
    Ref<MutableDictionary> record = MutableDictionary::create();
    Ref<String> title = name && name->length() > 0 ? String::create(name->view())
                                                   : CR::GetFileStub(CR::FileNameFromFilePath(localPath).get());
    record->setObjectForKey(title ? title : String::fromUTF8(""), String::fromUTF8("title"));
    record->setObjectForKey(String::fromUTF8(mimeType), String::fromUTF8("mimeType"));
    gdataSetParents(record.get(), rootFolder, folder);
    Ref<Data> data = CR::ReadDataFromFile(localPath);
    GDriveClient* client = GDriveSession::GetService();
    if (!data || !client) {
        gdataFailNow(notifier, kCloudHTTPFile);
        return true;
    }
    const bool convert = service && service->convertFlag() && IsGoogleConvertibleMimeType(mimeType);
    Ref<GDataPutFileNotifier> held(notifier);
    Ref<GDriveSession> keptSession(session);
    Ref<StorageService> keptService(service);
    client->insertFile(record.get(), data.get(), mimeType, convert,
                       [held, keptSession, keptService](Ref<MutableDictionary> file, int32_t error) {
                           keptSession->uploadTicketFinishedWithEntry(file.get(), held.get(), keptService.get(), error);
                       });
    return true;
}

std::string GDataHelper::RFC3339Text(double seconds) {
    const calendar::DateFields f = calendar::FieldsFromDate(std::floor(seconds), true);
    const int milliseconds = int((seconds - std::floor(seconds)) * 1000);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", int(f.year), int(f.month), int(f.day),
                  int(f.hour), int(f.minute), int(f.second), milliseconds);
    return text;
}

bool GDataHelper::updateFile(GDriveSession* session, GDataDocBase* document, const String* localPath,
                             GDataUpdateFileNotifier* notifier) {
    // The new version is what the file holds now: read once, before anything is sent.
    Ref<Data> snapshot = CR::ReadDataFromFile(localPath);
    GDriveClient* client = GDriveSession::GetService();
    const std::string fileId = document ? gdataText(document->m_pDriveFile.get(), "id") : std::string();
    if (!snapshot || !client || fileId.empty()) {
        gdataFailNow(notifier, snapshot ? kCloudHTTPBadAnswer : kCloudHTTPFile);
        return true;
    }
    Ref<MutableDictionary> record = gdataCopy(document->m_pDriveFile.get());
    const bool native = gdataText(record.get(), "downloadUrl").empty();
    const std::string mimeType = gdataUTF8(CR::GetFileMimeType(localPath).get());
    if (native) record->setObjectForKey(String::fromUTF8(mimeType), String::fromUTF8("mimeType"));
    record->setObjectForKey(String::fromUTF8(RFC3339Text(Date::currentTimeIntervalSinceReferenceDate())),
                            String::fromUTF8("modifiedDate"));
    Ref<GDataUpdateFileNotifier> held(notifier);
    Ref<GDriveSession> keptSession(session);
    client->updateFile(
        fileId, record.get(), snapshot.get(), mimeType, native, true,
        [held, keptSession](Ref<MutableDictionary> file, int32_t error) {
            GDataDocBase* item = held->m_pFileItem.get();
            if (error || !file) {
                // The held record stays as it was.
                Ref<GDataError> failed = GDataError::init(error ? error : kCloudHTTPBadAnswer);
                held->FinishedWithError(failed.get());
                return;
            }
            item->m_pDriveFile = file;
            if (auto* size = cast<Number>(file->objectForKey(String::fromUTF8("quotaBytesUsed").get())))
                item->setFileSize(uint64_t(std::max<int64_t>(0, size->longLongValue())));
            else if (auto* text = cast<String>(file->objectForKey(String::fromUTF8("quotaBytesUsed").get())))
                item->setFileSize(std::strtoull(text->toUTF8().c_str(), nullptr, 10));
            const std::string modified = gdataText(file.get(), "modifiedDate");
            if (!modified.empty()) item->setModifiedTime(GDataDateFromText(modified));
            held->Finished();
        });
    return true;
}

bool GDataHelper::renameFile(GDriveSession* session, GDataDocBase* item, const String* newName,
                             GDataRenameFileNotifier* notifier) {
    notifier->m_psName = newName ? String::create(newName->view()) : nullptr;
    return doRenameDocBase(session, item, newName, notifier);
}

bool GDataHelper::doRenameDocBase(GDriveSession* session, GDataDocBase* item, const String* newName,
                                  GDataNotifier* notifier) {
    GDriveClient* client = GDriveSession::GetService();
    const std::string fileId = item ? gdataText(item->m_pDriveFile.get(), "id") : std::string();
    if (!client || fileId.empty() || !newName) {
        gdataFailNow(notifier, kCloudHTTPBadAnswer);
        return false;
    }
    item->m_pDriveFile->setObjectForKey(String::create(newName->view()), String::fromUTF8("title"));
    Ref<GDataNotifier> held(notifier);
    Ref<GDriveSession> keptSession(session);
    Ref<MutableDictionary> record = item->m_pDriveFile;
    client->patchFile(fileId, record.get(), [held, keptSession, record](Ref<MutableDictionary>, int32_t error) {
        keptSession->fetchEntryTicketFinishedWithEntry(record.get(), held.get(), error);
    });
    return false;
}

bool GDataHelper::deleteFile(GDriveSession* session, GDataFolder*, GDataDocBase* document,
                             GDataDeleteFileNotifier* notifier) {
    GDriveClient* client = GDriveSession::GetService();
    const std::string fileId = document ? gdataText(document->m_pDriveFile.get(), "id") : std::string();
    if (!client || fileId.empty()) {
        gdataFailNow(notifier, kCloudHTTPBadAnswer);
        return true;
    }
    Ref<GDataNotifier> held(notifier);
    Ref<GDriveSession> keptSession(session);
    Ref<MutableDictionary> record = document->m_pDriveFile;
    client->deleteFile(fileId, [held, keptSession, record](int32_t error) {
        keptSession->fetchEntryTicketFinishedWithEntry(record.get(), held.get(), error);
    });
    return true;
}

bool GDataHelper::deleteFolder(GDriveSession* session, GDataFolder* rootFolder, GDataFolder* folder,
                               GDataDeleteFolderNotifier* notifier) {
    notifier->m_pRootFolder = rootFolder;
    GDriveClient* client = GDriveSession::GetService();
    const std::string fileId = folder ? gdataText(folder->m_pDriveFile.get(), "id") : std::string();
    if (!client || fileId.empty()) {
        gdataFailNow(notifier, kCloudHTTPBadAnswer);
        return false;
    }
    Ref<GDataNotifier> held(notifier);
    Ref<GDriveSession> keptSession(session);
    Ref<GDataFolder> keptFolder(folder);
    Ref<GDataFolder> keptRoot(rootFolder);
    Ref<MutableDictionary> record = folder->m_pDriveFile;
    client->deleteFile(fileId, [held, keptSession, keptFolder, keptRoot, record](int32_t error) {
        keptSession->fetchEntryTicketFinishedWithEntry(record.get(), held.get(), error);
    });
    return false;
}

bool GDataHelper::createFolder(GDriveSession* session, GDataFolder* rootFolder, GDataFolder* parent, const String* name,
                               GDataCreateFolderNotifier* notifier, StorageService* service) {
    GDriveClient* client = GDriveSession::GetService();
    if (!client || !name) {
        gdataFailNow(notifier, kCloudHTTPBadAnswer);
        return false;
    }
    Ref<MutableDictionary> record = MutableDictionary::create();
    record->setObjectForKey(String::create(name->view()), String::fromUTF8("title"));
    record->setObjectForKey(String::fromUTF8(kGDataFolderMimeType), String::fromUTF8("mimeType"));
    gdataSetParents(record.get(), rootFolder, parent);
    Ref<GDataNotifier> held(notifier);
    Ref<GDriveSession> keptSession(session);
    Ref<StorageService> keptService(service);
    Ref<GDataFolder> keptParent(parent);
    client->insertFile(record.get(), nullptr, std::string(), false,
                       [held, keptSession, keptService, keptParent](Ref<MutableDictionary> file, int32_t error) {
                           keptSession->uploadTicketFinishedWithEntry(file.get(), held.get(), keptService.get(), error);
                       });
    return false;
}

}  // namespace tsr
