#pragma once
// The OAuth 2.0 authorisation of a Huddle account: signed in through the loopback sign-in (the
// authorisation page opened in the browser, the code exchanged at the sign-in host's "/token"),
// kept in the key file under the product's item name between runs, and refreshed with the
// refresh-token grant at "/refresh" before a request when the access token has run out. The
// client identifier and secret are the application's (CloudServiceIdProtocol), never compiled in.
//
// Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "CloudSDK/Services/CloudOAuthAuthorization.h"
#include "CloudSDK/Services/OAuthLoopbackSignIn.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"
#include "platform/net/HTTPClient.h"
#include "platform/ui/UIViewController.h"

namespace tsr {

// Told how a sign-in ended (implemented by the account's HuddleService, which must be an Object).
class HuddleSessionDelegate {
public:
    virtual ~HuddleSessionDelegate() = default;
    virtual void authenticated() = 0;
    // True for a real failure, false when the user gave the sign-in up.
    virtual void authenticationFailed(bool failed) = 0;
    virtual UIViewController* getViewController() = 0;
    virtual void saveViewController(UIViewController* viewController) = 0;
};

// Told whether a request may go out with the current access token (a request of HuddleClient).
class HuddleAuthDelegate {
public:
    virtual ~HuddleAuthDelegate() = default;
    virtual void authCompleted(bool flag) = 0;
    virtual void authFailed() = 0;
};

// The authorisation: who the application is, where tokens come from, and the tokens.
using HuddleAuthorization = CloudOAuthAuthorization;

class HuddleSession : public Object {
public:
    static constexpr const char* kServiceProviderName = "Huddle Service";
    static constexpr const char* kDefaultSignInHost = "login.huddle.net";
    static constexpr const char* kRedirectURI = "veltrane://huddleoauth2";
    static constexpr double kSignInScreenDelay = 0.5;
    static constexpr int32_t kSignInClosedByUser = -1000;

    // The sign-in host (with a port when not 443); tests point it at their loopback server.
    static void setSignInHostForTesting(std::string host);
    static std::string signInHost();
    static std::string tokenURL();
    static std::string authorizationURL();
    static std::string refreshURL();

    static Ref<HuddleSession> init(Object* target);
    explicit HuddleSession(Object* target);
    ~HuddleSession() override;

    // "<product code>Huddle".
    static Ref<String> keyChainItemName();
    static Ref<String> huddleClientId();
    static Ref<String> huddleClientSecret();

    Ref<HuddleAuthorization> authForService();
    void setAuth(HuddleAuthorization* auth);
    void setRefreshURL();
    HuddleAuthorization* getAuth() const { return m_pAuth.get(); }
    Ref<String> accessToken() const;

    static void saveAuthToKeychainForName(HuddleAuthorization* auth);
    static void removeAuthFromKeychainForName();

    void HuddleOAuth2Authenticate(bool modal);
    void InternalHuddleOAuth2Authenticate(HuddleAuthorization* auth);
    // The sign-in ended: an empty error is success, "cancelled" the user's giving up.
    void signInFinished(HuddleAuthorization* auth, const std::string& error);
    // Calls the client's authCompleted when the access token is good (refreshing it first when it
    // has run out), its authFailed when it is not. Refreshes asked for while one runs wait for it.
    void refreshTokenIfNecessary(Object* client);

    // The sign-in under way, if any (the page a browser would be sent to).
    OAuthLoopbackSignIn* signInForTesting() const { return m_pSignIn.get(); }
    bool authenticationScreenIsModal() const { return m_bAuthenticationScreenIsModal; }

private:
    HuddleSessionDelegate* delegate() const;

    WeakRef<Object> m_Delegate;
    Ref<UIViewController> m_pSavedViewController;
    Ref<HuddleAuthorization> m_pAuth;
    bool m_bAuthenticationScreenIsModal = false;
    Ref<OAuthLoopbackSignIn> m_pSignIn;
};

}  // namespace tsr
