#pragma once
// Signing in to a storage service with OAuth 2.0 from a native application (RFC 8252), with a
// proof key (RFC 7636): a listener on 127.0.0.1 at a port of the system's choosing takes the one
// redirect the service's authorisation page sends the browser to; the answer's state must be the
// random one sent, and its code is exchanged for tokens at the token address with the proof key's
// verifier. The tokens go to a token store (the key file), never to the settings.
//
// The authorisation page is opened through the page opener the application installs (the browser
// host opens it in a new tab); tests install their own. The sign-in stops by itself after one
// redirect or when its time runs out (5 minutes). Start and results on the main thread; the
// listener runs on a thread of its own.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "CloudSDK/Services/CloudKeychainManager.h"
#include "platform/foundation/Object.h"

namespace tsr {

struct OAuthSignInSettings {
    std::string authorizationURL;  // the service's authorisation page
    std::string tokenURL;  // where the code is exchanged
    std::string clientId;
    std::string clientSecret;  // sent with the exchange when not empty
    std::string scope;  // sent when not empty
    std::string itemName;  // the token store's item for this account
};

class OAuthLoopbackSignIn : public Object {
public:
    // True when the page was taken. Set once by the application (any thread before a sign-in).
    using PageOpener = std::function<bool(const std::string& url)>;
    static void setPageOpener(PageOpener opener);

    // Empty error: signed in, the tokens saved in the store. Otherwise what went wrong.
    using Completion = std::function<void(const std::string& error)>;

    static constexpr double kDefaultTimeLimit = 300;

    OAuthLoopbackSignIn(OAuthSignInSettings settings, Ref<OAuthTokenKeychain> store);
    ~OAuthLoopbackSignIn() override;

    // Starts listening and opens the authorisation page; false (nothing reported later) when no
    // port could be had or no page opener took the page.
    bool start(Completion completion, double timeLimitSeconds = kDefaultTimeLimit);
    // Ends a sign-in under way; its completion hears "cancelled".
    void cancel();

    // While running: the address the service redirects to, and the authorisation page's address.
    const std::string& redirectURI() const { return m_sRedirectURI; }
    const std::string& authorizationPage() const { return m_sAuthorizationPage; }

    // The proof key's challenge of a verifier: BASE64URL(SHA-256(verifier)), no padding.
    static std::string codeChallengeForVerifier(const std::string& verifier);

    struct Listener;

private:
    // Main thread: the redirect's query arrived (or the time ran out: an error).
    void redirectArrived(const std::string& query, const std::string& failure);
    void exchangeCode(const std::string& code);
    void finish(const std::string& error);

    OAuthSignInSettings m_Settings;
    Ref<OAuthTokenKeychain> m_pStore;
    Completion m_Completion;
    std::string m_sState;
    std::string m_sVerifier;
    std::string m_sRedirectURI;
    std::string m_sAuthorizationPage;
    std::shared_ptr<Listener> m_pListener;
    Ref<Object> m_pExchangeClient;
    bool m_bFinished = false;
};

}  // namespace tsr
