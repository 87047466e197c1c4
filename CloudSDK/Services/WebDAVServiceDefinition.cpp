#include "CloudSDK/Services/WebDAVServiceDefinition.h"

namespace tsr {

WebDAVServiceDefinition::WebDAVServiceDefinition() {
    m_iServiceId = 0;
    m_bHasCredentials = true;
    m_ipUsernameFieldIndexPath = {0, 0};
    m_ipPasswordFieldIndexPath = {1, 0};
    m_psReachabilityHostName = String::create(std::u16string_view());
}

WebDAVServiceDefinition* WebDAVServiceDefinition::sharedManager() {
    static WebDAVServiceDefinition* const definition = [] {
        Ref<WebDAVServiceDefinition> made = make<WebDAVServiceDefinition>();
        return made.detach();
    }();
    return definition;
}

}  // namespace tsr
