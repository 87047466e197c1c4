#include "CloudSDK/Services/SkyDrive/SkyDriveService.h"

#include "CloudSDK/CloudServiceSDK.h"
#include "platform/ui/UINavigationController.h"

namespace tsr {

namespace {

std::string skyDriveServiceText(const String* text) { return text ? text->toUTF8() : std::string(); }

}  // namespace

void RegisterSkyDriveServiceClass() {
    static const bool registered = [] {
        StorageService::registerServiceClass("SkyDriveService",
                                             [] { return Ref<StorageService>(make<SkyDriveService>()); });
        return true;
    }();
    (void)registered;
}
[[maybe_unused]] const bool kSkyDriveServiceClassRegistered = (RegisterSkyDriveServiceClass(), true);

SkyDriveService::~SkyDriveService() {
    if (m_pClient) m_pClient->detach();
}

void SkyDriveService::setup() {
    StorageService::setup();
    m_pRootFolder = nullptr;
    m_Scopes = {"wl.skydrive", "wl.offline_access", "wl.skydrive_update"};
}

Ref<String> SkyDriveService::skyDriveKey() {
    CloudServiceIdProtocol* ids = CloudServiceSDK::sharedManager()->serviceIdDelegate();
    return ids ? ids->skyDriveKey() : nullptr;
}

Ref<String> SkyDriveService::keyChainItemName() const {
    const Ref<String> code = CloudServiceSDK::sharedManager()->appProductCode();
    return String::fromUTF8(skyDriveServiceText(code.get()) + "SkyDrive/" + secretsId());
}

void SkyDriveService::openClient(const char* userState) {
    if (m_pClient) m_pClient->detach();
    const Ref<String> key = skyDriveKey();
    m_pClient = make<SkyDriveClient>(key.get(), m_Scopes, this, String::fromUTF8(userState).get(),
                                     skyDriveServiceText(keyChainItemName().get()));
}

bool SkyDriveService::loadFilesInBackground(bool force) {
    CloudServiceAccountDefinition* kind = definition();
    if (kind && !kind->enabled()) return false;
    if (!force && m_pRootFolder) {
        getFilesFinished(m_pRootFolder.get());
    } else if (m_pClient) {
        m_pRootFolder = SkyDriveFolder::initWithService(this, nullptr);
        m_pRootFolder->setItemName(String::fromUTF8(kRootName).get());
        m_pRootFolder->m_psId = String::fromUTF8(kRootId);
        m_pRootFolder->setIsFolderTemp(true);
        loadFolderContents(m_pRootFolder.get());
    } else {
        openClient("initialize");
    }
    return false;
}

void SkyDriveService::authCompleted(SkyDriveConnectionStatus, SkyDriveConnectSession* session,
                                    const String* userState) {
    const std::string state = skyDriveServiceText(userState);
    if (state == "logout") {
        if (m_pClient) m_pClient->logout(this, String::fromUTF8("logout_complete").get());
    } else if (state == "logout_complete") {
        if (m_pClient) m_pClient->detach();
        m_pClient = nullptr;
    } else if (state == "initialize") {
        m_pSavedViewController = WeakRef<UIViewController>(viewController());
        if (m_pClient) m_pClient->login(viewController(), m_Scopes, this, String::fromUTF8("signin").get());
    } else if (state == "signin") {
        if (!session) {
            authFailed(nullptr, String::fromUTF8("signin").get());
            return;
        }
        if (!viewController())
            if (Ref<UIViewController> saved = m_pSavedViewController.lock()) setViewController(saved.get());
        CallbackPair done = pair(Pair::Authenticate);
        if (done.target && done.selector) done.selector(done.target.get(), nullptr);
        loadFilesInBackground(false);
    }
}

void SkyDriveService::authFailed(SkyDriveError*, const String*) {
    // Holds the service while the screens it works for go away.
    Ref<SkyDriveService> self(this);
    getFilesFinished(nullptr);
    if (!viewController())
        if (Ref<UIViewController> saved = m_pSavedViewController.lock()) setViewController(saved.get());
    if (UIViewController* screen = viewController())
        if (UINavigationController* navigation = screen->navigationController())
            navigation->popViewControllerAnimated(true);
    if (m_pClient) m_pClient->detach();
    m_pClient = nullptr;
}

void SkyDriveService::Logout() {
    if (m_pClient) m_pClient->logout(this, String::fromUTF8("logout_complete").get());
    else openClient("logout");
    m_pRootFolder = nullptr;
}

}  // namespace tsr
