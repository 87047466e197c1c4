#include "CloudSDK/Services/Alfresco/AlfrescoSDKKeychain.h"

#include <string>

#include "CloudSDK/CloudServiceSDK.h"

namespace tsr {

Ref<AlfrescoSDKKeychain> AlfrescoSDKKeychain::initWithName(const String* itemName) {
    Ref<AlfrescoSDKKeychain> store = make<AlfrescoSDKKeychain>();
    store->m_psKeychainName = itemName ? String::create(itemName->view()) : String::fromUTF8("");
    store->m_sItemName = store->m_psKeychainName->toUTF8();
    store->m_sProviderName = "Alfresco";
    return store;
}

Ref<String> AlfrescoSDKKeychain::alfrescoClientID() {
    CloudServiceIdProtocol* ids = CloudServiceSDK::sharedManager()->serviceIdDelegate();
    return ids ? ids->alfrescoClientId() : nullptr;
}

Ref<String> AlfrescoSDKKeychain::alfrescoClientSecret() {
    CloudServiceIdProtocol* ids = CloudServiceSDK::sharedManager()->serviceIdDelegate();
    return ids ? ids->alfrescoClientSecret() : nullptr;
}

Ref<String> AlfrescoSDKKeychain::persistenceResponseString() {
    const CloudOAuthData* current = data();
    if (!current) return nullptr;
    auto field = [](const char* name, const String* value) {
        return std::string(name) + "=" + CloudFormEncodeValue(value ? value : String::fromUTF8("").get())->toUTF8();
    };
    const std::string text = field("refresh_token", current->m_psRefreshToken.get()) + "&" +
                             field("access_token", current->m_psAccessToken.get()) + "&" +
                             "expires_in=" + std::to_string(current->m_uiExpiresIn) + "&" +
                             field("scope", m_psScope.get()) + "&" + field("token_type", current->m_psTokenType.get());
    return String::fromUTF8(text);
}

Ref<Object> AlfrescoSDKKeychain::createNewAuthenticationObject(const Dictionary* values) {
    if (values)
        if (auto* scope = cast<String>(values->objectForKey(String::fromUTF8("scope").get())))
            m_psScope = String::create(scope->view());
    return OAuthTokenKeychain::createNewAuthenticationObject(values);
}

Ref<Object> AlfrescoSDKKeychain::readAuthentication() {
    return CloudKeychainManager::readAuthentication(m_psKeychainName.get());
}

void AlfrescoSDKKeychain::saveAuthentication(Object* auth) {
    CloudKeychainManager::saveAuthentication(m_psKeychainName.get(), auth);
}

void AlfrescoSDKKeychain::clearAuthentication() { CloudKeychainManager::clearAuthentication(m_psKeychainName.get()); }

}  // namespace tsr
