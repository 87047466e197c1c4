/*
 * Runs a WebDAV account as a StorageService. An operation such as a save or a rename works out its
 * addresses and a Connection on the calling thread, hands the network request to a worker and
 * posts the outcome to the main run loop, where the folder tree changes and the matching finish
 * method runs; loadFolderFilesInThread makes its request on the calling thread instead.
 * DistributeItemsIntoFolder sorts a flat listing into the tree under m_pRootFolder, which later
 * operations edit in place. server() and root() answer from what setRoot last derived, so it has
 * to run after the address setting changes. m_ContextLock guards the sign-in context and the
 * certificate pin.
 */
#include "webdav/WebDAVService.h"

#include <string>
#include <utility>

#include "CloudSDK/Services/CloudErrorOb.h"
#include "CloudSDK/Services/CloudOfficeFileManager.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Files.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Sort.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "CloudSDK/Services/RedundantCloudService.h"
#include "CloudSDK/Services/WebDAVServiceDefinition.h"
#include "platform/foundation/Dictionary.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/RunLoop.h"
#include "webdav/FixedWebDAVServices.h"
#include "webdav/WebDAVClientAuth.h"
#include "webdav/WebDAVClientHelper.h"
#include "webdav/WebDAVClientRequests.h"
#include "webdav/WebDAVHelper.h"
#include "webdav/WebDAVItems.h"
#include "webdav/WebDAVWorkers.h"

namespace tsr {

namespace CR = CloudRirizoReruzu;

// What one request needs to reach the server, gathered before the worker starts so that the worker
// reads no setting of the service while the user may be editing them. The context is counted, so a
// request keeps its own even after the service drops it.
struct WebDAVService::Connection {
    Ref<String> server;
    uint32_t port = 0;
    bool ssl = false;
    Ref<String> userName;
    Ref<String> password;
    Ref<WebDAVAuthContext> context;
};

namespace {

WebDAVServiceDefinition* webDAVDefinition() { return WebDAVServiceDefinition::sharedManager(); }

// So that a stored record naming the class makes a WebDAV account.
void registerWebDAVServiceClass() {
    // A local static runs its initializer once, so the namespace-scope constant below and
    // initForNewAccount can both call this, in whichever order, and the classes are registered a
    // single time.
    static const bool registered = [] {
        StorageService::registerServiceClass("WebDAVService",
                                             [] { return Ref<StorageService>(make<WebDAVService>()); });
        RegisterFixedWebDAVServiceClasses();
        return true;
    }();
    (void)registered;
}
// The comma expression is evaluated for its side effect while static objects are initialized; the
// value itself is never read.
[[maybe_unused]] const bool kWebDAVServiceClassRegistered = (registerWebDAVServiceClass(), true);

bool startsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
    if (text.size() < prefix.size()) return false;
    return CR::MatchStringNoCase(String::create(text.substr(0, prefix.size())), String::create(prefix));
}

// The result is a view into the caller's text, so that text has to outlive it.
std::u16string_view trimWhiteView(std::u16string_view text) {
    const auto white = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
    while (!text.empty() && white(text.front())) text.remove_prefix(1);
    while (!text.empty() && white(text.back())) text.remove_suffix(1);
    return text;
}

// Nothing and an empty text both give "/"; a text that already ends in a slash is copied
// unchanged, so names can be appended to the result directly.
Ref<String> withTrailingSlash(const String* href) {
    std::u16string text(href ? href->view() : std::u16string_view());
    if (text.empty() || text.back() != u'/') text.push_back(u'/');
    return String::create(std::move(text));
}

// The text after the last "." of a file name's last path segment; empty without one.
std::u16string extensionOfPath(const String* path) {
    std::u16string_view text = path ? path->view() : std::u16string_view();
    const size_t slash = text.rfind(u'/');
    // Folders go first, so that a dot in a folder's name is not taken for the extension's:
    // "/a.b/file" gives nothing, "/a.b/file.tar.gz" gives "gz".
    if (slash != std::u16string_view::npos) text.remove_prefix(slash + 1);
    const size_t dot = text.rfind(u'.');
    // The test for npos is needed: npos + 1 wraps to 0, and the whole name would come back as its
    // own extension.
    return dot == std::u16string_view::npos ? std::u16string() : std::u16string(text.substr(dot + 1));
}

// Address, encoded name, and "." with the extension when there is one.
Ref<String> childDocumentHRef(std::u16string folderPart, const String* name, const std::u16string& extension) {
    // folderPart is taken as already encoded and ending in its slash; nothing is put between it
    // and the name. "/dav/" with "q1" and "xls" gives "/dav/q1.xls".
    const Ref<String> encoded = EncodeHRef(name ? name : u""_s.get());
    folderPart.append(encoded->view());
    if (!extension.empty()) {
        folderPart.push_back(u'.');
        folderPart.append(EncodeHRef(String::create(extension))->view());
    }
    return String::create(std::move(folderPart));
}

// A missing text counts as hidden but an empty one does not. enumerateFiles relies on the first
// for folders, whose two names must both be hidden.
bool hiddenEntryName(const String* text) {
    return !text || (text->length() > 0 && text->view().front() == u'.') || text->view() == u"desktop.ini";
}

// SortWebDAVItemHelper's order. The client's listing mostly arrives in it already, and a check of
// neighbours costs a tenth of a sort; otherwise each name is collated once rather than at every
// comparison (a listing of thousands spent most of its time here). Only a strictly rising run is
// left as it is, so that names that tie come out as the sort leaves them.
void sortWebDAVEntriesUnlessOrdered(MutableArray* entries) {
    bool ordered = true;
    // Starts at the second entry, so a list of none or one counts as ordered. The casts are used
    // unchecked: the list may hold nothing but CloudBaseItems.
    for (uint32_t i = 1; i < entries->count() && ordered; ++i)
        ordered = CR::CompareStrings(cast<CloudBaseItem>(entries->objectAtIndex(i - 1))->itemName(),
                                     cast<CloudBaseItem>(entries->objectAtIndex(i))->itemName()) < 0;
    if (!ordered) WebDAVHelper::SortWebDAVItems(entries);
}

// The tree and the callbacks are touched from blocks queued here. A block runs later, so it has to
// hold counted references to whatever it uses, the service included.
void onMainThread(std::function<void()> block) { RunLoop::mainRunLoop().performBlock(std::move(block)); }

template <class Work>
void startWebDAVThread(const WebDAVService* owner, Work&& work) {
    // The owner goes along with the work so that waitForOperations can wait for this account's
    // work by the same pointer.
    StartWebDAVWork(std::forward<Work>(work), owner);
}

}  // namespace

