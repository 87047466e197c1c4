#pragma once
// The OAuth 2.0 data of one storage account (access token, refresh token, lifetime) kept in the
// key file between runs, under an item name (service = the name, account "OAuth"), and the
// decision when the access token must be refreshed. The base stores, reads and removes one text
// under a name; a subclass says what the text holds and what data object is made from it
// (OAuthTokenKeychain below is the plain one). Tokens never go into the settings.
//
// Main thread, but for the expiry's accessors, which any thread may use.
#include <cstdint>
#include <mutex>

#include "platform/foundation/Date.h"
#include "platform/foundation/Dictionary.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class CloudKeychainManager : public Object {
public:
    // Makes auth the current data and writes persistenceResponseString under the name, replacing
    // an earlier item; then the expiry follows expiresIn. A write the key file refuses is logged
    // and the data stays current: the next save writes the file anew.
    void saveAuthentication(const String* itemName, Object* auth);
    // The stored text as a dictionary (none without an item) made into the current data by
    // createNewAuthenticationObject, which is the answer.
    Ref<Object> readAuthentication(const String* itemName);
    // Removes the stored item; the data in memory stays.
    void clearAuthentication(const String* itemName);
    // Name=value pairs joined by "&", values percent-decoded ("+" a space); none for no text. A
    // dictionary read updates the expiry from the data held before.
    Ref<Dictionary> getDictionaryForResponseString(const String* text);
    // Now plus expiresIn seconds; none when the lifetime is absent or 0.
    void updateExpirationDate();
    // True exactly when there is a refresh token and the access token is empty, the expiry is
    // none or less than 60 seconds from now.
    bool shouldRefreshAccessToken();

    // What a subclass supplies; the base answers none to each.
    virtual Ref<String> APIKey() { return nullptr; }
    virtual Ref<String> secret() { return nullptr; }
    virtual Ref<String> persistenceResponseString() { return nullptr; }
    virtual Ref<Object> createNewAuthenticationObject(const Dictionary*) { return nullptr; }
    virtual Ref<String> accessToken() { return nullptr; }
    virtual Ref<String> refreshToken() { return nullptr; }
    virtual Ref<Number> expiresIn() { return nullptr; }

    Ref<Date> expirationDate() const;
    void setExpirationDate(const Date* date);
    Object* auth() const { return m_pAuth.get(); }
    void setAuth(Object* auth) { m_pAuth = Ref<Object>(auth); }

    static constexpr double kRefreshMarginSeconds = 60;

private:
    mutable std::mutex m_ExpiryLock;
    Ref<Date> m_dExpirationDate;
    Ref<Object> m_pAuth;
};

// The values of one OAuth 2.0 token answer.
class CloudOAuthData : public Object {
public:
    Ref<String> m_psAccessToken;
    Ref<String> m_psRefreshToken;
    Ref<String> m_psTokenType;
    // Seconds the access token lives from when it was issued; 0 when not given.
    uint64_t m_uiExpiresIn = 0;
};

// The plain token store: CloudOAuthData kept as "access_token=…&refresh_token=…&token_type=…&
// expires_in=…", each value percent-encoded.
class OAuthTokenKeychain : public CloudKeychainManager {
public:
    Ref<String> persistenceResponseString() override;
    // None without a dictionary (nothing stored).
    Ref<Object> createNewAuthenticationObject(const Dictionary* values) override;
    Ref<String> accessToken() override;
    Ref<String> refreshToken() override;
    Ref<Number> expiresIn() override;

    CloudOAuthData* data() const { return cast<CloudOAuthData>(auth()); }
    // The values of a token answer (form-encoded or JSON, read by the caller) as data; none
    // without an access token.
    static Ref<CloudOAuthData> dataFromValues(const Dictionary* values);
};

// "%XX" for every byte of the text's UTF-8 form but letters, digits and "-._~".
Ref<String> CloudFormEncodeValue(const String* text);

}  // namespace tsr
