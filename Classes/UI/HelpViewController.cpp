#include "Classes/UI/HelpViewController.h"

#include <optional>

#include "Classes/BuildConfiguration.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "platform/foundation/StringTable.h"
#include "platform/net/HTTPClient.h"
#include "platform/net/Reachability.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"

namespace tsr {

namespace {

// The host name of an http or https address; empty for any other.
std::string helpHostOf(const std::string& address) {
    size_t start;
    if (address.rfind("http://", 0) == 0) start = 7;
    else if (address.rfind("https://", 0) == 0) start = 8;
    else return {};
    const size_t end = address.find_first_of(":/?#", start);
    std::string host = address.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (host.size() > 2 && host.front() == '[') host = host.substr(1, host.size() - 2);
    return host;
}

void showNoInternetAlert() {
    ext::UIAlertView::alertWithTitle<UIAlertView>(LocalizedTextForKey(u"Browse Help").get(),
                                                  LocalizedTextForKey(u"You do not have access to the Internet").get(),
                                                  nullptr, LocalizedTextForKey(u"OK").get(), {})
        ->show();
}

void pushHelpScreen(const String* address, UIViewController* asking, const String* title, bool animate,
                    bool backButton) {
    UINavigationController* navigation = asking ? asking->navigationController() : nullptr;
    if (!navigation) return;
    Ref<HelpViewController> help = make<HelpViewController>();
    help->setAnimateTransition(animate);
    help->setShowBackButton(backButton);
    if (title) help->setTitle(String::create(title->view()));
    help->setUrl(address ? String::create(address->view()) : nullptr);
    if (animate) {
        // The flip is the screen's own animation: the push itself is not animated.
        UIView::animateWithDuration(HelpViewController::kFlipSeconds,
                                    [&] { navigation->loadAndPushViewController(help, false); });
    } else {
        navigation->loadAndPushViewController(help, true);
    }
}

}  // namespace

HelpViewController::HelpViewController() {
    setTitle(LocalizedTextForKey(u"Help"));
    setContentSizeForViewInPopover({480, 460});
}

HelpViewController::~HelpViewController() {
    *m_alive = false;
    if (m_task) m_task->cancel();
    if (m_webView) m_webView->setWebDelegate(nullptr);
}

void HelpViewController::loadView() {
    m_webView = make<UIWebView>(UIScreen::mainScreen()->bounds());
    if (IsIOS7OrLater())  // The platform's textured scroll-view background, as a plain grey.
        m_webView->setBackgroundColor(UIColor::colorWithWhite(0.85, 1));
    m_webView->setAutoresizesSubviews(true);
    m_webView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    m_webView->setWebDelegate(this);
    if (m_url) loadAddress(m_url->toUTF8());
    if (m_showBackButton) {
        navigationItem()->setLeftBarButtonItem(ext::UIBarButtonItem::itemWithTitle(
            LocalizedTextForKey(u"Back").get(), UIBarButtonItem::StylePlain, [this] { goBack(); }));
        navigationItem()->setRightBarButtonItem(
            ext::UIBarButtonItem::itemWithBarButtonSystemItem(UIBarButtonItem::SystemItemDone, [this] { pop(); }));
    }
    setView(m_webView);
}

void HelpViewController::loadAddress(const std::string& address) {
    if (m_task) m_task->cancel();
    m_pageLoaded = false;
    Ref<HTTPClient> client = make<HTTPClient>(std::string());
    client->setMemoryBodyCap(kMaximumPageBytes);
    client->setMaximumRedirects(3);
    HTTPRequest request;
    request.path = address;
    request.timeout = 20;
    std::weak_ptr<bool> alive = m_alive;
    m_task = client->send(
        std::move(request),
        [this, alive, address, client](const HTTPResponse& response) {
            if (alive.expired() || !*alive.lock() || !m_webView) return;
            // A page past the cap went to a file: it is no page of the help site's.
            if (!response.bodyFile.empty()) return;
            m_history.push_back(address);
            m_webView->loadHTMLString(
                std::string_view(reinterpret_cast<const char*>(response.body.data()), response.body.size()));
            m_pageLoaded = true;
        },
        // A page that does not arrive leaves the screen as it is, as the platform's web view does.
        [client](const HTTPError&) {});
}

bool HelpViewController::webViewShouldStartLoadWithRequest(UIWebView*, const std::string& url) {
    // Links of the help site stay in the help screen; any other goes to the browser's tab.
    if (!m_url || helpHostOf(url).empty() || helpHostOf(url) != helpHostOf(m_url->toUTF8())) return true;
    loadAddress(url);
    return false;
}

void HelpViewController::goBack() {
    if (m_history.size() < 2) return;
    m_history.pop_back();
    const std::string previous = m_history.back();
    m_history.pop_back();
    loadAddress(previous);
}

void HelpViewController::pop() {
    UINavigationController* navigation = navigationController();
    if (!navigation) return;
    if (m_animateTransition) {
        Ref<HelpViewController> self(this);
        UIView::animateWithDuration(kFlipSeconds, [navigation] { navigation->popViewControllerAnimated(false); });
    } else {
        navigation->popViewControllerAnimated(true);
    }
}

void ShowHelpPage(const String* address, UIViewController* asking, const String* title, bool animate, bool backButton) {
    const std::string text = address ? address->toUTF8() : std::string();
    const std::string host = helpHostOf(text);
    Ref<String> heldAddress = address ? String::create(address->view()) : nullptr;
    Ref<String> heldTitle = title ? String::create(title->view()) : nullptr;
    Ref<UIViewController> heldAsking(asking);
    if (host.empty()) {
        showNoInternetAlert();
        return;
    }
    // The site must be reachable first: the answer comes on the main run loop.
    Reachability::reachabilityForHostName(
        host, [heldAddress, heldAsking, heldTitle, animate, backButton](bool reachable) {
            if (!reachable) {
                showNoInternetAlert();
                return;
            }
            pushHelpScreen(heldAddress.get(), heldAsking.get(), heldTitle.get(), animate, backButton);
        });
}

void ShowHelpPageAnimated(const String* address, UIViewController* asking, const String* title) {
    ShowHelpPage(address, asking, title, true, true);
}

void ShowHelpPageDirect(const String* address, UIViewController* asking, const String* title) {
    ShowHelpPage(address, asking, title, false, false);
}

void ShowHelpContents(UIViewController* asking) {
    ShowHelpPage(HelpURLForPage(String::literal(u"help.asp").get()).get(), asking, nullptr, true, true);
}

}  // namespace tsr