// Gives the order by item name that sortWebDAVEntriesUnlessOrdered checks with the same
// CompareStrings; the two have to stay alike, or a list could pass the check in another order than
// the sort gives. An object that is no CloudBaseItem is compared as having no name.
int32_t SortWebDAVItemHelper::Compare(Object* a, Object* b) {
    const CloudBaseItem* first = cast<CloudBaseItem>(a);
    const CloudBaseItem* second = cast<CloudBaseItem>(b);
    return CR::CompareStrings(first ? first->itemName() : nullptr, second ? second->itemName() : nullptr);
}

// --- settings ---

Ref<WebDAVService> WebDAVService::initForNewAccount(CloudServiceAccountDefinition* definition) {
    // Repeated here so that the class is known before the base class makes the account, even if
    // this runs ahead of the static initializer above.
    registerWebDAVServiceClass();
    return cast<WebDAVService>(StorageService::initForNewAccount(definition ? definition : webDAVDefinition()));
}

WebDAVService::~WebDAVService() = default;

void WebDAVService::setup() { setRoot(); }

Ref<String> WebDAVService::server() { return m_psConnectServer; }

// Changes the stored setting only: server() and root() keep their former answers until setRoot
// runs. Null clears the setting.
void WebDAVService::setServer(const String* server) {
    setValueAtIndexPath(server ? String::create(server->view()) : nullptr, *webDAVDefinition()->serverIndexPath());
}

// The setting may hold a Number or, as setPort writes it, text. Any other kind, or no value, gives
// 0.
uint32_t WebDAVService::port() {
    const Ref<Object> value = valueAtIndexPath(*webDAVDefinition()->portIndexPath());
    if (const Number* number = cast<Number>(value.get())) return number->unsignedIntValue();
    if (const String* text = cast<String>(value.get())) {
        uint32_t port = 0;
        for (const char16_t c : trimWhiteView(text->view())) {
            // Reading stops at the first character that is no digit, so "8080/x" gives 8080 and
            // "x" gives 0. The bound is tested before the multiplication, so the value never
            // passes 1000009 and cannot overflow 32 bits.
            if (c < u'0' || c > u'9' || port > 100000) break;
            port = port * 10 + static_cast<uint32_t>(c - u'0');
        }
        return port;
    }
    return 0;
}

void WebDAVService::setPort(uint32_t port) {
    // The port field keeps the text of its control, as the form enters it.
    setValueAtIndexPath(String::fromUTF8(std::to_string(port)), *webDAVDefinition()->portIndexPath());
}

// A setting that is absent or not a Number means no SSL.
bool WebDAVService::useSSL() {
    const Number* number = cast<Number>(valueAtIndexPath(*webDAVDefinition()->sslIndexPath()).get());
    return number && number->longLongValue() != 0;
}

void WebDAVService::setUseSSL(bool useSSL) {
    setValueAtIndexPath(Number::withBool(useSSL), *webDAVDefinition()->sslIndexPath());
}

Ref<String> WebDAVService::root() { return m_psRoot; }

// White space goes before the prefix is looked for, so a pasted address with leading blanks still
// loses its scheme. Without a prefix the text is only trimmed, and null gives an empty text.
Ref<String> WebDAVService::trimServer(const String* text, const String* prefix) {
    std::u16string_view trimmed = trimWhiteView(text ? text->view() : std::u16string_view());
    if (prefix && startsWithNoCase(trimmed, prefix->view())) trimmed.remove_prefix(prefix->length());
    return String::create(trimmed);
}

