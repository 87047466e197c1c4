// The account list: making, moving, deleting and numbering accounts, saving them under their
// names in the settings and reading them back in display order, the nameless account's key, the
// older Box adapter's records, and accounts dropped with their kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CloudSDK/CloudServiceSDK.h"
#include "CloudSDK/Services/CloudServiceAccountManager.h"
#include "CloudSDK/Services/ServiceDefinitions.h"
#include "platform/foundation/Null.h"
#include "platform/foundation/Number.h"
#include "platform/store/PlatformPropertyList.h"
#include "tests/CloudSDK/Services/CloudAccountFixtures.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

CloudServiceAccountManager* accountList() { return CloudServiceAccountManager::sharedManager(); }

// The list as "name" entries in order.
std::string listedNames() {
    std::string names;
    for (uint32_t i = 0; i < accountList()->accountsCount(); ++i)
        names += (names.empty() ? "" : ",") + textOf(accountList()->accountAtIndex(i)->name());
    return names;
}

StorageService* addNamed(int32_t serviceId, const char* name) {
    StorageService* account = accountList()->createAccountWithServiceId(serviceId);
    if (account) account->setName(String::fromUTF8(name));
    return account;
}

// What the settings file holds under "CloudServices": key -> (display order, kind).
std::vector<std::string> storedEntries(const std::string& settingsPath) {
    platformstore::PlatformUserDefaults reread(settingsPath);
    const Ref<Object> stored = reread.objectForKey(u"CloudServices"_s);
    std::vector<std::string> entries;
    const Dictionary* records = cast<Dictionary>(stored.get());
    if (!records) return {"(absent)"};
    for (const auto& [key, value] : records->entries()) {
        const Ref<Dictionary> record = StorageService::recordFromArchivedData(cast<Data>(value.get()));
        const Number* order = record ? cast<Number>(record->objectForKey(u"servicedisplayorder"_s)) : nullptr;
        entries.push_back(textOf(key) + " " + (order ? std::to_string(order->longLongValue()) : "?") + " " +
                          (record ? textOf(record->objectForKey(u"serviceClass"_s)) : "?"));
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

// Reads the list back from the settings file as a new start would.
void readAgain(CloudServicesScope& services) {
    accountList()->setAccounts(nullptr);
    SettingsFileStore reopened(services.settingsPath());
    accountList()->setSettings(&reopened);
    accountList()->readAccounts();
    accountList()->setSettings(&services.settings());
}

}  // namespace

TEST(CloudServiceAccountManager, IndexesMovesAndRunTimeNumbers) {
    const CloudServicesScope services;
    EXPECT_EQ(accountList()->accountAtIndex(0), nullptr);
    EXPECT_EQ(accountList()->uniqueAccountId(), 1u);
    addNamed(4, "A");
    addNamed(3, "B");
    addNamed(0, "C");
    EXPECT_EQ(listedNames(), "A,B,C");
    EXPECT_EQ(accountList()->accountAtIndex(-1), nullptr);
    EXPECT_EQ(accountList()->accountAtIndex(3), nullptr);
    // Each new account is numbered one above the highest listed.
    EXPECT_EQ(accountList()->accountAtIndex(2)->uniqueId(), 3u);
    EXPECT_EQ(accountList()->uniqueAccountId(), 4u);

    struct Move {
        int32_t from, to;
        const char* after;
    } moves[] = {{0, 2, "B,C,A"}, {2, 0, "A,B,C"}, {1, 1, "A,B,C"}, {0, 1, "B,A,C"}, {5, 0, "B,A,C"}};
    for (const Move& move : moves) {
        CloudServiceSDK::sharedManager()->moveServiceAtIndexToIndexPath(move.from, move.to);
        EXPECT_EQ(listedNames(), move.after) << move.from << " -> " << move.to;
    }

    // Numbers 3 and 7 listed: the next is 8.
    Ref<MutableArray> numbered = MutableArray::create();
    for (int i = 0; i < 7; ++i) numbered->addObject(accountList()->createAccountWithServiceId(4));
    accountList()->setAccounts(Array::create({numbered->objectAtIndex(2), numbered->objectAtIndex(6)}));
    EXPECT_EQ(cast<StorageService>(numbered->objectAtIndex(6))->uniqueId() + 1, accountList()->uniqueAccountId());

    // Kinds by index among the enabled ones and by id among all.
    EXPECT_EQ(accountList()->createAccountWithServiceIndex(12), nullptr);
    EXPECT_EQ(accountList()->createAccountWithServiceId(2), nullptr);
    EXPECT_EQ(accountList()->createAccountWithServiceIndex(0)->serviceId(), 13);
}

TEST(CloudServiceAccountManager, SavedUnderNamesAndReadBackInDisplayOrder) {
    CloudServicesScope services;
    // With nothing stored, reading leaves the list empty and saving stores an empty dictionary.
    readAgain(services);
    EXPECT_EQ(accountList()->accountsCount(), 0u);
    EXPECT_TRUE(accountList()->saveAccounts());
    EXPECT_EQ(storedEntries(services.settingsPath()), std::vector<std::string>{});

    addNamed(0, "Work");
    addNamed(4, "Home");
    addNamed(3, "Work");
    EXPECT_TRUE(accountList()->saveAccounts());
    // Of two accounts with one name the later is kept.
    EXPECT_EQ(storedEntries(services.settingsPath()), (std::vector<std::string>{"Home 1 Dropbox", "Work 2 Box"}));
    readAgain(services);
    EXPECT_EQ(listedNames(), "Home,Work");
    EXPECT_EQ(accountList()->accountAtIndex(1)->serviceId(), 3);
    EXPECT_EQ(accountList()->accountAtIndex(0)->displayOrder(), 1);

    // Deleting the account at index 1 of three leaves two entries, ordered 0 and 1.
    addNamed(1, "Docs");
    ASSERT_TRUE(accountList()->deleteAccountAtIndex(1));
    EXPECT_EQ(storedEntries(services.settingsPath()),
              (std::vector<std::string>{"Docs 1 Google Drive", "Home 0 Dropbox"}));
    EXPECT_FALSE(accountList()->deleteAccountAtIndex(5));
    EXPECT_FALSE(accountList()->deleteAccount(nullptr));
    const Ref<StorageService> unlisted = StorageService::initForNewAccount(DropboxServiceDefinition::sharedManager());
    EXPECT_FALSE(accountList()->deleteAccount(unlisted));
}

TEST(CloudServiceAccountManager, NamelessAccountsKeepAKeyOfTheirOwn) {
    CloudServicesScope services;
    StorageService* nameless = addNamed(4, "");
    StorageService* absent = accountList()->createAccountWithServiceId(3);
    absent->setValueAtIndexPath(Null::null(), absent->definition()->titleFieldIndex());
    ASSERT_EQ(absent->name(), nullptr);
    // A user account that happens to bear the name a nameless one would get.
    addNamed(0, ("Account " + std::to_string(nameless->uniqueId())).c_str());
    EXPECT_TRUE(accountList()->saveAccounts());
    const std::string n = std::to_string(nameless->uniqueId()), m = std::to_string(absent->uniqueId());
    std::vector<std::string> expected{"Account " + m + " 1 Box", "Account " + n + " (2) 0 Dropbox",
                                      "Account " + n + " 2 Other WebDAV"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(storedEntries(services.settingsPath()), expected);
    readAgain(services);
    EXPECT_EQ(accountList()->accountsCount(), 3u);
}

TEST(CloudServiceAccountManager, StoredValuesThatAreNoAccountAreSkipped) {
    CloudServicesScope services;
    StorageService* kept = addNamed(0, "Kept");
    kept->setPassword(u"s3cret"_s);
    ASSERT_TRUE(accountList()->saveAccounts());
    platformstore::PlatformUserDefaults file(services.settingsPath());
    Ref<MutableDictionary> stored = MutableDictionary::create();
    const Ref<Object> saved = file.objectForKey(u"CloudServices"_s);
    for (const auto& [key, value] : cast<Dictionary>(saved.get())->entries()) stored->setObjectForKey(value, key);
    const char garbage[] = "<plist><dict><key>class</key>";
    stored->setObjectForKey(Data::create(garbage, sizeof garbage - 1), u"Broken"_s);
    stored->setObjectForKey(u"not data"_s, u"Text"_s);
    Ref<MutableDictionary> oldBox = MutableDictionary::create();
    oldBox->setObjectForKey(u"BoxNetService"_s, u"class"_s);
    oldBox->setObjectForKey(u"Box"_s, u"serviceClass"_s);
    oldBox->setObjectForKey(u"My old Box"_s, u"desc"_s);
    oldBox->setObjectForKey(u"old-root"_s, u"rootfolder"_s);
    oldBox->setObjectForKey(Number::withInt(0), u"servicedisplayorder"_s);
    platformstore::PropertyListNode node = platformstore::NewPropertyListNode(oldBox);
    const std::string bytes = platformstore::PropertyListToXML(node);
    platformstore::FreePropertyListNode(node);
    stored->setObjectForKey(Data::create(bytes.data(), bytes.size()), u"My old Box"_s);
    file.setObject(stored, u"CloudServices"_s);
    ASSERT_TRUE(file.synchronize());

    readAgain(services);
    // The old Box record becomes a new Box account with the Box defaults; equal orders keep the
    // stored order.
    ASSERT_EQ(accountList()->accountsCount(), 2u);
    EXPECT_EQ(textOf(accountList()->accountAtIndex(0)->password()), "s3cret");
    EXPECT_STREQ(accountList()->accountAtIndex(1)->serviceClassName(), "BoxV2Service");
    EXPECT_EQ(textOf(accountList()->accountAtIndex(1)->name()), "Box");
    ASSERT_TRUE(accountList()->saveAccounts());
    EXPECT_EQ(storedEntries(services.settingsPath()), (std::vector<std::string>{"Box 1 Box", "Kept 0 Other WebDAV"}));

    // With the Box kind off, the old record is no account at all.
    file.setObject(stored, u"CloudServices"_s);
    ASSERT_TRUE(file.synchronize());
    CloudServiceSDK::sharedManager()->setServiceTypeEnabled(3, false);
    readAgain(services);
    EXPECT_EQ(listedNames(), "Kept");
}

TEST(CloudServiceAccountManager, TurningAKindOffDropsItsAccountsAndTheirSecrets) {
    CloudServicesScope services;
    addNamed(4, "Box of photos");
    StorageService* dav = addNamed(0, "Team");
    dav->setPassword(u"s3cret"_s);
    addNamed(4, "Second Dropbox");
    addNamed(3, "Box");
    ASSERT_TRUE(accountList()->saveAccounts());
    ASSERT_EQ(services.secret(dav->secretsId() + "/pw"), "s3cret");
    const std::string davSecrets = dav->secretsId();

    CloudServiceSDK::sharedManager()->setServiceTypeEnabled(4, false);
    EXPECT_EQ(listedNames(), "Team,Box");
    EXPECT_EQ(storedEntries(services.settingsPath()), (std::vector<std::string>{"Box 1 Box", "Team 0 Other WebDAV"}));
    // Turned on again, the kind brings nothing back.
    CloudServiceSDK::sharedManager()->setServiceTypeEnabled(4, true);
    EXPECT_EQ(listedNames(), "Team,Box");
    CloudServiceSDK::sharedManager()->setServiceTypeEnabled(0, false);
    EXPECT_EQ(services.secret(davSecrets + "/pw"), "(none)");
}

TEST(CloudServiceAccountManager, SecretsAreOneKeyFileItemThatKeepsOtherProcessesChanges) {
    CloudServicesScope services;
    StorageService* first = addNamed(0, "First");
    first->setPassword(u"one"_s);
    ASSERT_TRUE(accountList()->saveAccounts());
    // Another process of the user's adds a secret of its own to the same item.
    platformstore::KeyStore store(services.keysFolder());
    std::string item;
    ASSERT_EQ(store.find("CloudServices", "accounts", &item), platformstore::KeyStore::Status::Success);
    const std::string marker = "<key>" + first->secretsId() + "/pw</key>";
    ASSERT_NE(item.find(marker), std::string::npos);
    item.replace(item.find(marker), 0, "<key>elsewhere/pw</key><string>theirs</string>");
    ASSERT_EQ(store.update("CloudServices", "accounts", item), platformstore::KeyStore::Status::Success);

    StorageService* second = addNamed(0, "Second");
    second->setPassword(u"two"_s);
    ASSERT_TRUE(accountList()->saveAccounts());
    EXPECT_EQ(services.secret("elsewhere/pw"), "theirs");
    EXPECT_EQ(services.secret(first->secretsId() + "/pw"), "one");
    EXPECT_EQ(services.secret(second->secretsId() + "/pw"), "two");
    EXPECT_EQ(services.secret(first->secretsId() + "/serviceAuth"), "(none)");
}
