#include "CloudSDK/Services/CloudKeychainManager.h"

#include <string>

#include "CloudSDK/Services/CloudKeyStore.h"
#include "platform/foundation/Log.h"

namespace tsr {

namespace PS = platformstore;

namespace {

constexpr const char* kOAuthAccount = "OAuth";

int oauthHexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent-decoded, "+" as a space; an escape that is not two hex digits is kept as it stands.
std::string oauthFormDecode(std::string_view text) {
    std::string decoded;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            decoded.push_back(' ');
        } else if (text[i] == '%' && i + 2 < text.size() && oauthHexValue(text[i + 1]) >= 0 &&
                   oauthHexValue(text[i + 2]) >= 0) {
            decoded.push_back(static_cast<char>(oauthHexValue(text[i + 1]) * 16 + oauthHexValue(text[i + 2])));
            i += 2;
        } else {
            decoded.push_back(text[i]);
        }
    }
    return decoded;
}

Ref<String> oauthText(const Dictionary* values, const char16_t* key) {
    const Object* value = values ? values->objectForKey(String::create(std::u16string_view(key))) : nullptr;
    if (const String* text = cast<const String>(value)) return String::create(text->view());
    if (const Number* number = cast<const Number>(value)) return number->description();
    return nullptr;
}

bool oauthEmpty(const String* text) { return !text || text->length() == 0; }

}  // namespace

Ref<String> CloudFormEncodeValue(const String* text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string encoded;
    for (unsigned char c : text ? text->toUTF8() : std::string()) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~';
        if (plain) {
            encoded.push_back(static_cast<char>(c));
        } else {
            encoded.push_back('%');
            encoded.push_back(digits[c >> 4]);
            encoded.push_back(digits[c & 15]);
        }
    }
    return String::fromUTF8(encoded);
}

void CloudKeychainManager::saveAuthentication(const String* itemName, Object* auth) {
    setAuth(auth);
    const Ref<String> text = persistenceResponseString();
    std::optional<PS::KeyStore> store = CloudAccountKeyStore();
    if (!store || !itemName) {
        Log("token store: there is no key file; the sign-in is kept for this run only");
    } else {
        const std::string name = itemName->toUTF8();
        const std::string secret = text ? text->toUTF8() : std::string();
        PS::KeyStore::Status status = store->update(name, kOAuthAccount, secret);
        if (status == PS::KeyStore::Status::NotFound) status = store->add(name, kOAuthAccount, secret);
        if (status != PS::KeyStore::Status::Success)
            Log("token store: the key file did not take the sign-in: %s", store->lastError().c_str());
    }
    updateExpirationDate();
}

Ref<Object> CloudKeychainManager::readAuthentication(const String* itemName) {
    Ref<Dictionary> values;
    std::optional<PS::KeyStore> store = CloudAccountKeyStore();
    std::string secret;
    if (store && itemName && store->find(itemName->toUTF8(), kOAuthAccount, &secret) == PS::KeyStore::Status::Success)
        values = getDictionaryForResponseString(String::fromUTF8(secret));
    setAuth(createNewAuthenticationObject(values));
    return Ref<Object>(auth());
}

void CloudKeychainManager::clearAuthentication(const String* itemName) {
    std::optional<PS::KeyStore> store = CloudAccountKeyStore();
    if (!store || !itemName) return;
    const PS::KeyStore::Status status = store->remove(itemName->toUTF8(), kOAuthAccount);
    if (status != PS::KeyStore::Status::Success && status != PS::KeyStore::Status::NotFound)
        Log("token store: the key file did not let the sign-in go: %s", store->lastError().c_str());
}

Ref<Dictionary> CloudKeychainManager::getDictionaryForResponseString(const String* text) {
    if (!text) return nullptr;
    const std::string bytes = text->toUTF8();
    Ref<MutableDictionary> values = MutableDictionary::create();
    size_t start = 0;
    while (start <= bytes.size()) {
        size_t end = bytes.find('&', start);
        if (end == std::string::npos) end = bytes.size();
        const std::string_view pair(bytes.data() + start, end - start);
        if (!pair.empty()) {
            const size_t equals = pair.find('=');
            const std::string name = oauthFormDecode(pair.substr(0, equals));
            const std::string value =
                equals == std::string_view::npos ? std::string() : oauthFormDecode(pair.substr(equals + 1));
            Ref<String> key = String::createFromUTF8(name), decoded = String::createFromUTF8(value);
            // Bytes that are no UTF-8 make no entry.
            if (key && decoded) values->setObjectForKey(decoded, key);
        }
        start = end + 1;
    }
    updateExpirationDate();
    return values;
}