// Splits the address setting into the host that connections use and the folder that listings start
// from. "host/dav/files/" gives server "host" and root "dav/files"; "host" alone gives an empty
// root.
void WebDAVService::setRoot() {
    const String* setting = cast<String>(valueAtIndexPath(*webDAVDefinition()->serverIndexPath()).get());
    // An empty setting leaves the server and root derived earlier as they are.
    if (!setting || setting->length() == 0) return;
    std::u16string_view text = trimWhiteView(setting->view());
    Ref<String> rest;
    if (startsWithNoCase(text, u"https://")) {
        rest = String::create(text.substr(8));
        setPort(443);
        setUseSSL(true);
    } else {
        rest = trimServer(setting, u"http://"_s);
    }
    const std::u16string_view all = rest->view();
    const size_t slash = all.find(u'/');
    std::u16string_view host = all, path;
    if (slash != std::u16string_view::npos) {
        host = all.substr(0, slash);
        path = all.substr(slash + 1);
    }
    // The root is kept without its closing slash because HRefFromUserName adds one after it. Only
    // one slash is taken off.
    if (!path.empty() && path.back() == u'/') path.remove_suffix(1);
    m_psConnectServer = String::create(host);
    m_psRoot = String::create(path);
}

// An item that carries a domain is asked for there, not at the account's server, so an item made
// by an operation keeps the host it was made on.
Ref<String> WebDAVService::dynamicServer(const WebDAVItem* item) {
    if (item && item->m_psDomain) return item->m_psDomain;
    return server();
}

// Gives the address of the account's top folder from root() alone; neither parameter is used. The
// result begins and ends with a slash: root "dav" gives "/dav/", and no root gives "/" rather than
// "//".
Ref<MutableString> WebDAVService::HRefFromUserName(const String*, bool) {
    Ref<MutableString> href = MutableString::create();
    href->appendString(u"/"_s);
    const Ref<String> top = root();
    if (top && top->length() > 0) {
        href->appendString(EncodeHRef(top));
        href->appendString(u"/"_s);
    }
    return href;
}

void WebDAVService::takeOverLegacyRecord(const RedundantCloudService* legacy) {
    StorageService::takeOverLegacyRecord(legacy);
    if (!legacy) return;
    // What the old record knew of the server; the kinds with fixed servers have no such fields.
    setValueAtIndexPath(legacy->m_psServer ? String::create(legacy->m_psServer->view()) : nullptr,
                        *webDAVDefinition()->serverIndexPath());
    // A port of 0 in the old record means none was kept, and the present setting stays.
    if (legacy->m_uiPort) setPort(legacy->m_uiPort);
    setUseSSL(legacy->m_bUseSSL);
}

// Made on first use and then shared by the operations until checkCredentials or a new pin drops
// it. username() and password() are called with m_ContextLock held, and the mutex is not
// recursive, so neither may take it.
Ref<WebDAVAuthContext> WebDAVService::authContext() {
    std::lock_guard<std::mutex> hold(m_ContextLock);
    if (!m_pAuthContext) {
        m_pAuthContext = CreateWebDAVAuthContext(username(), password());
        // Set before the lock is released, so no operation can get a context that lacks the pin.
        m_pAuthContext->m_PinnedCertificateSHA256 = m_PinnedCertificateSHA256;
    }
    return m_pAuthContext;
}

// Returns a copy made under the lock, since another thread may replace the vector meanwhile.
std::vector<uint8_t> WebDAVService::pinnedCertificateSHA256() {
    std::lock_guard<std::mutex> hold(m_ContextLock);
    return m_PinnedCertificateSHA256;
}

void WebDAVService::setPinnedCertificateSHA256(std::vector<uint8_t> fingerprint) {
    std::lock_guard<std::mutex> hold(m_ContextLock);
    m_PinnedCertificateSHA256 = std::move(fingerprint);
    // Operations under way keep the context they started with; the next one asks for the new pin.
    m_pAuthContext = nullptr;
}

// Tells which certificate the present context recorded as refused; empty before a context exists,
// and after one is dropped until its successor records something.
std::vector<uint8_t> WebDAVService::refusedCertificateSHA256() {
    Ref<WebDAVAuthContext> context;
    {
        // Held just long enough to copy the reference. It is released before the context's own
        // lock is taken, so the two are never held together here and no lock order arises between
        // them.
        std::lock_guard<std::mutex> hold(m_ContextLock);
        context = m_pAuthContext;
    }
    if (!context) return {};
    std::lock_guard<std::recursive_mutex> hold(context->m_Lock);
    return context->m_RefusedCertificateSHA256;
}

// Writes the pin as two lower-case hex digits a byte, the high half first: 0xAF becomes "af".
// Without a pin no key is written, which decodeAdapterValues reads as no pin.
void WebDAVService::encodeAdapterValues(MutableDictionary* record) const {
    std::string hex;
    {
        std::lock_guard<std::mutex> hold(m_ContextLock);
        for (const uint8_t byte : m_PinnedCertificateSHA256) {
            static const char digits[] = "0123456789abcdef";
            hex += digits[byte >> 4];
            hex += digits[byte & 15];
        }
    }
    if (record && !hex.empty()) record->setObjectForKey(String::fromUTF8(hex), String::fromUTF8("pinnedCertificate"));
}

