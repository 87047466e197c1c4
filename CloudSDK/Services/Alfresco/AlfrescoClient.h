#pragma once
// The Alfresco account's sign-in: each time the top level is listed without a connection it
// decides whether the stored tokens serve as they are, must be refreshed first, or whether the
// user signs in again in the browser (the loopback sign-in, shown as a screen on the file
// browser). It holds the connection (the repository client with a taken token) and runs each
// storage operation at once or after a token refresh. Main thread only.
#include <functional>
#include <string>

#include "CloudSDK/Services/Alfresco/AlfrescoRepositoryClient.h"
#include "CloudSDK/Services/Alfresco/AlfrescoSDKKeychain.h"
#include "CloudSDK/Services/OAuthLoopbackSignIn.h"
#include "platform/ui/UIViewController.h"

namespace tsr {

// A prepared call of one of the storage service's operation bodies with its arguments.
class AlfrescoInvocation : public Object {
public:
    void setBody(std::function<void()> body) { m_Body = std::move(body); }
    void invoke() {
        if (m_Body) m_Body();
    }

private:
    std::function<void()> m_Body;
};

class AlfrescoSessionDelegate {
public:
    virtual ~AlfrescoSessionDelegate() = default;
    virtual void authenticated() = 0;
    virtual void authenticationFailed(const std::string& error) = 0;
    virtual UIViewController* getViewController() = 0;
    virtual void saveViewController(UIViewController* screen) = 0;
};

// Stands for the browser's sign-in page on the file browser while the sign-in runs.
class AlfrescoAuthorizationViewController : public UIViewController {
public:
    Ref<OAuthLoopbackSignIn> m_pSignIn;
};

class AlfrescoClient : public Object {
public:
    static constexpr double kSignInScreenDelay = 0.5;
    static constexpr const char* kDefaultAuthorizationURL = "https://api.alfresco.com/auth/oauth/versions/2/authorize";
    static constexpr const char* kDefaultTokenURL = "https://api.alfresco.com/auth/oauth/versions/2/token";
    static void setSignInURLsForTesting(std::string authorizationURL, std::string tokenURL);
    static std::string authorizationURL();
    static std::string tokenURL();
    // Tests put their own repository client in place of the HTTP one.
    using RepositoryFactory = std::function<Ref<AlfrescoRepositoryClient>()>;
    static void setRepositoryFactoryForTesting(RepositoryFactory factory);

    static Ref<AlfrescoClient> init(AlfrescoSessionDelegate* owner);
    ~AlfrescoClient() override;

    void authenticateCloudWithOAuth(bool modal);
    void performUserAuthentication(Ref<AlfrescoInvocation> operation);
    void performUserAuthenticationInternal(Ref<AlfrescoInvocation> operation);
    void connectWithOAuthData(Object* data, bool userDidAuthenticate, Ref<AlfrescoInvocation> operation);
    void oauthLoginDidFailWithError(const std::string& error);
    void popFileList(const std::string& error);
    // False: the operation ran at once; true: it waits for a token refresh.
    bool performAlfrescoOperation(AlfrescoInvocation* operation);
    void refreshAccessToken(Ref<AlfrescoInvocation> operation);
    void removeAuthFromKeychainForName();
    // The owner is going: nothing more is told to it.
    void forgetOwner() { m_Delegate = nullptr; }

    AlfrescoSessionDelegate* m_Delegate_() const { return m_Delegate; }
    UIViewController* m_pSavedViewController_() const { return m_pSavedViewController.get(); }
    AlfrescoRepositoryClient* m_pSession_() const { return m_pSession.get(); }
    void setM_pSession(AlfrescoRepositoryClient* session) { m_pSession = Ref<AlfrescoRepositoryClient>(session); }
    AlfrescoSDKKeychain* m_pKeychain_() const { return m_pKeychain.get(); }
    AlfrescoRepositoryClient* m_pAlfrescoSitesService_() const { return m_pAlfrescoSitesService.get(); }
    AlfrescoRepositoryClient* m_pAlfrescoDocumentFolderService_() const {
        return m_pAlfrescoDocumentFolderService.get();
    }
    AlfrescoRepositoryClient* m_pAlfrescoVersionService_() const { return m_pAlfrescoVersionService.get(); }
    bool m_bAuthenticationScreenIsModal_() const { return m_bAuthenticationScreenIsModal; }
    AlfrescoAuthorizationViewController* signInScreen() const { return m_pSignInScreen.get(); }

private:
    void signInFinished(const std::string& error, Ref<AlfrescoInvocation> operation);

    AlfrescoSessionDelegate* m_Delegate = nullptr;
    Ref<UIViewController> m_pSavedViewController;
    Ref<AlfrescoRepositoryClient> m_pSession;
    Ref<AlfrescoSDKKeychain> m_pKeychain;
    Ref<AlfrescoRepositoryClient> m_pAlfrescoSitesService;
    Ref<AlfrescoRepositoryClient> m_pAlfrescoDocumentFolderService;
    Ref<AlfrescoRepositoryClient> m_pAlfrescoVersionService;
    bool m_bAuthenticationScreenIsModal = false;
    Ref<AlfrescoAuthorizationViewController> m_pSignInScreen;
};

}  // namespace tsr
