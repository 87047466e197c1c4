#include "CloudSDK/Services/Alfresco/AlfrescoClient.h"

#include <memory>
#include <mutex>
#include <utility>

#include "CloudSDK/CloudServiceSDK.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/UINavigationController.h"

namespace tsr {

namespace {

std::mutex gAlfrescoSignInLock;
std::string gAlfrescoAuthorizationURL;
std::string gAlfrescoTokenURL;
AlfrescoClient::RepositoryFactory gAlfrescoRepositoryFactory;

std::string alfrescoClientText(const String* text) { return text ? text->toUTF8() : std::string(); }

Ref<AlfrescoRepositoryClient> makeAlfrescoRepository() {
    AlfrescoClient::RepositoryFactory factory;
    {
        std::lock_guard<std::mutex> lock(gAlfrescoSignInLock);
        factory = gAlfrescoRepositoryFactory;
    }
    return factory ? factory() : make<AlfrescoRepositoryClient>();
}

}  // namespace

void AlfrescoClient::setSignInURLsForTesting(std::string authorizationURL, std::string tokenURL) {
    std::lock_guard<std::mutex> lock(gAlfrescoSignInLock);
    gAlfrescoAuthorizationURL = std::move(authorizationURL);
    gAlfrescoTokenURL = std::move(tokenURL);
}

std::string AlfrescoClient::authorizationURL() {
    std::lock_guard<std::mutex> lock(gAlfrescoSignInLock);
    return gAlfrescoAuthorizationURL.empty() ? std::string(kDefaultAuthorizationURL) : gAlfrescoAuthorizationURL;
}

std::string AlfrescoClient::tokenURL() {
    std::lock_guard<std::mutex> lock(gAlfrescoSignInLock);
    return gAlfrescoTokenURL.empty() ? std::string(kDefaultTokenURL) : gAlfrescoTokenURL;
}

void AlfrescoClient::setRepositoryFactoryForTesting(RepositoryFactory factory) {
    std::lock_guard<std::mutex> lock(gAlfrescoSignInLock);
    gAlfrescoRepositoryFactory = std::move(factory);
}

Ref<AlfrescoClient> AlfrescoClient::init(AlfrescoSessionDelegate* owner) {
    Ref<AlfrescoClient> client = make<AlfrescoClient>();
    client->m_Delegate = owner;
    const Ref<String> code = CloudServiceSDK::sharedManager()->appProductCode();
    client->m_pKeychain =
        AlfrescoSDKKeychain::initWithName(String::fromUTF8(alfrescoClientText(code.get()) + "Alfresco").get());
    return client;
}

AlfrescoClient::~AlfrescoClient() {
    RunLoop::mainRunLoop().cancelPreviousPerformRequests(this);
    if (m_pSignInScreen && m_pSignInScreen->m_pSignIn) m_pSignInScreen->m_pSignIn->cancel();
}

void AlfrescoClient::authenticateCloudWithOAuth(bool modal) {
    const std::string id = alfrescoClientText(AlfrescoSDKKeychain::alfrescoClientID().get());
    const std::string secret = alfrescoClientText(AlfrescoSDKKeychain::alfrescoClientSecret().get());
    if (id.empty() || secret.empty()) return;
    m_pKeychain->m_sClientId = id;
    m_pKeychain->m_sClientSecret = secret;
    m_pKeychain->m_sTokenURL = tokenURL();
    m_pKeychain->readAuthentication();
    m_bAuthenticationScreenIsModal = modal;
    const Ref<String> refresh = m_pKeychain->refreshToken();
    if (!refresh || refresh->length() == 0) performUserAuthentication(nullptr);
    else if (m_pKeychain->shouldRefreshAccessToken()) refreshAccessToken(nullptr);
    else connectWithOAuthData(m_pKeychain->auth(), false, nullptr);
}

void AlfrescoClient::performUserAuthentication(Ref<AlfrescoInvocation> operation) {
    WeakRef<AlfrescoClient> self(this);
    RunLoop::mainRunLoop().performBlockAfterDelay(
        kSignInScreenDelay,
        [self, operation] {
            if (Ref<AlfrescoClient> client = self.lock()) client->performUserAuthenticationInternal(operation);
        },
        this);
}

void AlfrescoClient::performUserAuthenticationInternal(Ref<AlfrescoInvocation> operation) {
    if (m_pSignInScreen) return;
    OAuthSignInSettings settings;
    settings.authorizationURL = authorizationURL();
    settings.tokenURL = tokenURL();
    settings.clientId = m_pKeychain->m_sClientId;
    settings.clientSecret = m_pKeychain->m_sClientSecret;
    settings.itemName = alfrescoClientText(m_pKeychain->m_psKeychainName_());
    m_pSignInScreen = make<AlfrescoAuthorizationViewController>();
    Ref<OAuthLoopbackSignIn> signIn = make<OAuthLoopbackSignIn>(std::move(settings), m_pKeychain);
    WeakRef<AlfrescoClient> self(this);
    const bool started = signIn->start([self, operation](const std::string& error) {
        if (Ref<AlfrescoClient> client = self.lock()) client->signInFinished(error, operation);
    });
    m_pSignInScreen->m_pSignIn = signIn;
    if (m_Delegate) m_pSavedViewController = Ref<UIViewController>(m_Delegate->getViewController());
    if (m_pSavedViewController) {
        if (m_bAuthenticationScreenIsModal) {
            m_pSignInScreen->setModalPresentationStyle(UIViewController::ModalPresentationStyle::FormSheet);
            m_pSavedViewController->presentViewController(m_pSignInScreen, true);
        } else if (UINavigationController* navigation = m_pSavedViewController->navigationController()) {
            navigation->pushViewControllerAnimated(m_pSignInScreen, true);
        }
    }
    // No port or no browser to show the page in: the screen fails at once.
    if (!started)
        RunLoop::mainRunLoop().performBlock([self] {
            if (Ref<AlfrescoClient> client = self.lock()) client->oauthLoginDidFailWithError("sign-in page not shown");
        });
}

void AlfrescoClient::signInFinished(const std::string& error, Ref<AlfrescoInvocation> operation) {
    if (!error.empty() && error != "cancelled") {
        oauthLoginDidFailWithError(error);
        return;
    }
    if (m_pSavedViewController) {
        if (m_bAuthenticationScreenIsModal) m_pSavedViewController->dismissViewControllerAnimated(true);
        else if (UINavigationController* navigation = m_pSavedViewController->navigationController())
            navigation->popViewControllerAnimated(true);
    }
    if (m_Delegate && m_pSavedViewController) m_Delegate->saveViewController(m_pSavedViewController.get());
    m_pSavedViewController = nullptr;
    m_pSignInScreen = nullptr;
    Ref<AlfrescoClient> keep(this);
    if (error.empty() && m_pKeychain->auth()) {
        // The loopback sign-in saved the tokens through this store; saved again in full form.
        m_pKeychain->saveAuthentication(m_pKeychain->auth());
        connectWithOAuthData(m_pKeychain->auth(), true, operation);
    } else if (m_Delegate) {
        m_Delegate->authenticationFailed(std::string());
    }
}

void AlfrescoClient::connectWithOAuthData(Object* data, bool userDidAuthenticate, Ref<AlfrescoInvocation> operation) {
    Ref<AlfrescoRepositoryClient> session = makeAlfrescoRepository();
    auto* oauth = cast<CloudOAuthData>(data);
    session->setAccessToken(oauth ? alfrescoClientText(oauth->m_psAccessToken.get()) : std::string());
    auto calls = std::make_shared<int>(0);
    WeakRef<AlfrescoClient> self(this);
    session->connect([self, session, calls, userDidAuthenticate, operation](bool connected) {
        const int call = ++*calls;
        Ref<AlfrescoClient> client = self.lock();
        if (!client) return;
        if (connected) {
            if (!client->m_Delegate) return;
            client->m_pSession = session;
            client->m_pAlfrescoSitesService = session;
            client->m_pAlfrescoDocumentFolderService = session;
            client->m_pAlfrescoVersionService = session;
            if (operation) operation->invoke();
            else client->m_Delegate->authenticated();
            return;
        }
        if (call != 1) return;
        if (userDidAuthenticate) {
            if (client->m_Delegate) client->m_Delegate->authenticationFailed(std::string());
        } else {
            client->performUserAuthentication(operation);
        }
    });
}

void AlfrescoClient::oauthLoginDidFailWithError(const std::string& error) {
    if (m_pSavedViewController) {
        if (m_bAuthenticationScreenIsModal) m_pSavedViewController->dismissViewControllerAnimated(true);
        else if (UINavigationController* navigation = m_pSavedViewController->navigationController())
            navigation->popViewControllerAnimated(true);
    }
    m_pSignInScreen = nullptr;
    WeakRef<AlfrescoClient> self(this);
    RunLoop::mainRunLoop().performBlock([self, error] {
        if (Ref<AlfrescoClient> client = self.lock()) client->popFileList(error);
    });
}

void AlfrescoClient::popFileList(const std::string& error) {
    if (m_pSavedViewController)
        if (UINavigationController* navigation = m_pSavedViewController->navigationController())
            navigation->popViewControllerAnimated(true);
    m_pSavedViewController = nullptr;
    WeakRef<AlfrescoClient> self(this);
    RunLoop::mainRunLoop().performBlock([self, error] {
        Ref<AlfrescoClient> client = self.lock();
        if (client && client->m_Delegate) client->m_Delegate->authenticationFailed(error);
    });
}

bool AlfrescoClient::performAlfrescoOperation(AlfrescoInvocation* operation) {
    if (m_pKeychain->shouldRefreshAccessToken()) {
        refreshAccessToken(Ref<AlfrescoInvocation>(operation));
        return true;
    }
    if (operation) operation->invoke();
    return false;
}

void AlfrescoClient::refreshAccessToken(Ref<AlfrescoInvocation> operation) {
    m_pKeychain->m_sTokenURL = tokenURL();
    WeakRef<AlfrescoClient> self(this);
    m_pKeychain->authorizeRequest([self, operation](bool refreshed) {
        Ref<AlfrescoClient> client = self.lock();
        if (!client) return;
        if (refreshed && client->m_pKeychain->auth()) {
            client->m_pKeychain->saveAuthentication(client->m_pKeychain->auth());
            client->connectWithOAuthData(client->m_pKeychain->auth(), operation != nullptr, operation);
        } else {
            client->performUserAuthentication(nullptr);
        }
    });
}

void AlfrescoClient::removeAuthFromKeychainForName() { m_pKeychain->clearAuthentication(); }

}  // namespace tsr
