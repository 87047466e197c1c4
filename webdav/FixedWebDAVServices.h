#pragma once
// Storage services that reach a commercial service's WebDAV endpoint: everything WebDAVService
// does, with the host, port, TLS use and root fixed by the kind rather than typed by the user.
// Only Egnyte reads a setting, the company's domain, for its host and root. The Alfresco one is
// not among the kinds offered (its definition is not registered).
//
// The endpoints are ours to supply (the kinds' definitions name only the services): they are the
// constants of FixedWebDAVServices.cpp. Tests point a kind's host at a server of their own through
// the network's test host map (platform/net/TestHostMap.h), so that the host name, the port, the
// TLS use and the certificate check stay those of the kind.
#include <cstdint>
#include <string>

#include "platform/foundation/String.h"
#include "webdav/WebDAVService.h"

namespace tsr {

// Where one kind's requests go.
struct FixedWebDAVEndpoint {
    std::string host;
    uint32_t port = 0;
    bool useSSL = false;
};

class FixedWebDAVService : public WebDAVService {
public:
    Ref<String> server() override;
    uint32_t port() override;
    bool useSSL() override;
    // Derives nothing from the account's settings.
    void setup() override {}

protected:
    virtual FixedWebDAVEndpoint endpoint() = 0;
};

class AlfrescoService : public FixedWebDAVService {
public:
    const char* serviceClassName() const override { return "AlfrescoService"; }

protected:
    FixedWebDAVEndpoint endpoint() override;
};

class EgnyteService : public FixedWebDAVService {
public:
    const char* serviceClassName() const override { return "EgnyteService"; }
    // The connection server becomes the domain setting.
    void setup() override;
    // "<domain>-egnyte".
    Ref<String> root() override;
    // The old account's full host name gives up its domain.
    void takeOverLegacyRecord(const RedundantCloudService* legacy) override;
    // The domain in a full Egnyte host name, or the text as it is when it is not one.
    static Ref<String> domainOfHost(const String* host);

protected:
    FixedWebDAVEndpoint endpoint() override;
};

class MyDiskService : public FixedWebDAVService {
public:
    const char* serviceClassName() const override { return "MyDiskService"; }
    // The user name.
    Ref<String> root() override;

protected:
    FixedWebDAVEndpoint endpoint() override;
};

class SoonrService : public FixedWebDAVService {
public:
    const char* serviceClassName() const override { return "SoonrService"; }
    // The root becomes "cloud-drive".
    void setup() override;

protected:
    FixedWebDAVEndpoint endpoint() override;
};

class StoregateService : public FixedWebDAVService {
public:
    const char* serviceClassName() const override { return "StoregateService"; }
    // The user name.
    Ref<String> root() override;

protected:
    FixedWebDAVEndpoint endpoint() override;
};

// Makes records of the five kinds' classes read as their accounts (WebDAVService's registration
// calls it).
void RegisterFixedWebDAVServiceClasses();

}  // namespace tsr
