#pragma once
// The storage service of Box accounts: lists folders, downloads, uploads (new files and new
// versions), renames and deletes files and makes and deletes folders through BoxClient, and signs
// in through the session's browser sign-in, reacting to the session's three notifications.
//
// The refresh token is the account's token: kept in the key file under the account (the settings
// hold no token), stored again whenever the session reports a different one. Names given for a
// rename or an upload must not hold "/" or NUL, so that a crafted name cannot address another item.
#include <cstdint>

#include "CloudSDK/Services/Box/BoxClient.h"
#include "CloudSDK/Services/Box/BoxV2Items.h"
#include "CloudSDK/Services/StorageService.h"

namespace tsr {

class BoxV2Service;

// The sign-in "screen": the browser shows the page; this controller stands for it on the file
// browser's stack while the sign-in runs.
class BoxAuthorizationViewController : public UIViewController {
public:
    BoxAuthorizationViewController(std::string authorizationURL, bool modal)
        : m_sURL(std::move(authorizationURL)), m_bModal(modal) {}
    const std::string& authorizationURL() const { return m_sURL; }
    bool modal() const { return m_bModal; }
    Ref<OAuthLoopbackSignIn> m_pSignIn;

private:
    std::string m_sURL;
    bool m_bModal;
};

class BoxV2Service : public StorageService {
public:
    static constexpr double kSignInScreenDelay = 0.5;
    static constexpr const char* kRootIdentifier = "0";

    ~BoxV2Service() override;
    const char* serviceClassName() const override { return "BoxV2Service"; }
    void setup() override;
    void Logout() override;

    static Ref<String> boxV2ClientId();
    static Ref<String> boxV2ClientSecret();
    Ref<String> keyChainItemName() const;

    BoxV2Folder* rootFolder() const { return m_pRootFolder.get(); }
    void setM_pRootFolder(BoxV2Folder* folder) { m_pRootFolder = Ref<BoxV2Folder>(folder); }
    // The account's refresh token (kept as its token in the key file).
    Ref<String> refreshToken() const { return authToken(); }
    void setM_psRefreshToken(const String* token) { setAuthToken(token); }
    bool notificationsAdded() const { return m_bNotificationsAdded; }
    UIViewController* shadowViewController() const { return m_pShadowViewController.get(); }
    BoxAuthorizationViewController* authorizationViewController() const { return m_pAuthorizationViewController.get(); }

    bool loadFilesInBackground(bool modal) override;
    void loadFolderContents(BoxV2Folder* folder);
    // A listing's entries as children of the folder (files and folders; other types skipped).
    void folderListed(BoxV2Folder* folder, const Array* entries);
    Ref<MutableArray> enumerateFiles(CloudBaseItem* folder) override;
    bool itemExists(const String* name, bool isFolder, CloudBaseItem* folder) override;
    bool renameFile(CloudBaseItem* item, const String* newName) override;
    bool createFolder(const String* name, CloudBaseItem* folder) override;
    bool deleteFolder(CloudBaseItem* folder) override;
    bool loadFile(CloudBaseItem* item, Ref<String>* localPath) override;
    bool saveFile(const String* localPath, const String* name, CloudBaseItem* item, Object* folder) override;
    bool deleteFile(CloudBaseItem* item) override;
    void putFileFinished(CloudBaseItem* newItem);
    void reportError(BoxError* error);
    // The text reportError shows for an error (none for one that is dropped).
    static Ref<String> errorText(BoxError* error);
    void setDocumentProperties(BoxV2Document* document, const Dictionary* entry);
    void setFolderProperties(BoxV2Folder* folder, const Dictionary* entry);
    void saveViewController(UIViewController* screen) { setViewController(screen); }

    // Sign-in.
    void boxAPIInitiateLogin(const Dictionary* notification);
    void loadBoxAuthenticateVC();
    void boxAPIAuthenticated(const Dictionary* notification);
    void boxAPIAuthenticatedMainThread(const Dictionary* notification);
    void boxAPITokensDidRefresh(const Dictionary* notification);
    void authorizationViewControllerDidCancel();

    static bool isSafeName(const String* name);

private:
    void observeSession();
    BoxClient* client();

    Ref<BoxV2Folder> m_pRootFolder;
    bool bFileSaved = false;
    bool m_bAuthenticationScreenIsModal = false;
    bool m_bNotificationsAdded = false;
    Ref<UIViewController> m_pShadowViewController;
    Ref<BoxAuthorizationViewController> m_pAuthorizationViewController;
    uint64_t m_uiObservers[3] = {0, 0, 0};
    Ref<BoxClient> m_pClient;
};

void RegisterBoxV2ServiceClass();

}  // namespace tsr
