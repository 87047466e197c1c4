#pragma once
// The definition of accounts on a WebDAV server the user names: user name, password and
// description in the first group; server, port and SSL switch in the second. Saving an account
// checks its credentials with the server first; turning the SSL switch sets the port to 443 or 80.
// The preset WebDAV services (ServiceDefinitions.h) derive from it with the first group alone, so
// they answer no server, port or SSL position.
#include "CloudSDK/Services/CloudServiceAccountDefinition.h"

namespace tsr {

class WebDAVServiceDefinition : public CloudServiceAccountDefinition {
public:
    // The one definition of the kind, made on first use and kept for the life of the process.
    static WebDAVServiceDefinition* sharedManager();

    // Where the WebDAV storage service reads and writes its server, port and SSL switch; none for
    // a kind without those fields.
    virtual const CloudIndexPath* serverIndexPath() const { return m_bConnectionFields ? &m_puiServer : nullptr; }
    virtual const CloudIndexPath* portIndexPath() const { return m_bConnectionFields ? &m_puiPort : nullptr; }
    virtual const CloudIndexPath* sslIndexPath() const { return m_bConnectionFields ? &m_puiSSL : nullptr; }

    // Description, user name and password as edited, one line per failed check; then the account
    // derives its connection server and root from the server value, whatever the checks found.
    Ref<String> validateAccount(StorageService* account) override;
    // The SSL switch changed: the port's text control shows 443 when it is on, 80 when off.
    void changeMethod1(StorageService* account) override;

    WebDAVServiceDefinition() { initWebDAVServiceDefinition(); }

protected:
    // For the preset services, which build their own fields.
    struct PresetKind {};
    explicit WebDAVServiceDefinition(PresetKind) : m_bConnectionFields(false) {}

private:
    void initWebDAVServiceDefinition();

    bool m_bConnectionFields = true;
    CloudIndexPath m_puiServer{1, 0};
    CloudIndexPath m_puiPort{1, 1};
    CloudIndexPath m_puiSSL{1, 2};
};

}  // namespace tsr
