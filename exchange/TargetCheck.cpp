/*
 * Asks the dispatcher whether a URL can be opened and, when it cannot, shows an alert that may
 * lead to the store. A "Yes" starts openReferralURL, which passes each address through connection
 * before loadHop requests it, so the chain can end on the store's host without loading it. The
 * member m_piTunesURL_ holds the offered address at first and then the address of the current hop.
 * A load generation counter ties callbacks to their load, so those of a superseded load do
 * nothing.
 */
#include "exchange/TargetCheck.h"

#include "Classes/BuildConfiguration.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Log.h"
#include "platform/services/URLDispatcher.h"

namespace tsr {

namespace {

// A function-local static, shared by the static setter and getter, so the flag can be set before
// the shared object exists.
bool& deviceIsTabletSlot() {
    static bool tablet = false;
    return tablet;
}

// Folds ASCII letters only, independent of the locale; other bytes pass unchanged.
std::string lowerCaseTargetText(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

// The host of an authority: without "user@", without ":port", and for "[v6]" the part inside.
std::string hostOfAuthority(std::string_view authority) {
    // The last '@' is taken, so an '@' inside the user part does not end up in the host.
    // "user@Host:80" becomes "host".
    if (const size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    if (!authority.empty() && authority.front() == '[') {
        const size_t close = authority.find(']');
        // For "[ab]:80" close is 3, so two characters from index 1 are kept. Brackets are handled
        // before the ':' split because the part inside may itself contain colons.
        return lowerCaseTargetText(authority.substr(1, close == std::string_view::npos ? authority.npos : close - 1));
    }
    return lowerCaseTargetText(authority.substr(0, authority.find(':')));
}

// Where a redirect's Location leads from the address that gave it: absolute, scheme-relative,
// absolute path or relative path; none for anything else than http and https.
Ref<URL> resolveRedirectLocation(const URL* from, std::string_view location) {
    const std::string_view base = from->absoluteText();
    std::string target;
    if (location.find("://") != std::string_view::npos) {
        target = location;
    } else if (location.starts_with("//")) {
        target = std::string(from->schemeText()) + ":" + std::string(location);
    } else {
        // Keeps scheme and authority and cuts where a path, query or fragment begins. Starting
        // behind "://" keeps its slashes from being taken for the path.
        const size_t authorityAt = base.find("://") + 3;
        size_t pathAt = base.find_first_of("/?#", authorityAt);
        if (pathAt == std::string_view::npos) pathAt = base.size();
        target = std::string(base.substr(0, pathAt));
        if (location.starts_with("/")) {
            target += location;
        } else {
            const std::string_view path = from->rawPath();
            const size_t lastSlash = path.rfind('/');
            // A relative path replaces what follows the last slash: "z" seen from "/x/y" gives
            // "/x/z". Without a slash in the path a "/" is put in, so the location cannot run into
            // the host name.
            target += lastSlash == std::string_view::npos ? std::string_view("/") : path.substr(0, lastSlash + 1);
            target += location;
        }
    }
    Ref<URL> url = URL::URLWithString(target);
    // Checked after resolving, so a redirect to another kind of scheme ends the load instead of
    // being requested.
    if (!url || (url->schemeText() != "http" && url->schemeText() != "https")) return nullptr;
    return url;
}

}  // namespace

TargetCheck* TargetCheck::sharedManager() {
    static Ref<TargetCheck> shared = make<TargetCheck>();
    return shared.get();
}

void TargetCheck::setDeviceIsTablet(bool tablet) { deviceIsTabletSlot() = tablet; }

bool TargetCheck::deviceIsTablet() { return deviceIsTabletSlot(); }

// The tablet flag is read here, and the constructor calls this, so the flag should be set before
// sharedManager is first used, or this called again after a change. The alert's title reads the
// flag anew at each check.
void TargetCheck::initTargetCheck() {
    const std::string host = PartnerStoreWebHost()->toUTF8();
    const std::string id = (deviceIsTablet() ? PartnerStoreTabletAppId() : PartnerStorePhoneAppId())->toUTF8();
    m_piTunesURL_ =
        host.empty() || id.empty() ? nullptr : URL::URLWithString("https://" + host + "/app/id" + id + "?mt=8");
}

// An empty store host matches nothing, so an unconfigured store never equals an empty URL host.
bool TargetCheck::isStoreHost(const URL* url) {
    const std::string store = lowerCaseTargetText(PartnerStoreWebHost()->toUTF8());
    Ref<String> authority = url ? url->host() : nullptr;
    return !store.empty() && authority && hostOfAuthority(authority->toUTF8()) == store;
}

// A null URL or a missing dispatcher counts as not served. The alert's answer arrives later
// through alertView; the caller gets false without waiting for it.
bool TargetCheck::checkForTarget(const URL* url) {
    URLDispatcher* dispatcher = URLDispatcher::shared();
    if (url && dispatcher && dispatcher->canOpenURL(url)) return true;
    Ref<String> title =
        String::literal(deviceIsTablet() ? u"Tessary HD App is not installed" : u"Tessary App is not installed");
    // Without a store to send the person to, the alert still says why nothing happens; it only
    // leaves out the offer.
    Ref<UIAlertView> alert =
        m_piTunesURL_
            ? UIAlertView::alertWithTitle(
                  std::move(title), String::literal(u"Would you like to download this app from the App Store now?"),
                  this, String::literal(u"No"), Array::create({String::literal(u"Yes")}).get())
            : UIAlertView::alertWithTitle(std::move(title), nullptr, this, LocalizedText(String::literal(u"OK").get()),
                                          nullptr);
    alert->show();
    return false;
}

// Index 0 is the cancel button and 1 the first other button, here "Yes". The alert that has just
// "OK" has no button 1, so it starts nothing.
void TargetCheck::alertView(UIAlertView*, int32_t buttonIndex) {
    if (buttonIndex == 1) openReferralURL(m_piTunesURL_.get());
}

void TargetCheck::openReferralURL(const URL* url) {
    if (!url) return;
    // None means the address was already on the store's host and connection has finished the work,
    // so no request is sent.
    Ref<URL> first = connection(url, nullptr);
    if (!first) return;
    if (first->schemeText() != "http" && first->schemeText() != "https") {
        Log("TargetCheck: the referral address is not a web address");
        return;
    }
    loadHop(first, 0);
}

Ref<URL> TargetCheck::connection(const URL* request, const URL* redirectResponse) {
    // The address about to be loaded is the one to open, once it is the store's: the address that
    // answered with a redirect is only on the way there.
    (void)redirectResponse;
    // Set before the host test because connectionDidFinishLoading reads the address from this
    // member, not from an argument.
    m_piTunesURL_ = Ref<URL>(const_cast<URL*>(request));
    if (isStoreHost(m_piTunesURL_.get())) {
        // Raising the generation makes callbacks of a load still under way stale, so they cannot
        // open the page a second time or clear the state.
        ++m_loadGeneration;
        m_loading = false;
        connectionDidFinishLoading();
        return nullptr;
    }
    return Ref<URL>(const_cast<URL*>(request));
}

// Tests the host again because a load can also end with an ordinary response from an address
// outside the store; that is logged and nothing is opened.
void TargetCheck::connectionDidFinishLoading() {
    m_loading = false;
    if (!isStoreHost(m_piTunesURL_.get())) {
        Log("TargetCheck: the referral address did not lead to the store");
        return;
    }
    URLDispatcher* dispatcher = URLDispatcher::shared();
    if (!dispatcher || !dispatcher->openURL(m_piTunesURL_.get()))
        Log("TargetCheck: the store page could not be opened");
}

void TargetCheck::loadHop(Ref<URL> url, int redirects) {
    // Each hop is its own request with redirects refused, so that every address is seen first.
    m_client = make<HTTPClient>(url->absoluteText());
    // With no redirects allowed, a redirect arrives as a TooManyRedirects error carrying the
    // response. The error handler below is therefore the usual way from one hop to the next.
    m_client->setMaximumRedirects(0);
    HTTPRequest request;
    request.timeout = 20;
    // Each request gets its own number: if request 3 is pending when 4 starts, the callbacks of 3
    // see a different count and return.
    const uint64_t generation = ++m_loadGeneration;
    m_loading = true;
    // The callbacks hold this reference, so the object outlives the request.
    Ref<TargetCheck> self(this);
    m_client->send(
        std::move(request),
        [self, generation](const HTTPResponse&) {
            if (generation == self->m_loadGeneration) self->connectionDidFinishLoading();
        },
        [self, generation, url, redirects](const HTTPError& error) {
            if (generation != self->m_loadGeneration) return;
            const std::string location = error.response.headerValue("Location");
            // A redirect without a Location cannot be followed and ends the load like any other
            // failure.
            if (error.kind != HTTPError::Kind::TooManyRedirects || location.empty()) {
                self->m_loading = false;
                Log("TargetCheck: loading the referral address failed: %s", error.message.c_str());
                return;
            }
            // The first request has redirects = 0. Five redirects are followed, and one answered
            // to the request with redirects = 5 stops here, so at most six requests are sent.
            if (redirects >= kMaximumRedirects) {
                self->m_loading = false;
                Log("TargetCheck: more than %d redirects from the referral address", kMaximumRedirects);
                return;
            }
            // Resolved against this hop's own address, which the callback captured, since a
            // relative Location refers to the address that answered.
            Ref<URL> next = resolveRedirectLocation(url.get(), location);
            if (!next) {
                self->m_loading = false;
                Log("TargetCheck: a redirect led to an address that is not a web address");
                return;
            }
            // On the store's host connection opens the page and returns none, which ends the
            // chain; otherwise the next hop starts with the count raised.
            if (Ref<URL> send = self->connection(next.get(), url.get())) self->loadHop(send, redirects + 1);
        });
}

}  // namespace tsr