// The counterpart of encodeAdapterValues. A record without the key, or no record at all, clears a
// pin set earlier, because the empty fingerprint is passed on as well.
void WebDAVService::decodeAdapterValues(const Dictionary* record) {
    const Ref<String> key = String::fromUTF8("pinnedCertificate");
    const String* text = record ? cast<String>(record->objectForKey(key.get())) : nullptr;
    std::vector<uint8_t> fingerprint;
    const std::string hex = text ? text->toUTF8() : std::string();
    // Anything but a whole SHA-256 in hex digits pins nothing.
    const auto digitValue = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    };
    // The length test stands in the loop condition, so a text of another length never enters the
    // loop, and hex[i + 1] stays in range because 64 is even. "af" gives 10 * 16 + 15 = 175.
    for (size_t i = 0; hex.size() == 64 && i < hex.size(); i += 2) {
        const int high = digitValue(hex[i]), low = digitValue(hex[i + 1]);
        if (high < 0 || low < 0) {
            // The bytes read so far are thrown away, so that a damaged text never leaves a partial
            // pin.
            fingerprint.clear();
            break;
        }
        fingerprint.push_back(static_cast<uint8_t>(high * 16 + low));
    }
    setPinnedCertificateSHA256(std::move(fingerprint));
}

// The typeid test is for the exact class: a class derived from this one gets the base class's
// answer, not the host from the address setting.
Ref<String> WebDAVService::reachabilityHostName() {
    if (typeid(*this) == typeid(WebDAVService)) return m_psConnectServer;
    return StorageService::reachabilityHostName();
}

WebDAVService::Connection WebDAVService::connection(const WebDAVItem* item) {
    // The values fill Connection by position. User name and password have the same type, so
    // exchanging them, or those two fields, would still compile.
    return Connection{dynamicServer(item), port(), useSSL(), username(), password(), authContext()};
}

// Called from workers. The reference taken to the service keeps it alive until the block has run
// on the main loop.
void WebDAVService::postFailure(Ref<String> error, bool leaveFileList) {
    Ref<WebDAVService> self(this);
    onMainThread([self, error, leaveFileList] {
        Ref<CloudErrorOb> failure = make<CloudErrorOb>();
        // The failure is given an empty text when the request left none, so SetErrorEx never
        // receives null from here.
        failure->SetErrorEx(error ? error : String::create(std::u16string_view()), true);
        failure->SetErrorCode(kWebDAVErrorCode);
        self->GenericFinishedWithError(failure);
        if (leaveFileList) self->popFileListControllerWithDelay();
    });
}

// A listing's failure goes to the level that waits for it (none: the top folder's), not to the
// error pair.
void WebDAVService::postListingFailure(Ref<WebDAVFolder> folder, Ref<String> error, bool leaveFileList) {
    Ref<WebDAVService> self(this);
    onMainThread([self, folder, error, leaveFileList] {
        self->listingFailed(folder.get(), kWebDAVErrorCode, error.get());
        if (leaveFileList) self->popFileListControllerWithDelay();
    });
}

// --- credentials ---

void WebDAVService::checkCredentials() {
    {
        // The old context is dropped so that the check signs in with the present name and
        // password. The lock has to be released before the next call, which takes it again through
        // connection() and authContext().
        std::lock_guard<std::mutex> hold(m_ContextLock);
        m_pAuthContext = nullptr;
    }
    authenticateInBackground();
}

void WebDAVService::authenticateInBackground() {
    Ref<WebDAVService> self(this);
    const Ref<String> root = HRefFromUserName(username(), false);
    Connection to = connection(nullptr);
    startWebDAVThread(this, [self, root, to] {
        bool ok = false;
        // Without a server no request is made and the check simply counts as failed.
        if (to.server) {
            Ref<MutableArray> items;
            Ref<String> error;
            // The listing serves as the test of the credentials: its items and error text are
            // discarded and only success or failure is passed on.
            ok = WebDAVClientHelper::GetWebDAVItems(to.context, root, to.server, to.port, to.ssl, to.userName,
                                                    to.password, 2, &items, &error);
        }
        onMainThread([self, ok] {
            // The pair is looked up when the block runs, not when the check began, so the callback
            // in force at that moment gets the answer. Null means success; a failure is an empty
            // but non-null string, which lives until the call returns.
            const CallbackPair callback = self->pair(Pair::Authenticate);
            if (callback.target && callback.selector)
                callback.selector(callback.target, ok ? nullptr : String::create(std::u16string_view()).get());
        });
    });
}

// --- listings ---

