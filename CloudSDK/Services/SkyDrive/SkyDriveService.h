#pragma once
// The storage service of SkyDrive accounts. The account stores no credentials (its form has a
// description alone, and adding it checks nothing): the first listing opens a client, which signs
// in with the service's own pages unless it keeps a sign-in from before (in the key file).
// Everything goes through SkyDriveClient; each request carries a record (or, for a listing, the
// folder) as its state, and the answer continues by the kind of that state.
//
// Names given for a rename or an upload must not hold "/" or NUL, so that a crafted name cannot
// address another item. A download is written beside the local copy and replaces it only when
// complete.
#include <cstdint>
#include <string>
#include <vector>

#include "CloudSDK/Services/SkyDrive/SkyDriveClient.h"
#include "CloudSDK/Services/SkyDrive/SkyDriveItems.h"
#include "CloudSDK/Services/StorageService.h"

namespace tsr {

class SkyDriveService : public StorageService, public SkyDriveListener {
public:
    static constexpr const char* kRootId = "me/skydrive";
    static constexpr const char* kRootName = "SkyDrive";

    ~SkyDriveService() override;
    const char* serviceClassName() const override { return "SkyDriveService"; }
    void setup() override;
    void checkCredentials() override {}
    bool supportEncryptedFiles() override { return true; }
    void Logout() override;

    static Ref<String> skyDriveKey();
    // The key file's item of this account's sign-in.
    Ref<String> keyChainItemName() const;
    const std::vector<std::string>& scopes() const { return m_Scopes; }
    SkyDriveFolder* rootFolder() const { return m_pRootFolder.get(); }
    const CloudBaseItem* latestTopFolder() const override { return m_pRootFolder.get(); }
    SkyDriveClient* client() const { return m_pClient.get(); }

    bool loadFilesInBackground(bool force) override;

    // --- the folder tree and the files (SkyDriveService_Files.cpp) ---
    void loadFolderContents(SkyDriveFolder* folder);
    Ref<MutableArray> enumerateFiles(CloudBaseItem* folder) override;
    bool itemExists(const String* name, bool isFolder, CloudBaseItem* folder) override;
    bool createFolder(const String* name, CloudBaseItem* parentFolder) override;
    bool deleteFolder(CloudBaseItem* folder) override;
    bool deleteFile(CloudBaseItem* item) override;
    bool renameFile(CloudBaseItem* item, const String* newName) override;
    bool loadFile(CloudBaseItem* item, Ref<String>* localPath) override;
    bool saveFile(const String* localPath, const String* name, CloudBaseItem* item, Object* folder) override;

    void putFileFinished(CloudBaseItem* item);
    void updateFileFinished(CloudBaseItem* item) override;

    // "YYYY-MM-DDTHH:MM:SS+hhmm" (or "-hhmm") as that time in UTC, the offset not applied; any
    // other text gives none.
    static Ref<Date> DateFromISO8601String(const String* text);
    // The entries of a listing answer appended to the folder ("folder"/"album" as folders,
    // "file"/"photo" as files, other types nothing; records without a name or an id are skipped).
    void addListedEntries(SkyDriveFolder* folder, const Dictionary* answer);
    static bool isSafeName(const String* name);

    // --- the client's callbacks ---
    void authCompleted(SkyDriveConnectionStatus status, SkyDriveConnectSession* session,
                       const String* userState) override;
    void authFailed(SkyDriveError* error, const String* userState) override;
    void operationSucceeded(SkyDriveOperation* operation) override;
    void operationFailed(SkyDriveError* error, SkyDriveOperation* operation) override;
    void downloadProgressed(double progress, const Data* bytes, SkyDriveOperation* operation) override;
    void uploadProgressed(double, SkyDriveOperation*) override {}

private:
    void openClient(const char* userState);
    void reloadScreen();
    void listingAnswered(SkyDriveFolder* folder, const Dictionary* answer);
    void uploadAnswered(SkyDriveUploadFileHelper* record, const Dictionary* answer);
    void reportError(SkyDriveError* error);
    void reportSaveError(const char* message);

    std::vector<std::string> m_Scopes;
    Ref<SkyDriveFolder> m_pRootFolder;
    WeakRef<UIViewController> m_pSavedViewController;
    Ref<SkyDriveClient> m_pClient;
};

void RegisterSkyDriveServiceClass();

}  // namespace tsr
