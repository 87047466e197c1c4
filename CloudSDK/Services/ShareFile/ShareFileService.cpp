#include "CloudSDK/Services/ShareFile/ShareFileService.h"

#include <mutex>

#include "CloudSDK/Services/CloudRirizoReruzu_Files.h"
#include "CloudSDK/Services/RedundantCloudService.h"
#include "CloudSDK/Services/ServiceDefinitions.h"
#include "platform/foundation/RunLoop.h"

namespace tsr {

namespace {

std::mutex gShareFileLookupLock;
std::string gShareFileLookupHost;

const CloudIndexPath& shareFileSubdomainPath() {
    return *ShareFileServiceDefinition::sharedManager()->subdomainIndexPath();
}

std::string shareFileText(Object* value) {
    auto* text = cast<String>(value);
    return text ? text->toUTF8() : std::string();
}

std::string shareFileMember(const Dictionary* record, const char* key) {
    return record ? shareFileText(record->objectForKey(String::fromUTF8(key).get())) : std::string();
}

Ref<String> shareFileLocalized(const char16_t* key) {
    return CloudRirizoReruzu::LocalizeString(String::literal(key).get(), nullptr);
}

}  // namespace

void RegisterShareFileServiceClass() {
    static const bool registered = [] {
        StorageService::registerServiceClass("ShareFileService",
                                             [] { return Ref<StorageService>(make<ShareFileService>()); });
        return true;
    }();
    (void)registered;
}
[[maybe_unused]] const bool kShareFileServiceClassRegistered = (RegisterShareFileServiceClass(), true);

void ShareFileService::setAccountLookupHostForTesting(std::string host) {
    std::lock_guard<std::mutex> lock(gShareFileLookupLock);
    gShareFileLookupHost = std::move(host);
}

std::string ShareFileService::accountLookupHost() {
    std::lock_guard<std::mutex> lock(gShareFileLookupLock);
    return gShareFileLookupHost.empty() ? std::string(kAccountLookupHost) : gShareFileLookupHost;
}

void ShareFileService::encodeAdapterValues(MutableDictionary* record) const {
    if (record) record->setObjectForKey(String::fromUTF8(m_psDomain), String::fromUTF8("Sharefile_Domain"));
}

void ShareFileService::decodeAdapterValues(const Dictionary* record) {
    m_psDomain = shareFileMember(record, "Sharefile_Domain");
}

void ShareFileService::setup() {
    StorageService::setup();
    m_pRootFolder = nullptr;
    if (m_psDomain.empty()) m_psDomain = kDefaultDomain;
}

void ShareFileService::takeOverLegacyRecord(const RedundantCloudService* legacy) {
    StorageService::takeOverLegacyRecord(legacy);
    if (legacy && legacy->m_psServer) setSubDomain(legacy->m_psServer->toUTF8());
    m_psDomain = kDefaultDomain;
}

std::string ShareFileService::subdomain() const {
    return shareFileText(valueAtIndexPath(shareFileSubdomainPath()).get());
}

void ShareFileService::setSubDomain(const std::string& subdomain) {
    setValueAtIndexPath(String::fromUTF8(subdomain), shareFileSubdomainPath());
}

Ref<ShareFileClient> ShareFileService::newClient(const std::string& domain, const std::string& subdomain) {
    return ShareFileClient::initWithBaseURLAndDomains("https://" + ShareFileHostName(domain, subdomain), domain,
                                                      subdomain);
}

void ShareFileService::runAuthenticateCallback(Object* argument) {
    const CallbackPair callback = pair(Pair::Authenticate);
    setAuthenticateDelegate(nullptr, nullptr);
    if (!callback.target || !callback.selector) return;
    Ref<Object> target = callback.target;
    Ref<Object> held(argument);
    const StorageSelector selector = callback.selector;
    RunLoop::mainRunLoop().performBlock([target, held, selector] { selector(target.get(), held.get()); });
}

void ShareFileService::checkCredentials() {
    const Ref<String> user = username();
    const Ref<String> word = password();
    fetchUserAccounts(user ? user->toUTF8() : std::string(), word ? word->toUTF8() : std::string());
}

bool ShareFileService::fetchUserAccounts(const std::string& userName, const std::string& password) {
    Ref<ShareFetchAccountsFileHelper> record = make<ShareFetchAccountsFileHelper>();
    // Percent-encoded: a password holding "&", "#" or a space would otherwise end its parameter,
    // add one, or make a URL the HTTP layer refuses. Ordinary addresses and words are unchanged.
    const std::string url = "https://" + accountLookupHost() +
                            "/rest/anon.aspx?op=getsubdomainbyuser&username=" + ShareFileEncodeId(userName) +
                            "&password=" + ShareFileEncodeId(password) + "&fmt=json";
    m_pShareFileClient = newClient(m_psDomain, subdomain());
    m_pShareFileClient->getWithPath(url, this, record.get());
    return true;
}

void ShareFileService::processfetchUserAccountsResult(Dictionary* answer) {
    auto* list = answer ? cast<Array>(answer->objectForKey(String::fromUTF8("value").get())) : nullptr;
    const uint32_t count = list ? list->count() : 0;
    if (count == 0) {
        runAuthenticateCallback(String::fromUTF8(""));
    } else if (count == 1) {
        auto* account = cast<Dictionary>(list->objectAtIndex(0));
        m_psDomain = shareFileMember(account, "ApiCP");
        setSubDomain(shareFileMember(account, "Subdomain"));
        const Ref<String> user = username();
        const Ref<String> word = password();
        if (m_pShareFileClient)
            m_pShareFileClient->doAuthentication(user ? user->toUTF8() : std::string(),
                                                 word ? word->toUTF8() : std::string(), m_psDomain, subdomain(), this);
    } else {
        m_pDomains.clear();
        m_pSubDomains.clear();
        for (uint32_t i = 0; i < count; ++i) {
            auto* account = cast<Dictionary>(list->objectAtIndex(i));
            m_pDomains.push_back(shareFileMember(account, "ApiCP"));
            m_pSubDomains.push_back(shareFileMember(account, "Subdomain"));
        }
        // The choice arrives through setOptionsSelection, from the options screen.
        showSubdomainChoice();
    }
    m_pShareFileClient = nullptr;
}

void ShareFileService::showSubdomainChoice() {
    Ref<MutableArray> choices = MutableArray::create();
    for (const std::string& subdomain : m_pSubDomains) choices->addObject(String::fromUTF8(subdomain));
    Ref<CloudServiceOptionsViewController> screen = make<CloudServiceOptionsViewController>(UITableView::StyleGrouped);
    screen->setOptions(choices.get(), String::fromUTF8(subdomain()).get(),
                       shareFileLocalized(u"Select required subdomain").get(), this);
    screen->setTitle(shareFileLocalized(u"Subdomain"));
    UIViewController* form = viewController();
    UINavigationController* stack = form ? form->navigationController() : nullptr;
    if (stack) stack->pushViewControllerAnimated(screen, true);
}

void ShareFileService::setOptionsSelection(uint32_t index) {
    if (index < m_pDomains.size()) m_psDomain = m_pDomains[index];
    if (index < m_pSubDomains.size()) setSubDomain(m_pSubDomains[index]);
    runAuthenticateCallback(nullptr);
}

void ShareFileService::authenticationSucceeded(Object*) {
    if (pair(Pair::Authenticate).target) {
        runAuthenticateCallback(nullptr);
        return;
    }
    // An answer without an auth id is a refusal: signing in again would repeat it without end.
    if (!m_pShareFileClient || !m_pShareFileClient->hasAuthId()) {
        Ref<ShareFileError> refused = make<ShareFileError>(ShareFileError::kBadAnswer, "");
        authenticationFailed(refused.get(), nullptr);
        return;
    }
    loadFilesInBackground(true);
}

void ShareFileService::authenticationFailed(ShareFileError* error, Object*) {
    Ref<String> message = shareFileLocalized(u"CREDENTIALS_FAILED");
    const std::string detail = error ? error->errorMessage() : std::string();
    if (!detail.empty()) message = String::fromUTF8(message->toUTF8() + " (" + detail + ")");
    setAuthenticateDelegate(nullptr, nullptr);
    const CallbackPair callback = pair(Pair::Error);
    if (callback.target && callback.selector) callback.selector(callback.target.get(), message.get());
    popFileListControllerWithDelay();
}

bool ShareFileService::loadFilesInBackground(bool force) {
    CloudServiceAccountDefinition* kind = definition();
    if (kind && !kind->enabled()) return false;
    if (!force && m_pRootFolder) {
        getFilesFinished(m_pRootFolder.get());
        return false;
    }
    if (m_pShareFileClient && m_pShareFileClient->hasAuthId()) {
        m_pRootFolder = ShareFileFolder::initWithService(this, nullptr);
        m_pRootFolder->setItemName(String::fromUTF8("top"));
        m_pRootFolder->m_psId = String::fromUTF8("top");
        m_pRootFolder->setIsFolderTemp(true);
        loadFolderContents(m_pRootFolder.get());
        return false;
    }
    m_pShareFileClient = newClient(m_psDomain, subdomain());
    setAuthenticateDelegate(nullptr, nullptr);
    const Ref<String> user = username();
    const Ref<String> word = password();
    m_pShareFileClient->doAuthentication(user ? user->toUTF8() : std::string(), word ? word->toUTF8() : std::string(),
                                         m_psDomain, subdomain(), this);
    return false;
}

void ShareFileService::Logout() {
    m_pShareFileClient = nullptr;
    m_pRootFolder = nullptr;
    StorageService::Logout();
}

}  // namespace tsr
