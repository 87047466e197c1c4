#pragma once
// Before the initiator of an edit-and-return exchange opens the editor's URL, the partner check
// asks whether any process serves it. When none does, it tells the user that the editing
// application is missing and offers its page in the configured application store; on "Yes" it
// follows the store's referral address (at most kMaximumRedirects redirects) and opens the first
// address on the store's own host. Without a configured store the check answers false and offers
// nothing. Failures are written to the log; the user sees nothing of them.
#include <cstdint>
#include <memory>

#include "platform/net/HTTPClient.h"
#include "platform/services/URL.h"
#include "platform/ui/UIKit.h"

namespace tsr {

class TargetCheck : public Object, public UIAlertViewDelegate {
public:
    static constexpr int kMaximumRedirects = 5;

    static TargetCheck* sharedManager();
    // Whether the device shows the tablet edition's texts and store page; the shell sets it.
    static void setDeviceIsTablet(bool tablet);
    static bool deviceIsTablet();

    TargetCheck() { initTargetCheck(); }
    // Forms the referral address from the configuration: "https://<host>/app/id<id>?mt=8", none
    // without a host or an id.
    void initTargetCheck();

    // True when a process serves the URL; otherwise shows the offer (when a store is configured)
    // and answers false at once.
    bool checkForTarget(const URL* url);
    void alertView(UIAlertView* alert, int32_t buttonIndex) override;
    void openReferralURL(const URL* url);
    // Before each request of the load, the first included (redirectResponse none): the request to
    // send, or none when the load ends here because the request is for the store's host.
    Ref<URL> connection(const URL* request, const URL* redirectResponse);
    // Opens the store page, if the load ended on the store's host.
    void connectionDidFinishLoading();

    URL* m_piTunesURL() const { return m_piTunesURL_.get(); }
    void setM_piTunesURL(Ref<URL> url) { m_piTunesURL_ = std::move(url); }
    // Whether a load is under way (its callbacks come on the main run loop).
    bool isLoading() const { return m_loading; }

    // Whether the URL's host (without port or user) is the configured store host, ignoring case.
    static bool isStoreHost(const URL* url);

private:
    void loadHop(Ref<URL> url, int redirects);

    Ref<URL> m_piTunesURL_;
    Ref<HTTPClient> m_client;
    uint64_t m_loadGeneration = 0;
    bool m_loading = false;
};

}  // namespace tsr
