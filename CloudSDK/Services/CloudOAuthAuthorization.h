#pragma once
// An OAuth 2.0 authorisation of a storage account: who the application is, where its tokens come
// from, and the tokens (kept by the plain token store it is, in the key file under its item
// name). Before a request it makes the access token good: at once when it still is, else by the
// refresh-token grant at the token address; requests asking while a refresh runs wait for it.
// The key file is written again only when the refresh token changed.
//
// Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "CloudSDK/Services/CloudKeychainManager.h"
#include "platform/net/HTTPClient.h"

namespace tsr {

class CloudOAuthAuthorization : public OAuthTokenKeychain {
public:
    static constexpr double kRefreshTimeout = 30;

    std::string m_sProviderName;
    std::string m_sTokenURL;
    std::string m_sRedirectURI;
    std::string m_sClientId;
    std::string m_sClientSecret;
    std::string m_sScope;
    std::string m_sItemName;

    // Holds an access token, or a refresh token to get one with.
    bool canAuthorize();
    // done(true) when the access token is good (refreshed first when it has run out), done(false)
    // when there is none to be had. At once when no refresh is needed.
    void authorizeRequest(std::function<void(bool)> done);
    bool refreshing() const { return m_pRefreshClient != nullptr; }
    // Why the last authorisation that failed did: 401 when there was no token or the token address
    // refused the renewal, else how the renewal's request failed (a CloudHTTPErrorCode: the server
    // could not be reached, or answered with a failure of its own), which is no refused token.
    int32_t lastFailure() const { return m_LastFailure; }

private:
    void refreshFinished(bool succeeded);

    int32_t m_LastFailure = 401;
    Ref<HTTPClient> m_pRefreshClient;
    std::vector<std::function<void(bool)>> m_Waiters;
};

}  // namespace tsr