bool WebDAVService::loadFilesInBackground(bool modal) {
    // True is returned only when a worker has been started. False can mean a disabled definition
    // or that the answer has already been given.
    if (definition() && !definition()->enabled()) return false;
    // A tree already loaded is reported at once, before this returns; a modal call skips it and
    // asks the server again.
    if (!modal && m_pRootFolder) {
        getFilesFinished(m_pRootFolder);
        return false;
    }
    Ref<WebDAVService> self(this);
    const Ref<String> root = HRefFromUserName(username(), false);
    Connection to = connection(m_pRootFolder);
    startWebDAVThread(this, [self, root, to] {
        Ref<MutableArray> items;
        Ref<String> error;
        if (!to.server) error = CloudRirizoReruzu::LocalizeString(u"the account names no server"_s, nullptr);
        // The test for a server comes first, so the request is never tried without one and the
        // text set above is what gets reported.
        if (!to.server || !WebDAVClientHelper::GetWebDAVItems(to.context, root, to.server, to.port, to.ssl, to.userName,
                                                              to.password, 0, &items, &error)) {
            self->postListingFailure(nullptr, error, true);
            return;
        }
        onMainThread([self, root, items] {
            // The top folder has neither name nor parent. It is filled before getFilesFinished
            // makes it m_pRootFolder, so the tree in use is never half built, and a failed reload
            // leaves the old one standing.
            Ref<WebDAVFolder> top = WebDAVFolder::init(self, root, nullptr, nullptr);
            self->DistributeItemsIntoFolder(top, items);
            self->getFilesFinished(top);
        });
    });
    return true;
}

// Makes the request on the calling thread and returns only when it is over, so it should not be
// called from the main loop. The folder's entries are still filled there, in the posted block.
void WebDAVService::loadFolderFilesInThread(WebDAVFolder* folder) {
    if (!folder) return;
    Ref<WebDAVService> self(this);
    // Holds the folder through the request and the posted block, since the tree may let go of it
    // meanwhile.
    Ref<WebDAVFolder> keep(folder);
    Connection to = connection(folder);
    Ref<MutableArray> items;
    Ref<String> error;
    if (!WebDAVClientHelper::GetWebDAVItems(to.context, folder->m_psHRef, to.server, to.port, to.ssl, to.userName,
                                            to.password, 0, &items, &error)) {
        postListingFailure(keep, error, false);
        return;
    }
    onMainThread([self, keep, items] {
        self->DistributeItemsIntoFolder(keep, items);
        self->getSubFilesFinished(keep);
    });
}

bool WebDAVService::waitForOperations(double seconds) {
    const bool settled = WaitForWebDAVWork(this, seconds);
    // Finished workers have only queued their results; running the main loop until it is idle
    // delivers them, so the caller sees the tree as it is afterwards. This happens after a timeout
    // too, while the return value tells only whether the work settled.
    RunLoop::mainRunLoop().runUntilIdle();
    return settled;
}

// Anything that is not a WebDAVFolder leaves the present top folder in place but is still passed
// to the base class.
void WebDAVService::getFilesFinished(CloudBaseItem* folder) {
    if (WebDAVFolder* top = cast<WebDAVFolder>(folder)) m_pRootFolder = top;
    StorageService::getFilesFinished(folder);
}

// --- folders ---

bool WebDAVService::createFolder(const String* name, CloudBaseItem* parentFolder) {
    // Without a parent the folder is made under the account's root address. True means the request
    // was started, not that the folder exists; the outcome comes through createFolderFinished or
    // postFailure.
    Ref<WebDAVService> self(this);
    Ref<WebDAVFolder> parent(cast<WebDAVFolder>(parentFolder));
    const Ref<String> base =
        parent ? withTrailingSlash(parent->m_psHRef) : Ref<String>(HRefFromUserName(nullptr, false));
    const Ref<String> folderName = String::create(name ? name->view() : std::u16string_view());
    Connection to = connection(parent);
    startWebDAVThread(this, [self, parent, base, folderName, to] {
        Ref<String> error;
        if (!WebDAVClientHelper::WebDAVMakeFolder(to.context, base, folderName, to.server, to.port, to.ssl, to.userName,
                                                  to.password, &error)) {
            self->postFailure(error, false);
            return;
        }
        onMainThread([self, parent, base, folderName, to] {
            // base ends in a slash already, and the folder's own address gets one too: "/dav/" and
            // "new" give "/dav/new/".
            std::u16string href(base->view());
            href.append(EncodeHRef(folderName)->view());
            href.push_back(u'/');
            Ref<WebDAVFolder> made = WebDAVFolder::init(self, String::create(std::move(href)), folderName, parent);
            // Records the host that took the request, so that later operations on the new folder
            // go there as well.
            made->m_psDomain = to.server;
            self->createFolderFinished(made);
        });
    });
    return true;
}

void WebDAVService::createFolderFinished(Object* folder) {
    if (WebDAVFolder* made = cast<WebDAVFolder>(folder)) {
        WebDAVFolder* parent = cast<WebDAVFolder>(made->parentFolder());
        // A folder made without a parent was made at the root address, so it is hung under the top
        // folder if one is loaded.
        if (!parent && m_pRootFolder) {
            parent = m_pRootFolder;
            made->setParentFolder(parent);
        }
        // Added at the end without sorting, and before the base class is told, so that a list
        // refreshed from there already shows it.
        if (parent && parent->m_pSubEntries) parent->m_pSubEntries->addObject(Ref<Object>(made));
    }
    StorageService::createFolderFinished(folder);
}