void CloudKeychainManager::updateExpirationDate() {
    const Ref<Number> lifetime = expiresIn();
    const uint64_t seconds = lifetime ? static_cast<uint64_t>(lifetime->longLongValue()) : 0;
    setExpirationDate(seconds ? Date::withTimeIntervalSinceReferenceDate(Date::currentTimeIntervalSinceReferenceDate() +
                                                                         static_cast<double>(seconds))
                                    .get()
                              : nullptr);
}

bool CloudKeychainManager::shouldRefreshAccessToken() {
    if (oauthEmpty(refreshToken())) return false;
    if (oauthEmpty(accessToken())) return true;
    const Ref<Date> expiry = expirationDate();
    return !expiry || expiry->timeIntervalSinceReferenceDate() - Date::currentTimeIntervalSinceReferenceDate() <
                          kRefreshMarginSeconds;
}

Ref<Date> CloudKeychainManager::expirationDate() const {
    std::lock_guard<std::mutex> hold(m_ExpiryLock);
    return m_dExpirationDate;
}

void CloudKeychainManager::setExpirationDate(const Date* date) {
    Ref<Date> copy = date ? Date::withTimeIntervalSinceReferenceDate(date->timeIntervalSinceReferenceDate()) : nullptr;
    std::lock_guard<std::mutex> hold(m_ExpiryLock);
    m_dExpirationDate = std::move(copy);
}

// --- the plain token store ---

Ref<CloudOAuthData> OAuthTokenKeychain::dataFromValues(const Dictionary* values) {
    Ref<String> access = oauthText(values, u"access_token");
    if (!values || !access) return nullptr;
    Ref<CloudOAuthData> data = make<CloudOAuthData>();
    data->m_psAccessToken = access;
    data->m_psRefreshToken = oauthText(values, u"refresh_token");
    data->m_psTokenType = oauthText(values, u"token_type");
    const Ref<String> lifetime = oauthText(values, u"expires_in");
    uint64_t seconds = 0;
    for (char16_t c : lifetime ? lifetime->view() : std::u16string_view()) {
        if (c < u'0' || c > u'9' || seconds > UINT64_MAX / 10 - 9) {
            seconds = 0;
            break;
        }
        seconds = seconds * 10 + static_cast<uint64_t>(c - u'0');
    }
    data->m_uiExpiresIn = seconds;
    return data;
}

Ref<String> OAuthTokenKeychain::persistenceResponseString() {
    const CloudOAuthData* current = data();
    if (!current) return nullptr;
    std::u16string text = u"access_token=";
    text.append(CloudFormEncodeValue(current->m_psAccessToken)->view());
    if (current->m_psRefreshToken) {
        text.append(u"&refresh_token=");
        text.append(CloudFormEncodeValue(current->m_psRefreshToken)->view());
    }
    if (current->m_psTokenType) {
        text.append(u"&token_type=");
        text.append(CloudFormEncodeValue(current->m_psTokenType)->view());
    }
    if (current->m_uiExpiresIn) {
        text.append(u"&expires_in=");
        text.append(String::fromUTF8(std::to_string(current->m_uiExpiresIn))->view());
    }
    return String::create(std::move(text));
}

Ref<Object> OAuthTokenKeychain::createNewAuthenticationObject(const Dictionary* values) {
    return dataFromValues(values);
}

Ref<String> OAuthTokenKeychain::accessToken() { return data() ? data()->m_psAccessToken : nullptr; }
Ref<String> OAuthTokenKeychain::refreshToken() { return data() ? data()->m_psRefreshToken : nullptr; }
Ref<Number> OAuthTokenKeychain::expiresIn() {
    return data() && data()->m_uiExpiresIn ? Number::withInt(static_cast<int64_t>(data()->m_uiExpiresIn)) : nullptr;
}

}  // namespace tsr
