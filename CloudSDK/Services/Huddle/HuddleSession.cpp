#include "CloudSDK/Services/Huddle/HuddleSession.h"

#include <mutex>
#include <utility>

#include "CloudSDK/CloudServiceSDK.h"
#include "CloudSDK/Services/CloudHTTPAnswers.h"
#include "platform/foundation/Dictionary.h"
#include "platform/foundation/RunLoop.h"

namespace tsr {

namespace {

std::mutex gHuddleSignInHostLock;
std::string gHuddleSignInHost;

std::string huddleText(const String* text) { return text ? text->toUTF8() : std::string(); }

std::string huddleFormValue(const std::string& text) { return CloudFormEncodeValue(String::fromUTF8(text))->toUTF8(); }

// What the sign-in reports when the user closed the page's tab or gave the sign-in up.
constexpr const char* kHuddleSignInCancelled = "cancelled";

}  // namespace

bool HuddleAuthorization::canAuthorize() {
    const Ref<String> access = accessToken();
    const Ref<String> refresh = refreshToken();
    return (access && access->length() > 0) || (refresh && refresh->length() > 0);
}

void HuddleSession::setSignInHostForTesting(std::string host) {
    std::lock_guard<std::mutex> lock(gHuddleSignInHostLock);
    gHuddleSignInHost = std::move(host);
}

std::string HuddleSession::signInHost() {
    std::lock_guard<std::mutex> lock(gHuddleSignInHostLock);
    return gHuddleSignInHost.empty() ? std::string(kDefaultSignInHost) : gHuddleSignInHost;
}

std::string HuddleSession::tokenURL() { return "https://" + signInHost() + "/token"; }
std::string HuddleSession::authorizationURL() { return "https://" + signInHost() + "/request"; }
std::string HuddleSession::refreshURL() { return "https://" + signInHost() + "/refresh"; }

Ref<HuddleSession> HuddleSession::init(Object* target) { return make<HuddleSession>(target); }

HuddleSession::HuddleSession(Object* target) : m_Delegate(target) {}

HuddleSession::~HuddleSession() {
    if (m_pSignIn) m_pSignIn->cancel();
}

HuddleSessionDelegate* HuddleSession::delegate() const {
    Ref<Object> target = m_Delegate.lock();
    return dynamic_cast<HuddleSessionDelegate*>(target.get());
}

Ref<String> HuddleSession::keyChainItemName() {
    const Ref<String> code = CloudServiceSDK::sharedManager()->appProductCode();
    return String::fromUTF8(huddleText(code.get()) + "Huddle");
}

Ref<String> HuddleSession::huddleClientId() {
    CloudServiceIdProtocol* ids = CloudServiceSDK::sharedManager()->serviceIdDelegate();
    return ids ? ids->huddleClientId() : nullptr;
}

Ref<String> HuddleSession::huddleClientSecret() {
    CloudServiceIdProtocol* ids = CloudServiceSDK::sharedManager()->serviceIdDelegate();
    return ids ? ids->huddleClientSecret() : nullptr;
}

Ref<HuddleAuthorization> HuddleSession::authForService() {
    Ref<HuddleAuthorization> auth = make<HuddleAuthorization>();
    auth->m_sProviderName = kServiceProviderName;
    auth->m_sTokenURL = tokenURL();
    auth->m_sRedirectURI = kRedirectURI;
    auth->m_sClientId = huddleText(huddleClientId().get());
    auth->m_sClientSecret = huddleText(huddleClientSecret().get());
    return auth;
}

void HuddleSession::setAuth(HuddleAuthorization* auth) {
    m_pAuth = Ref<HuddleAuthorization>(auth);
    setRefreshURL();
}

void HuddleSession::setRefreshURL() {
    if (m_pAuth) m_pAuth->m_sTokenURL = refreshURL();
}

Ref<String> HuddleSession::accessToken() const { return m_pAuth ? m_pAuth->accessToken() : nullptr; }

void HuddleSession::saveAuthToKeychainForName(HuddleAuthorization* auth) {
    if (auth) auth->saveAuthentication(keyChainItemName().get(), auth->data());
}

void HuddleSession::removeAuthFromKeychainForName() {
    Ref<OAuthTokenKeychain> store = make<OAuthTokenKeychain>();
    store->clearAuthentication(keyChainItemName().get());
}

void HuddleSession::HuddleOAuth2Authenticate(bool modal) {
    HuddleSessionDelegate* target = delegate();
    if (!target) return;
    Ref<HuddleAuthorization> stored = authForService();
    stored->readAuthentication(keyChainItemName().get());
    if (stored->canAuthorize()) {
        setAuth(stored.get());
        target->authenticated();
        return;
    }
    Ref<HuddleAuthorization> fresh = authForService();
    fresh->m_sScope.clear();
    m_bAuthenticationScreenIsModal = modal;
    WeakRef<HuddleSession> self(this);
    RunLoop::mainRunLoop().performBlockAfterDelay(
        kSignInScreenDelay,
        [self, fresh] {
            if (Ref<HuddleSession> session = self.lock()) session->InternalHuddleOAuth2Authenticate(fresh.get());
        },
        this);
}

void HuddleSession::InternalHuddleOAuth2Authenticate(HuddleAuthorization* auth) {
    HuddleSessionDelegate* target = delegate();
    if (!target || !auth) return;
    OAuthSignInSettings settings;
    settings.authorizationURL = authorizationURL();
    settings.tokenURL = auth->m_sTokenURL;
    settings.clientId = auth->m_sClientId;
    settings.clientSecret = auth->m_sClientSecret;
    settings.scope = auth->m_sScope;
    settings.itemName = huddleText(keyChainItemName().get());
    // The browser takes the place of a screen of our own; the service's screen is held as it
    // would be under one, and given back when the sign-in ends.
    m_pSavedViewController = Ref<UIViewController>(target->getViewController());
    if (m_pSignIn) m_pSignIn->cancel();
    Ref<HuddleAuthorization> held(auth);
    m_pSignIn = make<OAuthLoopbackSignIn>(std::move(settings), held);
    WeakRef<HuddleSession> self(this);
    const bool started = m_pSignIn->start([self, held](const std::string& error) {
        if (Ref<HuddleSession> session = self.lock()) session->signInFinished(held.get(), error);
    });
    if (!started) signInFinished(auth, "the sign-in page could not be opened");
}

void HuddleSession::signInFinished(HuddleAuthorization* auth, const std::string& error) {
    HuddleSessionDelegate* target = delegate();
    // The sign-in is over; it goes once its own completion has returned.
    if (Ref<OAuthLoopbackSignIn> finished = std::move(m_pSignIn)) RunLoop::mainRunLoop().performBlock([finished] {});
    Ref<UIViewController> saved = std::move(m_pSavedViewController);
    if (target) target->saveViewController(saved.get());
    Ref<HuddleSession> keep(this);
    setAuth(auth);
    if (!target) return;
    if (error.empty()) target->authenticated();
    else target->authenticationFailed(error != kHuddleSignInCancelled);
}

void HuddleSession::refreshTokenIfNecessary(Object* client) {
    Ref<Object> waiter(client);
    if (!dynamic_cast<HuddleAuthDelegate*>(client)) return;
    if (!m_pAuth || !m_pAuth->canAuthorize()) {
        dynamic_cast<HuddleAuthDelegate*>(client)->authFailed();
        return;
    }
    m_RefreshWaiters.push_back(waiter);
    if (m_pRefreshClient) return;  // the refresh under way answers this one too
    if (!m_pAuth->shouldRefreshAccessToken()) {
        refreshFinished(true);
        return;
    }
    const std::string previous = huddleText(m_pAuth->refreshToken().get());
    m_pRefreshClient = make<HTTPClient>(m_pAuth->m_sTokenURL);
    CloudApplyTestTrust(*m_pRefreshClient);
    HTTPRequest request;
    request.method = "POST";
    request.timeout = kRefreshTimeout;
    request.headers = {{"Content-Type", "application/x-www-form-urlencoded"},
                       {"Accept", "application/json"},
                       {"Cache-Control", "no-cache"}};
    std::string body = "grant_type=refresh_token&refresh_token=" + huddleFormValue(previous) +
                       "&client_id=" + huddleFormValue(m_pAuth->m_sClientId);
    if (!m_pAuth->m_sClientSecret.empty()) body += "&client_secret=" + huddleFormValue(m_pAuth->m_sClientSecret);
    request.body.assign(body.begin(), body.end());
    Ref<HuddleAuthorization> auth = m_pAuth;
    WeakRef<HuddleSession> self(this);
    m_pRefreshClient->send(
        std::move(request),
        [self, auth, previous](const HTTPResponse& response) {
            Ref<HuddleSession> session = self.lock();
            if (!session) return;
            std::string why;
            Ref<Object> answer = CloudParseJSONAnswer(response.body.data(), response.body.size(), 64 * 1024, 8, &why);
            Ref<Dictionary> values = Ref<Dictionary>(cast<Dictionary>(answer.get()));
            if (!values) {
                const std::string text(response.body.begin(), response.body.end());
                values = auth->getDictionaryForResponseString(String::fromUTF8(text));
            }
            Ref<CloudOAuthData> data = OAuthTokenKeychain::dataFromValues(values.get());
            if (!data) {
                session->refreshFinished(false);
                return;
            }
            // A refresh answer may leave the refresh token out: the one held stays good.
            if (!data->m_psRefreshToken || data->m_psRefreshToken->length() == 0)
                data->m_psRefreshToken = String::fromUTF8(previous);
            if (huddleText(data->m_psRefreshToken.get()) != previous) {
                auth->setAuth(data.get());
                saveAuthToKeychainForName(auth.get());
            } else {
                auth->setAuth(data.get());
                auth->updateExpirationDate();
            }
            session->refreshFinished(true);
        },
        [self](const HTTPError&) {
            if (Ref<HuddleSession> session = self.lock()) session->refreshFinished(false);
        });
}

void HuddleSession::refreshFinished(bool succeeded) {
    m_pRefreshClient = nullptr;
    std::vector<Ref<Object>> waiters = std::move(m_RefreshWaiters);
    m_RefreshWaiters.clear();
    for (const Ref<Object>& waiter : waiters) {
        auto* client = dynamic_cast<HuddleAuthDelegate*>(waiter.get());
        if (!client) continue;
        if (succeeded) client->authCompleted(true);
        else client->authFailed();
    }
}

}  // namespace tsr
