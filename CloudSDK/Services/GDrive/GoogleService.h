/*
 * Declares a service that is also the delegate of its own session, so sign-in results come back to
 * the object that asked for them. Loading enters at loadFilesInBackground(), which needs a session
 * before it goes on to loadFiles(); the other operations create the session themselves when none
 * is held. The screen used for the sign-in is the one the base class keeps.
 */
#pragma once
// The storage service of Google Drive accounts: its session and sign-in, the root of the item
// tree, each storage operation turned into a Drive request with its notifier, and the session's
// sign-in reports. The account's switch "convert" makes new office files native on upload.
#include <cstdint>

#include "CloudSDK/Services/GDrive/GDataHelper.h"
#include "CloudSDK/Services/GDrive/GDataItems.h"
#include "CloudSDK/Services/GDrive/GDriveSession.h"
#include "CloudSDK/Services/StorageService.h"

namespace tsr {

class GoogleService : public StorageService, public GDriveSessionDelegate {
public:
    ~GoogleService() override;
    const char* serviceClassName() const override { return "GoogleService"; }
    void takeOverLegacyRecord(const RedundantCloudService* legacy) override;

    static Ref<String> googleClientId();
    static Ref<String> googleClientSecret();
    static void removeGoogleAuthFromKeyChain();

    bool convertFlag() const;
    void setConvertFlag(bool on);
    bool supportsTextFiles() override { return false; }
    bool alwaysProvidesFileSizes() override { return false; }
    bool supportEncryptedFiles() override { return false; }

    GDriveSession* session();
    // Null when no session is held; unlike session(), this never creates one.
    GDriveSession* heldSession() const { return m_pSession.get(); }
    void setSession(GDriveSession* session) { m_pSession = Ref<GDriveSession>(session); }
    void closeSession() override;
    void Logout() override;
    GDataFolder* rootFolder() const { return m_pGRootFolder.get(); }
    const CloudBaseItem* latestTopFolder() const override { return m_pGRootFolder.get(); }

    bool loadFilesInBackground(bool reload) override;
    // Does the listing without checking for an enabled account or a finished sign-in;
    // loadFilesInBackground() makes those checks first.
    bool loadFiles(bool reload);
    void loadFolderContents(GDataFolder* folder);
    Ref<MutableArray> enumerateFiles(CloudBaseItem* folder) override;
    bool itemExists(const String* name, bool isFolder, CloudBaseItem* folder) override;
    bool loadFile(CloudBaseItem* item, Ref<String>* localPath) override;
    bool saveFile(const String* localPath, const String* name, CloudBaseItem* item, Object* folder) override;
    bool renameFile(CloudBaseItem* item, const String* newName) override;
    bool createFolder(const String* name, CloudBaseItem* parentFolder) override;
    bool deleteFolder(CloudBaseItem* folder) override;
    bool deleteFile(CloudBaseItem* item) override;
    void startNewConnection() override;
    void checkCredentials() override;
    void putFileFinished(CloudBaseItem* newItem);

    void authenticated() override;
    void authenticationFailed(bool failed) override;
    UIViewController* getViewController() override { return viewController(); }
    void saveViewController(UIViewController* screen) override { setViewController(screen); }

private:
    // Null until the first listing and again after startNewConnection().
    Ref<GDataFolder> m_pGRootFolder;
    // Null means that the next background load has to sign in. Logout(), closeSession() and a
    // failed sign-in all clear it.
    Ref<GDriveSession> m_pSession;
};

void RegisterGoogleServiceClass();

}  // namespace tsr
