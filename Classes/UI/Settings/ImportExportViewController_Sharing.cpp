// The settings page's sharing server: the document folder served over HTTP and WebDAV on a
// thread of its own, announced over multicast DNS, with the sign-in the page stores, watched by
// the local-network check and stopped in the background.
#include <ctime>
#include <string>

#include "Classes/BuildConfiguration.h"
#include "Classes/RozadeDirudAzaRazuzedi.h"
#include "Classes/UI/FileBrowser/RootViewController.h"
#include "Classes/UI/Settings/ImportExportViewController.h"
#include "Classes/UI/Settings/SharingServerOptions.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/UI/ViewFactories.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/foundation/RirizoReruzu_TextEdit.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/NetService.h"
#include "platform/net/Reachability.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UINavigationController.h"
#include "webdav/SimpleWebDAVServer.h"

namespace tsr {

namespace {

constexpr const char16_t* kSharingReachabilityNotification = u"kTsr_NetworkReachabilityChangedNotification";

Ref<String> sharingPageText(const char16_t* key) { return LocalizedText(String::literal(key).get()); }

Ref<String> sharingTokenReplaced(const char16_t* key, const String* value) {
    return RirizoReruzu::Replace(sharingPageText(key).get(), String::literal(u"{0}").get(), value, false);
}

bool sharingPermitted() { return WifiSharingSupported() && IsFeatureAllowed(kFeatureWifiSharing); }

// The monitor of the last start, for the whole process.
std::unique_ptr<LocalNetworkMonitor>& sharingNetworkMonitor() {
    static std::unique_ptr<LocalNetworkMonitor>* slot = new std::unique_ptr<LocalNetworkMonitor>();
    return *slot;
}

// An address the server listens on that names one interface, as a visitor would type it.
bool sharingAddressIsSpecific(const std::string& address) {
    return !address.empty() && address != "0.0.0.0" && address != "::";
}

std::string sharingURLText(const std::string& address, uint32_t port) {
    const bool v6 = address.find(':') != std::string::npos;
    return "http://" + std::string(v6 ? "[" : "") + address + (v6 ? "]" : "") + ":" + std::to_string(port);
}

bool sharingCredentialsComplete(RozadeDirudAzaRazuzedi* application) {
    if (!application || !application->getSharingSecurityEnabled()) return false;
    const Ref<String> user = application->getSecurityUserName();
    const Ref<String> password = application->getSecurityPassword();
    return !RirizoReruzu::IsEmptySafe(user.get()) && !RirizoReruzu::IsEmptySafe(password.get());
}

}  // namespace

void ImportExportViewController::startServices() {
    if (m_servicesRunning) return;
    // A stop moments ago: its thread must have let go of the port and the folder first.
    waitForListeningThread();
    RozadeDirudAzaRazuzedi* application = RozadeDirudAzaRazuzedi::shared();
    m_sharingAddress = SharingServerAddress();
    // Beyond loopback anyone on the network could open the document folder: not without a name
    // and password.
    if (!SharingAddressIsLoopback(m_sharingAddress) && !sharingCredentialsComplete(application)) {
        showSharingAlert(u"Sharing security", u"SHARING_NEEDS_LOGIN", kSharingLoginAlertTag);
        turnSharingOffOnPage();
        return;
    }
    Ref<SimpleWebDAVServer> server = make<SimpleWebDAVServer>();
    std::weak_ptr<bool> alive = m_alive;
    ImportExportViewController* page = this;
    // Bound here rather than on the thread, so that a port already in use is told at once and the
    // switch never shows a server that is not there.
    if (!server->initWithTCPPort(
            SharingServerPort(), this,
            [alive, page](Object*) {
                if (alive.lock()) page->filesChanged();
            },
            m_sharingAddress)) {
        const Ref<String> reason = String::fromUTF8(m_sharingAddress + " port " + std::to_string(SharingServerPort()) +
                                                    ": " + server->listenError());
        Log("settings: file sharing could not listen on %s port %u: %s", m_sharingAddress.c_str(), SharingServerPort(),
            server->listenError().c_str());
        turnSharingOffOnPage();
        // After the stop, which put the disabled text back: the reason stays in view.
        setLabelText(sharingTokenReplaced(u"SHARING_LISTEN_FAILED", reason.get()).get());
        return;
    }
    const uint32_t port = server->boundPort();
    {
        std::lock_guard<std::mutex> guard(m_serverLock);
        m_pServer = server;
    }
    m_sharingPort = port;
    m_servicesRunning = true;
    credentialsChanged();
    m_bContinueListening = true;
    m_listeningThread = std::thread([this] { startListeningInThread(); });

    const std::string name = "calcora_" + std::to_string(static_cast<long>(std::time(nullptr)));
    m_netService = std::make_unique<NetService>("", "_http._tcp", name, static_cast<uint16_t>(port));
    setSharingStatusText(sharingAddressIsSpecific(m_sharingAddress) ? m_sharingAddress : std::string(), true);
    // Served on loopback the folder is not announced: no one else could open it.
    if (!SharingAddressIsLoopback(m_sharingAddress)) {
        if (!m_netService->publish()) Log("settings: sharing not announced: %s", m_netService->failureReason().c_str());
        m_resolveService = std::make_unique<NetService>("local.", "_http._tcp", name, static_cast<uint16_t>(port));
        m_resolveService->resolveWithTimeout(
            10.0, [alive, page](NetServiceError error, const NetServiceResolution& found) {
                if (!alive.lock() || error != NetServiceError::None || found.addresses.empty()) return;
                if (page->m_servicesRunning) page->setSharingStatusText(found.addresses.front(), true);
            });
    }

    if (!m_reachabilityToken)
        m_reachabilityToken = NotificationCenter::defaultCenter().addObserver(
            String::literal(kSharingReachabilityNotification).get(),
            [this](const String*, const Dictionary*) { reachabilityChanged(); });
    sharingNetworkMonitor() = std::make_unique<LocalNetworkMonitor>([](bool) {
        NotificationCenter::defaultCenter().postNotification(String::literal(kSharingReachabilityNotification).get(),
                                                             nullptr);
    });
    // Asked afresh at every look, so that a probe put in place later (or taken away) counts.
    sharingNetworkMonitor()->setProbeForTesting([] { return LocalNetworkReachableNow(); });
    sharingNetworkMonitor()->start();
    updateReachabilityStatus();
}

void ImportExportViewController::startListeningInThread() {
    Ref<SimpleWebDAVServer> server;
    {
        std::lock_guard<std::mutex> guard(m_serverLock);
        server = m_pServer;
    }
    if (server && m_bContinueListening) server->runHostLoop();
    {
        std::lock_guard<std::mutex> guard(m_serverLock);
        if (m_pServer == server) m_pServer = nullptr;
    }
    // Released here, on the thread that served it.
    server = nullptr;
}

void ImportExportViewController::stopServices() {
    if (m_netService) m_netService->cancel();
    if (m_resolveService) m_resolveService->cancel();
    m_resolveService = nullptr;
    setSharingStatusText(std::string(), false);
    if (m_reachabilityToken) NotificationCenter::defaultCenter().removeObserver(m_reachabilityToken);
    m_reachabilityToken = 0;
    if (sharingNetworkMonitor()) sharingNetworkMonitor()->stop();
    m_bContinueListening = false;
    {
        std::lock_guard<std::mutex> guard(m_serverLock);
        if (m_pServer) m_pServer->stopHostLoop();
    }
    // The loop stops at once; waiting here means the port is free and no request is being served
    // once the switch shows off.
    waitForListeningThread();
    m_servicesRunning = false;
    m_sharingPort = 0;
}

void ImportExportViewController::waitForListeningThread() {
    if (m_listeningThread.joinable() && m_listeningThread.get_id() != std::this_thread::get_id())
        m_listeningThread.join();
}

void ImportExportViewController::startServicesIfEnabled() {
    if (sharingPermitted() && m_sharingControl && m_sharingControl->isOn()) startServices();
}

void ImportExportViewController::credentialsChanged() {
    RozadeDirudAzaRazuzedi* application = RozadeDirudAzaRazuzedi::shared();
    if (!application) return;
    const bool secured = application->getSharingSecurityEnabled();
    // Beyond loopback the server never runs without a sign-in: taking it away stops the server.
    if (m_servicesRunning && !SharingAddressIsLoopback(m_sharingAddress) && !sharingCredentialsComplete(application)) {
        showSharingAlert(u"Sharing security", u"SHARING_NEEDS_LOGIN", kSharingLoginAlertTag);
        turnSharingOffOnPage();
        return;
    }
    const Ref<String> user = secured ? application->getSecurityUserName() : nullptr;
    const Ref<String> password = secured ? application->getSecurityPassword() : nullptr;
    std::lock_guard<std::mutex> guard(m_serverLock);
    if (m_pServer) m_pServer->SetCredentials(user.get(), password.get());
}

void ImportExportViewController::filesChanged() {
    // The server's thread: the list belongs to the main thread.
    std::weak_ptr<bool> alive = m_alive;
    RunLoop::mainRunLoop().performBlock([alive, this] {
        if (!alive.lock()) return;
        RootViewController* browser = rootViewController();
        if (!browser) return;
        // The level on show is the list a person looks at (the page's own browser may be the
        // services list under it); a level under another screen reads its folder as it appears.
        RootViewController* shown = browser;
        if (UINavigationController* navigation = browser->navigationController())
            if (auto* top = dynamic_cast<RootViewController*>(navigation->topViewController())) shown = top;
        // The server changed the document folder: a local level reads it again, where a
        // regrouping alone would list what it read before.
        if (!shown->service() && shown->parentFolder()) shown->reloadLocalOrServiceDelegate();
        else shown->reloadData();
    });
}

void ImportExportViewController::setSharingStatusText(const std::string& address, bool on) {
    if (!sharingPermitted()) {
        setLabelText(nullptr);
        return;
    }
    if (!on) {
        setLabelText(sharingPageText(u"File sharing is disabled").get());
        return;
    }
    // No address that a visitor could use yet (listening on every interface): the text stands
    // until the announcement's lookup finds one.
    if (address.empty()) return;
    const Ref<String> url = String::fromUTF8(sharingURLText(address, m_sharingPort.load()));
    setLabelText(sharingTokenReplaced(u"WebDAV_Connect", url.get()).get());
}

void ImportExportViewController::updateReachabilityStatus() {
    if (LocalNetworkReachableNow() || m_bWifiAlertActive) return;
    showSharingAlert(u"Wi-Fi Network Unavailable",
                     u"No Wi-fi network is available. You must turn on Wi-fi in order to enable file sharing.",
                     kWifiAlertTag);
    m_bWifiAlertActive = true;
}

void ImportExportViewController::reachabilityChanged() { updateReachabilityStatus(); }

void ImportExportViewController::showSharingAlert(const char16_t* title, const char16_t* message, int32_t tag) {
    Ref<UIAlertView> alert = ext::UIAlertView::alertWithTitle(
        sharingPageText(title).get(), sharingPageText(message).get(), this, sharingPageText(u"OK").get(), {});
    alert->setTag(tag);
    alert->show();
}

void ImportExportViewController::alertViewDidDismissWithButtonIndex(UIAlertView* alert, int32_t) {
    if (!alert || alert->tag() != kWifiAlertTag) return;
    turnSharingOffOnPage();
    m_bWifiAlertActive = false;
}

void ImportExportViewController::turnSharingOffOnPage() {
    stopServices();
    if (m_sharingControl) m_sharingControl->setOn(false);
    m_sharing = false;
    if (m_myTableView) m_myTableView->reloadData();
}

void ImportExportViewController::applicationDidEnterBackground() { stopServices(); }

void ImportExportViewController::applicationDidBecomeActive() { startServicesIfEnabled(); }

}  // namespace tsr
