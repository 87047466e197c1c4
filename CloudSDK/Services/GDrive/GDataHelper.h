#pragma once
// The Drive requests of the adapter, each started with its notifier (GDataNotifiers.h), which
// hears the outcome once. The completions hold the notifier, the session and the service until
// they have run.
#include <cstdint>
#include <string>

#include "CloudSDK/Services/GDrive/GDataItems.h"
#include "CloudSDK/Services/GDrive/GDataNotifiers.h"
#include "CloudSDK/Services/GDrive/GDriveSession.h"

namespace tsr {

class GoogleService;

class GDataHelper {
public:
    static Ref<GDriveSession> createGDriveSession(Object* delegate);
    static bool getFoldersAndFiles(GDriveSession* session, uint32_t mask, GDataGetFoldersAndFilesNotifier* notifier,
                                   const std::string& folderId, StorageService* service);
    static bool doGetFoldersAndFiles(GDriveSession* session, uint32_t mask, GDataGetFoldersAndFilesNotifier* notifier,
                                     const std::string& folderId, StorageService* service);
    static bool getFileContents(GDriveSession* session, GDataDocBase* document, const String* localPath,
                                GDataGetFileContentsNotifier* notifier);
    static bool IsGoogleConvertibleMimeType(const std::string& mimeType);
    // The export type of a native document's MIME type; empty for any other.
    static std::string ExportMimeType(const std::string& mimeType);
    static bool putFile(GDriveSession* session, GDataFolder* rootFolder, GDataFolder* folder, const String* localPath,
                        const String* name, GDataPutFileNotifier* notifier, GoogleService* service);
    static bool updateFile(GDriveSession* session, GDataDocBase* document, const String* localPath,
                           GDataUpdateFileNotifier* notifier);
    static bool renameFile(GDriveSession* session, GDataDocBase* item, const String* newName,
                           GDataRenameFileNotifier* notifier);
    static bool doRenameDocBase(GDriveSession* session, GDataDocBase* item, const String* newName,
                                GDataNotifier* notifier);
    static bool deleteFile(GDriveSession* session, GDataFolder* rootFolder, GDataDocBase* document,
                           GDataDeleteFileNotifier* notifier);
    static bool deleteFolder(GDriveSession* session, GDataFolder* rootFolder, GDataFolder* folder,
                             GDataDeleteFolderNotifier* notifier);
    static bool createFolder(GDriveSession* session, GDataFolder* rootFolder, GDataFolder* parent, const String* name,
                             GDataCreateFolderNotifier* notifier, StorageService* service);
    // "yyyy-MM-ddTHH:mm:ss.SSSZ" of a date in GMT.
    static std::string RFC3339Text(double secondsSinceReferenceDate);
};

}  // namespace tsr