bool WebDAVService::deleteFolder(CloudBaseItem* folder) {
    Ref<WebDAVService> self(this);
    Ref<WebDAVFolder> target(cast<WebDAVFolder>(folder));
    // Anything but a folder is refused and nothing is started.
    if (!target) return false;
    Connection to = connection(target);
    startWebDAVThread(this, [self, target, to] {
        Ref<String> error;
        if (!WebDAVClientHelper::WebDAVDeleteFolder(to.context, target->m_psHRef, true, to.server, to.port, to.ssl,
                                                    to.userName, to.password, &error)) {
            self->postFailure(error, false);
            return;
        }
        onMainThread([self, target] { self->deleteFolderFinished(target); });
    });
    return true;
}

// The tree is changed first, so the base class finds the folder gone when it is told.
void WebDAVService::deleteFolderFinished(Object* folder) {
    if (m_pRootFolder) m_pRootFolder->RemoveFolder(cast<WebDAVFolder>(folder));
    StorageService::deleteFolderFinished(folder);
}

// --- documents ---

bool WebDAVService::loadFile(CloudBaseItem* item, Ref<String>* filename) {
    Ref<WebDAVDocument> document(cast<WebDAVDocument>(item));
    // An item that is no document needs no download: true is returned, nothing is started and
    // *filename is left alone.
    if (!document) return true;
    // A name that gives no file in the temporary folder ("..", nothing left) is not downloaded.
    const Ref<String> local = FilenameForDocument(document);
    if (!local) return false;
    // Both the item and the caller learn the local path before the download has run; the file's
    // contents are there only once getFileContentsFinished is called.
    document->setItemFullFileName(local);
    if (filename) *filename = local;
    Ref<WebDAVService> self(this);
    // Taken now because a rename replaces the document's address on the main loop while the worker
    // may be running.
    const Ref<String> href = document->m_psHRef;
    Connection to = connection(document);
    startWebDAVThread(this, [self, document, href, local, to] {
        Ref<String> error;
        if (!WebDAVClientHelper::WebDAVGetFile(to.context, href, local, to.server, to.port, to.ssl, to.userName,
                                               to.password, &error)) {
            self->postFailure(error, false);
            return;
        }
        onMainThread([self, document] { self->getFileContentsFinished(document); });
    });
    return true;
}

// Uploads a local file to the folder's address under the given name. The address comes from folder
// and name even when an existing item is given; that item only decides how the result is reported.
bool WebDAVService::saveFile(const String* path, const String* name, CloudBaseItem* item, Object* folder) {
    Ref<WebDAVService> self(this);
    Ref<WebDAVDocument> existing(cast<WebDAVDocument>(item));
    Ref<WebDAVFolder> target(cast<WebDAVFolder>(folder));
    const Ref<String> local = String::create(path ? path->view() : std::u16string_view());
    const Ref<String> documentName = String::create(name ? name->view() : std::u16string_view());
    // The extension is that of the local file, not of the name: "/tmp/x.xls" saved as "Budget"
    // goes to "Budget.xls" in the target folder.
    const std::u16string extension = extensionOfPath(local);
    const Ref<String> folderHRef =
        target ? withTrailingSlash(target->m_psHRef) : Ref<String>(HRefFromUserName(nullptr, false));
    const Ref<String> href = childDocumentHRef(std::u16string(folderHRef->view()), documentName, extension);
    Connection to = connection(target);
    startWebDAVThread(this, [self, existing, target, local, documentName, extension, href, to] {
        Ref<String> error;
        if (!WebDAVClientHelper::WebDAVPutFile(to.context, href, local, false, to.server, to.port, to.ssl, to.userName,
                                               to.password, &error)) {
            self->postFailure(error, false);
            return;
        }
        // A negative size is raised to 0 before the conversion, since -1 would become
        // 18446744073709551615 as an unsigned number.
        const uint64_t size = static_cast<uint64_t>(std::max<int64_t>(0, CloudFileSizeOfPath(local)));
        onMainThread([self, existing, target, documentName, extension, href, to, size] {
            // A file that was saved over keeps its item, and only the size changes; making another
            // would show the file twice in its folder.
            if (existing) {
                existing->setFileSize(size);
                self->updateFileFinished(existing);
                return;
            }
            Ref<WebDAVDocument> made = WebDAVDocument::init(
                href, documentName, extension.empty() ? nullptr : String::create(extension).get(), target);
            made->setFileSize(size);
            made->m_psDomain = to.server;
            // Without a loaded target folder the new document is in no list, though it is still
            // passed on to putFileFinished.
            if (target && target->m_pSubEntries) target->m_pSubEntries->addObject(Ref<Object>(made));
            self->putFileFinished(made);
        });
    });
    return true;
}

// A newly uploaded document goes on to doLoadFile, where the other finish methods here call their
// StorageService namesakes.
void WebDAVService::putFileFinished(CloudBaseItem* item) { doLoadFile(item); }

void WebDAVService::updateFileFinished(CloudBaseItem* item) { StorageService::updateFileFinished(item); }

