// The OAuth token store: refresh decisions as a table, the stored item (one per name, in the key
// file, never in the settings), reading it back, and a lifetime of 0.
#include <gtest/gtest.h>

#include <string>

#include "CloudSDK/Services/CloudKeychainManager.h"
#include "tests/CloudSDK/Services/CloudAccountFixtures.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

Ref<CloudOAuthData> oauthData(const char* access, const char* refresh, uint64_t lifetime) {
    Ref<CloudOAuthData> data = make<CloudOAuthData>();
    if (access) data->m_psAccessToken = String::fromUTF8(access);
    if (refresh) data->m_psRefreshToken = String::fromUTF8(refresh);
    data->m_uiExpiresIn = lifetime;
    return data;
}

std::string storedOAuthItem(const std::string& folder, const std::string& name) {
    platformstore::KeyStore store(folder);
    std::string secret;
    return store.find(name, "OAuth", &secret) == platformstore::KeyStore::Status::Success ? secret : "(none)";
}

}  // namespace

TEST(CloudKeychainManager, WhenARefreshIsDue) {
    struct Case {
        const char* access;
        const char* refresh;
        double expiresInSeconds;  // NAN: no expiry
        bool due;
    } cases[] = {
        {"A", "R", 59, true},           {"A", "R", 61, false}, {"A", "R", -5, true},
        {"A", "R", NAN, true},          {"", "R", 3600, true}, {nullptr, "R", 3600, true},
        {nullptr, nullptr, NAN, false}, {"", "", 10, false},   {"A", nullptr, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.access ? c.access : "(none)") + " " + (c.refresh ? c.refresh : "(none)") + " " +
                     std::to_string(c.expiresInSeconds));
        const Ref<OAuthTokenKeychain> store = make<OAuthTokenKeychain>();
        store->setAuth(oauthData(c.access, c.refresh, 0));
        store->setExpirationDate(std::isnan(c.expiresInSeconds)
                                     ? nullptr
                                     : Date::withTimeIntervalSinceReferenceDate(
                                           Date::currentTimeIntervalSinceReferenceDate() + c.expiresInSeconds)
                                           .get());
        EXPECT_EQ(store->shouldRefreshAccessToken(), c.due);
    }
}

TEST(CloudKeychainManager, OneItemPerNameInTheKeyFile) {
    const CloudServicesScope services;
    const Ref<OAuthTokenKeychain> store = make<OAuthTokenKeychain>();
    store->saveAuthentication(u"tessary.drive"_s, oauthData("first access", "R1", 3600));
    const Ref<Date> expiry = store->expirationDate();
    ASSERT_NE(expiry, nullptr);
    EXPECT_NEAR(expiry->timeIntervalSinceReferenceDate() - Date::currentTimeIntervalSinceReferenceDate(), 3600, 5);
    EXPECT_FALSE(store->shouldRefreshAccessToken());
    store->saveAuthentication(u"tessary.drive"_s, oauthData("second+access&more=x", "R2 é", 0));
    // A lifetime of 0 leaves the expiry unset, and a refresh is then due.
    EXPECT_EQ(store->expirationDate(), nullptr);
    EXPECT_TRUE(store->shouldRefreshAccessToken());
    EXPECT_EQ(storedOAuthItem(services.keysFolder(), "tessary.drive"),
              "access_token=second%2Baccess%26more%3Dx&refresh_token=R2%20%C3%A9");

    // Read back by a new store, whole, whatever the characters.
    const Ref<OAuthTokenKeychain> later = make<OAuthTokenKeychain>();
    const Ref<Object> read = later->readAuthentication(u"tessary.drive"_s);
    ASSERT_NE(cast<CloudOAuthData>(read), nullptr);
    EXPECT_EQ(textOf(later->accessToken()), "second+access&more=x");
    EXPECT_EQ(textOf(later->refreshToken()), "R2 é");
    // Stored data's age is unknown: it is refreshed before use.
    EXPECT_TRUE(later->shouldRefreshAccessToken());

    // Another name is another item; clearing one leaves the data in memory and the other item.
    store->saveAuthentication(u"tessary.other"_s, oauthData("other", "R3", 60));
    store->clearAuthentication(u"tessary.drive"_s);
    EXPECT_EQ(storedOAuthItem(services.keysFolder(), "tessary.drive"), "(none)");
    EXPECT_EQ(storedOAuthItem(services.keysFolder(), "tessary.other"),
              "access_token=other&refresh_token=R3&expires_in=60");
    EXPECT_EQ(textOf(store->accessToken()), "other");
    EXPECT_EQ(later->readAuthentication(u"tessary.drive"_s), nullptr);
    EXPECT_EQ(later->auth(), nullptr);
}

TEST(CloudKeychainManager, FormAnswersAndAFailedWrite) {
    const CloudServicesScope services;
    const Ref<OAuthTokenKeychain> store = make<OAuthTokenKeychain>();
    const Ref<Dictionary> values = store->getDictionaryForResponseString(
        u"access_token=a%20b+c&empty=&flag&bad=%zz&refresh_token=r&&expires_in=99"_s);
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(textOf(values->objectForKey(u"access_token"_s)), "a b c");
    EXPECT_EQ(textOf(values->objectForKey(u"empty"_s)), "");
    EXPECT_EQ(textOf(values->objectForKey(u"flag"_s)), "");
    EXPECT_EQ(textOf(values->objectForKey(u"bad"_s)), "%zz");
    EXPECT_EQ(values->count(), 6u);
    const Ref<CloudOAuthData> data = OAuthTokenKeychain::dataFromValues(values);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->m_uiExpiresIn, 99u);
    EXPECT_EQ(store->getDictionaryForResponseString(nullptr), nullptr);
    EXPECT_EQ(OAuthTokenKeychain::dataFromValues(store->getDictionaryForResponseString(u"refresh_token=r"_s)), nullptr);

    // A key file that cannot be written keeps the data in memory.
    services.folder().write("plain-file", "x");
    StorageService::setKeyStoreFolder(services.folder().native("plain-file") + "/keys");
    store->saveAuthentication(u"tessary.drive"_s, data);
    EXPECT_EQ(textOf(store->accessToken()), "a b c");
    EXPECT_NE(store->expirationDate(), nullptr);
    StorageService::setKeyStoreFolder(services.keysFolder());
    store->saveAuthentication(u"tessary.drive"_s, data);
    EXPECT_EQ(storedOAuthItem(services.keysFolder(), "tessary.drive"),
              "access_token=a%20b%20c&refresh_token=r&expires_in=99");
}
