/*
 * Gives an account session its OAuth tokens: stored ones when they can authorise, otherwise new
 * ones from a loopback sign-in whose end the delegate is told. HuddleOAuth2Authenticate reads the
 * store and, if that is not enough, schedules InternalHuddleOAuth2Authenticate, whose sign-in
 * comes back through signInFinished. Both paths install the authorisation with setAuth, which
 * turns its token address from the code exchange to the refresh grant. refreshTokenIfNecessary
 * then works with whatever setAuth left. The delegate is held weakly, and the sign-in host is
 * shared by all sessions under a lock.
 */
#include "CloudSDK/Services/Huddle/HuddleSession.h"

#include <mutex>
#include <utility>

#include "CloudSDK/CloudServiceSDK.h"
#include "platform/foundation/RunLoop.h"

namespace tsr {

namespace {

std::mutex gHuddleSignInHostLock;
std::string gHuddleSignInHost;

std::string huddleText(const String* text) { return text ? text->toUTF8() : std::string(); }

// What the sign-in reports when the user closed the page's tab or gave the sign-in up.
constexpr const char* kHuddleSignInCancelled = "cancelled";

}  // namespace

void HuddleSession::setSignInHostForTesting(std::string host) {
    std::lock_guard<std::mutex> lock(gHuddleSignInHostLock);
    gHuddleSignInHost = std::move(host);
}

// Returns a copy, so the text stays good after the lock is released. An empty override means the
// default host.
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

// Null when the target is gone or does not implement the interface, so callers test it first. The
// pointer returned holds no reference of its own.
HuddleSessionDelegate* HuddleSession::delegate() const {
    Ref<Object> target = m_Delegate.lock();
    return dynamic_cast<HuddleSessionDelegate*>(target.get());
}

// A null product code gives just "Huddle". Reading, saving and clearing share this name, so
// changing it would leave tokens already stored unfound.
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

// Builds an authorisation aimed at "/token"; a null identifier or secret becomes empty text.
Ref<HuddleAuthorization> HuddleSession::authForService() {
    Ref<HuddleAuthorization> auth = make<HuddleAuthorization>();
    auth->m_sProviderName = kServiceProviderName;
    auth->m_sTokenURL = tokenURL();
    auth->m_sRedirectURI = kRedirectURI;
    auth->m_sClientId = huddleText(huddleClientId().get());
    auth->m_sClientSecret = huddleText(huddleClientSecret().get());
    auth->m_sItemName = huddleText(keyChainItemName().get());
    return auth;
}

void HuddleSession::setAuth(HuddleAuthorization* auth) {
    m_pAuth = Ref<HuddleAuthorization>(auth);
    setRefreshURL();
}

// "/token" serves while a code is to be exchanged; once installed, the same object asks at
// "/refresh".
void HuddleSession::setRefreshURL() {
    if (m_pAuth) m_pAuth->m_sTokenURL = refreshURL();
}

Ref<String> HuddleSession::accessToken() const { return m_pAuth ? m_pAuth->accessToken() : nullptr; }

void HuddleSession::saveAuthToKeychainForName(HuddleAuthorization* auth) {
    if (auth) auth->saveAuthentication(keyChainItemName().get(), auth->data());
}

// Clears the stored item alone; a live session keeps its m_pAuth.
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
    // With an empty scope the sign-in leaves the scope parameter out of the page's address.
    fresh->m_sScope.clear();
    m_bAuthenticationScreenIsModal = modal;
    // Held weakly, so a session released during the half-second wait starts no sign-in.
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
    // One object serves twice: as the store the sign-in saves tokens through, and as the
    // authorisation signInFinished installs.
    Ref<HuddleAuthorization> held(auth);
    m_pSignIn = make<OAuthLoopbackSignIn>(std::move(settings), held);
    WeakRef<HuddleSession> self(this);
    const bool started = m_pSignIn->start([self, held](const std::string& error) {
        if (Ref<HuddleSession> session = self.lock()) session->signInFinished(held.get(), error);
    });
    // A start that returns false does not call the completion, so the end is reported from here.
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
    // The exact text "cancelled", as the listener posts it, gives authenticationFailed(false);
    // "the sign-in timed out", for example, gives true.
    if (error.empty()) target->authenticated();
    else target->authenticationFailed(error != kHuddleSignInCancelled);
}

void HuddleSession::refreshTokenIfNecessary(Object* client) {
    // Keeps the client alive until the answer comes. The cast below has passed by then, so the
    // same cast inside the callback cannot give null. A null client, or one of another type, gets
    // no call.
    Ref<Object> waiter(client);
    if (!dynamic_cast<HuddleAuthDelegate*>(client)) return;
    if (!m_pAuth) {
        dynamic_cast<HuddleAuthDelegate*>(client)->authFailed();
        return;
    }
    m_pAuth->authorizeRequest([waiter](bool succeeded) {
        auto* target = dynamic_cast<HuddleAuthDelegate*>(waiter.get());
        if (succeeded) target->authCompleted(true);
        else target->authFailed();
    });
}

}  // namespace tsr