bool WebDAVService::deleteFile(CloudBaseItem* item) {
    Ref<WebDAVService> self(this);
    Ref<WebDAVDocument> document(cast<WebDAVDocument>(item));
    if (!document) return false;
    Connection to = connection(document);
    startWebDAVThread(this, [self, document, to] {
        Ref<String> error;
        if (!WebDAVClientHelper::WebDAVDeleteFile(to.context, document->m_psHRef, to.server, to.port, to.ssl,
                                                  to.userName, to.password, &error)) {
            self->postFailure(error, false);
            return;
        }
        onMainThread([self, document] { self->deleteFileFinished(document); });
    });
    return true;
}

void WebDAVService::deleteFileFinished(CloudBaseItem* item) {
    // Looked up from the top folder by address: the document's parent may be a folder the tree no
    // longer holds.
    if (m_pRootFolder) m_pRootFolder->RemoveDocument(cast<WebDAVItem>(item));
    StorageService::deleteFileFinished(item);
}

// Moves the document within its own folder and keeps its extension, so newName is given without
// one: "/dav/old.xls" renamed to "new" becomes "/dav/new.xls".
bool WebDAVService::renameFile(CloudBaseItem* item, const String* newName) {
    Ref<WebDAVService> self(this);
    Ref<WebDAVDocument> document(cast<WebDAVDocument>(item));
    if (!document || !document->m_psHRef) return false;
    const Ref<String> from = document->m_psHRef;
    const std::u16string_view old = from->view();
    const size_t slash = old.rfind(u'/');
    // The slash stays with the folder part, as childDocumentHRef needs it. An address without any
    // slash gives an empty folder part.
    const std::u16string folderPart(slash == std::u16string_view::npos ? std::u16string_view()
                                                                       : old.substr(0, slash + 1));
    const Ref<String> name = String::create(newName ? newName->view() : std::u16string_view());
    const Ref<String> to_ = childDocumentHRef(folderPart, name, extensionOfPath(from));
    Connection to = connection(document);
    startWebDAVThread(this, [self, document, from, to_, name, to] {
        Ref<String> error;
        if (!WebDAVClientHelper::WebDAVMoveFile(to.context, from, to_, false, to.server, to.port, to.ssl, to.userName,
                                                to.password, &error)) {
            self->postFailure(error, false);
            return;
        }
        // Address and name change only after the server has moved the file, so a failed rename
        // leaves the item as it was. The item keeps its place in its parent's list.
        onMainThread([self, document, to_, name] {
            document->m_psHRef = to_;
            document->setItemName(name);
            self->renameFileFinished(document);
        });
    });
    return true;
}

void WebDAVService::renameFileFinished(Object* item) { StorageService::renameFileFinished(item); }

// --- the folder tree ---

void WebDAVService::DistributeItemsIntoFolder(WebDAVFolder* target, const Array* items) {
    // Works in two passes: the first makes a folder or document of each listed item, the second
    // hangs them in the tree, because an entry may be listed before the folder that holds it.
    if (!target || !items) return;
    if (!target->m_pSubEntries) target->m_pSubEntries = MutableArray::create();
    const std::u16string_view targetHRef = target->m_psHRef ? target->m_psHRef->view() : std::u16string_view();
    Ref<MutableArray> folders = MutableArray::create();
    Ref<MutableArray> documents = MutableArray::create();
    for (const Ref<Object>& entry : *items) {
        const WebDAVItem* item = cast<WebDAVItem>(entry.get());
        if (!item) continue;
        std::u16string_view name = item->itemName() ? item->itemName()->view() : std::u16string_view();
        // A listed item's name may be its whole address. The prefix is taken off before decoding,
        // because the target's address is still encoded: under "/dav/", "/dav/Docs/" leaves
        // "Docs/".
        if (!targetHRef.empty() && startsWithNoCase(name, targetHRef)) name.remove_prefix(targetHRef.size());
        const Ref<String> decoded = WebDAVHelper::DecodeHRef(String::create(name));
        std::u16string_view text = decoded ? decoded->view() : std::u16string_view();
        const bool collection = item->isFolderTemp();
        // The closing slash has to go before the last segment is looked for; otherwise the segment
        // after it would be empty and the folder would have no name.
        if (collection && !text.empty() && text.back() == u'/') text.remove_suffix(1);
        const size_t slash = text.rfind(u'/');
        if (slash != std::u16string_view::npos) text.remove_prefix(slash + 1);
        if (collection) {
            // The parent stays empty until the second pass, when all the folders are known.
            Ref<WebDAVFolder> folder = WebDAVFolder::init(this, item->m_psHRef, String::create(text), nullptr);
            folder->m_psDomain = item->m_psDomain;
            // A folder's date as the server gives it, as a document's is.
            folder->setModifiedTime(Ref<Date>(item->modifiedTime()));
            folders->addObject(folder);
            continue;
        }
        // The last dot divides the name: "report.v2.xls" gives "report.v2" and "xls", and
        // ".profile" gives an empty stem and "profile". Without a dot the extension is an empty
        // string, not null.
        const size_t dot = text.rfind(u'.');
        const std::u16string_view stem = dot == std::u16string_view::npos ? text : text.substr(0, dot);
        const std::u16string_view extension =
            dot == std::u16string_view::npos ? std::u16string_view() : text.substr(dot + 1);
        Ref<WebDAVDocument> document =
            WebDAVDocument::init(item->m_psHRef, String::create(stem), String::create(extension), nullptr);
        document->setFileSize(item->fileSize());
        document->setModifiedTime(Ref<Date>(item->modifiedTime()));
        document->m_psDomain = item->m_psDomain;
        documents->addObject(document);
    }
    // Sorted before they are handed out, so that entries reach each parent's list in name order,
    // with folders ahead of documents.
    sortWebDAVEntriesUnlessOrdered(folders);
    sortWebDAVEntriesUnlessOrdered(documents);
    for (const Array* group : {static_cast<const Array*>(folders.get()), static_cast<const Array*>(documents.get())}) {
        for (const Ref<Object>& entry : *group) {
            WebDAVItem* item = cast<WebDAVItem>(entry.get());
            // An entry whose own folder is in the same listing goes there, and the rest go
            // straight into the target.
            WebDAVFolder* parent = FindParentFolder(item->m_psHRef, folders);
            if (!parent) parent = target;
            item->setParentFolder(parent);
            // Used without a check, so a folder fresh from WebDAVFolder::init must already have
            // its list; only the target's is made above.
            parent->m_pSubEntries->addObject(entry);
        }
    }
}

