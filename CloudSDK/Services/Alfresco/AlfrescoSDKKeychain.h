#pragma once
// The OAuth data of the Alfresco accounts in the key file: one item for all of them (the
// product code followed by "Alfresco"), holding the five token values as URL query parameters
// ("refresh_token", "access_token", "expires_in", "scope", "token_type"). The refresh-token grant
// is the OAuth authorisation's, at the service's token address.
#include "CloudSDK/Services/CloudOAuthAuthorization.h"
#include "platform/foundation/String.h"

namespace tsr {

class AlfrescoSDKKeychain : public CloudOAuthAuthorization {
public:
    static constexpr const char* kRedirectPath = "/mobile-auth-callback.html";

    static Ref<AlfrescoSDKKeychain> initWithName(const String* itemName);
    static Ref<String> alfrescoClientID();
    static Ref<String> alfrescoClientSecret();

    Ref<String> APIKey() override { return alfrescoClientID(); }
    Ref<String> secret() override { return alfrescoClientSecret(); }
    Ref<String> persistenceResponseString() override;
    Ref<Object> createNewAuthenticationObject(const Dictionary* values) override;

    Ref<Object> readAuthentication();
    void saveAuthentication(Object* auth);
    void clearAuthentication();

    String* m_psKeychainName_() const { return m_psKeychainName.get(); }
    // The scope of the current data (the token answer's; kept across refreshes that omit it).
    Ref<String> m_psScope;

private:
    Ref<String> m_psKeychainName;
};

}  // namespace tsr
