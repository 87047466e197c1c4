#pragma once
// The storage service of Dropbox accounts. Every operation becomes one request object started on
// a fresh client of the account's session; while the session is not linked the request is parked
// and the link flow (the browser sign-in) runs first. A parked request runs once, for the account
// that parked it, when the sign-in has linked that account's session; a cancelled or failed
// sign-in drops it and leaves the file list.
//
// Names given for a rename or an upload must not hold "/" or NUL: such a name would address
// another item, so the operation is refused.
#include <cstdint>

#include "CloudSDK/Services/Dropbox/DropboxItems.h"
#include "CloudSDK/Services/StorageService.h"

namespace tsr {

class DropboxNotifier;

class DropboxService : public StorageService {
public:
    static constexpr const char* kAccessRoot = "dropbox";
    static constexpr double kPopDelay = 1.0;

    ~DropboxService() override;
    const char* serviceClassName() const override { return "DropboxService"; }
    void setup() override;

    static Ref<String> dropboxClientId();
    static Ref<String> dropboxClientSecret();
    // The key file's item of this account's tokens.
    Ref<String> keyChainItemName() const;

    DropboxSession* session();
    void setSession(DropboxSession* session) { m_pSession = Ref<DropboxSession>(session); }
    void closeSession() override { m_pSession = nullptr; }
    DropboxFolder* rootFolder() const { return m_pRootFolder.get(); }
    bool observerAdded() const { return m_bObserverAdded; }

    bool InitiateRequest(DropboxNotifier* request);
    bool loadFilesInBackground(bool reload) override;
    Ref<MutableArray> enumerateFiles(CloudBaseItem* folder) override;
    bool itemExists(const String* name, bool isFolder, CloudBaseItem* folder) override;
    bool loadFile(CloudBaseItem* item, Ref<String>* localPath) override;
    bool saveFile(const String* localPath, const String* name, CloudBaseItem* item, Object* folder) override;
    bool renameFile(CloudBaseItem* item, const String* newName) override;
    bool createFolder(const String* name, CloudBaseItem* folder) override;
    bool deleteFolder(CloudBaseItem* folder) override;
    bool deleteFile(CloudBaseItem* item) override;
    void checkCredentials() override;
    void checkCredentialsIfRequiredWithResultCallback(Object* target, StorageSelector action, UIViewController* screen);
    bool supportEncryptedFiles() override { return true; }

    void getFilesFinished(CloudBaseItem* folder) override;
    void putFileFinished(CloudBaseItem* newItem);
    void processAuthenticationResponse();
    // The session refused the account's authorisation: the alert, nothing else.
    void sessionDidReceiveAuthorizationFailure(const String* userId);

    // Whether a name may be sent as one path component.
    static bool isSafeName(const String* name);
    // The request waiting for a sign-in, and whose it is (tests).
    static DropboxNotifier* parkedRequest();

private:
    Ref<DropboxSession> m_pSession;
    Ref<DropboxFolder> m_pRootFolder;
    bool m_bObserverAdded = false;
    uint64_t m_uiObserverToken = 0;
};

void RegisterDropboxServiceClass();

}  // namespace tsr
