// Old account lists end to end: settings files written by plistlib holding "app_services" blobs of
// versions 0 to 3 (tests/fixtures/cloud/accounts, made by make_legacy_settings.py) are converted
// as the application does at start-up, and the settings file that results is read back by
// plistlib (check_accounts.py) together with the secrets the key file holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "CloudSDK/CloudServiceSDK.h"
#include "CloudSDK/Services/CloudServiceAccountManager.h"
#include "CloudSDK/Services/RedundantCloudService.h"
#include "platform/foundation/Number.h"
#include "tests/CloudSDK/Services/CloudAccountFixtures.h"
#include "tests/support/ExternalTools.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

const std::string kAccountFixtures = std::string(TSR_FIXTURES_DIR) + "/cloud/accounts/";

std::string quotedArgument(const std::string& text) { return "'" + text + "'"; }

// Converts the fixture's settings as a start-up would; the settings file stays in the scope.
void convertFixture(CloudServicesScope& services, const std::string& name) {
    std::filesystem::copy_file(kAccountFixtures + name + ".plist", services.settingsPath(),
                               std::filesystem::copy_options::overwrite_existing);
    SettingsFileStore settings(services.settingsPath());
    CloudServiceAccountManager::sharedManager()->setSettings(&settings);
    EXPECT_TRUE(RedundantCloudService::convertLegacySettings(&settings, false));
    CloudServiceAccountManager::sharedManager()->setSettings(&services.settings());
}

}  // namespace

TEST(AccountConversion, OldListsOfEveryVersionAreReadBackByPlistlib) {
    if (!HavePython()) GTEST_SKIP() << "python3 is not installed";
    for (const char* name : {"legacy-v0-one", "legacy-v1-three", "legacy-v2-truncated", "legacy-v3-tokens"}) {
        SCOPED_TRACE(name);
        CloudServicesScope services;
        convertFixture(services, name);
        std::string secrets;
        CloudServiceAccountManager* accounts = CloudServiceAccountManager::sharedManager();
        for (uint32_t i = 0; i < accounts->accountsCount(); ++i)
            for (const char* kind : {"/pw", "/serviceAuth"}) {
                const std::string secret = services.secret(accounts->accountAtIndex(i)->secretsId() + kind);
                if (secret != "(none)") secrets += " " + quotedArgument(secret);
            }
        const ToolRun check = RunPythonChecker(quotedArgument(kAccountFixtures + "check_accounts.py") + " " +
                                               quotedArgument(services.settingsPath()) + " " + name + secrets);
        EXPECT_EQ(check.status, 0) << check.output;
    }
}

TEST(AccountConversion, AManagementPolicyLeavesOnlyItsKindsAccounts) {
    CloudServicesScope services;
    convertFixture(services, "legacy-v1-three");
    CloudServiceAccountManager* accounts = CloudServiceAccountManager::sharedManager();
    ASSERT_EQ(accounts->accountsCount(), 2u);
    // "CS_ALL" off and "CS_DROPBOX" on.
    Ref<MutableDictionary> policy = MutableDictionary::create();
    policy->setObjectForKey(Number::withBool(false), Number::withInt(-1));
    policy->setObjectForKey(Number::withBool(true), Number::withInt(4));
    CloudServiceSDK::sharedManager()->enableServiceTypes(policy);
    ASSERT_EQ(accounts->accountsCount(), 1u);
    EXPECT_EQ(textOf(accounts->accountAtIndex(0)->name()), "Photos");
    platformstore::PlatformUserDefaults reread(services.settingsPath());
    const Ref<Object> stored = reread.objectForKey(u"CloudServices"_s);
    ASSERT_NE(cast<Dictionary>(stored.get()), nullptr);
    EXPECT_EQ(cast<Dictionary>(stored.get())->count(), 1u);
    EXPECT_NE(cast<Dictionary>(stored.get())->objectForKey(u"Photos"_s), nullptr);
}