// Finds the listed folder that directly holds the address, by comparing text without regard to
// case. A folder matches only if its own address ends in a slash.
WebDAVFolder* WebDAVService::FindParentFolder(const String* href, const Array* folders) {
    if (!href || !folders || href->length() < 2) return nullptr;
    const std::u16string_view text = href->view();
    // The search starts one before the last character to step over a folder's closing slash:
    // "/dav/a/" has 7 characters, the search from index 5 finds the slash at 4, and the parent is
    // "/dav/". The length test above keeps size() - 2 from wrapping.
    const size_t slash = text.rfind(u'/', text.size() - 2);
    if (slash == std::u16string_view::npos) return nullptr;
    const Ref<String> parentHRef = String::create(text.substr(0, slash + 1));
    for (const Ref<Object>& entry : *folders) {
        WebDAVFolder* folder = cast<WebDAVFolder>(entry.get());
        if (folder && folder->m_psHRef && CR::MatchStringNoCase(folder->m_psHRef, parentHRef)) return folder;
    }
    return nullptr;
}

// Gives the visible entries of a folder, or of the top folder for null, in a new array that shares
// the items; changing the array does not change the tree. A folder without entries to show gives
// an empty array, never null.
Ref<MutableArray> WebDAVService::enumerateFiles(CloudBaseItem* folder) {
    Ref<MutableArray> result = MutableArray::create();
    WebDAVFolder* listed = folder ? cast<WebDAVFolder>(folder) : m_pRootFolder.get();
    if (!listed || !listed->m_pSubEntries) return result;
    for (const Ref<Object>& entry : *listed->m_pSubEntries) {
        CloudBaseItem* item = cast<CloudBaseItem>(entry.get());
        if (!item) continue;
        // The loop also completes the items themselves: folder flag, file name, parent and service
        // are set here, on the hidden ones too.
        item->setIsFolder(item->isFolderTemp());
        bool hidden = false;
        if (cast<WebDAVDocument>(item)) {
            const String* extension = item->itemExtension();
            // The full file name is put together before the hidden test below, which reads it: a
            // document with an empty stem and extension "profile" is recognised only by the joined
            // name.
            item->setItemFileName(extension && extension->length() > 0
                                      ? Ref<String>(CR::FilenameFromStubExt(item->itemName(), extension))
                                      : Ref<String>(item->itemName()));
            item->setParentFolder(listed);
            hidden = hiddenEntryName(item->itemFileName());
        } else {
            // A folder is left out only if both texts are hidden. With no file name set the second
            // test is true, so the item name decides alone.
            hidden = hiddenEntryName(item->itemName()) && hiddenEntryName(item->itemFileName());
        }
        item->setService(this);
        if (!hidden) result->addObject(entry);
    }
    return result;
}

// Looks only at entries already loaded and does not ask the server, so a folder whose list is
// absent answers false.
bool WebDAVService::itemExists(const String* name, bool isFolder, CloudBaseItem* folder) {
    const WebDAVFolder* listed = cast<WebDAVFolder>(folder);
    if (!name || !listed || !listed->m_pSubEntries) return false;
    for (const Ref<Object>& entry : *listed->m_pSubEntries) {
        // The cast picks the kind as well: a document is null when a folder is sought, so a file
        // and a folder of the same name do not count as a clash.
        const CloudBaseItem* item = isFolder ? static_cast<const CloudBaseItem*>(cast<WebDAVFolder>(entry.get()))
                                             : static_cast<const CloudBaseItem*>(cast<WebDAVDocument>(entry.get()));
        if (item && CR::MatchStringNoCase(item->itemFullName(), name)) return true;
    }
    return false;
}

}  // namespace tsr
