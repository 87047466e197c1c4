#pragma once
// The definition of WebDAV server accounts, as far as their storage service reads it: the kind's id
// and whether it is enabled, and where the account keeps its user name, password, server, port
// and SSL switch. The account form's fields, validation and images come with the account screens.
#include "CloudSDK/Services/StorageService.h"

namespace tsr {

class WebDAVServiceDefinition : public CloudServiceAccountDefinition {
public:
    // The one definition of the kind, made on first use and kept for the life of the process.
    static WebDAVServiceDefinition* sharedManager();

    const CloudIndexPath* serverIndexPath() const { return &m_puiServer; }
    const CloudIndexPath* portIndexPath() const { return &m_puiPort; }
    const CloudIndexPath* sslIndexPath() const { return &m_puiSSL; }

    WebDAVServiceDefinition();

private:
    CloudIndexPath m_puiServer{0, 1};
    CloudIndexPath m_puiPort{1, 1};
    CloudIndexPath m_puiSSL{2, 1};
};

}  // namespace tsr
