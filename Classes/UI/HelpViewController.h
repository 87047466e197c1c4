#pragma once
// Help pages from the help site, each shown in a screen of its own pushed on the asking screen's
// navigation stack. Without a connection to the site the "Browse Help" alert takes the screen's
// place. The page is fetched as text and shown as styled text: nothing it refers to is fetched.
#include <memory>
#include <string>

#include "Classes/UI/ViewFactories.h"
#include "platform/ui/UIWebView.h"

namespace tsr {

class HTTPTask;

class HelpViewController : public ToolbarViewController, public UIWebViewDelegate {
public:
    // A help page is a page of text, not a download.
    static constexpr size_t kMaximumPageBytes = size_t(4) << 20;
    static constexpr double kFlipSeconds = 1.0;

    HelpViewController();
    ~HelpViewController() override;

    UIWebView* webView() const { return m_webView.get(); }
    String* url() const { return m_url.get(); }
    void setUrl(Ref<String> url) { m_url = std::move(url); }
    bool animateTransition() const { return m_animateTransition; }
    void setAnimateTransition(bool animate) { m_animateTransition = animate; }
    bool showBackButton() const { return m_showBackButton; }
    void setShowBackButton(bool show) { m_showBackButton = show; }
    // Whether the page has arrived and is shown.
    bool pageLoaded() const { return m_pageLoaded; }

    void loadView() override;
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) override { return true; }
    void goBack();
    void pop();
    // A link in a help page opens the next help page in the same screen.
    bool webViewShouldStartLoadWithRequest(UIWebView*, const std::string& url) override;

private:
    void loadAddress(const std::string& address);

    Ref<UIWebView> m_webView;
    Ref<String> m_url;
    bool m_animateTransition = true;
    bool m_showBackButton = true;
    bool m_pageLoaded = false;
    std::vector<std::string> m_history;
    std::shared_ptr<HTTPTask> m_task;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// The common entry: the page pushed on the asking screen's navigation controller, with a flip when
// animate is set and Back and Done when backButton is set; offline, the alert instead.
void ShowHelpPage(const String* address, UIViewController* asking, const String* title, bool animate, bool backButton);
void ShowHelpPageAnimated(const String* address, UIViewController* asking, const String* title);
void ShowHelpPageDirect(const String* address, UIViewController* asking, const String* title);
void ShowHelpContents(UIViewController* asking);

}  // namespace tsr
