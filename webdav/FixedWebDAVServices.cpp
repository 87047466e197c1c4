/*
 * Gives each WebDAV service with a known host its connection settings and root folder. The shared
 * server(), port() and useSSL() all read from endpoint(), which most kinds answer with a constant.
 * Egnyte builds its host from the account's domain, which setup() copies from the stored settings
 * into m_psConnectServer; endpoint() and root() then derive from that field.
 */
#include "webdav/FixedWebDAVServices.h"


#include "CloudSDK/Services/RedundantCloudService.h"
#include "CloudSDK/Services/ServiceDefinitions.h"
#include "webdav/WebDAVClientAuth.h"
#include "webdav/WebDAVItems.h"

namespace tsr {

namespace {

// clang-format off
// The services' WebDAV endpoints. Egnyte's host is the company's domain between the prefix and
// the suffix.
const FixedWebDAVEndpoint kAlfrescoWebDAV{"webdav.alfresco.com", 8080, false};
const FixedWebDAVEndpoint kMyDiskWebDAV{"webdav.mydisk.se", 80, false};
const FixedWebDAVEndpoint kSoonrWebDAV{"webdav.soonr.com", 443, true};
const FixedWebDAVEndpoint kStoregateWebDAV{"webdav.storegate.com", 443, true};
constexpr const char16_t* kEgnyteHostPrefix = u"webdav-";
constexpr const char16_t* kEgnyteHostSuffix = u".egnyte.com";
constexpr uint32_t kEgnytePort = 443;
// clang-format on

Ref<String> userNameRoot(const StorageService* account) {
    // An account without a user name gives an empty string, so root() does not return null for the
    // services that use this.
    const Ref<String> name = account->username();
    return name ? name : String::create(std::u16string_view());
}

}  // namespace

// --- the shared part ---

Ref<String> FixedWebDAVService::server() { return String::fromUTF8(endpoint().host); }

uint32_t FixedWebDAVService::port() { return endpoint().port; }

bool FixedWebDAVService::useSSL() { return endpoint().useSSL; }

// --- the kinds ---

FixedWebDAVEndpoint AlfrescoService::endpoint() { return kAlfrescoWebDAV; }
FixedWebDAVEndpoint MyDiskService::endpoint() { return kMyDiskWebDAV; }
FixedWebDAVEndpoint SoonrService::endpoint() { return kSoonrWebDAV; }
FixedWebDAVEndpoint StoregateService::endpoint() { return kStoregateWebDAV; }

// For MyDisk and Storegate the root folder is the account's user name.
Ref<String> MyDiskService::root() { return userNameRoot(this); }
Ref<String> StoregateService::root() { return userNameRoot(this); }

void SoonrService::setup() { m_psRoot = u"cloud-drive"_s; }

// Built anew on each call from the current domain: "acme" gives "webdav-acme.egnyte.com". Before
// setup() has run, a null domain counts as empty.
FixedWebDAVEndpoint EgnyteService::endpoint() {
    std::u16string host(kEgnyteHostPrefix);
    host.append(m_psConnectServer ? m_psConnectServer->view() : std::u16string_view());
    host.append(kEgnyteHostSuffix);
    return {String::create(std::move(host))->toUTF8(), kEgnytePort, true};
}

// Must run before endpoint() and root() can reflect the stored domain. When the settings yield no
// string there, the domain becomes empty rather than null.
void EgnyteService::setup() {
    const CloudIndexPath* at = EgnyteServiceDefinition::sharedManager()->serverIndexPath();
    const String* domain = cast<String>(valueAtIndexPath(*at).get());
    m_psConnectServer = domain ? String::create(domain->view()) : String::create(std::u16string_view());
}

// The root carries the domain too: "acme" gives "acme-egnyte".
Ref<String> EgnyteService::root() {
    std::u16string text(m_psConnectServer ? m_psConnectServer->view() : std::u16string_view());
    text.append(u"-egnyte");
    return String::create(std::move(text));
}

// The reverse of endpoint(): in "webdav-acme.egnyte.com" the prefix ends at 7 and the suffix
// starts at 11, leaving the four letters "acme". Text before the prefix is dropped. A host lacking
// either part comes back whole, as it may already be a bare domain, and null stays null.
Ref<String> EgnyteService::domainOfHost(const String* host) {
    if (!host) return nullptr;
    const std::u16string_view text = host->view(), prefix(kEgnyteHostPrefix), suffix(kEgnyteHostSuffix);
    const size_t start = text.find(prefix);
    if (start == std::u16string_view::npos) return String::create(text);
    const size_t end = text.find(suffix, start + prefix.size());
    if (end == std::u16string_view::npos) return String::create(text);
    return String::create(text.substr(start + prefix.size(), end - start - prefix.size()));
}

// The older record holds a full host, while setup() expects only the domain, so it is cut down and
// stored at the index path setup() reads. Without a record or a server in it, the stored value is
// left alone.
void EgnyteService::takeOverLegacyRecord(const RedundantCloudService* legacy) {
    WebDAVService::takeOverLegacyRecord(legacy);
    const CloudIndexPath* at = EgnyteServiceDefinition::sharedManager()->serverIndexPath();
    const Ref<String> domain = domainOfHost(legacy ? legacy->m_psServer.get() : nullptr);
    if (domain) setValueAtIndexPath(domain, *at);
}

// Each name is the key its class is registered under, and each factory makes a new object per
// call.
void RegisterFixedWebDAVServiceClasses() {
    StorageService::registerServiceClass("AlfrescoService",
                                         [] { return Ref<StorageService>(make<AlfrescoService>()); });
    StorageService::registerServiceClass("EgnyteService", [] { return Ref<StorageService>(make<EgnyteService>()); });
    StorageService::registerServiceClass("MyDiskService", [] { return Ref<StorageService>(make<MyDiskService>()); });
    StorageService::registerServiceClass("SoonrService", [] { return Ref<StorageService>(make<SoonrService>()); });
    StorageService::registerServiceClass("StoregateService",
                                         [] { return Ref<StorageService>(make<StoregateService>()); });
}

}  // namespace tsr
